// The program's stored images: the input is taken as stored pixels and as row codes. Parsed
// codes must decode row by row into opaque pixels, and the decoded pixels of a picture of up to
// 4096 pixels must be stored and read back to the same pixels; a parsed pixel header must
// describe rows the input holds.

#include "FuzzSupport.h"

#include "res/PixelImage.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr std::size_t kMaxStoredPixels = std::size_t{1} << 12;

void CheckPixels(std::span<const std::uint8_t> bytes)
{
    const auto header = ParsePixelImageHeader(bytes);
    if (!header)
        return;
    FUZZ_CHECK(header->nBytesPerLine % 4 == 0 && header->nBytesPerLine / 4 >= header->nWidth);
    FUZZ_CHECK(bytes.size() - kPixelImageHeaderSize >=
               static_cast<std::uint64_t>(header->nBytesPerLine) * header->nHeight);
}

std::vector<std::uint32_t> Decode(const PixelCodes& image)
{
    std::vector<std::uint32_t> aPixels(static_cast<std::size_t>(image.nWidth) * image.nHeight);
    const std::span<std::uint32_t> pixels(aPixels);
    for (std::uint32_t nRow = 0; nRow < image.nHeight; ++nRow)
    {
        const auto row = pixels.subspan(std::size_t{nRow} * image.nWidth, image.nWidth);
        const auto above = nRow % kPixelCodeBandRows == 0
                               ? std::span<const std::uint32_t>()
                               : pixels.subspan(std::size_t{nRow - 1} * image.nWidth, image.nWidth);
        DecodePixelCodeRow(image, nRow, above, row);
    }
    return aPixels;
}

void CheckCodes(std::span<const std::uint8_t> bytes)
{
    const auto image = ParsePixelCodes(bytes);
    if (!image)
        return;
    FUZZ_CHECK(image->aRowStarts.size() == image->nHeight + 1u);
    FUZZ_CHECK(image->aRowStarts.back() == image->codes.size());
    FUZZ_CHECK(std::is_sorted(image->aRowStarts.begin(), image->aRowStarts.end()));
    const std::vector<std::uint32_t> aPixels = Decode(*image);
    FUZZ_CHECK(std::all_of(aPixels.begin(), aPixels.end(), [](std::uint32_t n) { return n >> 24 == 0xFF; }));

    // A few kilobytes of codes can make millions of pixels; the store is tried on the smaller.
    if (aPixels.size() > kMaxStoredPixels)
        return;
    const std::vector<std::uint8_t> aStored = FormatPixelCodes(aPixels, image->nWidth);
    FUZZ_CHECK(aStored.size() % 4 == 0);
    const auto again = ParsePixelCodes(aStored);
    FUZZ_CHECK(again && again->nWidth == image->nWidth && again->nHeight == image->nHeight);
    FUZZ_CHECK(Decode(*again) == aPixels);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::span<const std::uint8_t> bytes(pData, nSize);
    CheckPixels(bytes);
    CheckCodes(bytes);
    return 0;
}
