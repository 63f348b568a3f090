#include "model/MappingChannel.h"

#include "model/MidiText.h"
#include "model/ModelTables.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdio>
#include <variant>

namespace
{

// The link property's value: 256 bytes of NUL-terminated text followed by a 32-bit marker.
constexpr std::uint32_t kLinkBufferSize = 260;
constexpr std::size_t kLinkTextSize = 256;

constexpr const char* kJogClockwiseSlow = "01";
constexpr const char* kJogClockwiseFastDecimal = "63";
constexpr const char* kJogClockwiseFastHex = "3f";

// Sends one read request with the record as input and output; the request's own result is not
// looked at, so a failed request (or no channel) leaves the record as it was sent.
MappingReadRecord SendRead(platform::IDeviceIo* pChannel, const MappingReadRecord& request)
{
    MappingReadBytes bytes = ToBytes(request);
    if (pChannel)
    {
        std::uint32_t nReturned = 0;
        pChannel->Request(kReadControlMapping, bytes, bytes, nReturned);
    }
    return *MappingReadRecordFromBytes(bytes);
}

bool LengthValid(const MappingEntry& entry)
{
    return entry.nLength <= kMappingMaxMessageLength;
}

std::string MalformedMessageError(const Control& control)
{
    return "The driver returned an invalid MIDI message for " + control.m_strReference + ".";
}

std::string UnreachableDriverError(const Control& control)
{
    return "The driver of the device could not be reached: the mapping of " + control.m_strReference +
           " could not be read.";
}

// The message texts of one packed message, or no value when it cannot be shown.
std::optional<UnpackedMessage> Unpack(std::uint32_t nPacked, bool bDecimalView)
{
    auto result = UnpackMessage(nPacked, bDecimalView);
    if (auto* pMessage = std::get_if<UnpackedMessage>(&result))
    {
        return std::move(*pMessage);
    }
    return std::nullopt;
}

// Fills the message members of a control from a read record; false when one of its messages
// cannot be shown.
bool FillMessages(Control& control, const MappingReadRecord& record, bool bDecimalView)
{
    const bool bUserPressed = record.userPressed.nPresent != 0;
    const bool bUserReleased = record.userReleased.nPresent != 0;

    const auto factoryPressed = Unpack(record.nFactoryPressed, bDecimalView);
    const auto factoryReleased = Unpack(record.nFactoryReleased, bDecimalView);
    const auto userPressed =
        bUserPressed ? Unpack(record.userPressed.nMessage, bDecimalView) : std::optional<UnpackedMessage>();
    const auto userReleased =
        bUserReleased ? Unpack(record.userReleased.nMessage, bDecimalView) : std::optional<UnpackedMessage>();
    if (!factoryPressed || !factoryReleased || (bUserPressed && !userPressed) ||
        (bUserReleased && !userReleased))
    {
        return false;
    }

    control.m_strMidi = factoryPressed->strMidi;
    control.m_strMsgType = factoryPressed->strMsgType;
    control.m_strData1 = factoryPressed->strData1;
    control.m_strPressed = factoryPressed->strValue;
    control.m_strUserPressed = userPressed ? userPressed->strValue : control.m_strPressed;
    control.m_strReleased = factoryReleased->strValue;
    control.m_strUserReleased = userReleased ? userReleased->strValue : control.m_strReleased;
    // The editor writes both user entries with the same message when the message changes, so the
    // released one names it.
    if (userPressed && userReleased)
    {
        control.m_strUserMidi = userReleased->strMidi;
        control.m_strUserMsgType = userReleased->strMsgType;
        control.m_strUserData1 = userReleased->strData1;
    }
    else
    {
        control.m_strUserMidi = control.m_strMidi;
        control.m_strUserMsgType = control.m_strMsgType;
        control.m_strUserData1 = control.m_strData1;
    }
    return true;
}

bool UserDiffersFromFactory(const Control& control)
{
    return control.m_strUserMidi != control.m_strMidi || control.m_strUserReleased != control.m_strReleased ||
           control.m_strUserPressed != control.m_strPressed;
}

} // namespace

std::unique_ptr<platform::IDeviceIo>
OpenMappingChannel(IDevicePropertySource& source, platform::DeviceIoMode mode, const DeviceIoOpener& opener)
{
    std::array<std::uint8_t, kLinkBufferSize> buffer{};
    std::uint32_t nSize = kLinkBufferSize;
    source.GetPropertyValue(kSymbolicLinkProperty, 0, buffer, nSize);
    const auto textEnd = std::find(buffer.begin(), buffer.begin() + kLinkTextSize, std::uint8_t{0});
    const std::string strLink(buffer.begin(), textEnd);
    return opener(strLink, mode);
}

std::optional<MappingReadRecord> ReadControlMapping(platform::IDeviceIo* pChannel, std::uint32_t nDriverIndex)
{
    const MappingReadRecord first = SendRead(pChannel, MakeReadRequest(nDriverIndex));
    if (!LengthValid(first.userPressed) || !LengthValid(first.userReleased))
    {
        return std::nullopt;
    }
    return SendRead(pChannel,
                    MakeReadRequest(nDriverIndex, first.userPressed.nLength, first.userReleased.nLength));
}

