#pragma once

// On posix the notification window is a queue object: its handle is the writing end of a local
// packet socket pair (a pipe that keeps record boundaries), and posting a message writes one
// 12-byte record (message, wParam, lParam, little-endian). The stand-in DJ library posts with
// PostToNotificationWindow, which never raises SIGPIPE: write to the handle with nothing else.

#include "platform/ByteOrder.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform::posix
{

inline constexpr std::size_t kPostedMessageSize = 12;

inline std::array<std::uint8_t, kPostedMessageSize>
EncodePostedMessage(std::uint32_t nMessage, std::uint32_t wParam, std::uint32_t lParam)
{
    std::array<std::uint8_t, kPostedMessageSize> bytes{};
    StoreLe32(bytes, 0, nMessage);
    StoreLe32(bytes, 4, wParam);
    StoreLe32(bytes, 8, lParam);
    return bytes;
}

inline void DecodePostedMessage(const std::uint8_t* pBytes, std::uint32_t& nMessage, std::uint32_t& wParam,
                                std::uint32_t& lParam)
{
    const std::span<const std::uint8_t> bytes(pBytes, kPostedMessageSize);
    nMessage = LoadLe32(bytes, 0);
    wParam = LoadLe32(bytes, 4);
    lParam = LoadLe32(bytes, 8);
}

// Posts one message to the window whose handle is hWnd; false when the window is gone. Blocks
// while the window's queue is full, for at most about a second, then gives up (false). Safe to
// call from any thread.
bool PostToNotificationWindow(std::uintptr_t hWnd, std::uint32_t nMessage, std::uint32_t wParam,
                              std::uint32_t lParam);

} // namespace platform::posix
