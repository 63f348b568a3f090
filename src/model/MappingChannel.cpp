#include "model/MappingChannel.h"

#include "model/MidiText.h"
#include "model/ModelTables.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <variant>

namespace
{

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

bool Reachable(const platform::IDeviceIo* pChannel)
{
    return pChannel != nullptr && pChannel->IsConnected();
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

BuildResult Stopped(BuildResult::Status status, std::string strReference)
{
    BuildResult result{status, std::move(strReference), {}};
    result.strError = BuildErrorText(result, {});
    return result;
}

bool UserDiffersFromFactory(const Control& control)
{
    return control.m_strUserMidi != control.m_strMidi || control.m_strUserReleased != control.m_strReleased ||
           control.m_strUserPressed != control.m_strPressed;
}

bool RowValid(const CMapState& state, int nRow)
{
    const bool bValid = nRow >= 0 && static_cast<std::size_t>(nRow) < state.m_aControls.size() &&
                        static_cast<std::size_t>(nRow) < state.m_aDriverIndices.size();
    assert(bValid);
    return bValid;
}

std::uint32_t DriverIndexOfRow(const CMapState& state, int nRow)
{
    return static_cast<std::uint32_t>(state.m_aDriverIndices[static_cast<std::size_t>(nRow)]);
}

// Whether a user entry read back holds the message written to it; an entry not written holds
// anything.
bool Holds(const MappingEntry& entry, std::optional<std::uint32_t> written)
{
    return !written || (entry.nPresent != 0 && entry.nMessage == *written);
}

// The user side of a control as a table build shows it from a read record; false when one of the
// record's messages cannot be shown.
bool FillUserSide(Control& control, const MappingReadRecord& record, bool bDecimalView)
{
    Control read = control;
    if (!FillMessages(read, record, bDecimalView))
    {
        return false;
    }
    control.m_strUserMidi = std::move(read.m_strUserMidi);
    control.m_strUserMsgType = std::move(read.m_strUserMsgType);
    control.m_strUserData1 = std::move(read.m_strUserData1);
    control.m_strUserReleased = std::move(read.m_strUserReleased);
    control.m_strUserPressed = std::move(read.m_strUserPressed);
    control.m_bMappingUnknown = false;
    return true;
}

struct RowRead
{
    enum class Status
    {
        Shown,       // the row shows the answer
        Unreadable,  // neither read could be shown: the row is marked unknown
        Unreachable, // the driver could not be reached: the row is marked unknown
    };
    Status status = Status::Shown;
    MappingReadRecord record;
};

// Reads a row on an open channel into its user side. An answer that cannot be shown (a length
// above 4, a message without status) is asked for once more before the row is marked unknown.
RowRead ReadIntoRow(CMapState& state, platform::IDeviceIo* pChannel, int nRow)
{
    Control& control = state.m_aControls[static_cast<std::size_t>(nRow)];
    const std::uint32_t nDriverIndex = DriverIndexOfRow(state, nRow);
    for (int nTry = 0; nTry < 2; ++nTry)
    {
        const auto record = ReadControlMapping(pChannel, nDriverIndex);
        if (!Reachable(pChannel))
        {
            MarkMappingUnknown(control);
            return {RowRead::Status::Unreachable, {}};
        }
        if (record && FillUserSide(control, *record, state.m_bDecimalView))
        {
            return {RowRead::Status::Shown, *record};
        }
    }
    MarkMappingUnknown(control);
    return {RowRead::Status::Unreadable, {}};
}
} // namespace

std::unique_ptr<platform::IDeviceIo>
OpenMappingChannel(const std::string& strLink, platform::DeviceIoMode mode, const DeviceIoOpener& opener)
{
    if (strLink.empty())
    {
        return nullptr;
    }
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

ResetResult ResetControlMapping(const std::string& strLink, std::uint32_t nDriverIndex,
                                const DeviceIoOpener& opener)
{
    const auto pChannel = OpenMappingChannel(strLink, platform::DeviceIoMode::Edit, opener);
    if (!pChannel)
    {
        return ResetResult::Unreachable;
    }
    const MappingResetBytes bytes = ToBytes(MakeResetRecord(nDriverIndex));
    std::uint32_t nReturned = 0;
    if (pChannel->Request(kResetControlMapping, bytes, {}, nReturned))
    {
        return ResetResult::Done;
    }
    return pChannel->IsConnected() ? ResetResult::Refused : ResetResult::Unreachable;
}

WriteReadBackResult WriteAndReadBack(CMapState& state, const std::string& strLink, int nRow,
                                     std::optional<std::uint32_t> pressed,
                                     std::optional<std::uint32_t> released, const DeviceIoOpener& opener)
{
    if (!RowValid(state, nRow))
    {
        return WriteReadBackResult::WriteFailed;
    }

    const auto pChannel = OpenMappingChannel(strLink, platform::DeviceIoMode::Edit, opener);
    if (!pressed && !released)
    {
        return WriteReadBackResult::NothingToWrite;
    }
    const auto nDriverIndex = DriverIndexOfRow(state, nRow);
    // Whatever the write's result, the read-back shows what the driver holds now.
    const bool bWritten = WriteControlMapping(pChannel.get(), nDriverIndex, pressed, released);
    const RowRead read = ReadIntoRow(state, pChannel.get(), nRow);
    switch (read.status)
    {
    case RowRead::Status::Shown:
        break;
    case RowRead::Status::Unreadable:
        return WriteReadBackResult::ReadBackFailed;
    case RowRead::Status::Unreachable:
        return WriteReadBackResult::Unreachable;
    }
    if (!bWritten)
    {
        return WriteReadBackResult::WriteFailed;
    }
    return Holds(read.record.userPressed, pressed) && Holds(read.record.userReleased, released)
               ? WriteReadBackResult::Success
               : WriteReadBackResult::NotHeld;
}

bool ReadRowBack(CMapState& state, const std::string& strLink, int nRow, const DeviceIoOpener& opener)
{
    if (!RowValid(state, nRow))
    {
        return false;
    }
    const auto pChannel = OpenMappingChannel(strLink, platform::DeviceIoMode::Edit, opener);
    return ReadIntoRow(state, pChannel.get(), nRow).status == RowRead::Status::Shown;
}

void MarkMappingUnknown(Control& control)
{
    control.m_strUserMidi.clear();
    control.m_strUserMsgType.clear();
    control.m_strUserData1.clear();
    control.m_strUserReleased.clear();
    control.m_strUserPressed.clear();
    control.m_bMappingUnknown = true;
}

std::string MappingFailedText(const Control& control)
{
    std::string strText = "Midi mapping failed!";
    if (control.m_bMappingUnknown)
    {
        strText += "\n\nWhat the driver holds for " + control.m_strReference +
                   " could not be read: its mapping is shown as unknown until it can be read again.";
    }
    return strText;
}

BuildResult BuildControlTable(CMapState& state, const std::string& strLink, const DeviceIoOpener& opener,
                              DevicePosition device)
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

    const auto pChannel = OpenMappingChannel(strLink, platform::DeviceIoMode::Build, opener);
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        const auto nIndex = static_cast<std::size_t>(nRow);
        const ModelControlRow& row = table.aRows[nIndex];
        const std::int16_t nDriverIndex = table.aDriverIndices[nIndex];
        const auto record = ReadControlMapping(pChannel.get(), static_cast<std::uint32_t>(nDriverIndex));
        // A driver that cannot be reached answers nothing worth reading: the rest of the table
        // would only wait for it again.
        if (!Reachable(pChannel.get()))
        {
            return Stopped(BuildResult::Status::Unreachable, WithDeviceSuffix(row.pszReference, device));
        }
        if (!record)
        {
            return Stopped(BuildResult::Status::BadLength, WithDeviceSuffix(row.pszReference, device));
        }

        Control control;
        control.m_kind = table.aKinds[nIndex];
        control.m_nRow = static_cast<std::int16_t>(nRow);
        control.m_nDriverIndex = nDriverIndex;
        control.m_strReference = WithDeviceSuffix(row.pszReference, device);
        control.m_strName = row.pszName;
        control.m_strUserName = row.pszName;
        control.m_strType = row.pszType;
        control.m_strDirection = row.pszDirection;
        if (control.m_kind == ControlKind::Jog)
        {
            control.m_strCwSlow = kJogClockwiseSlow;
            control.m_strUserCwSlow = kJogClockwiseSlow;
            control.m_strCwFast = state.m_bDecimalView ? kJogClockwiseFastDecimal : kJogClockwiseFastHex;
            control.m_strUserCwFast = control.m_strCwFast;
        }
        if (!FillMessages(control, *record, state.m_bDecimalView))
        {
            return Stopped(BuildResult::Status::MalformedMessage, control.m_strReference);
        }
        if (!state.m_bConsoleChanged && UserDiffersFromFactory(control))
        {
            state.m_bConsoleChanged = true;
        }
        state.m_aControls.push_back(std::move(control));
    }
    return {};
}

std::string BuildErrorText(const BuildResult& result, const std::string& strDevice)
{
    switch (result.status)
    {
    case BuildResult::Status::Built:
        break;
    case BuildResult::Status::BadLength:
    case BuildResult::Status::MalformedMessage:
        return "The driver returned an invalid MIDI message for " + result.strReference + ".";
    case BuildResult::Status::Unreachable:
        return "The driver of " + (strDevice.empty() ? std::string("the device") : strDevice) +
               " could not be reached: the mapping of " + result.strReference + " could not be read.";
    }
    return {};
}
