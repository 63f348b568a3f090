#pragma once

// On posix the notification window is a queue object: its handle is the writing end of a local
// packet socket pair (a pipe that keeps record boundaries), and posting a message writes one
// 12-byte record (message, wParam, lParam, little-endian). The stand-in DJ library posts with
// PostToNotificationWindow, which never raises SIGPIPE: write to the handle with nothing else.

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
    const std::uint32_t values[3] = {nMessage, wParam, lParam};
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<std::uint8_t>(values[i] >> (8 * b));
    return bytes;
}

inline void DecodePostedMessage(const std::uint8_t* pBytes, std::uint32_t& nMessage, std::uint32_t& wParam,
                                std::uint32_t& lParam)
{
    std::uint32_t values[3] = {};
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b)
            values[i] |= static_cast<std::uint32_t>(pBytes[i * 4 + b]) << (8 * b);
    nMessage = values[0];
    wParam = values[1];
    lParam = values[2];
}

// Posts one message to the window whose handle is hWnd; false when the window is gone. Blocks
// while the window's queue is full, for at most about a second, then gives up (false). Safe to
// call from any thread.
bool PostToNotificationWindow(std::uintptr_t hWnd, std::uint32_t nMessage, std::uint32_t wParam,
                              std::uint32_t lParam);

} // namespace platform::posix
