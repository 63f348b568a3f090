// The main window's size on the screen it starts on. ctest runs this binary on an offscreen
// screen 600 pixels high and on one 768 pixels high.

#include "PanelWidgets.h"
#include "app/SorvantineDlg.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"
#include "support/ConsoleProcess.h"

#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace
{

TEST(ScreenSize, SmallScreensGetA722PixelWindowThatScrollsOthersNoScrollBar)
{
    CConsoleProcess console;
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    const int nScreenHeight = QGuiApplication::primaryScreen()->geometry().height();
    if (nScreenHeight < 768)
    {
        // 722 x (screen height - 37) including the 8 x 30 pixel frame the window counts.
        EXPECT_EQ(dlg.width(), 722 - 8);
        EXPECT_EQ(dlg.height(), nScreenHeight - 37 - 30);
        ASSERT_NE(dlg.ScrollBar(), nullptr);
        EXPECT_TRUE(dlg.ScrollBar()->isVisible());
        const int nRange = dlg.Scrolling().Range();
        ASSERT_GT(nRange, 0);
        EXPECT_EQ(dlg.ScrollBar()->maximum(), nRange);
        EXPECT_EQ(dlg.ScrollBar()->pageStep(), nRange / 10);

        const int nTop = dlg.Client()->y();
        dlg.ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(dlg.Scrolling().Position(), nRange / 10);
        EXPECT_EQ(dlg.Client()->y(), nTop - nRange / 10);
        for (int i = 0; i < 20; ++i)
            dlg.ScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(dlg.Scrolling().Position(), nRange); // never past the end
        EXPECT_EQ(dlg.Client()->y(), nTop - nRange);
    }
    else
    {
        EXPECT_EQ(dlg.ScrollBar(), nullptr);
        EXPECT_GE(dlg.width(), dlg.TemplateSize().width());
    }
}

} // namespace

namespace
{

// Every row and button of the panel, the jog wheels' two lowest rows included, can be seen: on
// a screen of 768 pixels at once, on a smaller one once the window has scrolled to its end.
class ScreenSizePanelTest : public testing::TestWithParam<const char*>
{
};

TEST_P(ScreenSizePanelTest, EveryPanelWidgetOfAJogWheelCanBeSeen)
{
    CConsoleProcess console;
    ASSERT_TRUE(console.Serve(GetParam()));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.OnCommand(kCmdFileNew);
    dlg.OnCommand(kIdcJogHotSpotFirst);
    ASSERT_EQ(dlg.Editor()->Panel().ShownKindText(), "J");
    test_support::ScrollToEnd(dlg);

    int nChecked = 0;
    for (const auto& [nId, pWidget, rect] : test_support::ShownPanelWidgets(dlg))
    {
        const int nVisibleRight = dlg.ScrollBar() ? dlg.ScrollBar()->x() : dlg.width();
        EXPECT_GE(rect.top(), 0) << nId;
        EXPECT_LE(rect.bottom(), dlg.height() - 1) << nId;
        // The backgrounds span the whole template width; on a small screen the scroll bar covers
        // their right edge, which holds nothing.
        if (nId != kIdcPanelPicture && nId != kIdcPanelJogPicture)
        {
            EXPECT_LE(rect.right(), nVisibleRight - 1) << nId;
        }
        ++nChecked;
    }
    EXPECT_GE(nChecked, 30);
}

INSTANTIATE_TEST_SUITE_P(BothModels, ScreenSizePanelTest, testing::Values("ardo", "belvik"));

} // namespace
