// Driver answers: the input's first two bytes choose the model, the view and the faults; the rest
// is cut into 572-byte read answers that a scripted driver hands out in turn (a short last piece
// overwrites only the front of the record). Once they run out the driver answers with a plain
// factory mapping, so that the table build gets through. Checks the record codecs, the table
// build, and a write with its read-back on the answers.

#include "FuzzSupport.h"

#include "model/MapState.h"
#include "model/MappingChannel.h"
#include "model/MappingRecords.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace
{

constexpr std::uint8_t kFlagModel1 = 0x01;
constexpr std::uint8_t kFlagDecimal = 0x02;
constexpr std::uint8_t kFlagOpenFails = 0x04;
constexpr std::uint8_t kFlagWriteFails = 0x08;
constexpr std::uint8_t kFlagNoPressed = 0x10;
constexpr std::uint8_t kFlagNoReleased = 0x20;

constexpr const char* kLink = "/fuzz/driver";

std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t nOffset)
{
    std::uint32_t nValue = 0;
    for (std::size_t i = 0; i < 4; ++i)
        nValue |= static_cast<std::uint32_t>(bytes[nOffset + i]) << (8 * i);
    return nValue;
}

void PutU32(std::span<std::uint8_t> bytes, std::size_t nOffset, std::uint32_t nValue)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[nOffset + i] = static_cast<std::uint8_t>(nValue >> (8 * i));
}

bool IsLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

// "90 3c": four lower-case hex digits with a blank in the middle.
bool IsMessageText(const std::string& strText)
{
    return strText.size() == 5 && strText[2] == ' ' && IsLowerHex(strText[0]) && IsLowerHex(strText[1]) &&
           IsLowerHex(strText[3]) && IsLowerHex(strText[4]);
}

int ByteOfText(const std::string& strText, std::size_t nFirst)
{
    return HexDigitValue(strText[nFirst]) * 16 + HexDigitValue(strText[nFirst + 1]);
}

