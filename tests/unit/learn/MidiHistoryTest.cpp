#include "learn/MidiHistory.h"

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <string>
#include <vector>

namespace
{

// Only repeats of one whole message fold: a fader moving makes a line a value, and a button's
// press and release are two lines.
TEST(MidiHistory, NewestFirstWithRepeatsOfOneMessageFoldedIntoOneLine)
{
    CMidiHistory history;
    history.Add(0x90, 60, 100, 10);
    for (std::uint32_t n = 0; n < 50; ++n)
        history.Add(0xB0, 7, 0x40, 20 + n); // the same message again and again
    history.Add(0xB0, 7, 0x41, 80);         // the fader moves on
    history.Add(0x90, 60, 0, 90);           // the note's release
    history.Add(0x90, 60, 100, 95);         // the same note again, after another message: a line of its own

    const std::vector<MidiHistoryEntry> aExpected = {{0x90, 60, 100, 95, 1},
                                                     {0x90, 60, 0, 90, 1},
                                                     {0xB0, 7, 0x41, 80, 1},
                                                     {0xB0, 7, 0x40, 69, 50},
                                                     {0x90, 60, 100, 10, 1}};
    EXPECT_EQ(std::vector<MidiHistoryEntry>(history.Entries().begin(), history.Entries().end()), aExpected);
}

// A line shows its time, its bytes, its reading and the count of a folded run; the messages not
// shown have a line of their own, which folds later losses until a message comes between, and
// which every filter shows. LinesAdded counts the lines created, not the messages folded, and
// starts again with Clear.
TEST(MidiHistory, LineTextsNotShownLinesAndTheCountOfLinesAdded)
{
    const std::vector<std::string> aNoteNames = {"C-1", "C#-1"};
    EXPECT_EQ(MidiHistoryLineText({0x91, 1, 5, 1234, 1}, aNoteNames), "1234 ms  91 01 05  Note On C#-1 05");
    EXPECT_EQ(MidiHistoryLineText({0xB0, 7, 127, 20, 12}, aNoteNames), "20 ms  B0 07 7F  CC 7 127  x12");
    EXPECT_EQ(MidiHistoryLineText({0, 0, 0, 300, 15, true}, aNoteNames), "300 ms  15 messages not shown");
    EXPECT_EQ(MidiHistoryLineText({0, 0, 0, 300, 1, true}, aNoteNames), "300 ms  1 message not shown");

    CMidiHistory history;
    history.Add(0xB0, 7, 1, 0);
    history.Add(0xB0, 7, 1, 1);
    history.Add(0x90, 1, 2, 2);
    EXPECT_EQ(history.LinesAdded(), 2u);
    history.AddNotShown(0, 3); // nothing lost: no line
    history.AddNotShown(10, 3);
    history.AddNotShown(5, 4);
    history.Add(0x90, 1, 2, 5);
    history.AddNotShown(1, 6);
    EXPECT_EQ(history.LinesAdded(), 5u);
    const std::vector<MidiHistoryEntry> aExpected = {{0, 0, 0, 6, 1, true},
                                                     {0x90, 1, 2, 5, 1},
                                                     {0, 0, 0, 4, 15, true},
                                                     {0x90, 1, 2, 2, 1},
                                                     {0xB0, 7, 1, 1, 2}};
    EXPECT_EQ(std::vector<MidiHistoryEntry>(history.Entries().begin(), history.Entries().end()), aExpected);
    for (const MidiHistoryFilter filter :
         {MidiHistoryFilter{MidiHistoryKind::Controllers, 3}, MidiHistoryFilter{MidiHistoryKind::Other, -1}})
        EXPECT_EQ(history.Filtered(filter).size(), 2u);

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
    EXPECT_EQ(statuses(MidiHistoryKind::All, -1),
              (std::vector<int>{0xF2, 0xE0, 0xC2, 0xB2, 0xB0, 0xA2, 0x92, 0x80}));
    EXPECT_EQ(statuses(MidiHistoryKind::Notes, -1), (std::vector<int>{0xA2, 0x92, 0x80}));
    EXPECT_EQ(statuses(MidiHistoryKind::Controllers, -1), (std::vector<int>{0xB2, 0xB0}));
    EXPECT_EQ(statuses(MidiHistoryKind::Other, -1), (std::vector<int>{0xF2, 0xE0, 0xC2}));
    // Channel 3 (index 2): a system message has no channel and stays out.
    EXPECT_EQ(statuses(MidiHistoryKind::All, 2), (std::vector<int>{0xC2, 0xB2, 0xA2, 0x92}));
    EXPECT_EQ(statuses(MidiHistoryKind::Notes, 0), (std::vector<int>{0x80}));
}

// A list that follows the history through ListUpdate, as the popup's does, between random
// messages (runs that fold, lines that leave the bound) and at times a filter change, shows
// exactly the filtered lines after every update; a few messages change only a few rows.
TEST(MidiHistory, AListFollowingItsUpdatesShowsTheFilteredLines)
{
    const MidiHistoryFilter filters[] = {{MidiHistoryKind::All, -1},
                                         {MidiHistoryKind::Controllers, -1},
                                         {MidiHistoryKind::Notes, 1},
                                         {MidiHistoryKind::Other, -1}};
    std::mt19937 random(17);
    CMidiHistory history;
    std::deque<MidiHistoryEntry> aRows;
    std::uint64_t nShownAdded = 0;
    MidiHistoryFilter filter = filters[0];
    std::uint32_t nTime = 0;
    for (int nStep = 0; nStep < 3000; ++nStep)
    {
        const int nMessages = static_cast<int>(random() % 4);
        for (int i = 0; i < nMessages; ++i)
        {
            const std::uint8_t aStatuses[] = {0x90, 0x91, 0xB0, 0xB1, 0xC0, 0xF2};
            history.Add(aStatuses[random() % 6], static_cast<std::uint8_t>(random() % 3),
                        static_cast<std::uint8_t>(random() % 128), ++nTime);
        }
        if (nStep % 500 == 499) // a burst longer than the history
            for (std::uint32_t n = 0; n < 300; ++n)
                history.Add(0x90, static_cast<std::uint8_t>(n % 2), 1, ++nTime);

        MidiHistoryListUpdate update = history.ListUpdate(nShownAdded, aRows.size(), filter);
        if (nStep % 700 == 0)
        {
            filter = filters[random() % 4];
            update = {true, {}, {}, 0};
        }
        if (nStep % 500 == 499)
        {
            EXPECT_TRUE(update.bRebuild) << nStep;
        }
        else if (!update.bRebuild)
        {
            EXPECT_LE(update.aInserted.size(), static_cast<std::size_t>(nMessages)) << nStep;
        }
        nShownAdded = history.LinesAdded();
        if (update.bRebuild)
        {
            const std::vector<MidiHistoryEntry> aAll = history.Filtered(filter);
            aRows.assign(aAll.begin(), aAll.end());
        }
        else
        {
            if (update.front)
            {
                ASSERT_FALSE(aRows.empty());
                aRows.front() = *update.front;
            }
            aRows.insert(aRows.begin(), update.aInserted.begin(), update.aInserted.end());
            ASSERT_LE(update.nRemoved, aRows.size());
            aRows.erase(aRows.end() - static_cast<std::ptrdiff_t>(update.nRemoved), aRows.end());
        }
        const std::vector<MidiHistoryEntry> aExpected = history.Filtered(filter);
        ASSERT_EQ(std::vector<MidiHistoryEntry>(aRows.begin(), aRows.end()), aExpected) << "step " << nStep;
    }
    history.Clear();
    EXPECT_TRUE(history.ListUpdate(nShownAdded, aRows.size(), filter).bRebuild);
}

} // namespace
