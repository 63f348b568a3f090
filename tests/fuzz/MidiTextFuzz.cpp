// Typed texts: after a flags byte (bit 0: decimal view) and a note pick byte, the input's lines
// are the message text, the value text, the message type name, the current user message, the
// data-1 text and one free text. Every validator and converter runs on them; what a validator
// accepts must pack, unpack and convert consistently.

#include "FuzzSupport.h"

#include "model/MidiText.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string>
#include <variant>

namespace
{

std::string Lower(std::string strText)
{
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); });
    return strText;
}

std::string Upper(std::string strText)
{
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return strText;
}

bool IsLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

bool OneOf(const std::string& strText, std::initializer_list<const char*> aTexts)
{
    return std::any_of(aTexts.begin(), aTexts.end(), [&](const char* pszText) { return strText == pszText; });
}

// The decimal value of a text the decimal view accepted (digits only, at most 127).
int AcceptedDecimal(const std::string& strValue)
{
    return strValue.empty() ? 0 : std::stoi(strValue);
}

std::string DecimalForm(int nValue)
{
    return (nValue > 9 ? "" : "0") + std::to_string(nValue);
}

bool IsNoteType(const std::string& strType)
{
    return OneOf(strType, {"Note Off", "Note On", "Polyphonic Aftertouch"});
}

void CheckMessageText(const std::string& strMidi)
{
    const std::string strError = ValidateMessageText(strMidi);
    if (!strError.empty())
    {
        FUZZ_CHECK(strError == "The Midi field is invalid!");
        return;
    }
    const std::uint32_t nPacked = PackMessage(strMidi, "00", false);
    FUZZ_CHECK(nPacked >> 16 >= 0x80 && nPacked >> 16 <= 0xFF);
    FUZZ_CHECK((nPacked >> 8 & 0xFF) <= 0x7F);
}

void CheckValueText(const std::string& strValue)
{
    const std::string strHexError = ValidateValueText(strValue, false);
    if (strHexError.empty())
    {
        // Two hex digits below 0x80 convert to decimal and back to their lower-case selves.
        const std::string strDecimal = HexValueToDecimal(strValue);
        FUZZ_CHECK(ValidateValueText(strDecimal, true).empty());
        FUZZ_CHECK(DecimalValueToHex(strDecimal) == Lower(strValue.substr(0, 2)));
    }
    else
    {
        FUZZ_CHECK(OneOf(strHexError, {"Not a valid hex number!", "Value must be between 00 and 7F!"}));
    }

    const std::string strDecimalError = ValidateValueText(strValue, true);
    if (strDecimalError.empty())
    {
        const std::string strHex = DecimalValueToHex(strValue);
        FUZZ_CHECK(strHex.size() == 2 && ValidateValueText(strHex, false).empty());
        FUZZ_CHECK(HexValueToDecimal(strHex) == DecimalForm(AcceptedDecimal(strValue)));
    }
    else
    {
        FUZZ_CHECK(OneOf(strDecimalError, {"Invalid decimal value!", "Value must be between 0 and 127!"}));
    }
}

void CheckPack(const std::string& strMidi, const std::string& strValue, bool bDecimalView)
{
    // Whatever is typed, a hex-view pack stays a three-byte message.
    FUZZ_CHECK(PackMessage(strMidi, strValue, false) <= 0xFFFFFF);
    if (!ValidateMessageText(strMidi).empty() || !ValidateValueText(strValue, bDecimalView).empty())
        return;
    const std::uint32_t nPacked = PackMessage(strMidi, strValue, bDecimalView);
    FUZZ_CHECK(nPacked <= 0xFFFFFF && (nPacked & 0xFF) <= 0x7F);
    const auto unpacked = UnpackMessage(nPacked, bDecimalView);
    FUZZ_CHECK(std::holds_alternative<UnpackedMessage>(unpacked));
    const auto& message = std::get<UnpackedMessage>(unpacked);
    FUZZ_CHECK(message.strMidi == Lower(strMidi.substr(0, 2)) + " " + Lower(strMidi.substr(3, 2)));
    FUZZ_CHECK(message.strValue ==
               (bDecimalView ? DecimalForm(AcceptedDecimal(strValue)) : Lower(strValue.substr(0, 2))));
}

