#include "model/MidiText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace
{

struct MessageType
{
    int nLastStatus; // the type covers statuses up to this one
    const char* pszLongName;
    const char* pszShortName;
    const char* pszUpperName;
    char cStatusDigit;
};

// In status order; the first row whose last status is not below the status wins.
constexpr MessageType kMessageTypes[] = {
    {0x8F, "Note Off", "No", "NOTE OFF", '8'},
    {0x9F, "Note On", "NO", "NOTE ON", '9'},
    {0xAF, "Polyphonic Aftertouch", "PA", "POLYPHONIC AFTERTOUCH", 'a'},
    {0xBF, "CC", "CC", "CC", 'b'},
    {0xCF, "Program Change", "PC", "PROGRAM CHANGE", 'c'},
    {0xDF, "Channel Aftertouch", "CA", "CHANNEL AFTERTOUCH", 'd'},
    {0xEF, "PitchWheel Control", "PW", "PITCHWHEEL CONTROL", 'e'},
    {0xFF, "System Exclusive Message", "SE", "SYSTEM EXCLUSIVE MESSAGE", 'f'},
};

// The panel's list order.
constexpr std::array<const char*, 8> kListTexts = {
    "CC",
    "Note Off",
    "Note On",
    "Polyphonic Aftertouch",
    "Program Change",
    "Channel Aftertouch",
    "PitchWheel Control",
    "System Exclusive Message",
};

constexpr const char* kUpperListTexts[] = {
    "CC",
    "NOTE OFF",
    "NOTE ON",
    "POLYPHONIC AFTERTOUCH",
    "PROGRAM CHANGE",
    "CHANNEL AFTERTOUCH",
    "PITCHWHEEL CONTROL",
    "SYSTEM EXCLUSIVE MESSAGE",
};

constexpr int kMaxData = 127;

const MessageType& TypeOfStatus(int nStatus)
{
    for (const MessageType& type : kMessageTypes)
    {
        if (nStatus <= type.nLastStatus)
        {
            return type;
        }
    }
    return kMessageTypes[std::size(kMessageTypes) - 1];
}

const MessageType* TypeOfLongName(const std::string& strLongName)
{
    for (const MessageType& type : kMessageTypes)
    {
        if (strLongName == type.pszLongName)
        {
            return &type;
        }
    }
    return nullptr;
}

bool IsNoteStatus(int nStatus)
{
    return nStatus <= 0xAF;
}

std::string ToUpper(std::string strText)
{
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return strText;
}

bool IsAllDigits(const std::string& strText)
{
    return std::all_of(strText.begin(), strText.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The number of the leading decimal digits (0 when there are none). Saturates instead of
// overflowing, so over-long input still compares as too large.
long long LeadingDecimal(const std::string& strText)
{
    constexpr long long kSaturated = 1'000'000'000;
    long long nValue = 0;
    for (char c : strText)
    {
        if (c < '0' || c > '9')
        {
            break;
        }
        nValue = std::min(nValue * 10 + (c - '0'), kSaturated);
    }
    return nValue;
}

std::string HexText(long long nValue)
{
    char szText[24];
    std::snprintf(szText, sizeof(szText), "%llx", static_cast<unsigned long long>(nValue));
    return szText;
}

// Hex digits of a value, with "0" in front when that gives one digit.
std::string TwoHexDigits(long long nValue)
{
    std::string strHex = HexText(nValue);
    return strHex.size() == 1 ? "0" + strHex : strHex;
}

std::string DecimalValueText(int nValue)
{
    char szText[16];
    std::snprintf(szText, sizeof(szText), nValue > 9 ? "%d" : "0%d", nValue);
    return szText;
}

// Character n of a text, or NUL past its end.
char CharAt(const std::string& strText, std::size_t n)
{
    return n < strText.size() ? strText[n] : '\0';
}

// The byte of two hex digits, or -1 when either is missing or not a hex digit.
int HexByte(const std::string& strText, std::size_t nFirst)
{
    const int nHigh = HexDigitValue(CharAt(strText, nFirst));
    const int nLow = HexDigitValue(CharAt(strText, nFirst + 1));
    if (nHigh < 0 || nLow < 0)
    {
        return -1;
    }
    return nHigh * 16 + nLow;
}

} // namespace

const std::array<std::string, 128>& NoteNames()
{
    static const std::array<std::string, 128> aNames = []
    {
        static constexpr const char* kPitchClasses[] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                        "F#", "G",  "G#", "A",  "A#", "B"};
        std::array<std::string, 128> aResult;
        for (int n = 0; n < 128; ++n)
        {
            char szName[8];
            std::snprintf(szName, sizeof(szName), "%s%d", kPitchClasses[n % 12], n / 12 - 1);
            aResult[static_cast<std::size_t>(n)] = szName;
        }
        return aResult;
    }();
    return aNames;
}

int HexDigitValue(char c)
{
    const char cUpper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (cUpper >= '0' && cUpper <= '9')
    {
        return cUpper - '0';
    }
    if (cUpper >= 'A' && cUpper <= 'F')
    {
        return cUpper - 'A' + 10;
    }
    return -1;
}

const char* MessageTypeName(int nStatus)
{
    return TypeOfStatus(nStatus).pszLongName;
}

const char* MessageTypeAbbrev(const std::string& strLongName)
{
    const MessageType* pType = TypeOfLongName(strLongName);
    return pType ? pType->pszShortName : "CC";
}

int MessageTypeIndex(const std::string& strLongName)
{
    const auto it = std::find_if(kListTexts.begin(), kListTexts.end(),
                                 [&](const char* pszText) { return strLongName == pszText; });
    return it == kListTexts.end() ? -1 : static_cast<int>(it - kListTexts.begin());
}

const std::array<const char*, 8>& MessageTypeListTexts()
{
    return kListTexts;
}

std::optional<int> MatchMessageTypeUpper(const std::string& strText)
{
    if (strText.empty())
    {
        return std::nullopt;
    }
    const std::string strUpper = ToUpper(strText);
    for (std::size_t n = 0; n < std::size(kUpperListTexts); ++n)
    {
        if (strUpper.find(kUpperListTexts[n]) != std::string::npos)
        {
            return static_cast<int>(n);
        }
    }
    return -1;
}

std::string Data1Text(int nStatus, int nData1)
{
    if (IsNoteStatus(nStatus) && nData1 >= 0 && nData1 <= kMaxData)
    {
        return NoteNames()[static_cast<std::size_t>(nData1)];
    }
    return std::to_string(nData1);
}

MessageTypeAndData1 TypeAndData1Of(const std::string& strMidi)
{
    const int nStatus = std::max(0, HexByte(strMidi, 0));
    const int nData1 = std::max(0, HexByte(strMidi, 3));
    return {MessageTypeName(nStatus), Data1Text(nStatus, nData1)};
}

std::string ValueText(int nValue, bool bDecimalView)
{
    return bDecimalView ? DecimalValueText(nValue) : TwoHexDigits(nValue);
}

int FindNoteNumber(const std::string& strText)
{
    const std::string strUpper = ToUpper(strText);
    const auto& aNames = NoteNames();
    const auto it = std::find(aNames.begin(), aNames.end(), strUpper);
    return it == aNames.end() ? -1 : static_cast<int>(it - aNames.begin());
}

std::variant<UnpackedMessage, std::string> UnpackMessage(std::uint32_t nPacked, bool bDecimalView)
{
    const std::string strHex = HexText(nPacked);
    if (strHex.size() != 6)
    {
        return "The MIDI message " + strHex + " is not six hex digits long.";
    }
    const int nStatus = HexByte(strHex, 0);
    const int nData1 = HexByte(strHex, 2);
    if (IsNoteStatus(nStatus) && nData1 > kMaxData)
    {
        return "The MIDI message " + strHex + " has a note number above 127.";
    }
    UnpackedMessage message;
    message.strMidi = strHex.substr(0, 2) + " " + strHex.substr(2, 2);
    message.strMsgType = MessageTypeName(nStatus);
    message.strData1 = Data1Text(nStatus, nData1);
    message.strValue = bDecimalView ? DecimalValueText(HexByte(strHex, 4)) : strHex.substr(4, 2);
    return message;
}

std::uint32_t PackMessage(const std::string& strMidi, const std::string& strValue, bool bDecimalView)
{
    // In hex view only the two value digits the validator looks at are taken, so that longer text
    // (a map file line, say) cannot push the status out of its byte.
    const std::string strValueDigits = bDecimalView ? TwoHexDigits(LeadingDecimal(strValue))
                                                    : std::string{CharAt(strValue, 0), CharAt(strValue, 1)};
    const std::string strHex =
        std::string{CharAt(strMidi, 0), CharAt(strMidi, 1), CharAt(strMidi, 3), CharAt(strMidi, 4)} +
        strValueDigits;
    // Digits are accumulated as typed; a missing character or one that is not a hex digit counts
    // as 0 rather than reading past the text or wrapping the sum.
    std::uint32_t nPacked = 0;
    for (char c : strHex)
    {
        nPacked = nPacked * 16 + static_cast<std::uint32_t>(std::max(HexDigitValue(c), 0));
    }
    return nPacked;
}

std::string HexValueToDecimal(const std::string& strValue)
{
    // Texts that are not hex numbers (empty fields among them) are left as they are.
    int nValue = HexByte(strValue, 0);
    if (strValue.size() == 1)
    {
        nValue = HexDigitValue(strValue[0]);
    }
    if (nValue < 0)
    {
        return strValue;
    }
    return DecimalValueText(nValue);
}

std::string DecimalValueToHex(const std::string& strValue)
{
    return TwoHexDigits(LeadingDecimal(strValue));
}

std::variant<ComposedMessage, std::string> ComposeMessageText(const std::string& strTypeName,
                                                              const std::string& strCurrentMidi,
                                                              const std::string& strData1)
{
    // No chosen type keeps the status digit of the current message; the channel digit always stays.
    const MessageType* pType = TypeOfLongName(strTypeName);
    const char cCurrentStatus = CharAt(strCurrentMidi, 0);
    const char cChannel = CharAt(strCurrentMidi, 1);
    std::string strStatus;
    strStatus += pType ? pType->cStatusDigit : (cCurrentStatus ? cCurrentStatus : '0');
    strStatus += cChannel ? cChannel : '0';

    if (strData1.empty())
    {
        return std::string("Empty value!");
    }

    ComposedMessage composed;
    composed.strData1 = strData1;
    long long nData1 = 0;
    if (pType && IsNoteStatus(pType->nLastStatus))
    {
        const int nNote = FindNoteNumber(strData1);
        if (nNote >= 0)
        {
            nData1 = nNote;
        }
        else
        {
            if (!IsAllDigits(strData1))
            {
                return std::string("Incorrect note format!");
            }
            nData1 = LeadingDecimal(strData1);
            if (nData1 > kMaxData)
            {
                return std::string("Value must be between 0 and 127!");
            }
            composed.strData1 = NoteNames()[static_cast<std::size_t>(nData1)];
        }
    }
    else
    {
        if (!IsAllDigits(strData1))
        {
            return std::string("Invalid decimal value!");
        }
        nData1 = LeadingDecimal(strData1);
        if (nData1 > kMaxData)
        {
            return std::string("Value must be between 0 and 127!");
        }
    }
    composed.strMidi = strStatus + " " + TwoHexDigits(nData1);
    return composed;
}

std::string ValidateMessageText(const std::string& strMidi)
{
    const int nStatus = HexByte(strMidi, 0);
    const int nData1 = HexByte(strMidi, 3);
    if (nStatus < 0x80 || nData1 < 0 || nData1 > kMaxData)
    {
        return "The Midi field is invalid!";
    }
    return {};
}

std::string ValidateValueText(const std::string& strValue, bool bDecimalView)
{
    if (bDecimalView)
    {
        if (!IsAllDigits(strValue))
        {
            return "Invalid decimal value!";
        }
        if (LeadingDecimal(strValue) > kMaxData)
        {
            return "Value must be between 0 and 127!";
        }
        return {};
    }
    const int nValue = HexByte(strValue, 0);
    if (nValue < 0)
    {
        return "Not a valid hex number!";
    }
    if (nValue >= 128)
    {
        return "Value must be between 00 and 7F!";
    }
    return {};
}
