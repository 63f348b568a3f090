#pragma once

#include "platform/FileIo.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// Uncompressed Windows bitmap files ("*.bmp") of the exported pictures. No Qt: the caller
// hands over the pixels of its image.

inline constexpr std::uint32_t kBmpHeadersSize = 54;     // file header 14 + information header 40
inline constexpr std::int32_t kBmpPixelsPerMetre = 3780; // 96 dots per inch

// The bytes of the file of an image of nWidth x nHeight pixels, given as 0xAARRGGBB words,
// top row first, row after row. The file holds nBitDepth 24 (blue, green, red; alpha dropped)
// or 32 (blue, green, red, alpha) bits per pixel, rows bottom-up, each padded with zeros to a
// multiple of 4 bytes, and no colour table. No value when the depth is neither, a side is not
// positive, the pixel count is not nWidth x nHeight or the file would pass 4 GiB.
std::optional<std::vector<std::uint8_t>> BmpFileBytes(std::span<const std::uint32_t> aPixels, int nWidth,
                                                      int nHeight, int nBitDepth);

// BmpFileBytes written with platform::WriteFileReplacing; Failed when the bytes cannot be made.
platform::FileWriteResult WriteBmpFile(const std::filesystem::path& path,
                                       std::span<const std::uint32_t> aPixels, int nWidth, int nHeight,
                                       int nBitDepth);
