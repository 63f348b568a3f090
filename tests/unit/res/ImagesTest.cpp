#include "model/ModelTables.h"
#include "res/DialogTemplates.h"
#include "res/Layout.h"
#include "res/PixelImage.h"
#include "res/ResourceIds.h"
#include "res/ResourceInit.h"
#include "widgets/ResourcePath.h"

#include <QImage>
#include <QPainter>
#include <QResource>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

QImage Png(int nId)
{
    InitSorvantineResources();
    return LoadResourceImage(PngResourcePath(nId));
}

QImage Bitmap(int nId)
{
    InitSorvantineResources();
    return LoadResourceImage(BitmapResourcePath(nId));
}

int TransparentShare(const QImage& image) // in percent
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int nTransparent = 0;
    for (int y = 0; y < argb.height(); ++y)
    {
        for (int x = 0; x < argb.width(); ++x)
            nTransparent += qAlpha(argb.pixel(x, y)) == 0 ? 1 : 0;
    }
    return 100 * nTransparent / (argb.width() * argb.height());
}

TEST(Images, EveryHotSpotLookExistsAtItsGroupSize)
{
    for (int g = 0; g < kImageGroupCount; ++g)
    {
        const ImageGroupInfo& info = GetImageGroupInfo(static_cast<ImageGroup>(g));
        std::vector<QImage> looks;
        for (int l = 0; l < kLookCount; ++l)
        {
            const QImage image = Png(HotSpotPngId(info.eGroup, static_cast<Look>(l)));
            ASSERT_FALSE(image.isNull()) << info.pszName << " look " << l;
            EXPECT_EQ(image.size(), QSize(info.nWidth, info.nHeight)) << info.pszName;
            EXPECT_TRUE(image.hasAlphaChannel()) << info.pszName;
            for (const QImage& other : looks)
                EXPECT_NE(image, other) << info.pszName << ": look " << l << " repeats another look";
            looks.push_back(image);
        }
        // The plain look is subtle: it leaves the control on the picture visible.
        EXPECT_GE(TransparentShare(Png(HotSpotPngId(info.eGroup, Look::Plain))), 70) << info.pszName;
    }
}

TEST(Images, TabsAndOverlaysExistAtTheirRectangles)
{
    for (int nTab = 0; nTab < 3; ++nTab)
    {
        for (int l = 0; l < kTabLookCount; ++l)
        {
            const QImage image = Png(ViewTabPngId(nTab, static_cast<TabLook>(l)));
            ASSERT_FALSE(image.isNull()) << "tab " << nTab;
            EXPECT_EQ(image.width(), kViewTabRects[nTab].Width());
            EXPECT_EQ(image.height(), kViewTabRects[nTab].Height());
        }
    }
    const ModelLayout& layout = GetModelLayout(1);
    int nOverlay = 0;
    for (auto deck : {layout.aOverlaysA, layout.aOverlaysB})
    {
        for (const OverlayLayout& overlay : deck)
        {
            const QImage off = Png(OverlayPngId(nOverlay, false));
            const QImage on = Png(OverlayPngId(nOverlay, true));
            ASSERT_FALSE(off.isNull() || on.isNull()) << "overlay " << nOverlay;
            EXPECT_EQ(off.size(), QSize(overlay.rc.Width(), overlay.rc.Height()));
            EXPECT_EQ(on.size(), off.size());
            EXPECT_NE(on, off) << "overlay " << nOverlay;
            ++nOverlay;
        }
    }
}

TEST(Images, PicturesAndWindowBitmapsExist)
{
    for (int nModel : {0, 1})
    {
        const ModelLayout& layout = GetModelLayout(nModel);
        const QImage picture = Bitmap(layout.nPictureBitmap);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(layout.rcPicture.Width(), layout.rcPicture.Height()));
    }
    EXPECT_NE(Bitmap(kIdbArdoPicture), Bitmap(kIdbBelvikPicture));
    for (int nId : {kIdbStartPicture, kIdbPanel, kIdbPanelShort, kIdbDialog, kIdbDecViewActive,
                    kIdbDecViewInactive, kIdbHexViewActive, kIdbHexViewInactive})
        EXPECT_FALSE(Bitmap(nId).isNull()) << nId;
    EXPECT_GT(Bitmap(kIdbPanel).height(), Bitmap(kIdbPanelShort).height());
    EXPECT_EQ(Bitmap(kIdbPanel).width(), Bitmap(kIdbPanelShort).width());
    // Bitmaps are opaque, as 24-bit bitmaps decode. The icon, which has transparency, is shown
    // from the program's own bytes.
    EXPECT_EQ(Bitmap(kIdbStartPicture).format(), QImage::Format_RGB32);
    InitSorvantineResources();
    const QImage icon = LoadResourceImage(IconResourcePath(kIdiMain));
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.width(), icon.height());
    EXPECT_EQ(icon.constBits(), QResource(IconResourcePath(kIdiMain)).data() + kPixelImageHeaderSize);
}

