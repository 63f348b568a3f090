#include "model/MidiText.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace
{

TEST(NoteNames, NamesEveryNoteByPitchClassAndOctave)
{
    const auto& aNames = NoteNames();
    EXPECT_EQ(aNames[0], "C-1");
    EXPECT_EQ(aNames[1], "C#-1");
    EXPECT_EQ(aNames[11], "B-1");
    EXPECT_EQ(aNames[60], "C4");
    EXPECT_EQ(aNames[61], "C#4");
    EXPECT_EQ(aNames[127], "G9");
    for (int n = 0; n < 128; ++n)
    {
        EXPECT_EQ(FindNoteNumber(aNames[static_cast<std::size_t>(n)]), n);
    }
}

TEST(FindNoteNumber, IgnoresCaseAndRejectsOtherTexts)
{
    EXPECT_EQ(FindNoteNumber("c#4"), 61);
    EXPECT_EQ(FindNoteNumber("g9"), 127);
    EXPECT_EQ(FindNoteNumber("G#9"), -1);
    EXPECT_EQ(FindNoteNumber("60"), -1);
    EXPECT_EQ(FindNoteNumber(""), -1);
}

TEST(HexDigitValue, AcceptsBothCases)
{
    const struct
    {
        char c;
        int nValue;
    } aCases[] = {{'0', 0},  {'9', 9},  {'a', 10}, {'A', 10}, {'f', 15},
                  {'F', 15}, {'g', -1}, {' ', -1}, {'\0', -1}};
    for (const auto& c : aCases)
    {
        EXPECT_EQ(HexDigitValue(c.c), c.nValue) << c.c;
    }
}

TEST(MessageType, NamesByStatusRange)
{
    const struct
    {
        int nStatus;
        const char* pszName;
    } aCases[] = {
        {0x00, "Note Off"},
        {0x80, "Note Off"},
        {0x8F, "Note Off"},
        {0x90, "Note On"},
        {0x9F, "Note On"},
        {0xA0, "Polyphonic Aftertouch"},
        {0xB0, "CC"},
        {0xBF, "CC"},
        {0xC5, "Program Change"},
        {0xD0, "Channel Aftertouch"},
        {0xEF, "PitchWheel Control"},
        {0xF0, "System Exclusive Message"},
        {0xFF, "System Exclusive Message"},
    };
    for (const auto& c : aCases)
    {
        EXPECT_STREQ(MessageTypeName(c.nStatus), c.pszName) << c.nStatus;
    }
}

TEST(MessageType, AbbrevAndIndexCompareExactly)
{
    EXPECT_STREQ(MessageTypeAbbrev("Note Off"), "No");
    EXPECT_STREQ(MessageTypeAbbrev("Note On"), "NO");
    EXPECT_STREQ(MessageTypeAbbrev("Polyphonic Aftertouch"), "PA");
    EXPECT_STREQ(MessageTypeAbbrev("System Exclusive Message"), "SE");
    EXPECT_STREQ(MessageTypeAbbrev("note on"), "CC");
    EXPECT_STREQ(MessageTypeAbbrev(""), "CC");

    const auto& aList = MessageTypeListTexts();
    for (int n = 0; n < 8; ++n)
    {
        EXPECT_EQ(MessageTypeIndex(aList[static_cast<std::size_t>(n)]), n);
    }
    EXPECT_STREQ(aList[0], "CC");
    EXPECT_STREQ(aList[1], "Note Off");
    EXPECT_STREQ(aList[7], "System Exclusive Message");
    EXPECT_EQ(MessageTypeIndex("Note on"), -1);
}

TEST(MatchMessageTypeUpper, FindsTheFirstTypeNamedAnywhere)
{
    EXPECT_EQ(MatchMessageTypeUpper("Note On C#4"), 2);
    EXPECT_EQ(MatchMessageTypeUpper("cc 7"), 0);
    EXPECT_EQ(MatchMessageTypeUpper("Note Off C4"), 1);
    EXPECT_EQ(MatchMessageTypeUpper("PitchWheel Control 3"), 6);
    EXPECT_EQ(MatchMessageTypeUpper("Pitch"), -1);
    EXPECT_EQ(MatchMessageTypeUpper(""), std::nullopt);
}

TEST(Data1AndValueText, FollowTypeAndView)
{
    EXPECT_EQ(Data1Text(0x90, 0), "C-1");
    EXPECT_EQ(Data1Text(0xA3, 61), "C#4");
    EXPECT_EQ(Data1Text(0xB0, 0), "0");
    EXPECT_EQ(Data1Text(0xC0, 64), "64");
    EXPECT_EQ(Data1Text(0x90, 200), "200"); // no note name exists; no read past the table

    const struct
    {
        int nValue;
        const char* pszDecimal;
        const char* pszHex;
    } aCases[] = {{0, "00", "00"}, {5, "05", "05"}, {9, "09", "09"}, {10, "10", "0a"}, {127, "127", "7f"}};
    for (const auto& c : aCases)
    {
        EXPECT_EQ(ValueText(c.nValue, true), c.pszDecimal);
        EXPECT_EQ(ValueText(c.nValue, false), c.pszHex);
    }
}

TEST(UnpackMessage, GivesTheTextsOfBothViews)
{
    const auto decimal = std::get<UnpackedMessage>(UnpackMessage(0x903C7F, true));
    EXPECT_EQ(decimal.strMidi, "90 3c");
    EXPECT_EQ(decimal.strMsgType, "Note On");
    EXPECT_EQ(decimal.strData1, "C4");
    EXPECT_EQ(decimal.strValue, "127");

    const auto hex = std::get<UnpackedMessage>(UnpackMessage(0xB5070A, false));
    EXPECT_EQ(hex.strMidi, "b5 07");
    EXPECT_EQ(hex.strMsgType, "CC");
    EXPECT_EQ(hex.strData1, "7");
    EXPECT_EQ(hex.strValue, "0a");
    EXPECT_EQ(std::get<UnpackedMessage>(UnpackMessage(0xB5070A, true)).strValue, "10");
    EXPECT_EQ(std::get<UnpackedMessage>(UnpackMessage(0xE0FF05, true)).strData1, "255");
}

TEST(UnpackMessage, RejectsWhatCannotBeShown)
{
    // Not six hex digits, and note types with data-1 of 128 or more.
    for (std::uint32_t nPacked :
         {0x0u, 0x7Fu, 0x3C7Fu, 0x83C7Fu, 0x1903C7Fu, 0xFFFFFFFFu, 0x90807Fu, 0xAFFF00u, 0x10807Fu})
    {
        const auto result = UnpackMessage(nPacked, true);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << std::hex << nPacked;
        EXPECT_FALSE(std::get<std::string>(result).empty());
    }
    EXPECT_TRUE(std::holds_alternative<UnpackedMessage>(UnpackMessage(0xB08000, true)));
}

TEST(PackMessage, PacksMessageAndValueDigits)
{
    EXPECT_EQ(PackMessage("90 3c", "7f", false), 0x903C7Fu);
    EXPECT_EQ(PackMessage("90 3C", "7F", false), 0x903C7Fu);
    EXPECT_EQ(PackMessage("90 3c", "5", true), 0x903C05u);
    EXPECT_EQ(PackMessage("90 3c", "127", true), 0x903C7Fu);
    EXPECT_EQ(PackMessage("b5 07", "10", true), 0xB5070Au);
    EXPECT_EQ(PackMessage("b5 07", "", true), 0xB50700u);
    // A short message text is not read past its end.
    EXPECT_EQ(PackMessage("90", "7f", false), 0x90007Fu);
}

TEST(ValueConversion, RoundTripsBetweenViews)
{
    const struct
    {
        const char* pszHex;
        const char* pszDecimal;
    } aCases[] = {{"7f", "127"}, {"05", "05"}, {"0a", "10"}, {"00", "00"}, {"3f", "63"}};
    for (const auto& c : aCases)
    {
        EXPECT_EQ(HexValueToDecimal(c.pszHex), c.pszDecimal);
        EXPECT_EQ(DecimalValueToHex(c.pszDecimal), c.pszHex);
    }
    EXPECT_EQ(HexValueToDecimal("7F"), "127");
    EXPECT_EQ(DecimalValueToHex("0"), "00");
    EXPECT_EQ(DecimalValueToHex(""), "00");
    EXPECT_EQ(HexValueToDecimal(""), "");
    EXPECT_EQ(HexValueToDecimal("a"), "10");
}

TEST(ComposeMessageText, BuildsTheHexTextFromTypeChannelAndData1)
{
    const struct
    {
        const char* pszType;
        const char* pszCurrent;
        const char* pszData1;
        const char* pszMidi;
        const char* pszData1After;
    } aCases[] = {
        {"CC", "95 10", "7", "b5 07", "7"},
        {"Note On", "b3 07", "C4", "93 3c", "C4"},
        {"Note On", "b3 07", "c#4", "93 3d", "c#4"},
        {"Note Off", "90 00", "60", "80 3c", "C4"},
        {"Polyphonic Aftertouch", "9f 00", "127", "af 7f", "G9"},
        {"System Exclusive Message", "90 00", "0", "f0 00", "0"},
        {"Program Change", "c2 00", "127", "c2 7f", "127"},
    };
    for (const auto& c : aCases)
    {
        const auto result = ComposeMessageText(c.pszType, c.pszCurrent, c.pszData1);
        ASSERT_TRUE(std::holds_alternative<ComposedMessage>(result)) << c.pszType << " " << c.pszData1;
        EXPECT_EQ(std::get<ComposedMessage>(result).strMidi, c.pszMidi);
        EXPECT_EQ(std::get<ComposedMessage>(result).strData1, c.pszData1After);
    }
}

TEST(ComposeMessageText, ReportsTheFirstFault)
{
    const struct
    {
        const char* pszType;
        const char* pszData1;
        const char* pszError;
    } aCases[] = {
        {"CC", "", "Empty value!"},
        {"Note On", "", "Empty value!"},
        {"CC", "128", "Value must be between 0 and 127!"},
        {"CC", "99999999999999999999", "Value must be between 0 and 127!"},
        {"CC", "C4", "Invalid decimal value!"},
        {"CC", "-1", "Invalid decimal value!"},
        {"Note On", "H4", "Incorrect note format!"},
        {"Note Off", "128", "Value must be between 0 and 127!"},
    };
    for (const auto& c : aCases)
    {
        const auto result = ComposeMessageText(c.pszType, "95 10", c.pszData1);
        ASSERT_TRUE(std::holds_alternative<std::string>(result)) << c.pszType << " " << c.pszData1;
        EXPECT_EQ(std::get<std::string>(result), c.pszError);
    }
}

TEST(ComposeMessageText, KeepsTheStatusWhenNoTypeIsChosen)
{
    const auto result = ComposeMessageText("", "95 10", "7");
    ASSERT_TRUE(std::holds_alternative<ComposedMessage>(result));
    EXPECT_EQ(std::get<ComposedMessage>(result).strMidi, "95 07");
    EXPECT_TRUE(std::holds_alternative<ComposedMessage>(ComposeMessageText("CC", "", "7")));
}

TEST(ValidateMessageText, ChecksStatusAndData1)
{
    const struct
    {
        const char* pszMidi;
        bool bValid;
    } aCases[] = {
        {"90 7F", true}, {"90 7f", true},  {"80 00", true},  {"ff 00", true},
        {"90x3c", true}, {"7f 10", false}, {"90 80", false}, {"g0 10", false},
        {"90 1", false}, {"90", false},    {"", false},
    };
    for (const auto& c : aCases)
    {
        const std::string strError = ValidateMessageText(c.pszMidi);
        EXPECT_EQ(strError.empty(), c.bValid) << c.pszMidi;
        if (!c.bValid)
        {
            EXPECT_EQ(strError, "The Midi field is invalid!");
        }
    }
}

TEST(ValidateValueText, ChecksEachView)
{
    const struct
    {
        const char* pszValue;
        bool bDecimalView;
        const char* pszError;
    } aCases[] = {
        {"127", true, ""},
        {"05", true, ""},
        {"128", true, "Value must be between 0 and 127!"},
        {"1x", true, "Invalid decimal value!"},
        {"7f", true, "Invalid decimal value!"},
        {"7F", false, ""},
        {"7f", false, ""},
        {"00", false, ""},
        {"7fzz", false, ""},
        {"80", false, "Value must be between 00 and 7F!"},
        {"g0", false, "Not a valid hex number!"},
        {"7", false, "Not a valid hex number!"},
        {"", false, "Not a valid hex number!"},
    };
    for (const auto& c : aCases)
    {
        EXPECT_EQ(ValidateValueText(c.pszValue, c.bDecimalView), c.pszError)
            << c.pszValue << (c.bDecimalView ? " dec" : " hex");
    }
}

} // namespace
