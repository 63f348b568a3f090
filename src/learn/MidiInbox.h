#pragma once

#include "platform/MidiInput.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The messages of one open port on their way from the MIDI service's thread to the
// user-interface thread: a bounded ring without locks for one producer and one consumer. The
// producer never waits: a message that finds the ring full is counted as lost, and the newest
// message is kept beside the ring whatever happened to it, so the consumer always learns what
// came last.
class CMidiInbox
{
public:
    static constexpr std::size_t kCapacity = 4096; // a power of two

    struct Taken
    {
        std::vector<platform::MidiShortMessage> aMessages; // oldest first
        std::uint64_t nLost = 0;                           // found the ring full since the last Take
        // The newest message pushed, lost or not (none before the first Push).
        std::optional<platform::MidiShortMessage> newest;
    };

    // Producer's thread only. False when the ring was full and the message is lost.
    bool Push(const platform::MidiShortMessage& message);
    // Consumer's thread only: everything queued so far.
    Taken Take();

private:
    static std::uint64_t Pack(const platform::MidiShortMessage& message);
    static platform::MidiShortMessage Unpack(std::uint64_t nPacked);

    // Positions only grow; a slot is written before m_nWrite passes it and read before m_nRead
    // passes it, so the slots themselves need no atomics. The counters are sequentially
    // consistent: a consumer that clears its "call posted" mark and then takes sees every
    // message, loss and newest of a producer that found the mark set.
    std::array<std::uint64_t, kCapacity> m_aSlots{};
    std::atomic<std::uint64_t> m_nWrite{0};
    std::atomic<std::uint64_t> m_nRead{0};
    std::atomic<std::uint64_t> m_nLost{0};
    std::atomic<std::uint64_t> m_nNewest{0}; // packed, with kHasMessage; 0 before the first Push
};
