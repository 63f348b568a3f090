#include "learn/MidiHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

TEST(MidiHistory, NewestFirstWithAControlsRunFoldedIntoOneLine)
{
    CMidiHistory history;
    history.Add(0x90, 60, 100, 10);
    for (std::uint8_t nValue = 0; nValue < 50; ++nValue)
        history.Add(0xB0, 7, nValue, 20 + nValue); // a fader moving
    history.Add(0x80, 60, 0, 90);
    history.Add(0x90, 60, 100, 95); // the same note again, after another message: a line of its own

    const std::vector<MidiHistoryEntry> aExpected = {
        {0x90, 60, 100, 95, 1}, {0x80, 60, 0, 90, 1}, {0xB0, 7, 49, 69, 50}, {0x90, 60, 100, 10, 1}};
    EXPECT_EQ(std::vector<MidiHistoryEntry>(history.Entries().begin(), history.Entries().end()), aExpected);
}

// A line shows its time, its bytes, its reading and the count of a folded run; LinesAdded counts
// the lines created, not the messages folded, and starts again with Clear.
TEST(MidiHistory, LineTextsAndTheCountOfLinesAdded)
{
    const std::vector<std::string> aNoteNames = {"C-1", "C#-1"};
    EXPECT_EQ(MidiHistoryLineText({0x91, 1, 5, 1234, 1}, aNoteNames), "1234 ms  91 01 05  Note On C#-1 05");
    EXPECT_EQ(MidiHistoryLineText({0xB0, 7, 127, 20, 12}, aNoteNames), "20 ms  B0 07 7F  CC 7 127  x12");

    CMidiHistory history;
    history.Add(0xB0, 7, 1, 0);
    history.Add(0xB0, 7, 2, 1);
    history.Add(0x90, 1, 2, 2);
    EXPECT_EQ(history.LinesAdded(), 2u);
    history.Clear();
    EXPECT_EQ(history.LinesAdded(), 0u);
    EXPECT_TRUE(history.Entries().empty());
}

TEST(MidiHistory, KeepsTheNewestLinesWithinItsBound)
{
    CMidiHistory history;
    for (std::uint32_t n = 0; n < 20000; ++n)
        history.Add(0x90, static_cast<std::uint8_t>(n % 2), 64, n); // two notes in turn: no folding
    ASSERT_EQ(history.Entries().size(), CMidiHistory::kCapacity);
    EXPECT_EQ(history.Entries().front().nTime, 19999u);
    EXPECT_EQ(history.Entries().back().nTime, 20000u - CMidiHistory::kCapacity);
}

TEST(MidiHistory, TheFilterTakesAKindAndAChannel)
{
    CMidiHistory history;
    for (const std::uint8_t nStatus : {0x80, 0x92, 0xA2, 0xB0, 0xB2, 0xC2, 0xE0, 0xF2})
        history.Add(nStatus, 1, 2, 0);
    const auto statuses = [&](MidiHistoryKind kind, int nChannel)
    {
        std::vector<int> aStatuses;
        for (const MidiHistoryEntry& entry : history.Filtered({kind, nChannel}))
            aStatuses.push_back(entry.nStatus);
        return aStatuses;
    };
    EXPECT_EQ(statuses(MidiHistoryKind::All, -1), (std::vector<int>{0xF2, 0xE0, 0xC2, 0xB2, 0xB0, 0xA2, 0x92, 0x80}));
    EXPECT_EQ(statuses(MidiHistoryKind::Notes, -1), (std::vector<int>{0xA2, 0x92, 0x80}));
    EXPECT_EQ(statuses(MidiHistoryKind::Controllers, -1), (std::vector<int>{0xB2, 0xB0}));
    EXPECT_EQ(statuses(MidiHistoryKind::Other, -1), (std::vector<int>{0xF2, 0xE0, 0xC2}));
    // Channel 3 (index 2): a system message has no channel and stays out.
    EXPECT_EQ(statuses(MidiHistoryKind::All, 2), (std::vector<int>{0xC2, 0xB2, 0xA2, 0x92}));
    EXPECT_EQ(statuses(MidiHistoryKind::Notes, 0), (std::vector<int>{0x80}));
}

} // namespace
