// The main window at 100 %, 150 % and 200 %. ctest runs this binary on an offscreen screen of
// each scale: 1280 x 1024 pixels at 100 % and at 150 % (853 x 683 of the window's pixels), and
// 2560 x 2048 at 200 %. The controller picture, the hot spots and the skinned buttons are drawn
// from their drawings at twice the pixels wherever a pixel of the window is more than one pixel
// of the screen, read only there, and every part of the window can be reached.

#include "PanelWidgets.h"
#include "app/SorvantineDlg.h"
#include "res/Layout.h"
#include "res/ResourceIds.h"
#include "res/ResourceImage.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "widgets/GdipButton.h"
#include "widgets/PictureControl.h"
#include "widgets/ResourcePath.h"
#include "widgets/xSkinButton.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The share of the pixels in a band (device pixels) whose colours are equal in both images.
double ShareEqual(const QImage& shown, const QImage& expected, const QRect& rcBand)
{
    int nEqual = 0;
    for (int y = rcBand.top(); y <= rcBand.bottom(); ++y)
        for (int x = rcBand.left(); x <= rcBand.right(); ++x)
            nEqual += (shown.pixel(x, y) & 0xFFFFFF) == (expected.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    return static_cast<double>(nEqual) / (rcBand.width() * rcBand.height());
}

// A widget as the screen shows it, in device pixels.
QImage Shown(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// At 100 % a band of what a widget shows (logical rcBand) is its 1x image; at 200 % it is the
// drawing at twice the pixels, and differs from the 1x image enlarged in part of the band, so the
// check tells a sharp drawing from an enlarged one.
void ExpectDrawnAtScreenPixels(const QImage& shown, const QImage& own, const QImage& sharp, double dRatio,
                               const QRect& rcBand, const char* pszWhat)
{
    SCOPED_TRACE(pszWhat);
    ASSERT_FALSE(own.isNull());
    if (dRatio == 1.0)
    {
        EXPECT_GT(ShareEqual(shown, own, rcBand), 0.99);
        return;
    }
    ASSERT_EQ(sharp.size(), own.size() * 2);
    const QRect rcDevice(rcBand.topLeft() * 2, rcBand.size() * 2);
    ASSERT_TRUE(shown.rect().contains(rcDevice));
    EXPECT_GT(ShareEqual(shown, sharp, rcDevice), 0.99);
    const QImage enlarged = own.scaled(own.size() * 2);
    EXPECT_LT(ShareEqual(shown, enlarged, rcDevice), 0.95);
}

// An image of the window's drawing: over the pixel ratio's background, at (0, 0).
QImage Composed(const QImage& background, const QImage& image)
{
    QImage composed = background.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&composed);
    painter.drawImage(QPoint(0, 0), image);
    painter.end();
    return composed.convertToFormat(QImage::Format_RGB32);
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
    QApplication::processEvents();
    test_support::SaveScreenshot(dlg, QStringLiteral("window-scale-%1-start.png").arg(nPercent));
    // The pictures of the template: the start picture before New, and the panel's background.
    const auto ExpectTemplatePicture = [&](int nControl, int nBitmap, const char* pszWhat)
    {
        auto* pControl = dlg.Item<CPictureControl>(nControl);
        ASSERT_NE(pControl, nullptr);
        const QString strPath = BitmapResourcePath(nBitmap);
        const QImage own = LoadResourceImage(strPath);
        if (dRatio == 1.0 || dRatio == 2.0)
            ExpectDrawnAtScreenPixels(Shown(*pControl), own, LoadResourceImage(strPath + kSharpSuffix),
                                      dRatio, QRect(QPoint(0, 0), pControl->size().boundedTo(own.size())),
                                      pszWhat);
    };
    ExpectTemplatePicture(kIdcStartPicture, kIdbStartPicture, "start picture");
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
        // The whole picture: the widget alone, without the hot spots over it.
        ExpectDrawnAtScreenPixels(shown, LoadResourceImage(strBitmap),
                                  LoadResourceImage(strBitmap + kSharpSuffix), dRatio,
                                  QRect(QPoint(0, 0), pPicture->size()), "controller picture");

        // A skinned button: the top of its face, above its caption, inside its rounded corners.
        auto* pReset = dlg.Item<CxSkinButton>(kIdcResetAll);
        ASSERT_NE(pReset, nullptr);
        ASSERT_TRUE(pReset->isEnabled());
        const QString strFace = BitmapResourcePath(kIdbResetAllNormal);
        ExpectDrawnAtScreenPixels(Shown(*pReset), LoadResourceImage(strFace),
                                  LoadResourceImage(strFace + kSharpSuffix), dRatio,
                                  QRect(6, 0, pReset->width() - 12, 5), "Reset all");

        // The selected jog wheel's hot spot: its look over the picture, in a band across its
        // ring below the caption above it and inside the keyboard's frame.
        auto* pJog = dlg.Client()->findChild<CGdipButton*>(QStringLiteral("ctl%1").arg(kIdcJogHotSpotFirst));
        ASSERT_NE(pJog, nullptr);
        const QString strLook = PngResourcePath(
            HotSpotPngId(GetModelLayout(1).aJogs[0].eGroup, static_cast<Look>(pJog->CurrentLook())));
        const QRect rcJog = pJog->geometry();
        QImage sharpLook = LoadResourceImage(strLook + kSharpSuffix);
        sharpLook.setDevicePixelRatio(2.0);
        QImage sharpBehind =
            LoadResourceImage(strBitmap + kSharpSuffix).copy(QRect(rcJog.topLeft() * 2, rcJog.size() * 2));
        sharpBehind.setDevicePixelRatio(2.0);
        const QImage ownJog = Composed(LoadResourceImage(strBitmap).copy(rcJog), LoadResourceImage(strLook));
        const QRect rcRing(4, 10, rcJog.width() - 8, 12);
        ExpectDrawnAtScreenPixels(Shown(*pJog), ownJog,
                                  dRatio > 1.0 ? Composed(sharpBehind, sharpLook) : QImage(), dRatio, rcRing,
                                  "jog wheel hot spot");

        // Rendered into an image of the window's own pixels, as the picture export does, the
        // window draws its 1x images on every screen.
        QImage own(rcJog.size(), QImage::Format_RGB32);
        own.fill(Qt::white);
        dlg.Client()->render(&own, QPoint(), QRegion(rcJog));
        EXPECT_GT(ShareEqual(own, ownJog, rcRing), 0.99);
    }
    ExpectTemplatePicture(kIdcPanelJogPicture, kIdbPanel, "panel background");
    // The drawings at twice the pixels are read only where the screen needs them.
    EXPECT_EQ(pPicture->HasSharpImage(), dRatio > 1.0);
    EXPECT_EQ(dlg.Item<CxSkinButton>(kIdcApply)->HasSharpSkin(), dRatio > 1.0);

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
