#include "learn/MidiInbox.h"

namespace
{

// A message in one word: status, data-1 and data-2 in the low three bytes, kHasMessage above,
// its time in the high 32 bits.
constexpr std::uint64_t kHasMessage = 1u << 24;

} // namespace

std::uint64_t CMidiInbox::Pack(const platform::MidiShortMessage& message)
{
    return kHasMessage | message.nStatus | std::uint64_t{message.nData1} << 8 |
           std::uint64_t{message.nData2} << 16 | std::uint64_t{message.nTime} << 32;
}

platform::MidiShortMessage CMidiInbox::Unpack(std::uint64_t nPacked)
{
    platform::MidiShortMessage message;
    message.nStatus = static_cast<std::uint8_t>(nPacked & 0xFF);
    message.nData1 = static_cast<std::uint8_t>((nPacked >> 8) & 0xFF);
    message.nData2 = static_cast<std::uint8_t>((nPacked >> 16) & 0xFF);
    message.nTime = static_cast<std::uint32_t>(nPacked >> 32);
    return message;
}

bool CMidiInbox::Push(const platform::MidiShortMessage& message)
{
    const std::uint64_t nPacked = Pack(message);
    m_nNewest.store(nPacked);
    const std::uint64_t nWrite = m_nWrite.load(std::memory_order_relaxed);
    if (nWrite - m_nRead.load(std::memory_order_acquire) == kCapacity)
    {
        m_nLost.fetch_add(1);
        return false;
    }
    m_aSlots[nWrite % kCapacity] = nPacked;
    m_nWrite.store(nWrite + 1);
    return true;
}

CMidiInbox::Taken CMidiInbox::Take()
{
    Taken taken;
    const std::uint64_t nWrite = m_nWrite.load();
    std::uint64_t nRead = m_nRead.load(std::memory_order_relaxed);
    taken.aMessages.reserve(static_cast<std::size_t>(nWrite - nRead));
    for (; nRead != nWrite; ++nRead)
        taken.aMessages.push_back(Unpack(m_aSlots[nRead % kCapacity]));
    m_nRead.store(nRead, std::memory_order_release);
    taken.nLost = m_nLost.exchange(0);
    if (const std::uint64_t nNewest = m_nNewest.load(); (nNewest & kHasMessage) != 0)
        taken.newest = Unpack(nNewest);
    return taken;
}
