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
    Success,        // the driver holds the messages written
    NothingToWrite, // neither message given; Apply counts it as success
    WriteFailed,    // the driver refused the write; the row shows what it holds
    NotHeld,        // the write was taken, but the driver holds other messages; the row shows them
    ReadBackFailed, // what the driver holds could not be read, twice: the row is marked unknown
    Unreachable,    // the channel did not open or the driver stopped answering: the row is marked unknown
};

// Writes the given user messages of a row (packed) and reads the row back, so that its user
// message and values are what the driver holds whatever became of the write: a read whose answer
// cannot be shown is sent once more, and when that fails too the row is marked unknown
// (m_bMappingUnknown). The name and the jog values are not the driver's and stay. nRow indexes
// state.m_aControls and state.m_aDriverIndices.
WriteReadBackResult WriteAndReadBack(CMapState& state, const std::string& strLink, int nRow,
                                     std::optional<std::uint32_t> pressed,
                                     std::optional<std::uint32_t> released,
                                     const DeviceIoOpener& opener = DefaultDeviceIoOpener());

// Reads a row again after a failed request, as WriteAndReadBack reads it back: true when the row
// shows what the driver holds, false when it is marked unknown.
bool ReadRowBack(CMapState& state, const std::string& strLink, int nRow,
                 const DeviceIoOpener& opener = DefaultDeviceIoOpener());

// The user side of a row that could not be read: no message and no values, marked unknown.
void MarkMappingUnknown(Control& control);

// What a failed write of a control tells the user: "Midi mapping failed!", and when the control
// could not be read back either, that its mapping is unknown.
std::string MappingFailedText(const Control& control);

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
// the caller then empties the table (ClearLists), which never keeps a part of one. The references
// carry the suffix of the device's position.
BuildResult BuildControlTable(CMapState& state, const std::string& strLink,
                              const DeviceIoOpener& opener = DefaultDeviceIoOpener(),
                              DevicePosition device = {});

// The message that says why a build stopped, naming the control and strDevice (the display text
// of the device in use); empty for a built table.
std::string BuildErrorText(const BuildResult& result, const std::string& strDevice);
