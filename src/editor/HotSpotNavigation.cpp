#include "editor/HotSpotNavigation.h"

#include <cstdlib>
#include <limits>

namespace
{

// Centres doubled, so that they stay whole numbers.
struct Centre
{
    int nX;
    int nY;
};

Centre CentreOf(const PixelRect& rc)
{
    return {rc.nLeft + rc.nRight, rc.nTop + rc.nBottom};
}

} // namespace

int NearestInDirection(std::span<const PixelRect> aPlaces, int nFrom, ArrowDirection eDirection)
{
    if (nFrom < 0 || nFrom >= static_cast<int>(aPlaces.size()))
        return nFrom;
    const Centre from = CentreOf(aPlaces[static_cast<std::size_t>(nFrom)]);
    int nBest = nFrom;
    long long nBestScore = std::numeric_limits<long long>::max();
    for (std::size_t i = 0; i < aPlaces.size(); ++i)
    {
        if (static_cast<int>(i) == nFrom)
            continue;
        const Centre to = CentreOf(aPlaces[i]);
        const int nDx = to.nX - from.nX;
        const int nDy = to.nY - from.nY;
        const bool bAcross = eDirection == ArrowDirection::Left || eDirection == ArrowDirection::Right;
        const int nSign = eDirection == ArrowDirection::Left || eDirection == ArrowDirection::Up ? -1 : 1;
        const int nAlong = nSign * (bAcross ? nDx : nDy);
        const int nAcross = bAcross ? nDy : nDx;
        if (nAlong <= 0)
            continue;
        const long long nScore = static_cast<long long>(nAlong) + 2LL * std::abs(nAcross);
        if (nScore < nBestScore)
        {
            nBestScore = nScore;
            nBest = static_cast<int>(i);
        }
    }
    return nBest;
}

int FirstInReadingOrder(std::span<const PixelRect> aPlaces)
{
    int nFirst = -1;
    for (std::size_t i = 0; i < aPlaces.size(); ++i)
    {
        const Centre at = CentreOf(aPlaces[i]);
        if (nFirst < 0)
        {
            nFirst = static_cast<int>(i);
            continue;
        }
        const Centre best = CentreOf(aPlaces[static_cast<std::size_t>(nFirst)]);
        if (at.nY < best.nY || (at.nY == best.nY && at.nX < best.nX))
            nFirst = static_cast<int>(i);
    }
    return nFirst;
}
