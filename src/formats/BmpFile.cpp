#include "formats/BmpFile.h"

#include "platform/ByteOrder.h"

#include <cstddef>
#include <limits>
#include <string>

namespace
{

constexpr std::uint32_t kInfoHeaderSize = 40;

void AppendLe16(std::vector<std::uint8_t>& aBytes, std::uint16_t nValue)
{
    aBytes.push_back(static_cast<std::uint8_t>(nValue));
    aBytes.push_back(static_cast<std::uint8_t>(nValue >> 8));
}

} // namespace

std::optional<std::vector<std::uint8_t>> BmpFileBytes(std::span<const std::uint32_t> aPixels, int nWidth,
                                                      int nHeight, int nBitDepth)
{
    if ((nBitDepth != 24 && nBitDepth != 32) || nWidth <= 0 || nHeight <= 0)
    {
        return std::nullopt;
    }
    const std::uint64_t nWidth64 = static_cast<std::uint64_t>(nWidth);
    const std::uint64_t nHeight64 = static_cast<std::uint64_t>(nHeight);
    if (aPixels.size() / nWidth64 != nHeight64 || aPixels.size() % nWidth64 != 0)
    {
        return std::nullopt;
    }
    const std::uint64_t nBytesPerPixel = static_cast<std::uint64_t>(nBitDepth) / 8;
    const std::uint64_t nRowSize = (nWidth64 * nBytesPerPixel + 3) / 4 * 4;
    const std::uint64_t nImageSize = nRowSize * nHeight64;
    if (nImageSize + kBmpHeadersSize > std::numeric_limits<std::uint32_t>::max())
    {
        return std::nullopt;
    }

    std::vector<std::uint8_t> aBytes;
    aBytes.reserve(static_cast<std::size_t>(nImageSize + kBmpHeadersSize));
    aBytes.push_back('B');
    aBytes.push_back('M');
    platform::AppendLe32(aBytes, static_cast<std::uint32_t>(kBmpHeadersSize + nImageSize));
    AppendLe16(aBytes, 0);
    AppendLe16(aBytes, 0);
    platform::AppendLe32(aBytes, kBmpHeadersSize);

    platform::AppendLe32(aBytes, kInfoHeaderSize);
    platform::AppendLe32(aBytes, static_cast<std::uint32_t>(nWidth));
    platform::AppendLe32(aBytes, static_cast<std::uint32_t>(nHeight)); // positive: bottom-up rows
    AppendLe16(aBytes, 1);                                             // planes
    AppendLe16(aBytes, static_cast<std::uint16_t>(nBitDepth));
    platform::AppendLe32(aBytes, 0); // uncompressed
    platform::AppendLe32(aBytes, static_cast<std::uint32_t>(nImageSize));
    platform::AppendLe32(aBytes, static_cast<std::uint32_t>(kBmpPixelsPerMetre));
    platform::AppendLe32(aBytes, static_cast<std::uint32_t>(kBmpPixelsPerMetre));
    platform::AppendLe32(aBytes, 0); // colours used: all of the depth
    platform::AppendLe32(aBytes, 0); // colours important: all

    const std::size_t nPadding = static_cast<std::size_t>(nRowSize - nWidth64 * nBytesPerPixel);
    for (std::size_t nRow = static_cast<std::size_t>(nHeight); nRow-- > 0;)
    {
        const auto row =
            aPixels.subspan(nRow * static_cast<std::size_t>(nWidth), static_cast<std::size_t>(nWidth));
        for (std::uint32_t nPixel : row)
        {
            aBytes.push_back(static_cast<std::uint8_t>(nPixel));       // blue
            aBytes.push_back(static_cast<std::uint8_t>(nPixel >> 8));  // green
            aBytes.push_back(static_cast<std::uint8_t>(nPixel >> 16)); // red
            if (nBitDepth == 32)
            {
                aBytes.push_back(static_cast<std::uint8_t>(nPixel >> 24));
            }
        }
        aBytes.insert(aBytes.end(), nPadding, 0);
    }
    return aBytes;
}

platform::FileWriteResult WriteBmpFile(const std::filesystem::path& path,
                                       std::span<const std::uint32_t> aPixels, int nWidth, int nHeight,
                                       int nBitDepth)
{
    const auto bytes = BmpFileBytes(aPixels, nWidth, nHeight, nBitDepth);
    return bytes ? platform::WriteFileReplacing(path, *bytes) : platform::FileWriteResult::Failed;
}
