#include "device/EventMergeQueue.h"

#include <gtest/gtest.h>
#include <vector>

namespace
{

// wParam: id and instance; lParam: state in the high half, the identity's low half below.
DeviceEvent Event(std::uint32_t nId, std::uint32_t nInstance, std::uint32_t nState, std::uint32_t nLow = 0)
{
    return {nId | (nInstance << 16), (nState << 16) | nLow};
}

std::vector<DeviceEvent> Drain(CEventMergeQueue& queue)
{
    std::vector<DeviceEvent> events;
    while (auto event = queue.TakeNext())
        events.push_back(*event);
    return events;
}

TEST(EventMergeQueue, SameIdentityKeepsItsPlaceWithTheNewestState)
{
    CEventMergeQueue queue;
    EXPECT_FALSE(queue.Push(Event(533, 0, 10)));
    EXPECT_FALSE(queue.Push(Event(525, 1, 127)));
    EXPECT_TRUE(queue.Push(Event(533, 0, 11)));
    EXPECT_TRUE(queue.Push(Event(533, 0, 12)));
    EXPECT_EQ(queue.PendingCount(), 2u);
    EXPECT_EQ(Drain(queue), (std::vector{Event(533, 0, 12), Event(525, 1, 127)}));
}

TEST(EventMergeQueue, OtherInstanceOrLowHalfIsAnotherIdentity)
{
    CEventMergeQueue queue;
    queue.Push(Event(533, 0, 1));
    EXPECT_FALSE(queue.Push(Event(533, 1, 2)));    // other instance
    EXPECT_FALSE(queue.Push(Event(533, 0, 3, 7))); // other low half of lParam
    EXPECT_TRUE(queue.Push(Event(533, 0, 4, 7)));
    EXPECT_EQ(Drain(queue), (std::vector{Event(533, 0, 1), Event(533, 1, 2), Event(533, 0, 4, 7)}));
}

TEST(EventMergeQueue, EventEqualToTheOneJustTakenIsQueuedAgain)
{
    CEventMergeQueue queue;
    queue.Push(Event(525, 1, 127));
    ASSERT_EQ(queue.TakeNext(), Event(525, 1, 127));
    EXPECT_FALSE(queue.Push(Event(525, 1, 127)));
    EXPECT_EQ(queue.TakeNext(), Event(525, 1, 127));
    EXPECT_FALSE(queue.TakeNext());
}

} // namespace
