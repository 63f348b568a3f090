#include "res/PixelImage.h"

#include "platform/ByteOrder.h"

#include <algorithm>

namespace
{

constexpr std::uint8_t kMagic[4] = {'S', 'V', 'P', 'X'};

// Images larger than this in either direction are taken for damaged data.
constexpr std::uint32_t kMaxSide = 1u << 15;

} // namespace

std::vector<std::uint8_t> FormatPixelImageHeader(const PixelImageHeader& header)
{
    std::vector<std::uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
    platform::AppendLe32(bytes, header.nWidth);
    platform::AppendLe32(bytes, header.nHeight);
    platform::AppendLe32(bytes, header.nBytesPerLine);
    platform::AppendLe32(bytes, static_cast<std::uint32_t>(header.eFormat));
    return bytes;
}

std::optional<PixelImageHeader> ParsePixelImageHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < kPixelImageHeaderSize ||
        !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
        return std::nullopt;
    PixelImageHeader header;
    header.nWidth = platform::LoadLe32(bytes, 4);
    header.nHeight = platform::LoadLe32(bytes, 8);
    header.nBytesPerLine = platform::LoadLe32(bytes, 12);
    const std::uint32_t nFormat = platform::LoadLe32(bytes, 16);
    if (nFormat < static_cast<std::uint32_t>(PixelFormat::Rgb32) ||
        nFormat > static_cast<std::uint32_t>(PixelFormat::Argb32Premultiplied))
        return std::nullopt;
    header.eFormat = static_cast<PixelFormat>(nFormat);
    if (header.nWidth == 0 || header.nHeight == 0 || header.nWidth > kMaxSide || header.nHeight > kMaxSide ||
        header.nBytesPerLine % 4 != 0 || header.nBytesPerLine / 4 < header.nWidth)
        return std::nullopt;
    const std::uint64_t nRows = static_cast<std::uint64_t>(header.nBytesPerLine) * header.nHeight;
    if (bytes.size() - kPixelImageHeaderSize < nRows)
        return std::nullopt;
    return header;
}
