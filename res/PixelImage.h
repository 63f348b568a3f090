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
//
// Opaque images may be stored as row runs instead, which the large pictures take at a fraction
// of their pixels' size: a 20-byte header ("SVPR", then width, height, the number of run bytes
// and the format Rgb32) followed by the rows, top to bottom, each a sequence of runs covering
// exactly the row's width. A run is 4 bytes: a count (1 to 255) of pixels of one colour, then
// the colour's blue, green and red.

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

inline constexpr std::size_t kPixelRunSize = 4;

// The row-run form of opaque pixels (0xFFRRGGBB words; the alpha byte is not stored), nWidth a row.
// The pixels hold whole rows.
std::vector<std::uint8_t> FormatPixelRuns(std::span<const std::uint32_t> pixels, std::uint32_t nWidth);

// An image stored as row runs; the runs point into the bytes it was parsed from.
struct PixelRuns
{
    std::uint32_t nWidth = 0;
    std::uint32_t nHeight = 0;
    std::span<const std::uint8_t> runs;
    std::vector<std::uint32_t> aRowStarts; // offset in runs of every row, then the end
};

// The row runs in bytes, or nothing unless they start with the magic, name the format Rgb32, have
// a width and height in range, and every row's runs cover exactly its width and no more bytes
// follow than the header counts.
std::optional<PixelRuns> ParsePixelRuns(std::span<const std::uint8_t> bytes);

// Writes the pixels of row nRow of parsed runs from column nFirst on into row (0xFFRRGGBB
// words), as many as row holds; nFirst + row.size() is at most the width.
void DecodePixelRunRow(const PixelRuns& image, std::uint32_t nRow, std::uint32_t nFirst,
                       std::span<std::uint32_t> row);
