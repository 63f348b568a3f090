#include "app/ShellRules.h"

#include <algorithm>

VersionCheck CheckOsVersion(const std::optional<OsVersion>& version)
{
    VersionCheck result;
    if (!version)
        return result;
    const OsVersion& v = *version;
    switch (v.platform)
    {
    case OsPlatform::Windows9x:
        if (v.nMajor == 4 && (v.nMinor == 0 || v.nMinor == 10 || v.nMinor == 90))
            result.bPass = false;
        break;
    case OsPlatform::WindowsNT:
        if (v.nMajor < 5 || (v.nMajor == 5 && v.nMinor == 0))
            result.bPass = false;
        else if (v.nMajor == 5 && v.nMinor == 1)
            result.bXPStyle = true;
        break;
    case OsPlatform::Other:
        break;
    }
    return result;
}

int FontPixelHeight(int nPoints)
{
    // -(points * 96 / 72 + 0.5), truncated like the integer conversion it stands for.
    return -static_cast<int>(nPoints * 96.0 / 72.0 + 0.5);
}

DialogUnits DialogUnits::FromFont(int nAlphabetWidth, int nCharHeight)
{
    DialogUnits units;
    units.nCharWidth = (nAlphabetWidth / 26 + 1) / 2;
    units.nCharHeight = nCharHeight;
    return units;
}

namespace
{

int MulDivRounded(int nValue, int nNumerator, int nDenominator)
{
    const long long product = static_cast<long long>(nValue) * nNumerator;
    const long long half = nDenominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / nDenominator : -((-product + half) / nDenominator));
}

} // namespace

int DialogUnits::X(int nDlu) const
{
    return MulDivRounded(nDlu, nCharWidth, 4);
}

int DialogUnits::Y(int nDlu) const
{
    return MulDivRounded(nDlu, nCharHeight, 8);
}

PixelRect DialogRectToPixels(const DialogUnits& units, int nX, int nY, int nCx, int nCy)
{
    PixelRect rect;
    rect.nLeft = units.X(nX);
    rect.nTop = units.Y(nY);
    rect.nRight = units.X(nX + nCx);
    rect.nBottom = units.Y(nY + nCy);
    return rect;
}

WindowSizing ComputeWindowSizing(const PixelRect& windowRect, int nScreenHeight)
{
    WindowSizing sizing;
    sizing.rect = windowRect;
    sizing.rect.nBottom -= 53;
    if (nScreenHeight < 768)
    {
        sizing.rect.nBottom += 18;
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
