#pragma once

#include <cstdint>

// The error codes of the stand-in DJ libraries (Linux and Windows), shown by the program as
// eight hexadecimal digits, and the version they report.
namespace sim
{

inline constexpr std::uint32_t kLibraryVersion = 0x02001002; // 2.0.16.2

inline constexpr std::uint32_t kErrorNoInterface = 0x80040001;
inline constexpr std::uint32_t kErrorNoConsole = 0x80040002;
inline constexpr std::uint32_t kErrorBadIndex = 0x80040003;
inline constexpr std::uint32_t kErrorOpenRefused = 0x80040004;
inline constexpr std::uint32_t kErrorBadHandle = 0x80040005;
inline constexpr std::uint32_t kErrorNotPresent = 0x80040006;
inline constexpr std::uint32_t kErrorUnknownProperty = 0x80040007;
inline constexpr std::uint32_t kErrorBufferTooSmall = 0x80040008;
inline constexpr std::uint32_t kErrorBadArgument = 0x80040009;
inline constexpr std::uint32_t kErrorReadOnly = 0x8004000A;
inline constexpr std::uint32_t kErrorFailed = 0x8004000B;

} // namespace sim
