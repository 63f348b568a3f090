// The main window's size on the screen it starts on. ctest runs this binary on an offscreen
// screen 600 pixels high and on one 768 pixels high.

#include "app/SorvantineDlg.h"
#include "platform/ScriptedMessageBox.h"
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
