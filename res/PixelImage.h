#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The program's compiled-in images are stored as the pixels it draws with, so that showing one
// costs no decoding: a 20-byte header ("SVPX", then width, height, bytes per line and pixel
// format as 32-bit little-endian fields) followed by the rows, top to bottom, each pixel a
// 32-bit little-endian word 0xAARRGGBB.

enum class PixelFormat : std::uint32_t
{
    Rgb32 = 1,               // alpha ignored, as a decoded 24-bit bitmap
    Argb32 = 2,              // straight alpha, as a decoded PNG with alpha
    Argb32Premultiplied = 3, // colour already multiplied by alpha
};

struct PixelImageHeader
{
    std::uint32_t nWidth = 0;
    std::uint32_t nHeight = 0;
    std::uint32_t nBytesPerLine = 0;
    PixelFormat eFormat = PixelFormat::Rgb32;
};

inline constexpr std::size_t kPixelImageHeaderSize = 20;

std::vector<std::uint8_t> FormatPixelImageHeader(const PixelImageHeader& header);

// The header of a stored image, or nothing unless the bytes start with the magic, name a known
// format, have rows of at least four bytes per pixel in multiples of four, and hold every row.
std::optional<PixelImageHeader> ParsePixelImageHeader(std::span<const std::uint8_t> bytes);
