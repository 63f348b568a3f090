#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The two texts the learning popup shows for a message received, in the notation of the panel.
struct LearntTexts
{
    std::string strMidi;  // Hex View "92 3C"; Dec View "Note On C4"
    std::string strValue; // Hex View "64"; Dec View "100", "05"

    bool operator==(const LearntTexts&) const = default;
};

// Hex View: status and data-1 as "%02X %02X", data-2 as "%02X". Dec View: the message type by
// status ("Note Off", "Note On", "Polyphonic Aftertouch" with the note name of data-1 from
// aNoteNames; "CC", "Program Change", "Channel Aftertouch", "PitchWheel Control", "System
// Exclusive Message" with data-1 in decimal), data-2 in decimal with a "0" in front below 10.
// A data-1 that aNoteNames has no entry for is written in decimal. The channel is not shown in
// Dec View.
LearntTexts LearntMessageTexts(std::uint8_t nStatus, std::uint8_t nData1, std::uint8_t nData2,
                               bool bDecimalView, const std::vector<std::string>& aNoteNames);

// The popup's line for a learnt press and release, saying where each value goes: "Press and
// release of Note On C4: Pressed 127, Released 00". Empty when strMidi is (a single message).
std::string PressReleaseText(const std::string& strMidi, const std::string& strPressed,
                             const std::string& strReleased);