void CheckCompose(const std::string& strType, const std::string& strCurrent, const std::string& strData1)
{
    const auto result = ComposeMessageText(strType, strCurrent, strData1);
    if (const auto* pError = std::get_if<std::string>(&result))
    {
        FUZZ_CHECK(OneOf(*pError, {"Empty value!", "Incorrect note format!",
                                   "Value must be between 0 and 127!", "Invalid decimal value!"}));
        FUZZ_CHECK((*pError == "Empty value!") == strData1.empty());
        return;
    }
    const auto& composed = std::get<ComposedMessage>(result);
    const std::string& strMidi = composed.strMidi;
    FUZZ_CHECK(strMidi.size() == 5 && strMidi[2] == ' ' && IsLowerHex(strMidi[3]) && IsLowerHex(strMidi[4]));
    const int nData1 = HexDigitValue(strMidi[3]) * 16 + HexDigitValue(strMidi[4]);
    FUZZ_CHECK(nData1 <= 0x7F);
    // The channel digit of the current message stays.
    const char cChannel = strCurrent.size() > 1 && strCurrent[1] != '\0' ? strCurrent[1] : '0';
    FUZZ_CHECK(strMidi[1] == cChannel);

    if (MessageTypeIndex(strType) >= 0)
    {
        FUZZ_CHECK(MessageTypeName(HexDigitValue(strMidi[0]) * 16) == strType);
        if (HexDigitValue(cChannel) >= 0)
            FUZZ_CHECK(ValidateMessageText(strMidi).empty());
    }
    if (IsNoteType(strType))
    {
        FUZZ_CHECK(FindNoteNumber(composed.strData1) == nData1);
    }
    else
    {
        FUZZ_CHECK(composed.strData1 == strData1);
        FUZZ_CHECK(std::stoi(strData1) == nData1);
    }
}

void CheckNames(const std::string& strText, std::uint8_t nNotePick)
{
    const int nNote = FindNoteNumber(strText);
    FUZZ_CHECK(nNote >= -1 && nNote < 128);
    if (nNote >= 0)
        FUZZ_CHECK(NoteNames()[static_cast<std::size_t>(nNote)] == Upper(strText));
    const std::size_t nPick = nNotePick % 128;
    FUZZ_CHECK(FindNoteNumber(Lower(NoteNames()[nPick])) == static_cast<int>(nPick));

    const auto match = MatchMessageTypeUpper(strText);
    FUZZ_CHECK(match.has_value() == !strText.empty());
    if (match)
    {
        const auto& aTypes = MessageTypeListTexts();
        const std::string strUpper = Upper(strText);
        const int nFound = *match;
        FUZZ_CHECK(nFound >= -1 && nFound < static_cast<int>(aTypes.size()));
        const int nEnd = nFound < 0 ? static_cast<int>(aTypes.size()) : nFound;
        for (int n = 0; n < nEnd; ++n)
            FUZZ_CHECK(strUpper.find(Upper(aTypes[static_cast<std::size_t>(n)])) == std::string::npos);
        FUZZ_CHECK(nFound < 0 ||
                   strUpper.find(Upper(aTypes[static_cast<std::size_t>(nFound)])) != std::string::npos);
    }

    const int nIndex = MessageTypeIndex(strText);
    FUZZ_CHECK(nIndex < 0 || MessageTypeListTexts()[static_cast<std::size_t>(nIndex)] == strText);
    FUZZ_CHECK(std::string(MessageTypeAbbrev(strText)) == "CC" || nIndex >= 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    fuzz::CFuzzInput input(std::span<const std::uint8_t>(pData, nSize));
    const bool bDecimalView = (input.TakeByte() & 1) != 0;
    const std::uint8_t nNotePick = input.TakeByte();
    const std::string strMidi = input.TakeLine();
    const std::string strValue = input.TakeLine();
    const std::string strType = input.TakeLine();
    const std::string strCurrent = input.TakeLine();
    const std::string strData1 = input.TakeLine();
    const std::string strFree = input.TakeLine();

    CheckMessageText(strMidi);
    CheckValueText(strValue);
    CheckPack(strMidi, strValue, bDecimalView);
    CheckCompose(strType, strCurrent, strData1);
    for (const std::string* pText : {&strMidi, &strType, &strData1, &strFree})
        CheckNames(*pText, nNotePick);
    return 0;
}
