// The popup's texts of a message in both views, and the port list's lines.
#include "learn/LearnTexts.h"
#include "learn/MidiPortList.h"
#include "model/MidiText.h"
#include "platform/ScriptedMidiInput.h"

#include <gtest/gtest.h>

namespace
{

std::vector<std::string> Names()
{
    const auto& aNames = NoteNames();
    return {aNames.begin(), aNames.end()};
}

TEST(LearntMessageTexts, BothViewsByStatus)
{
    const struct
    {
        std::uint8_t nStatus, nData1, nData2;
        const char* pszHexMidi;
        const char* pszHexValue;
        const char* pszDecMidi;
        const char* pszDecValue;
    } aCases[] = {
        {0x92, 60, 100, "92 3C", "64", "Note On C4", "100"},
        {0x92, 60, 5, "92 3C", "05", "Note On C4", "05"},
        {0x80, 0, 0, "80 00", "00", "Note Off C-1", "00"},
        {0x8F, 127, 9, "8F 7F", "09", "Note Off G9", "09"},
        {0xA1, 61, 10, "A1 3D", "0A", "Polyphonic Aftertouch C#4", "10"},
        {0xB0, 7, 127, "B0 07", "7F", "CC 7", "127"},
        {0xC5, 12, 0, "C5 0C", "00", "Program Change 12", "00"},
        {0xD0, 64, 0, "D0 40", "00", "Channel Aftertouch 64", "00"},
        {0xEF, 0, 64, "EF 00", "40", "PitchWheel Control 0", "64"},
        {0xF3, 1, 0, "F3 01", "00", "System Exclusive Message 1", "00"},
    };
    const std::vector<std::string> aNames = Names();
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszHexMidi);
        EXPECT_EQ(LearntMessageTexts(c.nStatus, c.nData1, c.nData2, false, aNames),
                  (LearntTexts{c.pszHexMidi, c.pszHexValue}));
        EXPECT_EQ(LearntMessageTexts(c.nStatus, c.nData1, c.nData2, true, aNames),
                  (LearntTexts{c.pszDecMidi, c.pszDecValue}));
    }
}

// The names come from the list given; a note it has no name for is written as its number.
TEST(LearntMessageTexts, NoteNamesComeFromTheList)
{
    EXPECT_EQ(LearntMessageTexts(0x90, 2, 1, true, {"a", "b", "c"}).strMidi, "Note On c");
    EXPECT_EQ(LearntMessageTexts(0x90, 60, 1, true, {}).strMidi, "Note On 60");
}

TEST(MidiPortList, LinesKeepTheirDeviceNumbersAndNameTheLargerModel)
{
    platform::CScriptedMidiInputs service({std::nullopt, "sorvantine-console:Velmaran Mixdeck Belvik (1)",
                                           "Keys", std::nullopt, "Velmaran Mixdeck Ardo"});
    const std::vector<MidiPortLine> expected = {
        {"sorvantine-console:Velmaran Mixdeck Belvik (1) MIDI", 1},
        {"Keys", 2},
        {"Velmaran Mixdeck Ardo", 4},
    };
    EXPECT_EQ(ListMidiInputPorts(service), expected);
    EXPECT_EQ(PortLineText("Velmaran Mixdeck Belvik"), "Velmaran Mixdeck Belvik MIDI");
    EXPECT_EQ(PortLineText("velmaran mixdeck belvik"), "velmaran mixdeck belvik");
}

} // namespace
