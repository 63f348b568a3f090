#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

// Text forms of MIDI messages in the two number views, and the conversions between those
// texts, the message bytes and the packed 32-bit form status << 16 | data1 << 8 | data2.
// Pure functions: validators return the error text a caller shows; nothing here shows boxes.

// The 128 note names, index = MIDI note number ("C-1" ... "G9").
const std::array<std::string, 128>& NoteNames();

int HexDigitValue(char c);
const char* MessageTypeName(int nStatus); // long name
const char* MessageTypeAbbrev(const std::string& strLongName);
int MessageTypeIndex(const std::string& strLongName); // list position or -1
// The eight long names in list order (0 "CC" ... 7 "System Exclusive Message").
const std::array<const char*, 8>& MessageTypeListTexts();
// No value for an empty text; -1 when no type name occurs in it.
std::optional<int> MatchMessageTypeUpper(const std::string& strText);
std::string Data1Text(int nStatus, int nData1);

struct MessageTypeAndData1
{
    std::string strMsgType; // long name
    std::string strData1;
};
// The type and data-1 texts of a hex message text ("90 3c"): the bytes at characters 0 and 3; a
// byte whose digits are missing or not hex counts as 0.
MessageTypeAndData1 TypeAndData1Of(const std::string& strMidi);
std::string ValueText(int nValue, bool bDecimalView);
int FindNoteNumber(const std::string& strText);

struct UnpackedMessage
{
    std::string strMidi;    // "90 3c"
    std::string strMsgType; // "Note On"
    std::string strData1;   // "C4"
    std::string strValue;   // "127" or "7f"
};

// An error text when the packed value cannot be shown (not six hex digits, note data-1 >= 128).
std::variant<UnpackedMessage, std::string> UnpackMessage(std::uint32_t nPacked, bool bDecimalView);
// Characters 0, 1, 3 and 4 of the message text and the value (hex view: its first two
// characters; decimal view: its decimal number) read as hex digits; a missing character or one
// that is not a hex digit counts as 0.
std::uint32_t PackMessage(const std::string& strMidi, const std::string& strValue, bool bDecimalView);

std::string HexValueToDecimal(const std::string& strValue);
std::string DecimalValueToHex(const std::string& strValue);

struct ComposedMessage
{
    std::string strMidi;  // hex message text for the hidden field
    std::string strData1; // the data-1 text, replaced by a note name when digits were typed for a note type
};
// Error text, or the composed message.
std::variant<ComposedMessage, std::string> ComposeMessageText(const std::string& strTypeName,
                                                              const std::string& strCurrentMidi,
                                                              const std::string& strData1);

// Empty when valid, else the error text.
std::string ValidateMessageText(const std::string& strMidi);
std::string ValidateValueText(const std::string& strValue, bool bDecimalView);
