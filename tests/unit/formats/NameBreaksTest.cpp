#include "formats/NameBreaks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

struct NameCase
{
    int nModel;
    int nViewTab;
    ControlKind kind;
    int nNumber;
    const char* pszName;
    const char* pszDrawn; // nullptr: left out
};

void ExpectDrawn(const NameCase& c)
{
    const std::optional<std::string> drawn =
        NamePictureText(c.nModel, c.nViewTab, c.kind, c.nNumber, c.pszName);
    const auto where = ::testing::Message()
                       << "model " << c.nModel << " tab " << c.nViewTab << " " << KindText(c.kind) << " "
                       << c.nNumber << " \"" << c.pszName << "\"";
    if (c.pszDrawn == nullptr)
    {
        EXPECT_FALSE(drawn.has_value()) << where << " drawn as \"" << drawn.value_or("") << "\"";
    }
    else
    {
        EXPECT_EQ(drawn, std::optional<std::string>(c.pszDrawn)) << where;
    }
}

TEST(NamePictureText, BelvikButtons)
{
    const NameCase aCases[] = {
        {1, 1, ControlKind::Button, 1, "Shift DA", "Shift DA"},
        // Nine characters stay on one line, whatever their blanks.
        {1, 1, ControlKind::Button, 11, "Keypad 10", "Keypad 10"},
        {1, 1, ControlKind::Button, 11, "Keypad1 0", "Keypad1 0"},
        {1, 1, ControlKind::Button, 11, "Keypad100", "Keypad100"},
        {1, 1, ControlKind::Button, 58, "Play / Pause DB", "Play /\n Pause DB"},
        {1, 1, ControlKind::Button, 2, "Kill Treble DA", "Kill Treble\n DA"},
        // One blank: broken only above 12 characters.
        {1, 1, ControlKind::Button, 3, "Load Playlist", "Load\n Playlist"},
        {1, 1, ControlKind::Button, 3, "Load Playlst", "Load Playlst"},
        {1, 1, ControlKind::Button, 3, "Pitchbending", "Pitchbend\ning"},
        // Button 42 is broken whatever its length.
        {1, 1, ControlKind::Button, 42, "Menu Down", "Menu\n Down"},
        {1, 1, ControlKind::Button, 42, "Menu Dn", "Menu\n Dn"},
        {1, 1, ControlKind::Button, 42, "Menu Page Down", "Menu Page\n Down"},
        // A leading blank counts as no blank at all.
        {1, 1, ControlKind::Button, 6, " Cue Play DA", " Cue Play\n DA"},
        {1, 1, ControlKind::Button, 5, "Apply Control On", nullptr},
        {1, 1, ControlKind::Button, 59, "State DA", nullptr},
        {1, 1, ControlKind::Button, 60, "State DB", nullptr},
        {1, 1, ControlKind::Button, 61, "State Select", nullptr},
        {1, 1, ControlKind::Button, 62, "State Shift DA", "State Shift\n DA"},
        {1, 1, ControlKind::Button, 63, "State Shift DB", "State Shift\n DB"},
        {1, 1, ControlKind::Button, 64, "Shift DA", nullptr},
        {1, 2, ControlKind::Button, 1, "Shift DA", nullptr},
    };
    for (const NameCase& c : aCases)
    {
        ExpectDrawn(c);
    }
}

TEST(NamePictureText, ArdoButtons)
{
    const NameCase aCases[] = {
        {0, 1, ControlKind::Button, 45, "Play / Pause DB", "Play /\n Pause DB"},
        // Two blanks break however short the name.
        {0, 1, ControlKind::Button, 1, "Cue A B", "Cue A\n B"},
        {0, 1, ControlKind::Button, 10, "Tune Scratch", "Tune\n Scratch"},
        {0, 1, ControlKind::Button, 13, "Keypad 10", "Keypad 10"},
        {0, 1, ControlKind::Button, 3, "Load Playlst", "Load\n Playlst"},
        {0, 1, ControlKind::Button, 3, "Load Playls", "Load Playls"},
        {0, 1, ControlKind::Button, 18, "Menu Up", "Menu Up"},
        {0, 1, ControlKind::Button, 24, "Menu Left", "Menu\n Left"},
        {0, 1, ControlKind::Button, 25, "Menu Right", "Menu\n Right"},
        {0, 1, ControlKind::Button, 29, "Menu Down", "Menu\n Down"},
        // Without a blank after the 9th character, at the end of a shorter name.
        {0, 1, ControlKind::Button, 3, "Pitchbending", "Pitchbend\ning"},
        {0, 1, ControlKind::Button, 3, "Crossfade", "Crossfade\n"},
        {0, 1, ControlKind::Button, 38, "Sync", "Sync\n"},
        {0, 1, ControlKind::Button, 38, " Sync DA", " Sync DA\n"},
        {0, 1, ControlKind::Button, 46, "Sync", nullptr},
    };
    for (const NameCase& c : aCases)
    {
        ExpectDrawn(c);
    }
}

