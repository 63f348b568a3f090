#include "widgets/DialogUnits.h"

namespace
{

int MulDivRounded(int nValue, int nNumerator, int nDenominator)
{
    const long long product = static_cast<long long>(nValue) * nNumerator;
    const long long half = nDenominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / nDenominator
                                         : -((-product + half) / nDenominator));
}

} // namespace

int FontPixelHeight(int nPoints)
{
    return -static_cast<int>(nPoints * 96.0 / 72.0 + 0.5);
}

DialogUnits DialogUnits::FromFont(int nAlphabetWidth, int nCharHeight)
{
    DialogUnits units;
    units.nCharWidth = (nAlphabetWidth / 26 + 1) / 2;
    units.nCharHeight = nCharHeight;
    return units;
}

int DialogUnits::X(int nDlu) const
{
    return MulDivRounded(nDlu, nCharWidth, 4);
}

int DialogUnits::Y(int nDlu) const
{
    return MulDivRounded(nDlu, nCharHeight, 8);
}
