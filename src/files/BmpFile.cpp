#include "files/BmpFile.h"

#include "platform/ByteOrder.h"

#include <cstddef>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <system_error>

namespace
{

constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr int kMaxTemporaryNames = 16;

void AppendLe16(std::vector<std::uint8_t>& aBytes, std::uint16_t nValue)
{
    aBytes.push_back(static_cast<std::uint8_t>(nValue));
    aBytes.push_back(static_cast<std::uint8_t>(nValue >> 8));
}

// A name beside path that nothing holds yet, or an empty path.
std::filesystem::path TemporaryPath(const std::filesystem::path& path)
{
    std::random_device random;
    for (int n = 0; n < kMaxTemporaryNames; ++n)
    {
        std::filesystem::path candidate = path;
        candidate += ".~" + std::to_string(random()) + ".tmp";
        std::error_code error;
        if (!std::filesystem::exists(candidate, error) && !error)
        {
            return candidate;
        }
    }
    return {};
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

bool WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> aBytes)
{
    const std::filesystem::path temporary = TemporaryPath(path);
    if (temporary.empty())
    {
        return false;
    }
    {
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream)
        {
            return false;
        }
        stream.write(reinterpret_cast<const char*>(aBytes.data()),
                     static_cast<std::streamsize>(aBytes.size()));
        stream.close();
        if (!stream)
        {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool WriteBmpFile(const std::filesystem::path& path, std::span<const std::uint32_t> aPixels, int nWidth,
                  int nHeight, int nBitDepth)
{
    const auto bytes = BmpFileBytes(aPixels, nWidth, nHeight, nBitDepth);
    return bytes && WriteFileReplacing(path, *bytes);
}
