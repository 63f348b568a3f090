#pragma once

// The console's MIDI output: each device has a port on the JACK server, named after its display
// text, that plays what the real controller's MIDI port would. A touch sends the message the
// device's driver holds for the control; the midi command sends raw bytes.

#include "sim/driver/DriverRequests.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sim
{

// Most bytes one midi command sends.
inline constexpr std::size_t kMaxMidiBytes = 256;

// Hex bytes in either case, blanks optional between them ("92 3c 64", "F8", "f07e7f0601f7"),
// 1 to kMaxMidiBytes of them, any values. No value, and strError set, for anything else.
std::optional<std::vector<std::uint8_t>> ParseMidiBytes(std::string_view text, std::string& strError);

// The packed message a touch of the control sends: for a state above 0 the pressed message,
// for 0 the released one; each the user entry when present, else the factory message.
std::uint32_t TouchedMessage(const DriverControl& control, std::uint16_t nState);

// The bytes of a packed message (status << 16 | data1 << 8 | data2): as many as its status calls
// for, two for program change and channel aftertouch, else three.
std::vector<std::uint8_t> MessageBytes(std::uint32_t nPacked);

struct MidiPeriod
{
    std::uint32_t nFrames = 0;
    std::uint32_t nRate = 0;
};

// The ports, on one JACK client "sorvantine-console" of the server JACK_DEFAULT_SERVER names (else
// the default one). Without a reachable server there are no ports; the calls that need them try
// again, so a server started after the console is found. A client whose server has gone is
// left unclosed, since closing it crashes inside JACK's library.
//
// Call from one thread at a time (the console's command lock). The queued bytes go out in the
// next cycles of JACK's process thread, in the order queued.
class CConsoleMidi
{
public:
    CConsoleMidi();
    ~CConsoleMidi();
    CConsoleMidi(const CConsoleMidi&) = delete;
    CConsoleMidi& operator=(const CConsoleMidi&) = delete;

    // The port of the next device (numbered 1, 2, ... in the order added), named strName.
    void AddPort(const std::string& strName);
    // Queues the bytes on device nNumber's port, waiting a while when its queue is full. Empty,
    // or why nothing was queued.
    std::string Send(int nNumber, std::span<const std::uint8_t> bytes);
    // The server's period; no value without a server.
    std::optional<MidiPeriod> Period();
    // Closes the client and its ports, as the destructor does; a later call needing them makes
    // them again.
    void Close();

private:
    struct Client;

    // True when a client with every port runs.
    bool Connect();

    std::vector<std::string> m_aNames; // by device number - 1
    std::unique_ptr<Client> m_pClient;
};

} // namespace sim
