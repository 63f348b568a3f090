#pragma once

// Little-endian 32-bit fields of the records and frames the program exchanges with drivers,
// the library and the console, independent of the host's byte order.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform
{

// The caller guarantees four bytes at nOffset.
inline void StoreLe32(std::span<std::uint8_t> bytes, std::size_t nOffset, std::uint32_t nValue)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[nOffset + i] = static_cast<std::uint8_t>(nValue >> (8 * i));
}

inline std::uint32_t LoadLe32(std::span<const std::uint8_t> bytes, std::size_t nOffset)
{
    std::uint32_t nValue = 0;
    for (std::size_t i = 0; i < 4; ++i)
        nValue |= static_cast<std::uint32_t>(bytes[nOffset + i]) << (8 * i);
    return nValue;
}

inline void AppendLe32(std::vector<std::uint8_t>& bytes, std::uint32_t nValue)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(nValue >> (8 * i)));
}

} // namespace platform
