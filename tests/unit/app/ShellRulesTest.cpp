#include "app/ShellRules.h"

#include <gtest/gtest.h>

namespace
{

struct VersionCase
{
    platform::OsPlatformId platform;
    int nMajor;
    int nMinor;
    bool bPass;
    bool bXPStyle;
};

TEST(ShellRules, VersionTable)
{
    const VersionCase cases[] = {
        {platform::OsPlatformId::Windows9x, 4, 0, false, false},
        {platform::OsPlatformId::Windows9x, 4, 10, false, false},
        {platform::OsPlatformId::Windows9x, 4, 90, false, false},
        {platform::OsPlatformId::Windows9x, 4, 3, true, false},
        {platform::OsPlatformId::WindowsNT, 4, 0, false, false},
        {platform::OsPlatformId::WindowsNT, 5, 0, false, false},
        {platform::OsPlatformId::WindowsNT, 5, 1, true, true},
        {platform::OsPlatformId::WindowsNT, 5, 2, true, false},
        {platform::OsPlatformId::WindowsNT, 10, 0, true, false},
        {platform::OsPlatformId::Other, 1, 0, true, false},
    };
    for (const VersionCase& c : cases)
    {
        const VersionCheck check = CheckOsVersion(platform::OsVersionInfo{c.platform, c.nMajor, c.nMinor});
        EXPECT_EQ(check.bPass, c.bPass) << c.nMajor << "." << c.nMinor;
        EXPECT_EQ(check.bXPStyle, c.bXPStyle) << c.nMajor << "." << c.nMinor;
    }
    EXPECT_TRUE(CheckOsVersion(std::nullopt).bPass);
}

TEST(ShellRules, SmallScreenGetsScrollBar)
{
    const WindowRect window{100, 50, 822, 830};
    const WindowSizing small = ComputeWindowSizing(window, 600);
    EXPECT_TRUE(small.bScrollBar);
    EXPECT_EQ(small.rect.Width(), 722);
    EXPECT_EQ(small.rect.Height(), 563);
    EXPECT_EQ(small.rect.nLeft, 100);
    EXPECT_EQ(small.rect.nTop, 50);
    EXPECT_EQ(small.nContentHeight, 780 - 53 + 18);

    const WindowSizing large = ComputeWindowSizing(window, 768);
    EXPECT_FALSE(large.bScrollBar);
    EXPECT_EQ(large.rect, (WindowRect{100, 50, 822, 777}));
    EXPECT_EQ(large.nContentHeight, 727);

    // Content that reaches into the 53 pixels keeps the bottom below it, and scrolling reaches it.
    const WindowSizing kept = ComputeWindowSizing(window, 768, 820);
    EXPECT_EQ(kept.rect.nBottom, 820);
    const WindowSizing keptSmall = ComputeWindowSizing(window, 600, 820);
    EXPECT_EQ(keptSmall.rect.Height(), 563);
    EXPECT_GE(keptSmall.nContentHeight, 820 - 50);
    EXPECT_EQ(ComputeWindowSizing(window, 768, 900).rect.nBottom, 830); // never lower than it was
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

#include "widgets/DialogUnits.h"

namespace
{

TEST(DialogUnits, LayoutAt96Dpi)
{
    EXPECT_EQ(FontPixelHeight(8), -11);
    EXPECT_EQ(FontPixelHeight(9), -12);
    EXPECT_EQ(FontPixelHeight(10), -13);
    // 52 letters 312 pixels wide: (312 / 26 + 1) / 2 = 6.
    const DialogUnits units = DialogUnits::FromFont(312, 13);
    EXPECT_EQ(units.nCharWidth, 6);
    // 477 x 422 dialog units: 477 * 6 / 4 = 715.5 -> 716, 422 * 13 / 8 = 685.75 -> 686.
    EXPECT_EQ(units.X(477), 716);
    EXPECT_EQ(units.Y(422), 686);
    EXPECT_EQ(units.X(7), 11);                               // 10.5 rounds up
    EXPECT_EQ(units.Y(3), 5);                                // 4.875
    EXPECT_EQ(units.Y(-3), -5);                              // symmetric for negative offsets
    EXPECT_EQ(DialogUnits::FromFont(300, 13).nCharWidth, 6); // 300 / 26 = 11 -> (11 + 1) / 2
}

} // namespace