bool WriteControlMapping(platform::IDeviceIo* pChannel, std::uint32_t nDriverIndex,
                         std::optional<std::uint32_t> pressed, std::optional<std::uint32_t> released)
{
    if (!pChannel)
    {
        return false;
    }
    const MappingWriteBytes bytes = ToBytes(MakeWriteRecord(nDriverIndex, pressed, released));
    std::uint32_t nReturned = 0;
    return pChannel->Request(kWriteControlMapping, bytes, {}, nReturned);
}

bool ResetControlMapping(IDevicePropertySource& source, std::uint32_t nDriverIndex,
                         const DeviceIoOpener& opener)
{
    const auto pChannel = OpenMappingChannel(source, platform::DeviceIoMode::Edit, opener);
    if (!pChannel)
    {
        return false;
    }
    const MappingResetBytes bytes = ToBytes(MakeResetRecord(nDriverIndex));
    std::uint32_t nReturned = 0;
    return pChannel->Request(kResetControlMapping, bytes, {}, nReturned);
}

WriteReadBackResult WriteAndReadBack(CMapState& state, IDevicePropertySource& source, int nRow,
                                     std::optional<std::uint32_t> pressed,
                                     std::optional<std::uint32_t> released, WriteCheck check,
                                     const DeviceIoOpener& opener)
{
    const bool bRowValid = nRow >= 0 && static_cast<std::size_t>(nRow) < state.m_aControls.size() &&
                           static_cast<std::size_t>(nRow) < state.m_aDriverIndices.size();
    assert(bRowValid);
    if (!bRowValid)
    {
        return WriteReadBackResult::WriteFailed;
    }

    const auto pChannel = OpenMappingChannel(source, platform::DeviceIoMode::Edit, opener);
    if (!pressed && !released)
    {
        return WriteReadBackResult::NothingToWrite;
    }
    const auto nDriverIndex =
        static_cast<std::uint32_t>(state.m_aDriverIndices[static_cast<std::size_t>(nRow)]);
    if (!WriteControlMapping(pChannel.get(), nDriverIndex, pressed, released) &&
        check == WriteCheck::StopOnFailure)
    {
        return WriteReadBackResult::WriteFailed;
    }
    const auto record = ReadControlMapping(pChannel.get(), nDriverIndex);
    if (!record)
    {
        return WriteReadBackResult::ReadBackFailed;
    }
    const std::uint32_t nMessage = released ? record->userReleased.nMessage : record->userPressed.nMessage;
    // Only a six-digit message has its status and data-1 where the text form takes them from.
    char szHex[16];
    std::snprintf(szHex, sizeof(szHex), "%x", static_cast<unsigned>(nMessage));
    const std::string strHex = szHex;
    if (strHex.size() != 6)
    {
        return WriteReadBackResult::ReadBackFailed;
    }
    state.m_aControls[static_cast<std::size_t>(nRow)].m_strUserMidi =
        strHex.substr(0, 2) + " " + strHex.substr(2, 2);
    return WriteReadBackResult::Success;
}

BuildResult BuildControlTable(CMapState& state, IDevicePropertySource& source, const DeviceIoOpener& opener)
{
    const ModelTable& table = GetModelTable(state.m_nModel);
    const int nRows = std::min(state.m_nControlCount, static_cast<int>(table.aRows.size()));

    state.m_aLedButtons.insert(state.m_aLedButtons.end(), table.aLedButtons.begin(), table.aLedButtons.end());
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        state.m_aDriverNames.emplace_back(table.aDriverNames[static_cast<std::size_t>(nRow)]);
        state.m_aDriverIndices.push_back(table.aDriverIndices[static_cast<std::size_t>(nRow)]);
    }
    const auto& aNoteNames = NoteNames();
    state.m_aNoteNames.assign(aNoteNames.begin(), aNoteNames.end());

    const auto pChannel = OpenMappingChannel(source, platform::DeviceIoMode::Build, opener);
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        const auto nIndex = static_cast<std::size_t>(nRow);
        const std::int16_t nDriverIndex = table.aDriverIndices[nIndex];
        const auto record = ReadControlMapping(pChannel.get(), static_cast<std::uint32_t>(nDriverIndex));
        if (!record)
        {
            return {BuildResult::Status::BadLength, {}};
        }

        const ModelControlRow& row = table.aRows[nIndex];
        Control control;
        control.m_strKind = table.aKinds[nIndex];
        control.m_nRow = static_cast<std::int16_t>(nRow);
        control.m_nDriverIndex = nDriverIndex;
        control.m_strReference = state.WithDeviceSuffix(row.pszReference);
        control.m_strName = row.pszName;
        control.m_strUserName = row.pszName;
        control.m_strType = row.pszType;
        control.m_strDirection = row.pszDirection;
        if (control.m_strKind == kKindJog)
        {
            control.m_strCwSlow = kJogClockwiseSlow;
            control.m_strUserCwSlow = kJogClockwiseSlow;
            control.m_strCwFast = state.m_bDecimalView ? kJogClockwiseFastDecimal : kJogClockwiseFastHex;
            control.m_strUserCwFast = control.m_strCwFast;
        }
        if (!FillMessages(control, *record, state.m_bDecimalView))
        {
            // A channel that did not open reads zero-filled records; say what really went wrong.
            return {BuildResult::Status::MalformedMessage,
                    pChannel ? MalformedMessageError(control) : UnreachableDriverError(control)};
        }
        if (!state.m_bConsoleChanged && UserDiffersFromFactory(control))
        {
            state.m_bConsoleChanged = true;
        }
        state.m_aControls.push_back(std::move(control));
    }
    return {};
}
