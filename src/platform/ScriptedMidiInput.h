#pragma once

#include "platform/MidiInput.h"

#include <vector>

namespace platform
{

struct ScriptedMidiInputState;

// Test MIDI service for consumers of the input: devices a test names, and a source it pushes
// bytes through. Pushed bytes are sorted as the system's are and reach the callback of the
// started port on a thread of their own, as the service's thread would; Push returns once the
// callback has returned. A device is opened once at a time, as on Windows; a second open finds
// it in use. Every call is logged ("open 1", "start 1", "reset 1", "close 1").
class CScriptedMidiInputs final : public IMidiInputService
{
public:
    // The product names of devices 0, 1, ...; no value: reading that device's name fails.
    explicit CScriptedMidiInputs(std::vector<std::optional<std::string>> aNames);

    // The next Open answers with this status and opens nothing.
    void FailNextOpen(MidiInputStatus status);
    // Delivers one message's bytes to the device's port, stamped nTime; true when its callback
    // got them.
    bool Push(unsigned nDevice, std::span<const std::uint8_t> bytes, std::uint32_t nTime = 0);
    std::vector<std::string> Calls() const;
    bool IsOpen(unsigned nDevice) const;

    unsigned GetDeviceCount() override;
    std::optional<std::string> GetProductName(unsigned nDevice) override;
    MidiInputOpenResult Open(unsigned nDevice, MidiInputCallback callback) override;

private:
    const std::vector<std::optional<std::string>> m_aNames;
    // Shared with the inputs handed out, which may outlive the service.
    const std::shared_ptr<ScriptedMidiInputState> m_pState;
};

} // namespace platform
