#pragma once

// The arithmetic of the application shell, free of window code: the operating-system check,
// the 96-dpi layout of dialog templates, the window sizing for small screens and scrolling.

#include "platform/System.h"

#include <optional>

struct VersionCheck
{
    bool bPass = true;
    bool bXPStyle = false; // the system is version 5.1
};

// No version at all (both queries failed) passes.
VersionCheck CheckOsVersion(const std::optional<platform::OsVersionInfo>& version);

struct WindowRect
{
    int nLeft = 0;
    int nTop = 0;
    int nRight = 0;
    int nBottom = 0;

    int Width() const { return nRight - nLeft; }
    int Height() const { return nBottom - nTop; }
    bool operator==(const WindowRect&) const = default;
};

// Main window size after initialisation: the rectangle with its bottom moved up by 53 pixels,
// but never above nKeepBottom (the lowest content the window must hold, in the rectangle's
// coordinates; 0 for none); on screens less than 768 pixels high 722 x (screen height - 37)
// with the vertical scroll bar, scrolling over the content height.
struct WindowSizing
{
    WindowRect rect;
    bool bScrollBar = false;
    int nContentHeight = 0;
};

WindowSizing ComputeWindowSizing(const WindowRect& windowRect, int nScreenHeight, int nKeepBottom = 0);

// Vertical scrolling of the main window's content.
enum class ScrollRequest
{
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition,
    ThumbTrack,
    Top,
    Bottom,
    EndScroll,
};

class ScrollState
{
public:
    void SetContentHeight(int nHeight) { m_nContentHeight = nHeight; }
    // Window resized to a client height: the range becomes content - height (or 0), position 0.
    void Resize(int nClientHeight);
    // Returns the amount the content must be scrolled by (the opposite of the position change),
    // or nothing for requests that are ignored.
    std::optional<int> Scroll(ScrollRequest request, int nThumbPos = 0);

    int Range() const { return m_nRange; }
    int Page() const { return m_nRange / 10; }
    int Position() const { return m_nPosition; }
    bool Enabled() const { return m_nRange > 0; }

private:
    int m_nContentHeight = 0;
    int m_nVisibleHeight = 0;
    int m_nRange = 0;
    int m_nPosition = 0;
};