TEST(Images, LargePicturesAreRowCodesThatDrawTheirPixelsInBands)
{
    for (int nId : {kIdbStartPicture, kIdbPanel, kIdbDialog, kIdbBelvikPicture})
    {
        SCOPED_TRACE(nId);
        const QImage decoded = Bitmap(nId);
        const auto picture = CPixelCodePicture::FromResource(BitmapResourcePath(nId));
        ASSERT_TRUE(picture.has_value());
        ASSERT_EQ(picture->Size(), decoded.size());
        EXPECT_LE(8 * QResource(BitmapResourcePath(nId)).size(), decoded.sizeInBytes());

        // An area that starts and ends inside bands of rows and leaves columns out on both sides
        // gets the picture's pixels; nothing around it is touched.
        const QRect rcArea(13, 7, decoded.width() - 40, decoded.height() - 30);
        const QRgb nUntouched = qRgb(255, 0, 255);
        QImage drawn(decoded.size(), QImage::Format_RGB32);
        drawn.fill(nUntouched);
        QPainter painter(&drawn);
        picture->Draw(painter, rcArea);
        painter.end();
        int nWrong = 0;
        for (int y = 0; y < drawn.height(); ++y)
        {
            for (int x = 0; x < drawn.width(); ++x)
            {
                const QRgb nExpected = rcArea.contains(x, y) ? decoded.pixel(x, y) : nUntouched;
                nWrong += drawn.pixel(x, y) != nExpected ? 1 : 0;
            }
        }
        EXPECT_EQ(nWrong, 0);
    }
    EXPECT_FALSE(CPixelCodePicture::FromResource(IconResourcePath(kIdiMain)).has_value());
    EXPECT_FALSE(CPixelCodePicture::FromResource(BitmapResourcePath(4242)).has_value());
}

// Share of the picture's pixels under rc (in percent) whose shade is too close to the caption's
// own colour to read it: dark pixels under a black caption, light ones under a white caption.
int ClashShare(const QImage& picture, const PixelRect& rc, std::uint32_t nColour)
{
    const bool bBlack = nColour == kCaptionBlack;
    int nClash = 0;
    for (int y = rc.nTop; y < rc.nBottom; ++y)
    {
        for (int x = rc.nLeft; x < rc.nRight; ++x)
        {
            const int nGrey = qGray(picture.pixel(x, y));
            nClash += (bBlack ? nGrey < 110 : nGrey > 150) ? 1 : 0;
        }
    }
    return 100 * nClash / (rc.Width() * rc.Height());
}

class ImagesModel : public ::testing::TestWithParam<int>
{
};

TEST_P(ImagesModel, CaptionsLieOnAPictureOfTheOtherShade)
{
    const int nModel = GetParam();
    const ModelLayout& layout = GetModelLayout(nModel);
    const QImage picture = Bitmap(layout.nPictureBitmap);
    ASSERT_FALSE(picture.isNull());
    struct Caption
    {
        std::string strName;
        PixelRect rc;
        std::uint32_t nColour;
    };
    std::vector<Caption> aCaptions;
    auto Add = [&aCaptions](std::span<const HotSpotLayout> a, const char* pszLetter)
    {
        for (std::size_t i = 0; i < a.size(); ++i)
            aCaptions.push_back({pszLetter + std::to_string(i + 1), a[i].rcCaption, a[i].nCaptionColour});
    };
    Add(layout.aButtons, "B");
    Add(layout.aPots, "P");
    Add(layout.aFaders, "F");
    Add(layout.aJogs, "J");
    const ModelTable& table = GetModelTable(nModel);
    for (std::size_t i = 0; i < table.aLedButtons.size(); ++i)
    {
        const int nLed = static_cast<int>(i) + 1;
        aCaptions.push_back({"LED " + std::to_string(nLed), LedCaptionRect(layout, table.aLedButtons[i]),
                             LedCaptionColour(layout, nLed)});
    }
    for (const Caption& c : aCaptions)
        EXPECT_LE(ClashShare(picture, c.rc, c.nColour), 10) << "model " << nModel << " " << c.strName;
}

TEST(Images, SkinsShareTheirSizeAndUseTheTransparentColour)
{
    const int aSkins[][4] = {
        {kIdbApplyNormal, kIdbApplyPressed, kIdbApplyHover, kIdbApplyDisabled},
        {kIdbCancelNormal, kIdbCancelPressed, kIdbCancelHover, kIdbCancelDisabled},
        {kIdbResetAllNormal, kIdbResetAllPressed, kIdbResetAllHover, kIdbResetAllDisabled},
        {kIdbLearnOkNormal, kIdbLearnOkPressed, kIdbLearnOkHover, kIdbLearnOkDisabled},
    };
    for (const auto& skin : aSkins)
    {
        const QImage normal = Bitmap(skin[0]);
        ASSERT_FALSE(normal.isNull()) << skin[0];
        for (int nId : skin)
        {
            const QImage face = Bitmap(nId);
            ASSERT_FALSE(face.isNull()) << nId;
            EXPECT_EQ(face.size(), normal.size()) << nId;
            // The rounded corners let the parent show through; the middle is the face.
            EXPECT_EQ(face.pixel(0, 0) & 0xFFFFFF, 0xFF00FFu) << nId;
            EXPECT_NE(face.pixel(face.width() / 2, face.height() / 2) & 0xFFFFFF, 0xFF00FFu) << nId;
        }
        EXPECT_NE(normal, Bitmap(skin[1]));
        EXPECT_NE(normal, Bitmap(skin[2]));
    }
    EXPECT_NE(Bitmap(kIdbDecViewActive), Bitmap(kIdbDecViewInactive));
}

INSTANTIATE_TEST_SUITE_P(BothModels, ImagesModel, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == 0 ? "Ardo" : "Belvik"; });

} // namespace