// A value text as the views produce it: two lower-case hex digits, or the decimal form of a byte.
bool IsValueText(const std::string& strText, bool bDecimalView)
{
    if (!bDecimalView)
        return strText.size() == 2 && IsLowerHex(strText[0]) && IsLowerHex(strText[1]);
    if (strText.size() < 2 || strText.size() > 3 ||
        !std::all_of(strText.begin(), strText.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    const std::string strHex = DecimalValueToHex(strText);
    return strHex.size() == 2 && HexValueToDecimal(strHex) == strText;
}

void CheckMessageTexts(const std::string& strMidi, const std::string& strType, const std::string& strData1)
{
    FUZZ_CHECK(IsMessageText(strMidi));
    const int nStatus = ByteOfText(strMidi, 0);
    const int nData1 = ByteOfText(strMidi, 3);
    FUZZ_CHECK(strType == MessageTypeName(nStatus));
    if (nStatus <= 0xAF)
        FUZZ_CHECK(FindNoteNumber(strData1) == nData1);
    else
        FUZZ_CHECK(strData1 == std::to_string(nData1));
}

// A packed message from the driver: shown in both views or refused in both, and the texts shown
// pack back to the same message.
void CheckUnpack(std::uint32_t nPacked)
{
    const auto hex = UnpackMessage(nPacked, false);
    const auto dec = UnpackMessage(nPacked, true);
    const int nStatus = static_cast<int>(nPacked >> 16 & 0xFF);
    const int nData1 = static_cast<int>(nPacked >> 8 & 0xFF);
    const bool bShowable = nPacked >= 0x100000 && nPacked <= 0xFFFFFF && !(nStatus <= 0xAF && nData1 > 0x7F);
    FUZZ_CHECK(std::holds_alternative<UnpackedMessage>(hex) == bShowable);
    FUZZ_CHECK(std::holds_alternative<UnpackedMessage>(dec) == bShowable);
    if (!bShowable)
    {
        FUZZ_CHECK(!std::get<std::string>(hex).empty());
        return;
    }
    const auto& h = std::get<UnpackedMessage>(hex);
    const auto& d = std::get<UnpackedMessage>(dec);
    CheckMessageTexts(h.strMidi, h.strMsgType, h.strData1);
    FUZZ_CHECK(h.strMidi == d.strMidi && h.strMsgType == d.strMsgType && h.strData1 == d.strData1);
    FUZZ_CHECK(IsValueText(h.strValue, false) && IsValueText(d.strValue, true));
    FUZZ_CHECK(HexValueToDecimal(h.strValue) == d.strValue);
    FUZZ_CHECK(DecimalValueToHex(d.strValue) == h.strValue);
    FUZZ_CHECK(PackMessage(h.strMidi, h.strValue, false) == nPacked);
    FUZZ_CHECK(PackMessage(d.strMidi, d.strValue, true) == nPacked);
}

template <typename Record, std::size_t nSize, typename Decode>
void CheckRoundTrip(std::span<const std::uint8_t> bytes, Decode decode)
{
    const std::optional<Record> record = decode(bytes);
    FUZZ_CHECK(record.has_value() == (bytes.size() == nSize));
    if (record)
    {
        const auto encoded = ToBytes(*record);
        FUZZ_CHECK(std::equal(encoded.begin(), encoded.end(), bytes.begin(), bytes.end()));
    }
}

void CheckRecordCodecs(std::span<const std::uint8_t> bytes)
{
    CheckRoundTrip<MappingReadRecord, kMappingReadRecordSize>(bytes, MappingReadRecordFromBytes);
    CheckRoundTrip<MappingWriteRecord, kMappingWriteRecordSize>(bytes, MappingWriteRecordFromBytes);
    CheckRoundTrip<MappingResetRecord, kMappingResetRecordSize>(bytes, MappingResetRecordFromBytes);
    if (bytes.size() >= kMappingWriteRecordSize)
        CheckRoundTrip<MappingWriteRecord, kMappingWriteRecordSize>(bytes.first(kMappingWriteRecordSize),
                                                                    MappingWriteRecordFromBytes);
    if (bytes.size() >= kMappingResetRecordSize)
        CheckRoundTrip<MappingResetRecord, kMappingResetRecordSize>(bytes.first(kMappingResetRecordSize),
                                                                    MappingResetRecordFromBytes);
    if (const auto record = MappingReadRecordFromBytes(bytes))
    {
        CheckUnpack(record->nFactoryPressed);
        CheckUnpack(record->nFactoryReleased);
        CheckUnpack(record->userPressed.nMessage);
        CheckUnpack(record->userReleased.nMessage);
    }
}

// What the scripted driver has handed out and been sent.
struct DriverScript
{
    std::span<const std::uint8_t> answers;
    bool bWriteFails = false;
    std::vector<MappingWriteRecord> aWrites;
};

class CScriptedDriver final : public platform::IDeviceIo
{
public:
    explicit CScriptedDriver(DriverScript& script) : m_script(script) {}

    bool Request(std::uint32_t nCode, std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                 std::uint32_t& nReturned) override
    {
        nReturned = 0;
        if (nCode == kWriteControlMapping)
            return Write(in, out);
        FUZZ_CHECK(nCode == kReadControlMapping);
        FUZZ_CHECK(in.size() == kMappingReadRecordSize && out.size() == kMappingReadRecordSize);
        CheckReadRequest(in);
        const std::uint32_t nIndex = U32At(in, 0);
        const auto answer = m_script.answers.first(std::min(kMappingReadRecordSize, m_script.answers.size()));
        m_script.answers = m_script.answers.subspan(answer.size());
        if (answer.empty())
        {
            // A plain factory mapping: Note On, no user messages.
            std::fill(out.begin(), out.end(), std::uint8_t{0});
            PutU32(out, 0, nIndex);
            const std::uint32_t nBase = (0x90 + nIndex / 128 % 16) << 16 | (nIndex % 128) << 8;
            PutU32(out, 540, nBase | 0x7F);
            PutU32(out, 544, nBase);
        }
        else
        {
            std::copy(answer.begin(), answer.end(), out.begin());
        }
        nReturned = kMappingReadRecordSize;
        return true;
    }

private:
    // The program sends only the control number and the two user lengths, and never a length
    // the first answer was refused for.
    static void CheckReadRequest(std::span<const std::uint8_t> in)
    {
        for (std::size_t n = 4; n < kMappingReadRecordSize; ++n)
        {
            const bool bLengthByte = (n >= 556 && n < 560) || n >= 568;
            FUZZ_CHECK(bLengthByte || in[n] == 0);
        }
        FUZZ_CHECK(U32At(in, 556) <= kMappingMaxMessageLength && U32At(in, 568) <= kMappingMaxMessageLength);
    }

    bool Write(std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
    {
        FUZZ_CHECK(out.empty());
        const auto record = MappingWriteRecordFromBytes(in);
        FUZZ_CHECK(record.has_value());
        for (const MappingEntry* pEntry : {&record->pressed, &record->released})
        {
            const bool bPresentShape = pEntry->nPresent == 1 && pEntry->nLength == kMappingMessageLength;
            const bool bAbsentShape = pEntry->nPresent == 0 && pEntry->nMessage == 0 && pEntry->nLength == 0;
            FUZZ_CHECK(bPresentShape || bAbsentShape);
        }
        FUZZ_CHECK(record->nFlag == 0);
        m_script.aWrites.push_back(*record);
        return !m_script.bWriteFails;
    }

    DriverScript& m_script;
};

bool UserDiffers(const Control& control)
{
    return control.m_strUserMidi != control.m_strMidi || control.m_strUserPressed != control.m_strPressed ||
           control.m_strUserReleased != control.m_strReleased;
}

void CheckBuiltControl(const CMapState& state, std::size_t nRow)
{
    const Control& control = state.m_aControls[nRow];
    FUZZ_CHECK(control.m_nRow == static_cast<std::int16_t>(nRow));
    FUZZ_CHECK(control.m_nDriverIndex == state.m_aDriverIndices[nRow]);
    CheckMessageTexts(control.m_strMidi, control.m_strMsgType, control.m_strData1);
    CheckMessageTexts(control.m_strUserMidi, control.m_strUserMsgType, control.m_strUserData1);
    for (const std::string* pValue : {&control.m_strPressed, &control.m_strReleased,
                                      &control.m_strUserPressed, &control.m_strUserReleased})
        FUZZ_CHECK(IsValueText(*pValue, state.m_bDecimalView));
}

void CheckWriteAndReadBack(CMapState& state, const DeviceIoOpener& opener, DriverScript& script,
                           std::uint8_t nFlags, std::uint8_t nRowPick)
{
    const std::size_t nRow = nRowPick % state.m_aControls.size();
    const Control& control = state.m_aControls[nRow];
    const bool bDecimal = state.m_bDecimalView;
    std::optional<std::uint32_t> pressed;
    std::optional<std::uint32_t> released;
    if ((nFlags & kFlagNoPressed) == 0)
        pressed = PackMessage(control.m_strUserMidi, control.m_strUserPressed, bDecimal);
    if ((nFlags & kFlagNoReleased) == 0)
        released = PackMessage(control.m_strUserMidi, control.m_strUserReleased, bDecimal);
    script.aWrites.clear();
    const auto result = WriteAndReadBack(state, kLink, static_cast<int>(nRow), pressed, released, opener);
    const Control& after = state.m_aControls[nRow];
    if (!pressed && !released)
    {
        FUZZ_CHECK(result == WriteReadBackResult::NothingToWrite && script.aWrites.empty());
        return;
    }
    FUZZ_CHECK(script.aWrites.size() == 1);
    const MappingWriteRecord& sent = script.aWrites.front();
    FUZZ_CHECK(sent.nDriverIndex == static_cast<std::uint32_t>(state.m_aDriverIndices[nRow]));
    FUZZ_CHECK((sent.pressed.nPresent == 1) == pressed.has_value());
    FUZZ_CHECK(!pressed || sent.pressed.nMessage == *pressed);
    FUZZ_CHECK((sent.released.nPresent == 1) == released.has_value());
    FUZZ_CHECK(!released || sent.released.nMessage == *released);
    if (script.bWriteFails)
        FUZZ_CHECK(result != WriteReadBackResult::Success);
    // The row shows a whole answer of the driver, or nothing but that it is unknown.
    const bool bUnread =
        result == WriteReadBackResult::ReadBackFailed || result == WriteReadBackResult::Unreachable;
    FUZZ_CHECK(after.m_bMappingUnknown == bUnread);
    if (bUnread)
    {
        FUZZ_CHECK(after.m_strUserMidi.empty() && after.m_strUserPressed.empty() &&
                   after.m_strUserReleased.empty());
        return;
    }
    CheckMessageTexts(after.m_strUserMidi, after.m_strUserMsgType, after.m_strUserData1);
    for (const std::string* pValue : {&after.m_strUserPressed, &after.m_strUserReleased})
        FUZZ_CHECK(IsValueText(*pValue, state.m_bDecimalView));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    fuzz::CFuzzInput input(std::span<const std::uint8_t>(pData, nSize));
    const std::uint8_t nFlags = input.TakeByte();
    const std::uint8_t nRowPick = input.TakeByte();

    DriverScript script;
    script.answers = input.Rest();
    script.bWriteFails = (nFlags & kFlagWriteFails) != 0;
    for (auto rest = script.answers; !rest.empty();)
    {
        const auto answer = rest.first(std::min(kMappingReadRecordSize, rest.size()));
        CheckRecordCodecs(answer);
        rest = rest.subspan(answer.size());
    }

    const bool bOpenFails = (nFlags & kFlagOpenFails) != 0;
    const DeviceIoOpener opener = [&](const std::string& strLink,
                                      platform::DeviceIoMode) -> std::unique_ptr<platform::IDeviceIo>
    {
        FUZZ_CHECK(strLink == kLink);
        if (bOpenFails)
            return nullptr;
        return std::make_unique<CScriptedDriver>(script);
    };

    CMapState state;
    state.m_nModel = (nFlags & kFlagModel1) ? 1 : 0;
    state.m_bDecimalView = (nFlags & kFlagDecimal) != 0;
    state.SetModelCounts(state.m_nModel);
    const BuildResult result = BuildControlTable(state, kLink, opener);

    const std::size_t nRows = static_cast<std::size_t>(state.m_nControlCount);
    FUZZ_CHECK(state.m_aDriverIndices.size() == nRows);
    FUZZ_CHECK(result.Built() == (state.m_aControls.size() == nRows));
    FUZZ_CHECK(result.Built() ? result.strError.empty() : !result.strError.empty());
    // A channel that did not open reads nothing at all.
    FUZZ_CHECK(!bOpenFails || result.status == BuildResult::Status::Unreachable);
    bool bAnyDiffers = false;
    for (std::size_t nRow = 0; nRow < state.m_aControls.size(); ++nRow)
    {
        CheckBuiltControl(state, nRow);
        bAnyDiffers = bAnyDiffers || UserDiffers(state.m_aControls[nRow]);
    }
    FUZZ_CHECK(state.m_bConsoleChanged == bAnyDiffers);

    if (result.Built())
        CheckWriteAndReadBack(state, opener, script, nFlags, nRowPick);
    return 0;
}
