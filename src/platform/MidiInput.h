#pragma once

// MIDI input ports of the system: how many there are, their product names, and an open port
// that hands each short message to a callback (win32: the Windows MIDI service; posix: RtMidi
// on JACK when a JACK server runs, else on ALSA).
//
// What arrives: the short data messages, that is channel messages (status 0x80 to 0xEF) and
// system common messages (0xF1 to 0xF6), each as one value of its status and two data bytes.
// System exclusive messages and the one-byte real-time messages (clock, start, stop, active
// sensing, reset; 0xF8 to 0xFF) are dropped by every back end, as are malformed messages.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace platform
{

// One short message. Data bytes a message does not have are 0 (program change: nData2; tune
// request: both). nTime: milliseconds since Start, as the service stamps it.
struct MidiShortMessage
{
    std::uint8_t nStatus = 0;
    std::uint8_t nData1 = 0;
    std::uint8_t nData2 = 0;
    std::uint32_t nTime = 0;

    bool operator==(const MidiShortMessage&) const = default;
};

enum class MidiInputStatus
{
    Ok,
    BadDevice,   // no input device has that number (or it went away)
    Unavailable, // the MIDI service or the device cannot be reached, or the device is in use
    Failed,      // the service refused the call (including any call after Close)
};

// Runs on the MIDI service's thread, never on the user-interface thread. It must not block and
// must never wait for the user-interface thread (Close waits for a running call to return):
// copy the message and post it on.
using MidiInputCallback = std::function<void(MidiShortMessage message)>;

// An open input port. Messages arrive between Start and Reset (or Close). Call from one thread.
// Destroying an open port resets and closes it.
class IMidiInput
{
public:
    virtual ~IMidiInput() = default;
    IMidiInput(const IMidiInput&) = delete;
    IMidiInput& operator=(const IMidiInput&) = delete;

    virtual MidiInputStatus Start() = 0;
    // Stops the input; Start starts it again.
    virtual MidiInputStatus Reset() = 0;
    // Closes the port, retrying while the service answers that it is still busy. Once it has
    // returned, the callback is never called again, whatever it returned.
    virtual MidiInputStatus Close() = 0;

protected:
    IMidiInput() = default;
};

struct MidiInputOpenResult
{
    MidiInputStatus status = MidiInputStatus::Failed;
    std::unique_ptr<IMidiInput> pInput; // set when status is Ok
};

// The system's MIDI input devices, numbered from 0. Call from one thread. Device numbers are
// those of the last GetDeviceCount (posix chooses JACK or ALSA there).
class IMidiInputService
{
public:
    virtual ~IMidiInputService() = default;
    IMidiInputService(const IMidiInputService&) = delete;
    IMidiInputService& operator=(const IMidiInputService&) = delete;

    virtual unsigned GetDeviceCount() = 0;
    // The device's product name in Windows-1252; no value when it cannot be read.
    virtual std::optional<std::string> GetProductName(unsigned nDevice) = 0;
    // Opens the device; the callback gets its messages once the port is started.
    virtual MidiInputOpenResult Open(unsigned nDevice, MidiInputCallback callback) = 0;

protected:
    IMidiInputService() = default;
};

// The system's MIDI input service.
std::unique_ptr<IMidiInputService> CreateMidiInputService();

// The short message of one complete message as bytes, when it is one that is delivered (see
// above): its length must be the one its status byte calls for and its data bytes below 0x80.
std::optional<MidiShortMessage> ShortMessageFromBytes(std::span<const std::uint8_t> bytes,
                                                      std::uint32_t nTime = 0);

// The short message packed as the Windows MIDI service reports it (status in bits 0 to 7, data
// bytes in bits 8 to 15 and 16 to 23), when it is one that is delivered. Bytes beyond the
// message's length are ignored.
std::optional<MidiShortMessage> ShortMessageFromPacked(std::uint32_t nPacked, std::uint32_t nTime = 0);

} // namespace platform
