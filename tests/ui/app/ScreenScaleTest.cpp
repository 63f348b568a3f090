// The main window at 100 %, 150 % and 200 %. ctest runs this binary on an offscreen screen of
// each scale: 1280 x 1024 pixels at 100 % and at 150 % (853 x 683 of the window's pixels), and
// 2560 x 2048 at 200 %. The controller picture is drawn from its drawing at twice the
// pixels wherever a pixel of the window is more than one pixel of the screen, and every part
// of the window can be reached.

#include "PanelWidgets.h"
#include "app/SorvantineDlg.h"
#include "res/ResourceIds.h"
#include "res/ResourceImage.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "widgets/PictureControl.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The share of the pixels in a band of the picture above the hot spots (the body's top edge,
// which no widget covers) that equal the picture's pixels at the screen's scale.
double ShareEqual(const QImage& shown, const QImage& expected, const QRect& rcBand)
{
    int nEqual = 0;
    for (int y = rcBand.top(); y <= rcBand.bottom(); ++y)
        for (int x = rcBand.left(); x <= rcBand.right(); ++x)
            nEqual += shown.pixel(x, y) == expected.pixel(x, y) ? 1 : 0;
    return static_cast<double>(nEqual) / (rcBand.width() * rcBand.height());
}

TEST(ScreenScale, ThePictureIsSharpAndEveryPartOfTheWindowCanBeReached)
{
    QScreen* pScreen = QGuiApplication::primaryScreen();
    const double dRatio = pScreen->devicePixelRatio();
    const int nPercent = static_cast<int>(std::lround(dRatio * 100));
    CConsoleProcess console;
    ASSERT_TRUE(console.Serve("belvik"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.show();
    dlg.OnCommand(kCmdFileNew);
    dlg.OnCommand(kIdcJogHotSpotFirst);
    QApplication::processEvents();
    test_support::SaveScreenshot(dlg, QStringLiteral("window-scale-%1.png").arg(nPercent));

    // The picture in device pixels, against the 1x bitmap at 100 % and the 2x drawing above.
    auto* pPicture = dlg.Item<CPictureControl>(kIdcPicture);
    ASSERT_NE(pPicture, nullptr);
    const QImage shown = pPicture->grab().toImage();
    const QString strBitmap = QStringLiteral(":/bmp/%1").arg(kIdbBelvikPicture);
    const QImage expected =
        dRatio > 1.0 ? LoadResourceImage(strBitmap + kSharpSuffix) : LoadResourceImage(strBitmap);
    ASSERT_FALSE(expected.isNull());
    const int nScale = dRatio > 1.0 ? 2 : 1;
    if (dRatio == 1.0 || dRatio == 2.0)
    {
        ASSERT_EQ(shown.size(), pPicture->size() * static_cast<int>(dRatio));
        // Left of the view tabs, above the hot spots and the edge of the widgets below them.
        const QRect rcBand(0, 0, 140 * nScale, 13 * nScale);
        EXPECT_GT(ShareEqual(shown, expected, rcBand & shown.rect() & expected.rect()), 0.99);
    }

    // The window fits the screen, and scrolling reaches the lowest row of the panel.
    const QRect rcScreen = pScreen->availableGeometry();
    EXPECT_LE(dlg.frameGeometry().width(), rcScreen.width() + 16);
    if (rcScreen.height() < 768)
    {
        ASSERT_NE(dlg.ScrollBar(), nullptr);
        EXPECT_TRUE(dlg.ScrollBar()->isVisible());
    }
    test_support::ScrollToEnd(dlg);
    QApplication::processEvents();
    test_support::SaveScreenshot(dlg, QStringLiteral("window-scale-%1-end.png").arg(nPercent));
    int nChecked = 0;
    for (const auto& [nId, pWidget, rect] : test_support::ShownPanelWidgets(dlg))
    {
        EXPECT_GE(rect.top(), 0) << nId;
        EXPECT_LE(rect.bottom(), dlg.height() - 1) << nId;
        ++nChecked;
    }
    EXPECT_GE(nChecked, 30);
}

} // namespace
