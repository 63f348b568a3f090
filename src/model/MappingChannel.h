#pragma once

#include "model/MapState.h"
#include "model/MappingRecords.h"
#include "platform/DeviceIo.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

// The driver mapping channel: the three mapping requests sent to the device object named by the
// symbolic link of the device in use, and the sequences built on them. Every operation opens the
// channel and closes it before returning. The link is the one remembered when the device was
// opened, so a request never reaches another device that the library opened since. User-interface
// thread only.

// Opens a device object; the program uses platform::OpenDeviceIo, tests an in-memory driver.
using DeviceIoOpener = std::function<std::unique_ptr<platform::IDeviceIo>(const std::string& strLink,
                                                                          platform::DeviceIoMode mode)>;

inline DeviceIoOpener DefaultDeviceIoOpener()
{
    return &platform::OpenDeviceIo;
}

// Opens the device object of strLink; nullptr when the open fails (every request on the channel
// then fails).
std::unique_ptr<platform::IDeviceIo>
OpenMappingChannel(const std::string& strLink, platform::DeviceIoMode mode,
                   const DeviceIoOpener& opener = DefaultDeviceIoOpener());

// The two-step read of one control. pChannel may be null (a channel that failed to open): the
// answer is then the zero-filled record. No value when a user-entry length read back is above 4.
std::optional<MappingReadRecord> ReadControlMapping(platform::IDeviceIo* pChannel,
                                                    std::uint32_t nDriverIndex);

// Sends one write record; true when the request succeeded.
bool WriteControlMapping(platform::IDeviceIo* pChannel, std::uint32_t nDriverIndex,
                         std::optional<std::uint32_t> pressed, std::optional<std::uint32_t> released);

enum class ResetResult
{
    Done,
    Refused,     // the driver refused the request
    Unreachable, // the channel did not open or the driver stopped answering
};

// Restores the factory messages of one driver control number (edit mode).
ResetResult ResetControlMapping(const std::string& strLink, std::uint32_t nDriverIndex,
                                const DeviceIoOpener& opener = DefaultDeviceIoOpener());

enum class WriteReadBackResult
{
    Success,
    NothingToWrite, // neither message given; Apply counts it as success
    WriteFailed,    // the write request failed; Apply shows "Midi mapping failed!"
    ReadBackFailed, // the answer read back was invalid; m_strUserMidi is unchanged
    Unreachable,    // the channel did not open or the driver stopped answering; nothing was read
};

// Whether a failed write request stops the sequence (Apply) or the read-back still runs (Load).
enum class WriteCheck
{
    StopOnFailure,
    Ignore,
};

// Writes the given user messages of a row (packed), reads the row back and sets its
// m_strUserMidi from the message read back. nRow indexes state.m_aControls and
// state.m_aDriverIndices.
WriteReadBackResult WriteAndReadBack(CMapState& state, const std::string& strLink, int nRow,
                                     std::optional<std::uint32_t> pressed,
                                     std::optional<std::uint32_t> released,
                                     WriteCheck check = WriteCheck::StopOnFailure,
                                     const DeviceIoOpener& opener = DefaultDeviceIoOpener());

struct BuildResult
{
    enum class Status
    {
        Built,
        BadLength,        // the driver reported a user-entry length above 4 for strReference
        MalformedMessage, // a message of strReference could not be shown
        Unreachable,      // the driver could not be reached while reading strReference
    };
    Status status = Status::Built;
    std::string strReference; // the control the build stopped at
    std::string strError;     // why, as the user reads it (BuildErrorText with no device name)

    bool Built() const { return status == Status::Built; }
};

// Fills the lists of state from the tables of state.m_nModel and the driver's current mappings
// (one channel opened in build mode for the whole table). The caller has set the counts, emptied
// the lists and cleared m_bConsoleChanged. The build stops at the first control it cannot read;
// the caller then empties the table (ClearLists), which never keeps a part of one.
BuildResult BuildControlTable(CMapState& state, const std::string& strLink,
                              const DeviceIoOpener& opener = DefaultDeviceIoOpener());

// The message that says why a build stopped, naming the control and strDevice (the display text
// of the device in use); empty for a built table.
std::string BuildErrorText(const BuildResult& result, const std::string& strDevice);
