#include "device/DeviceList.h"
#include "device/DeviceAccess.h"

#include <gtest/gtest.h>

namespace
{

// Two of three compatible devices opened: an Ardo at 0 and a Belvik at 2.
DeviceList TwoLines()
{
    DeviceList list;
    list.bCounted = true;
    list.nFound = 3;
    list.nLast = 2;
    list.aLines = {{"Ardo (1)", kArdoModelName, 0}, {"Belvik (3)", kBelvikModelName, 2}};
    return list;
}

} // namespace

TEST(DeviceList, TheChoiceAfterAnEnumeration)
{
    DeviceList followed = TwoLines();
    followed.nInUse = 2;
    DeviceList preferred = TwoLines();
    preferred.nInUse = 2;
    preferred.nPreferred = 0;
    DeviceList one;
    one.bCounted = true;
    one.nFound = 1;
    one.nLast = 1;
    one.aLines = {{"Belvik (2)", kBelvikModelName, 1}};
    // The one compatible device could not be opened: its model is unknown.
    DeviceList oneClosed = one;
    oneClosed.aLines.clear();

    const DeviceChoice before{3, 0, -1, 5};
    const struct
    {
        const char* pszCase;
        DeviceList list;
        DeviceChoice start;
        bool bStoreInSelected;
        DeviceChoice expected;
    } cases[] = {
        {"library not asked", DeviceList(), before, false, before},
        {"no device at all", DeviceList{true, 0, -1, -1, -1, {}}, before, false, {-1, 0, -1, 5}},
        {"in use followed by its link", followed, before, false, {2, 0, -1, 5}},
        {"in use gone", TwoLines(), before, false, {-1, 0, -1, 5}},
        {"none in use stays none", followed, {-1, 0, -1, 5}, false, {-1, 0, -1, 5}},
        {"preferred wins", preferred, before, false, {0, 0, -1, 5}},
        {"one device taken with its model", one, before, false, {1, 1, 0, 5}},
        {"one device selected", one, before, true, {-1, 1, 0, 1}},
        {"one device that did not open", oneClosed, before, false, {1, 0, 0, 5}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszCase);
        EXPECT_EQ(ChooseAfterEnumeration(c.list, c.start, c.bStoreInSelected), c.expected);
    }
}

TEST(DeviceList, ALineOfTheSelectionIsItsDeviceWithItsModel)
{
    const DeviceList list = TwoLines();
    EXPECT_EQ(ChooseLine(list, 1, {-1, 0, -1, -1}), (DeviceChoice{-1, 1, 0, 2}));
    // No such line: nothing is selected and the model stays.
    EXPECT_EQ(ChooseLine(list, 2, {-1, 0, -1, 4}), (DeviceChoice{-1, 0, -1, -1}));
    ASSERT_NE(list.LineOfIndex(2), nullptr);
    EXPECT_EQ(list.LineOfIndex(2)->strLabel, "Belvik (3)");
    EXPECT_EQ(list.LineOfIndex(1), nullptr);
}

TEST(DeviceInUse, StartsWithNoDeviceAndKeepsALinkOnlyWhenOneWasRead)
{
    CDeviceInUse inUse;
    EXPECT_EQ(inUse.DeviceIndex(), -1);
    EXPECT_EQ(inUse.Position().nCount, 0);
    EXPECT_EQ(inUse.SelectedDevice(), -1);
    EXPECT_FALSE(inUse.IsInterfaceCreated() || inUse.IsAttached());
    EXPECT_FALSE(inUse.HasLink(""));

    inUse.Keep({1, 2}, DeviceLink{"/b", "Belvik (2)"});
    EXPECT_TRUE(inUse.HasLink("/b"));
    EXPECT_EQ(inUse.Label(), "Belvik (2)");
    // A device that did not open leaves the link of the one before it.
    inUse.Keep({-1, 3}, std::nullopt);
    EXPECT_EQ(inUse.Link(), "/b");
    EXPECT_EQ(inUse.Label(), "Belvik (2)");
    EXPECT_EQ(inUse.DeviceIndex(), -1);
    EXPECT_EQ(inUse.Position().nCount, 3);
}
