#include "res/PixelImage.h"

#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>

namespace
{

using Magic = std::array<std::uint8_t, 4>;
constexpr Magic kPixelsMagic = {'S', 'V', 'P', 'X'};
constexpr Magic kRunsMagic = {'S', 'V', 'P', 'R'};
constexpr std::uint32_t kMaxRunLength = 255;

// Images larger than this in either direction are taken for damaged data.
constexpr std::uint32_t kMaxSide = 1u << 15;

// The fields both stored forms have after their magic.
struct HeaderFields
{
    std::uint32_t nWidth = 0;
    std::uint32_t nHeight = 0;
    std::uint32_t nSize = 0; // pixels: bytes per line; runs: bytes of runs
    std::uint32_t nFormat = 0;
};

std::vector<std::uint8_t> FormatHeader(const Magic& magic, const HeaderFields& fields)
{
    std::vector<std::uint8_t> bytes(magic.begin(), magic.end());
    for (std::uint32_t nField : {fields.nWidth, fields.nHeight, fields.nSize, fields.nFormat})
        platform::AppendLe32(bytes, nField);
    return bytes;
}

// The header fields when the bytes start with magic and the sides are in range.
std::optional<HeaderFields> ReadHeader(std::span<const std::uint8_t> bytes, const Magic& magic)
{
    if (bytes.size() < kPixelImageHeaderSize || !std::equal(magic.begin(), magic.end(), bytes.begin()))
        return std::nullopt;
    const HeaderFields fields = {platform::LoadLe32(bytes, 4), platform::LoadLe32(bytes, 8),
                                 platform::LoadLe32(bytes, 12), platform::LoadLe32(bytes, 16)};
    if (fields.nWidth == 0 || fields.nHeight == 0 || fields.nWidth > kMaxSide || fields.nHeight > kMaxSide)
        return std::nullopt;
    return fields;
}

} // namespace

std::vector<std::uint8_t> FormatPixelImageHeader(const PixelImageHeader& header)
{
    return FormatHeader(kPixelsMagic, {header.nWidth, header.nHeight, header.nBytesPerLine,
                                       static_cast<std::uint32_t>(header.eFormat)});
}

std::optional<PixelImageHeader> ParsePixelImageHeader(std::span<const std::uint8_t> bytes)
{
    const auto fields = ReadHeader(bytes, kPixelsMagic);
    if (!fields || fields->nFormat < static_cast<std::uint32_t>(PixelFormat::Rgb32) ||
        fields->nFormat > static_cast<std::uint32_t>(PixelFormat::Argb32Premultiplied) ||
        fields->nSize % 4 != 0 || fields->nSize / 4 < fields->nWidth)
        return std::nullopt;
    const std::uint64_t nRows = static_cast<std::uint64_t>(fields->nSize) * fields->nHeight;
    if (bytes.size() - kPixelImageHeaderSize < nRows)
        return std::nullopt;
    PixelImageHeader header;
    header.nWidth = fields->nWidth;
    header.nHeight = fields->nHeight;
    header.nBytesPerLine = fields->nSize;
    header.eFormat = static_cast<PixelFormat>(fields->nFormat);
    return header;
}

std::vector<std::uint8_t> FormatPixelRuns(std::span<const std::uint32_t> pixels, std::uint32_t nWidth)
{
    const auto nHeight = static_cast<std::uint32_t>(nWidth == 0 ? 0 : pixels.size() / nWidth);
    // The count of run bytes is filled in at the end.
    std::vector<std::uint8_t> bytes =
        FormatHeader(kRunsMagic, {nWidth, nHeight, 0, static_cast<std::uint32_t>(PixelFormat::Rgb32)});
    for (std::size_t nRow = 0; nRow < nHeight; ++nRow)
    {
        const auto row = pixels.subspan(nRow * nWidth, nWidth);
        for (std::size_t x = 0; x < row.size();)
        {
            std::size_t nCount = 1;
            while (x + nCount < row.size() && nCount < kMaxRunLength &&
                   ((row[x + nCount] ^ row[x]) & 0xFFFFFF) == 0)
                ++nCount;
            bytes.push_back(static_cast<std::uint8_t>(nCount));
            for (int nShift : {0, 8, 16})
                bytes.push_back(static_cast<std::uint8_t>(row[x] >> nShift));
            x += nCount;
        }
    }
    platform::StoreLe32(bytes, 12, static_cast<std::uint32_t>(bytes.size() - kPixelImageHeaderSize));
    return bytes;
}

std::optional<PixelRuns> ParsePixelRuns(std::span<const std::uint8_t> bytes)
{
    const auto fields = ReadHeader(bytes, kRunsMagic);
    if (!fields || fields->nFormat != static_cast<std::uint32_t>(PixelFormat::Rgb32) ||
        fields->nSize != bytes.size() - kPixelImageHeaderSize || fields->nSize % kPixelRunSize != 0)
        return std::nullopt;
    PixelRuns image;
    image.nWidth = fields->nWidth;
    image.nHeight = fields->nHeight;
    image.runs = bytes.subspan(kPixelImageHeaderSize);
    image.aRowStarts.reserve(image.nHeight + 1);
    std::size_t nAt = 0;
    for (std::uint32_t nRow = 0; nRow < image.nHeight; ++nRow)
    {
        image.aRowStarts.push_back(static_cast<std::uint32_t>(nAt));
        std::uint32_t nCovered = 0;
        while (nCovered < image.nWidth)
        {
            if (nAt == image.runs.size() || image.runs[nAt] == 0)
                return std::nullopt;
            nCovered += image.runs[nAt];
            nAt += kPixelRunSize;
        }
        if (nCovered != image.nWidth)
            return std::nullopt;
    }
    if (nAt != image.runs.size())
        return std::nullopt;
    image.aRowStarts.push_back(static_cast<std::uint32_t>(nAt));
    return image;
}

void DecodePixelRunRow(const PixelRuns& image, std::uint32_t nRow, std::uint32_t nFirst,
                       std::span<std::uint32_t> row)
{
    const std::uint8_t* pRun = image.runs.data() + image.aRowStarts[nRow];
    const std::uint8_t* pEnd = image.runs.data() + image.aRowStarts[nRow + 1];
    const auto nLast = static_cast<std::uint32_t>(nFirst + row.size());
    std::uint32_t* pPixel = row.data();
    // x is the column where the run at pRun starts.
    for (std::uint32_t x = 0; pRun != pEnd && x < nLast; pRun += kPixelRunSize)
    {
        const std::uint32_t nRunEnd = x + pRun[0];
        if (nRunEnd > nFirst)
        {
            const std::uint32_t nColour = 0xFF000000u | static_cast<std::uint32_t>(pRun[3]) << 16 |
                                          static_cast<std::uint32_t>(pRun[2]) << 8 | pRun[1];
            pPixel = std::fill_n(pPixel, std::min(nRunEnd, nLast) - std::max(x, nFirst), nColour);
        }
        x = nRunEnd;
    }
}
