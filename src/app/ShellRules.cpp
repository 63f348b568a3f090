#include "app/ShellRules.h"

#include <algorithm>

VersionCheck CheckOsVersion(const std::optional<platform::OsVersionInfo>& version)
{
    VersionCheck result;
    if (!version)
        return result;
    const platform::OsVersionInfo& v = *version;
    switch (v.platform)
    {
    case platform::OsPlatformId::Windows9x:
        if (v.nMajor == 4 && (v.nMinor == 0 || v.nMinor == 10 || v.nMinor == 90))
            result.bPass = false;
        break;
    case platform::OsPlatformId::WindowsNT:
        if (v.nMajor < 5 || (v.nMajor == 5 && v.nMinor == 0))
            result.bPass = false;
        else if (v.nMajor == 5 && v.nMinor == 1)
            result.bXPStyle = true;
        break;
    case platform::OsPlatformId::Other:
        break;
    }
    return result;
}

WindowSizing ComputeWindowSizing(const WindowRect& windowRect, int nScreenHeight, int nKeepBottom)
{
    WindowSizing sizing;
    sizing.rect = windowRect;
    // The template's lowest rows lie in the 53 pixels: the bottom moves up only as far as they allow.
    const int nRaise = std::clamp(windowRect.nBottom - nKeepBottom, 0, 53);
    sizing.rect.nBottom -= nRaise;
    if (nScreenHeight < 768)
    {
        sizing.rect.nBottom += std::min(18, nRaise);
        sizing.nContentHeight = sizing.rect.Height();
        sizing.rect.nRight = sizing.rect.nLeft + 722;
        sizing.rect.nBottom = sizing.rect.nTop + (nScreenHeight - 37);
        sizing.bScrollBar = true;
    }
    else
    {
        sizing.nContentHeight = sizing.rect.Height();
        sizing.bScrollBar = false;
    }
    return sizing;
}

void ScrollState::Resize(int nClientHeight)
{
    m_nVisibleHeight = nClientHeight;
    m_nRange = std::max(0, m_nContentHeight - nClientHeight);
    m_nPosition = 0;
}

std::optional<int> ScrollState::Scroll(ScrollRequest request, int nThumbPos)
{
    const int range = std::max(0, m_nContentHeight - m_nVisibleHeight);
    int position = m_nPosition;
    switch (request)
    {
    case ScrollRequest::LineUp:
        position -= range / 100;
        break;
    case ScrollRequest::LineDown:
        position += range / 100;
        break;
    case ScrollRequest::PageUp:
        position -= range / 10;
        break;
    case ScrollRequest::PageDown:
        position += range / 10;
        break;
    case ScrollRequest::ThumbPosition:
    case ScrollRequest::ThumbTrack:
        position = nThumbPos;
        break;
    default:
        return std::nullopt;
    }
    position = std::clamp(position, 0, range);
    const int delta = position - m_nPosition;
    m_nPosition = position;
    return -delta;
}
