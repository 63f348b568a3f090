#pragma once

#include "platform/DeviceIo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace sim
{

// The log keeps this many first bytes of each input (every record the program sends, whole) and
// the input's length.
inline constexpr std::size_t kDriverLogInputBytes = 572;

// One line of the request log.
struct DriverLogEntry
{
    enum class Kind
    {
        Open,      // a client connected and opened the device in `mode`
        Request,   // a request frame with code, input and the driver's answer
        Malformed, // bytes that were not a frame of the protocol; the answer was a failure
    };
    Kind kind = Kind::Request;
    platform::DeviceIoMode mode = platform::DeviceIoMode::Build;
    std::uint32_t nCode = 0;
    std::optional<std::uint32_t> nDriverIndex; // the input's first four bytes, when it has them
    std::vector<std::uint8_t> aInput;          // the first kDriverLogInputBytes bytes of the input
    std::size_t nInputLength = 0;              // the whole input's length
    bool bSuccess = false;
};

} // namespace sim
