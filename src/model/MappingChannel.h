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
// device's symbolic link, and the sequences built on them. Every operation opens the channel and
// closes it before returning. User-interface thread only.

// Property of the device that holds its symbolic link.
inline constexpr std::uint16_t kSymbolicLinkProperty = 622;

// What the channel needs of the DJ programming library: one property value of the open device.
class IDevicePropertySource
{
public:
    virtual ~IDevicePropertySource() = default;
    IDevicePropertySource(const IDevicePropertySource&) = delete;
    IDevicePropertySource& operator=(const IDevicePropertySource&) = delete;

    // Fills buffer with the value of property nId, instance nIndex; nSize holds the buffer's size
    // on entry and may be changed. Returns the library's result code.
    virtual int GetPropertyValue(std::uint16_t nId, std::uint16_t nIndex, std::span<std::uint8_t> buffer,
                                 std::uint32_t& nSize) = 0;

protected:
    IDevicePropertySource() = default;
};

// Opens a device object; the program uses platform::OpenDeviceIo, tests an in-memory driver.
using DeviceIoOpener = std::function<std::unique_ptr<platform::IDeviceIo>(const std::string& strLink,
                                                                          platform::DeviceIoMode mode)>;

inline DeviceIoOpener DefaultDeviceIoOpener()
{
    return &platform::OpenDeviceIo;
}

// Reads the symbolic link anew and opens it; nullptr when the open fails (every request on the
// channel then fails).
std::unique_ptr<platform::IDeviceIo>
OpenMappingChannel(IDevicePropertySource& source, platform::DeviceIoMode mode,
                   const DeviceIoOpener& opener = DefaultDeviceIoOpener());

// The two-step read of one control. pChannel may be null (a channel that failed to open): the
// answer is then the zero-filled record. No value when a user-entry length read back is above 4.
std::optional<MappingReadRecord> ReadControlMapping(platform::IDeviceIo* pChannel,
                                                    std::uint32_t nDriverIndex);

// Sends one write record; true when the request succeeded.
bool WriteControlMapping(platform::IDeviceIo* pChannel, std::uint32_t nDriverIndex,
                         std::optional<std::uint32_t> pressed, std::optional<std::uint32_t> released);

// Restores the factory messages of one driver control number (edit mode); true when the request
// succeeded.
bool ResetControlMapping(IDevicePropertySource& source, std::uint32_t nDriverIndex,
                         const DeviceIoOpener& opener = DefaultDeviceIoOpener());

enum class WriteReadBackResult
{
    Success,
    NothingToWrite, // neither message given; Apply counts it as success
    WriteFailed,    // the write request failed; Apply shows "Midi mapping failed!"
    ReadBackFailed, // the answer read back was invalid; m_strUserMidi is unchanged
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
WriteReadBackResult WriteAndReadBack(CMapState& state, IDevicePropertySource& source, int nRow,
                                     std::optional<std::uint32_t> pressed,
                                     std::optional<std::uint32_t> released,
                                     WriteCheck check = WriteCheck::StopOnFailure,
                                     const DeviceIoOpener& opener = DefaultDeviceIoOpener());

struct BuildResult
{
    enum class Status
    {
        Built,
        BadLength,        // the driver reported a user-entry length above 4
        MalformedMessage, // a message could not be shown; strError names the control
    };
    Status status = Status::Built;
    std::string strError;

    bool Built() const { return status == Status::Built; }
};

// Fills the lists of state from the tables of state.m_nModel and the driver's current mappings
// (one channel opened in build mode for the whole table). The caller has set the counts, emptied
// the lists and cleared m_bConsoleChanged. On a stop the rows built before it stay.
BuildResult BuildControlTable(CMapState& state, IDevicePropertySource& source,
                              const DeviceIoOpener& opener = DefaultDeviceIoOpener());
