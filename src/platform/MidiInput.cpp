#include "platform/MidiInput.h"

namespace platform
{
namespace
{

// The length of a delivered message by its status byte; 0 for what is not delivered (data
// bytes, system exclusive, its end, real-time bytes).
std::size_t DeliveredLength(std::uint8_t nStatus)
{
    if (nStatus < 0x80)
        return 0;
    if (nStatus < 0xF0)
        return nStatus >= 0xC0 && nStatus < 0xE0 ? 2 : 3;
    switch (nStatus)
    {
    case 0xF1: // time code quarter frame
    case 0xF3: // song select
        return 2;
    case 0xF2: // song position
        return 3;
    case 0xF4:
    case 0xF5:
    case 0xF6: // tune request
        return 1;
    default:
        return 0;
    }
}

} // namespace

std::optional<MidiShortMessage> ShortMessageFromBytes(std::span<const std::uint8_t> bytes,
                                                      std::uint32_t nTime)
{
    if (bytes.empty() || bytes.size() != DeliveredLength(bytes[0]))
        return std::nullopt;
    std::uint32_t nPacked = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        nPacked |= std::uint32_t{bytes[i]} << (8 * i);
    return ShortMessageFromPacked(nPacked, nTime);
}

std::optional<MidiShortMessage> ShortMessageFromPacked(std::uint32_t nPacked, std::uint32_t nTime)
{
    MidiShortMessage message;
    message.nStatus = static_cast<std::uint8_t>(nPacked & 0xFF);
    message.nTime = nTime;
    const std::size_t nLength = DeliveredLength(message.nStatus);
    if (nLength == 0)
        return std::nullopt;
    if (nLength > 1)
        message.nData1 = static_cast<std::uint8_t>((nPacked >> 8) & 0xFF);
    if (nLength > 2)
        message.nData2 = static_cast<std::uint8_t>((nPacked >> 16) & 0xFF);
    if (message.nData1 >= 0x80 || message.nData2 >= 0x80)
        return std::nullopt;
    return message;
}

} // namespace platform
