// The names picture of the factory names of both models in every tab: every name at its
// control, inside the sheet and clear of every other name, and the red ink where the measured
// rectangles say. The sheets are kept as artifacts to be looked at.

#include "editor/picture/NamesPicture.h"
#include "commands/PictureExport.h"
#include "model/ModelTables.h"
#include "res/NamesLayout.h"
#include "support/Artifacts.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The map of the model with its factory names as the user's names.
CMapState FactoryMap(int nModel)
{
    const ModelTable& table = GetModelTable(nModel);
    CMapState map;
    map.m_nModel = nModel;
    map.SetModelCounts(nModel);
    map.m_aLedButtons.assign(table.aLedButtons.begin(), table.aLedButtons.end());
    for (std::size_t nRow = 0; nRow < table.aRows.size(); ++nRow)
    {
        Control control;
        control.m_kind = table.aKinds[nRow];
        control.m_strUserName = table.aRows[nRow].pszName;
        map.m_aControls.push_back(control);
    }
    return map;
}

bool IsRed(QRgb pixel)
{
    return qRed(pixel) > qGreen(pixel) + 60 && qRed(pixel) > qBlue(pixel) + 60;
}

QImage ImageOf(const PicturePixels& pixels)
{
    QImage image(pixels.nWidth, pixels.nHeight, QImage::Format_RGB32);
    for (int y = 0; y < pixels.nHeight; ++y)
        std::memcpy(image.scanLine(y), pixels.aPixels.data() + static_cast<std::size_t>(y) * pixels.nWidth,
                    static_cast<std::size_t>(pixels.nWidth) * 4);
    return image;
}

struct SheetCase
{
    int nModel;
    int nViewTab;
    std::size_t nTexts; // the title and the names the tab draws
};

void PrintTo(const SheetCase& c, std::ostream* pStream)
{
    *pStream << "model " << c.nModel << " tab " << c.nViewTab;
}

class NamesPictureTest : public testing::TestWithParam<SheetCase>
{
};

TEST_P(NamesPictureTest, FactoryNamesAreWholeAndApartAndDrawnWhereMeasured)
{
    const SheetCase& c = GetParam();
    const CMapState map = FactoryMap(c.nModel);
    const std::vector<PlacedText> aTexts = NamesPictureTexts(map, c.nViewTab);
    ASSERT_EQ(aTexts.size(), c.nTexts);

    const QRect rcSheet(0, 0, kNamesPictureWidth, kNamesPictureHeight);
    std::vector<QRect> aRects;
    for (const PlacedText& text : aTexts)
    {
        const QRect rc = CNamesPicture::TextRect(text);
        EXPECT_TRUE(rcSheet.contains(rc)) << text.strText;
        EXPECT_EQ(rc.top(), text.nY) << text.strText;
        EXPECT_LE(std::abs(rc.center().x() - text.nX), 1) << text.strText;
        for (std::size_t i = 0; i < aRects.size(); ++i)
            EXPECT_FALSE(aRects[i].intersects(rc)) << text.strText << " overlaps " << aTexts[i].strText;
        aRects.push_back(rc);
    }

    CNamesPicture names;
    const PicturePixels pixels = names.DrawNamesPicture(c.nModel, aTexts);
    ASSERT_EQ(pixels.nWidth, kNamesPictureWidth);
    ASSERT_EQ(pixels.nHeight, kNamesPictureHeight);
    const QImage image = ImageOf(pixels);
    // Transparent parts of the template came out white.
    EXPECT_EQ(image.pixel(kNamesPictureWidth - 1, kNamesPictureHeight - 1), 0xFFFFFFFF);
    // Every name has ink in its rectangle, and no red lies outside the rectangles.
    std::vector<int> aInk(aRects.size(), 0);
    int nStray = 0;
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* pRow = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
        {
            if (!IsRed(pRow[x]))
                continue;
            bool bInside = false;
            for (std::size_t i = 0; i < aRects.size(); ++i)
                if (aRects[i].adjusted(-1, -1, 1, 1).contains(x, y))
                {
                    ++aInk[i];
                    bInside = true;
                }
            nStray += bInside ? 0 : 1;
        }
    }
    EXPECT_EQ(nStray, 0);
    for (std::size_t i = 0; i < aRects.size(); ++i)
        EXPECT_GT(aInk[i], 20) << aTexts[i].strText;

    test_support::SaveArtifact(image, QString("names-model%1-tab%2.png").arg(c.nModel).arg(c.nViewTab));
}

// Ardo: 45 buttons, 10 pots, 6 faders, 2 jogs, 15 LEDs a tab. Belvik: 59 buttons drawn, 17 pots,
// 6 faders, 2 jogs, 49 LEDs a tab.
INSTANTIATE_TEST_SUITE_P(BothModels, NamesPictureTest,
                         testing::Values(SheetCase{0, 1, 64}, SheetCase{0, 2, 16}, SheetCase{0, 3, 16},
                                         SheetCase{1, 1, 85}, SheetCase{1, 2, 50}, SheetCase{1, 3, 50}),
                         [](const testing::TestParamInfo<SheetCase>& info) {
                             return "Model" + std::to_string(info.param.nModel) + "Tab" +
                                    std::to_string(info.param.nViewTab);
                         });

} // namespace
