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
// Opaque images may be stored as row codes instead, which the large pictures take at a fraction
// of their pixels' size: a 20-byte header ("SVPD", then width, height, the number of code bytes
// and the format Rgb32) followed by the codes of the rows, top to bottom, and zero bytes up to a
// multiple of four (so that stored pixels after them stay word-aligned). A row is a sequence of
// codes covering exactly its width. Every code starts with a byte: its kind in the top three bits
// and in the low five bits the count of pixels less one; a count field of 31 means 32 plus the
// next byte. The kinds:
//   0 the colour of the pixel to the left (black left of the first column), count times;
//   1, 2, 3 the pixels of the row above in the same columns, one column to the right, one column
//     to the left (never on the first row of a band, nor reaching outside the row above);
//   4 count bytes, each a pixel as a change from the pixel to the left: green by the top four
//     bits less 8, red and blue by green's change plus two bits each less 2 (bits 3-2, 1-0);
//   5 count pairs of bytes: green's change as a signed byte, then red's and blue's change less
//     green's, each four bits less 8;
//   6 count pixels of three bytes: blue, green, red.
// Channels change modulo 256. Every kPixelCodeBandRows-th row (0, 16, ...) starts a band and refers
// to no row above, so that a band is drawn from its own codes.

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

inline constexpr std::uint32_t kPixelCodeBandRows = 16;

// The row-code form of opaque pixels (0xFFRRGGBB words; the alpha byte is not stored), nWidth a
// row. The pixels hold whole rows. The codes are chosen for the fewest bytes row by row.
std::vector<std::uint8_t> FormatPixelCodes(std::span<const std::uint32_t> pixels, std::uint32_t nWidth);

// An image stored as row codes; the codes point into the bytes it was parsed from.
struct PixelCodes
{
    std::uint32_t nWidth = 0;
    std::uint32_t nHeight = 0;
    std::span<const std::uint8_t> codes;
    std::vector<std::uint32_t> aRowStarts; // offset in codes of every row, then the end
};

// The row codes in bytes, or nothing unless they start with the magic, name the format Rgb32, have
// a width and height in range, every row's codes are whole, of known kinds, cover exactly its width
// and refer only to pixels of the row above that exist, and no more bytes follow than the header
// counts and the zero padding to a multiple of four.
std::optional<PixelCodes> ParsePixelCodes(std::span<const std::uint8_t> bytes);

// Writes row nRow of parsed codes into row (nWidth 0xFFRRGGBB words). above is row nRow - 1 as
// decoded, or empty when nRow starts a band.
void DecodePixelCodeRow(const PixelCodes& image, std::uint32_t nRow, std::span<const std::uint32_t> above,
                        std::span<std::uint32_t> row);
