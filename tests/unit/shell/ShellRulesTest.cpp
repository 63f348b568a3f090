#include "app/ShellRules.h"

#include <gtest/gtest.h>

namespace
{

struct VersionCase
{
    OsPlatform platform;
    int nMajor;
    int nMinor;
    bool bPass;
    bool bXPStyle;
};

TEST(ShellRules, VersionTable)
{
    const VersionCase cases[] = {
        {OsPlatform::Windows9x, 4, 0, false, false},  {OsPlatform::Windows9x, 4, 10, false, false},
        {OsPlatform::Windows9x, 4, 90, false, false}, {OsPlatform::Windows9x, 4, 3, true, false},
        {OsPlatform::WindowsNT, 4, 0, false, false},  {OsPlatform::WindowsNT, 5, 0, false, false},
        {OsPlatform::WindowsNT, 5, 1, true, true},    {OsPlatform::WindowsNT, 5, 2, true, false},
        {OsPlatform::WindowsNT, 10, 0, true, false},  {OsPlatform::Other, 1, 0, true, false},
    };
    for (const VersionCase& c : cases)
    {
        const VersionCheck check = CheckOsVersion(OsVersion{c.platform, c.nMajor, c.nMinor});
        EXPECT_EQ(check.bPass, c.bPass) << c.nMajor << "." << c.nMinor;
        EXPECT_EQ(check.bXPStyle, c.bXPStyle) << c.nMajor << "." << c.nMinor;
    }
    EXPECT_TRUE(CheckOsVersion(std::nullopt).bPass);
}

TEST(ShellRules, DialogLayoutAt96Dpi)
{
    EXPECT_EQ(FontPixelHeight(8), -11);
    EXPECT_EQ(FontPixelHeight(10), -13);
    // A font whose 52 letters are 312 pixels wide has an average width of 6 pixels.
    const DialogUnits units = DialogUnits::FromFont(312, 13);
    EXPECT_EQ(units.nCharWidth, 6);
    // 477 x 422 dialog units: 477 * 6 / 4 = 715.5 -> 716, 422 * 13 / 8 = 685.75 -> 686.
    EXPECT_EQ(DialogRectToPixels(units, 0, 0, 477, 422), (PixelRect{0, 0, 716, 686}));
    EXPECT_EQ(DialogRectToPixels(units, 7, 3, 10, 5), (PixelRect{11, 5, 26, 13}));
}

TEST(ShellRules, SmallScreenGetsScrollBar)
{
    const PixelRect window{100, 50, 822, 830};
    const WindowSizing small = ComputeWindowSizing(window, 600);
    EXPECT_TRUE(small.bScrollBar);
    EXPECT_EQ(small.rect.Width(), 722);
    EXPECT_EQ(small.rect.Height(), 563);
    EXPECT_EQ(small.rect.nLeft, 100);
    EXPECT_EQ(small.rect.nTop, 50);
    EXPECT_EQ(small.nContentHeight, 780 - 53 + 18);

    const WindowSizing large = ComputeWindowSizing(window, 768);
    EXPECT_FALSE(large.bScrollBar);
    EXPECT_EQ(large.rect, (PixelRect{100, 50, 822, 777}));
    EXPECT_EQ(large.nContentHeight, 727);
}

TEST(ShellRules, ScrollingStaysInRange)
{
    ScrollState scroll;
    scroll.SetContentHeight(1000);
    scroll.Resize(500);
    EXPECT_EQ(scroll.Range(), 500);
    EXPECT_EQ(scroll.Page(), 50);
    EXPECT_EQ(scroll.Scroll(ScrollRequest::LineDown), -5);
    EXPECT_EQ(scroll.Scroll(ScrollRequest::PageDown), -50);
    EXPECT_EQ(scroll.Position(), 55);
    EXPECT_EQ(scroll.Scroll(ScrollRequest::PageUp), 50);
    EXPECT_EQ(scroll.Scroll(ScrollRequest::PageUp), 5);
    EXPECT_EQ(scroll.Scroll(ScrollRequest::LineUp), 0);
    EXPECT_EQ(scroll.Scroll(ScrollRequest::ThumbTrack, 900), -500);
    EXPECT_EQ(scroll.Position(), 500);
    EXPECT_FALSE(scroll.Scroll(ScrollRequest::EndScroll).has_value());

    scroll.Resize(1200);
    EXPECT_EQ(scroll.Range(), 0);
    EXPECT_FALSE(scroll.Enabled());
    EXPECT_EQ(scroll.Scroll(ScrollRequest::PageDown), 0);
}

} // namespace
