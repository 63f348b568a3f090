#include "editor/HotSpotNavigation.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A 20 x 10 place with its top left corner at (x, y).
PixelRect At(int nX, int nY)
{
    return {nX, nY, nX + 20, nY + 10};
}

TEST(HotSpotNavigation, AnArrowGoesToTheNearestPlaceThatWay)
{
    // 0 1 2        a row of three, a fourth under the first and a fifth far off to the right,
    // 3     4      lower than the row but nearer along it than 2 is to 0 is not.
    const std::vector<PixelRect> aPlaces = {At(0, 0), At(40, 0), At(80, 0), At(0, 40), At(100, 35)};
    const struct
    {
        int nFrom;
        ArrowDirection eDirection;
        int nExpected;
    } aCases[] = {
        {0, ArrowDirection::Right, 1}, // in line
        {1, ArrowDirection::Right, 2},
        {2, ArrowDirection::Right, 4}, // only 4 lies further right
        {4, ArrowDirection::Right, 4}, // nothing that way: it stays
        {2, ArrowDirection::Left, 1},
        {0, ArrowDirection::Down, 3}, // straight below beats the one off to the side
        {1, ArrowDirection::Down, 3}, // both lower: 3 is 40 across, 4 is 60
        {3, ArrowDirection::Up, 0},
        {4, ArrowDirection::Up, 2},    // the one above it
        {3, ArrowDirection::Right, 4}, // across to the far one, the row lies higher
        {0, ArrowDirection::Up, 0},
        {7, ArrowDirection::Up, 7}, // out of range: unchanged
    };
    for (const auto& c : aCases)
        EXPECT_EQ(NearestInDirection(aPlaces, c.nFrom, c.eDirection), c.nExpected)
            << c.nFrom << " " << static_cast<int>(c.eDirection);
}

TEST(HotSpotNavigation, ReadingOrderStartsAtTheHighestThenLeftmost)
{
    EXPECT_EQ(FirstInReadingOrder(std::vector<PixelRect>{At(50, 10), At(10, 20), At(30, 10)}), 2);
    EXPECT_EQ(FirstInReadingOrder(std::vector<PixelRect>{}), -1);
}

} // namespace
