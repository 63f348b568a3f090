#pragma once

// The figures every benchmark prints: durations in milliseconds, medians and percentiles.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

namespace bench
{

template <class Duration> double Milliseconds(Duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

// The middle value; the mean of the two middle ones for an even count; 0 for none.
inline double Median(std::vector<double> aValues)
{
    if (aValues.empty())
        return 0;
    std::sort(aValues.begin(), aValues.end());
    const std::size_t nMiddle = aValues.size() / 2;
    return aValues.size() % 2 ? aValues[nMiddle] : (aValues[nMiddle - 1] + aValues[nMiddle]) / 2;
}

// The value below which the share nShare (0 to 1) of the values lie (nearest rank); 0 for none.
inline double Percentile(std::vector<double> aValues, double nShare)
{
    if (aValues.empty())
        return 0;
    std::sort(aValues.begin(), aValues.end());
    const auto nRank = static_cast<std::size_t>(nShare * static_cast<double>(aValues.size()));
    return aValues[std::min(aValues.size() - 1, nRank)];
}

} // namespace bench
