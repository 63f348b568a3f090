// The hand-over queue from the MIDI thread and the press and release a button sends.
#include "learn/LearntPress.h"
#include "learn/MidiInbox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

using platform::MidiShortMessage;

MidiShortMessage Message(std::uint32_t n)
{
    return {static_cast<std::uint8_t>(0x90 | (n >> 14 & 0x0F)), static_cast<std::uint8_t>(n >> 7 & 0x7F),
            static_cast<std::uint8_t>(n & 0x7F), n};
}

// Untaken, the queue keeps kCapacity messages in order and counts the rest; the newest is kept
// beside it; a Take empties both counts.
TEST(MidiInbox, KeepsItsCapacityInOrderAndCountsWhatFindsItFull)
{
    CMidiInbox inbox;
    EXPECT_FALSE(inbox.Take().newest);
    const std::uint32_t nPushed = CMidiInbox::kCapacity + 1000;
    for (std::uint32_t n = 0; n < nPushed; ++n)
        EXPECT_EQ(inbox.Push(Message(n)), n < CMidiInbox::kCapacity) << n;
    CMidiInbox::Taken taken = inbox.Take();
    ASSERT_EQ(taken.aMessages.size(), CMidiInbox::kCapacity);
    for (std::uint32_t n = 0; n < CMidiInbox::kCapacity; ++n)
        ASSERT_EQ(taken.aMessages[n], Message(n));
    EXPECT_EQ(taken.nLost, 1000u);
    EXPECT_EQ(taken.newest, Message(nPushed - 1));

    EXPECT_TRUE(inbox.Push(Message(7)));
    taken = inbox.Take();
    EXPECT_EQ(taken.aMessages, std::vector<MidiShortMessage>{Message(7)});
    EXPECT_EQ(taken.nLost, 0u);
}

// A producer thread against a consumer taking as it goes (also under ThreadSanitizer): what is
// taken is in order, and taken plus lost is what was pushed.
TEST(MidiInbox, AProducerAndAConsumerLoseNothingUncounted)
{
    CMidiInbox inbox;
    constexpr std::uint32_t kPushed = 200000;
    std::atomic<bool> bDone{false};
    std::thread producer(
        [&]
        {
            for (std::uint32_t n = 0; n < kPushed; ++n)
                inbox.Push(Message(n));
            bDone = true;
        });
    std::uint64_t nTaken = 0;
    std::uint64_t nLost = 0;
    std::int64_t nLastTime = -1;
    bool bInOrder = true;
    for (bool bLast = false; !bLast;)
    {
        bLast = bDone.load();
        const CMidiInbox::Taken taken = inbox.Take();
        for (const MidiShortMessage& message : taken.aMessages)
        {
            bInOrder = bInOrder && static_cast<std::int64_t>(message.nTime) > nLastTime &&
                       message == Message(message.nTime);
            nLastTime = message.nTime;
        }
        nTaken += taken.aMessages.size();
        nLost += taken.nLost;
        if (bLast)
        {
            EXPECT_EQ(taken.newest, Message(kPushed - 1));
        }
    }
    producer.join();
    EXPECT_TRUE(bInOrder);
    EXPECT_EQ(nTaken + nLost, kPushed);
}

TEST(PressTracker, APressFollowedByItsReleaseIsAPair)
{
    struct Step
    {
        std::uint8_t nStatus, nData1, nData2;
        std::uint32_t nTime;
    };
    const struct
    {
        const char* pszCase;
        std::vector<Step> aSteps;
        std::optional<PressRelease> expected; // after the last step
    } cases[] = {
        {"note on, note on 0",
         {{0x90, 0x24, 0x7F, 0}, {0x90, 0x24, 0x00, 150}},
         PressRelease{0x90, 0x24, 0x7F, 0}},
        {"note on, note off",
         {{0x93, 0x24, 0x64, 0}, {0x83, 0x24, 0x40, 150}},
         PressRelease{0x93, 0x24, 0x64, 0}},
        {"controller at 127, then 0",
         {{0xB1, 0x10, 0x7F, 0}, {0xB1, 0x10, 0x00, 10}},
         PressRelease{0xB1, 0x10, 0x7F, 0}},
        {"another control between",
         {{0x90, 0x24, 0x7F, 0}, {0xB0, 0x07, 0x40, 5}, {0x80, 0x24, 0x00, 9}},
         PressRelease{0x90, 0x24, 0x7F, 0}},
        {"at the time limit",
         {{0x90, 0x24, 0x7F, 0}, {0x80, 0x24, 0x00, 2000}},
         PressRelease{0x90, 0x24, 0x7F, 0}},
        {"too late", {{0x90, 0x24, 0x7F, 0}, {0x80, 0x24, 0x00, 2001}}, std::nullopt},
        {"another channel", {{0x90, 0x24, 0x7F, 0}, {0x81, 0x24, 0x00, 5}}, std::nullopt},
        {"another note", {{0x90, 0x24, 0x7F, 0}, {0x80, 0x25, 0x00, 5}}, std::nullopt},
        {"a later press waits instead",
         {{0x90, 0x24, 0x7F, 0}, {0x90, 0x30, 0x7F, 3}, {0x80, 0x24, 0x00, 5}},
         std::nullopt},
        {"a controller below 127 is no press", {{0xB0, 0x10, 0x7E, 0}, {0xB0, 0x10, 0x00, 5}}, std::nullopt},
        {"a knob moving through 127",
         {{0xB0, 0x10, 0x7F, 0}, {0xB0, 0x10, 0x40, 3}, {0xB0, 0x10, 0x00, 5}},
         std::nullopt},
        {"a release alone", {{0x80, 0x24, 0x00, 5}}, std::nullopt},
        {"released twice",
         {{0x90, 0x24, 0x7F, 0}, {0x80, 0x24, 0x00, 5}, {0x80, 0x24, 0x00, 6}},
         std::nullopt},
    };
    for (const auto& testCase : cases)
    {
        CPressTracker tracker;
        std::optional<PressRelease> last;
        for (const Step& step : testCase.aSteps)
            last = tracker.Add(step.nStatus, step.nData1, step.nData2, step.nTime);
        EXPECT_EQ(last, testCase.expected) << testCase.pszCase;
    }
    CPressTracker tracker;
    tracker.Add(0x90, 0x24, 0x7F, 0);
    tracker.Clear();
    EXPECT_EQ(tracker.Add(0x80, 0x24, 0x00, 5), std::nullopt);
}

} // namespace
