#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// One line of the MIDI monitor: a message received while learning, or a run of repeats of one
// message (status, data-1 and data-2 alike) folded into the newest of them; or, with
// bNotShown, the count of messages that arrived faster than the window could take them.
struct MidiHistoryEntry
{
    std::uint8_t nStatus = 0;
    std::uint8_t nData1 = 0;
    std::uint8_t nData2 = 0;
    std::uint32_t nTime = 0;  // milliseconds since learning started, of the newest message
    std::uint32_t nCount = 1; // messages folded into the line, or not shown
    bool bNotShown = false;

    bool operator==(const MidiHistoryEntry&) const = default;
};

enum class MidiHistoryKind
{
    All,
    Notes,       // Note Off, Note On, Polyphonic Aftertouch
    Controllers, // CC
    Other,
};

// Which lines the monitor shows: a kind, and one channel (0 to 15) or all (-1). System messages
// have no channel and pass only with all channels. A line of messages not shown passes every
// filter: nobody knows what they were.
struct MidiHistoryFilter
{
    MidiHistoryKind kind = MidiHistoryKind::All;
    int nChannel = -1;

    bool Accepts(const MidiHistoryEntry& entry) const;
};

// How a list of the filtered lines follows the history without being filled anew: the top row's
// new content, the rows to insert above it and the rows that leave at the bottom.
struct MidiHistoryListUpdate
{
    bool bRebuild = false;                   // fill the list anew with Filtered (nothing else set)
    std::optional<MidiHistoryEntry> front;   // the top row folded more messages since
    std::vector<MidiHistoryEntry> aInserted; // rows for the top, newest first
    std::size_t nRemoved = 0;                // rows to remove from the bottom
};

// The messages received while learning, newest first, at most kCapacity lines: memory stays the
// same however many messages arrive. User-interface thread only.
class CMidiHistory
{
public:
    static constexpr std::size_t kCapacity = 200;

    // A message received: a new line, or the newest line again when it is the same message.
    void Add(std::uint8_t nStatus, std::uint8_t nData1, std::uint8_t nData2, std::uint32_t nTime);
    // nCount messages were received but never reached the window: a line saying so, or the
    // newest line again when it says so already.
    void AddNotShown(std::uint64_t nCount, std::uint32_t nTime);
    void Clear()
    {
        m_aEntries.clear();
        m_nLinesAdded = 0;
    }

    const std::deque<MidiHistoryEntry>& Entries() const { return m_aEntries; }
    // Lines created since the last Clear (folds create none): a view that saw n of them knows
    // that the newest LinesAdded() - n lines are new to it.
    std::uint64_t LinesAdded() const { return m_nLinesAdded; }
    // The lines the filter shows, newest first.
    std::vector<MidiHistoryEntry> Filtered(const MidiHistoryFilter& filter) const;
    // What a list showing Filtered(filter) as it was when LinesAdded() was nShownAdded, with
    // nShownRows rows, does to show it as it is now. A rebuild when the list cannot follow (more
    // new lines than the history keeps, or a Clear since).
    MidiHistoryListUpdate ListUpdate(std::uint64_t nShownAdded, std::size_t nShownRows,
                                     const MidiHistoryFilter& filter) const;

private:
    void Push(const MidiHistoryEntry& entry);

    std::deque<MidiHistoryEntry> m_aEntries;
    std::uint64_t m_nLinesAdded = 0;
};

// The monitor's text of a line: its time, its bytes in hex and its reading in decimal (the
// popup's texts of both views), and the count of a folded run: "1234 ms  92 3C 64  Note On C4
// 100  x12"; "1234 ms  15 messages not shown" for the messages that were not taken. aNoteNames
// as for LearntMessageTexts.
std::string MidiHistoryLineText(const MidiHistoryEntry& entry, const std::vector<std::string>& aNoteNames);