TEST(NamePictureText, PotsJogsAndFaders)
{
    const NameCase aCases[] = {
        {1, 1, ControlKind::Pot, 1, "Potentiometer Virtual Enc. 1 DA", "DA Encoder 1"},
        {1, 1, ControlKind::Pot, 2, "Potentiometer Virtual Enc. 2 DA", "DA Encoder 2"},
        {1, 1, ControlKind::Pot, 3, "Potentiometer Virtual Enc. 1 DB", "DB Encoder 1"},
        {1, 1, ControlKind::Pot, 4, "Potentiometer Virtual Enc. 2 DB", "DB Encoder 2"},
        {1, 1, ControlKind::Pot, 5, "Potentiometer Virtual Enc.1 Select", "Select Encoder 1"},
        {1, 1, ControlKind::Pot, 6, "Potentiometer Virtual Enc.2 Select", "Select Encoder 2"},
        {1, 1, ControlKind::Pot, 6, "Potentiometer Virtual Enc. 2 Select",
         "Potentiometer Virtual Enc. 2 Select"},
        {1, 1, ControlKind::Pot, 7, "Potentiometer Virtual Enc. 1 DA", "Potentiometer Virtual Enc. 1 DA"},
        {0, 1, ControlKind::Pot, 1, "Potentiometer Virtual Enc. 1 DA", "Potentiometer Virtual Enc. 1 DA"},
        {1, 1, ControlKind::Pot, 17, "Gain Deck A Long Name", "Gain Deck A Long Name"},
        {1, 1, ControlKind::Pot, 18, "Gain", nullptr},
        {0, 1, ControlKind::Jog, 2, "Jog Wheel DB Long Name", "Jog Wheel DB Long Name"},
        {0, 1, ControlKind::Jog, 3, "Jog", nullptr},
        // Faders break before the last blank, or in front of a name without one.
        {0, 1, ControlKind::Fader, 4, "Main Volume", "Main\n Volume"},
        {1, 1, ControlKind::Fader, 1, "Pitch Bend Deck A", "Pitch Bend Deck\n A"},
        {1, 1, ControlKind::Fader, 6, "Cross-Fader", "\nCross-Fader"},
        {1, 1, ControlKind::Fader, 6, " Cross Fader", "\n Cross Fader"},
        {1, 2, ControlKind::Fader, 6, "Cross-Fader", nullptr},
    };
    for (const NameCase& c : aCases)
    {
        ExpectDrawn(c);
    }
}

TEST(NamePictureText, Leds)
{
    const NameCase aCases[] = {
        {1, 2, ControlKind::Led, 1, "Sync DA", "Sync DA"},
        {1, 2, ControlKind::Led, 1, "Tune/Scratch", "Tune/Scra\ntch"},
        {1, 2, ControlKind::Led, 1, "Pitch Reset", "Pitch\n Reset"},
        {1, 2, ControlKind::Led, 1, "Kill Treble DA", "Kill Treble\n DA"},
        {1, 2, ControlKind::Led, 1, "Out Audio Src DA", "Out Audio\n Src DA"},
        {1, 2, ControlKind::Led, 6, "Pitch Bend - DA ", "Pitch Bend\n - DA\n "},
        {1, 2, ControlKind::Led, 1, "Cue Select A B C", "Cue Select\n A B\n C"},
        {1, 2, ControlKind::Led, 1, " Pitch Reset", " Pitch Re\nset"},
        // LEDs 20 to 43 of the Belvik's steady half stay on one line.
        {1, 2, ControlKind::Led, 19, "Kill Treble DA", "Kill Treble\n DA"},
        {1, 2, ControlKind::Led, 20, "Kill Treble DA", "Kill Treble DA"},
        {1, 2, ControlKind::Led, 43, "Cue Select A B C", "Cue Select A B C"},
        {1, 2, ControlKind::Led, 44, "Kill Treble DA", "Kill Treble\n DA"},
        {1, 2, ControlKind::Led, 49, "Play DB", "Play DB"},
        {1, 2, ControlKind::Led, 50, "Shift DA", nullptr},
        {1, 3, ControlKind::Led, 49, "Play DB", nullptr},
        {1, 3, ControlKind::Led, 50, "Shift DA", "Shift DA"},
        {1, 3, ControlKind::Led, 69, "Kill Treble DA", "Kill Treble\n DA"},
        {1, 3, ControlKind::Led, 98, "Play DB", "Play DB"},
        {1, 3, ControlKind::Led, 99, "Play DB", nullptr},
        {0, 2, ControlKind::Led, 15, "Kill Treble DA", "Kill Treble\n DA"},
        {0, 2, ControlKind::Led, 16, "Kill Treble DA", nullptr},
        {0, 3, ControlKind::Led, 20, "Kill Treble DA", "Kill Treble\n DA"},
        {0, 1, ControlKind::Led, 1, "Sync DA", nullptr},
    };
    for (const NameCase& c : aCases)
    {
        ExpectDrawn(c);
    }
    // A kind text of another case names no kind, so nothing of it is drawn.
    EXPECT_FALSE(ParseKind("Led").has_value());
}

} // namespace
