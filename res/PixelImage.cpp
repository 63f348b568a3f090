#include "res/PixelImage.h"

#include "platform/ByteOrder.h"

#include <algorithm>
#include <array>

namespace
{

using Magic = std::array<std::uint8_t, 4>;
constexpr Magic kPixelsMagic = {'S', 'V', 'P', 'X'};
constexpr Magic kCodesMagic = {'S', 'V', 'P', 'D'};

// Images larger than this in either direction are taken for damaged data.
constexpr std::uint32_t kMaxSide = 1u << 15;

// The fields both stored forms have after their magic.
struct HeaderFields
{
    std::uint32_t nWidth = 0;
    std::uint32_t nHeight = 0;
    std::uint32_t nSize = 0; // pixels: bytes per line; codes: bytes of codes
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

namespace
{

// The kinds of row codes (res/PixelImage.h).
enum CodeKind : std::uint8_t
{
    kLeft = 0,
    kUp = 1,
    kUpRight = 2,
    kUpLeft = 3,
    kSmall = 4,
    kMedium = 5,
    kFull = 6,
};
constexpr std::size_t kPayloadBytes[] = {0, 0, 0, 0, 1, 2, 3}; // a pixel's, by kind
constexpr std::uint32_t kShortCount = 31;                      // counts 1 to 31 take one byte
constexpr std::uint32_t kMaxCount = kShortCount + 1 + 255;
constexpr std::uint32_t kBlack = 0xFF000000u;

bool IsAboveKind(std::uint8_t nKind)
{
    return nKind >= kUp && nKind <= kUpLeft;
}

// The column of the row above where a code of this kind reads for column x.
std::uint32_t AboveColumn(std::uint8_t nKind, std::uint32_t x)
{
    return nKind == kUpRight ? x + 1 : nKind == kUpLeft ? x - 1 : x;
}

struct Code
{
    std::uint8_t nKind = kLeft;
    std::uint32_t nCount = 0;
    const std::uint8_t* pPayload = nullptr;
};

// The code at nAt for column x of a row nWidth wide, or nothing when it is cut off, of no known
// kind, longer than the rest of the row or reads the row above where there is none; nAt moves
// past it.
std::optional<Code> ReadCode(std::span<const std::uint8_t> codes, std::size_t& nAt, std::uint32_t x,
                             std::uint32_t nWidth, bool bBandStart)
{
    if (nAt >= codes.size())
        return std::nullopt;
    const std::uint8_t nByte = codes[nAt++];
    Code code;
    code.nKind = static_cast<std::uint8_t>(nByte >> 5);
    code.nCount = (nByte & 31u) + 1;
    if (code.nCount > kShortCount)
    {
        if (nAt >= codes.size())
            return std::nullopt;
        code.nCount += codes[nAt++];
    }
    if (code.nKind > kFull || code.nCount > nWidth - x)
        return std::nullopt;
    if (IsAboveKind(code.nKind) && (bBandStart || (code.nKind == kUpRight && x + code.nCount == nWidth) ||
                                    (code.nKind == kUpLeft && x == 0)))
        return std::nullopt;
    const std::size_t nPayload = kPayloadBytes[code.nKind] * code.nCount;
    if (codes.size() - nAt < nPayload)
        return std::nullopt;
    code.pPayload = codes.data() + nAt;
    nAt += nPayload;
    return code;
}

bool StartsBand(std::uint32_t nRow)
{
    return nRow % kPixelCodeBandRows == 0;
}

std::uint32_t Channel(std::uint32_t nColour, int nShift)
{
    return (nColour >> nShift) & 0xFFu;
}

// The colour with green changed by nGreen and red and blue by nGreen plus their own change.
std::uint32_t Changed(std::uint32_t nColour, int nGreen, int nRed, int nBlue)
{
    const auto Add = [nColour](int nShift, int nChange)
    { return ((Channel(nColour, nShift) + static_cast<std::uint32_t>(nChange)) & 0xFFu) << nShift; };
    return kBlack | Add(16, nGreen + nRed) | Add(8, nGreen) | Add(0, nGreen + nBlue);
}

// The change of a channel as a signed byte.
int Change(std::uint32_t nColour, std::uint32_t nFrom, int nShift)
{
    return static_cast<std::int8_t>(
        static_cast<std::uint8_t>(Channel(nColour, nShift) - Channel(nFrom, nShift)));
}

// A pixel as a change from the pixel to its left (green's, and red's and blue's beyond green's).
struct PixelChange
{
    int nGreen = 0;
    int nRed = 0;
    int nBlue = 0;

    PixelChange(std::uint32_t nLeft, std::uint32_t nColour)
        : nGreen(Change(nColour, nLeft, 8)),
          nRed(static_cast<std::int8_t>(static_cast<std::uint8_t>(Change(nColour, nLeft, 16) - nGreen))),
          nBlue(static_cast<std::int8_t>(static_cast<std::uint8_t>(Change(nColour, nLeft, 0) - nGreen)))
    {
    }

    // The smallest of kSmall, kMedium and kFull that codes it.
    std::uint8_t Kind() const
    {
        if (nGreen >= -8 && nGreen <= 7 && nRed >= -2 && nRed <= 1 && nBlue >= -2 && nBlue <= 1)
            return kSmall;
        return nRed >= -8 && nRed <= 7 && nBlue >= -8 && nBlue <= 7 ? kMedium : kFull;
    }
};

// Appends nColour coded at nKind (at least its PixelChange's kind) after nLeft.
void AppendPixel(std::vector<std::uint8_t>& bytes, std::uint8_t nKind, std::uint32_t nLeft,
                 std::uint32_t nColour)
{
    const PixelChange change(nLeft, nColour);
    if (nKind == kSmall)
    {
        bytes.push_back(static_cast<std::uint8_t>((change.nGreen + 8) << 4 | (change.nRed + 2) << 2 |
                                                  (change.nBlue + 2)));
        return;
    }
    if (nKind == kMedium)
    {
        bytes.push_back(static_cast<std::uint8_t>(change.nGreen));
        bytes.push_back(static_cast<std::uint8_t>((change.nRed + 8) << 4 | (change.nBlue + 8)));
        return;
    }
    for (int nShift : {0, 8, 16})
        bytes.push_back(static_cast<std::uint8_t>(Channel(nColour, nShift)));
}

std::uint32_t CodeSize(std::uint32_t nCount)
{
    return nCount > kShortCount ? 2 : 1;
}

void AppendCode(std::vector<std::uint8_t>& bytes, std::uint8_t nKind, std::uint32_t nCount)
{
    const std::uint32_t nField = std::min(nCount, kShortCount + 1) - 1;
    bytes.push_back(static_cast<std::uint8_t>(nKind << 5 | nField));
    if (nCount > kShortCount)
        bytes.push_back(static_cast<std::uint8_t>(nCount - kShortCount - 1));
}

// The codes of one row, the fewest bytes over every split into codes (runs considered at their
// full length, up to 8 and up to the one-byte count; changes in groups of up to 31 pixels).
void AppendRowCodes(std::vector<std::uint8_t>& bytes, std::span<const std::uint32_t> row,
                    std::span<const std::uint32_t> above)
{
    const std::size_t nWidth = row.size();
    const auto Same = [](std::uint32_t a, std::uint32_t b) { return ((a ^ b) & 0xFFFFFFu) == 0; };
    // aRuns[k][x]: how many pixels from x the run kind k (kLeft to kUpLeft) repeats.
    std::vector<std::uint32_t> aRuns[4];
    for (auto& a : aRuns)
        a.assign(nWidth + 1, 0);
    std::vector<std::uint8_t> aChangeKinds(nWidth);
    for (std::size_t x = nWidth; x-- > 0;)
    {
        const std::uint32_t nLeft = x == 0 ? kBlack : row[x - 1];
        aChangeKinds[x] = PixelChange(nLeft, row[x]).Kind();
        if (Same(row[x], nLeft))
            aRuns[kLeft][x] = std::min(aRuns[kLeft][x + 1] + 1, kMaxCount);
        for (std::uint8_t nKind = kUp; !above.empty() && nKind <= kUpLeft; ++nKind)
        {
            const auto nColumn = static_cast<std::size_t>(AboveColumn(nKind, static_cast<std::uint32_t>(x)));
            if (nColumn < nWidth && Same(row[x], above[nColumn]))
                aRuns[nKind][x] = std::min(aRuns[nKind][x + 1] + 1, kMaxCount);
        }
    }
    struct Step
    {
        std::uint32_t nCost = 0;
        std::uint8_t nKind = kLeft;
        std::uint32_t nCount = 0;
    };
    std::vector<Step> aBest(nWidth + 1);
    for (std::size_t x = nWidth; x-- > 0;)
    {
        Step best{UINT32_MAX};
        const auto Try = [&](std::uint8_t nKind, std::uint32_t nCount, std::uint32_t nBytes)
        {
            const std::uint32_t nCost = nBytes + aBest[x + nCount].nCost;
            if (nCost < best.nCost)
                best = {nCost, nKind, nCount};
        };
        for (std::uint8_t nKind = kLeft; nKind <= kUpLeft; ++nKind)
        {
            const std::uint32_t nRun = aRuns[nKind][x];
            for (std::uint32_t n = 1; n <= std::min(nRun, 8u); ++n)
                Try(nKind, n, 1);
            if (nRun > 8)
            {
                Try(nKind, std::min(nRun, kShortCount), 1);
                Try(nKind, nRun, CodeSize(nRun));
            }
        }
        for (std::uint8_t nKind = kSmall; nKind <= kFull; ++nKind)
        {
            std::uint32_t nBytes = 1;
            for (std::uint32_t n = 1; n <= kShortCount && x + n <= nWidth && aChangeKinds[x + n - 1] <= nKind;
                 ++n)
            {
                nBytes += static_cast<std::uint32_t>(kPayloadBytes[nKind]);
                Try(nKind, n, nBytes);
            }
        }
        aBest[x] = best;
    }
    for (std::size_t x = 0; x < nWidth; x += aBest[x].nCount)
    {
        const Step& step = aBest[x];
        AppendCode(bytes, step.nKind, step.nCount);
        if (step.nKind < kSmall)
            continue;
        for (std::size_t i = x; i < x + step.nCount; ++i)
            AppendPixel(bytes, step.nKind, i == 0 ? kBlack : row[i - 1], row[i]);
    }
}

} // namespace

std::vector<std::uint8_t> FormatPixelCodes(std::span<const std::uint32_t> pixels, std::uint32_t nWidth)
{
    const auto nHeight = static_cast<std::uint32_t>(nWidth == 0 ? 0 : pixels.size() / nWidth);
    // The count of code bytes is filled in at the end.
    std::vector<std::uint8_t> bytes =
        FormatHeader(kCodesMagic, {nWidth, nHeight, 0, static_cast<std::uint32_t>(PixelFormat::Rgb32)});
    for (std::uint32_t nRow = 0; nRow < nHeight; ++nRow)
    {
        const auto row = pixels.subspan(std::size_t{nRow} * nWidth, nWidth);
        AppendRowCodes(bytes, row,
                       StartsBand(nRow) ? std::span<const std::uint32_t>()
                                        : pixels.subspan((nRow - 1) * std::size_t{nWidth}, nWidth));
    }
    platform::StoreLe32(bytes, 12, static_cast<std::uint32_t>(bytes.size() - kPixelImageHeaderSize));
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    return bytes;
}

std::optional<PixelCodes> ParsePixelCodes(std::span<const std::uint8_t> bytes)
{
    const auto fields = ReadHeader(bytes, kCodesMagic);
    if (!fields || fields->nFormat != static_cast<std::uint32_t>(PixelFormat::Rgb32))
        return std::nullopt;
    // The codes, then fewer than four zero bytes.
    const std::size_t nStored = bytes.size() - kPixelImageHeaderSize;
    if (fields->nSize > nStored || nStored - fields->nSize >= 4 ||
        std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(kPixelImageHeaderSize + fields->nSize),
                    bytes.end(), [](std::uint8_t n) { return n != 0; }))
        return std::nullopt;
    PixelCodes image;
    image.nWidth = fields->nWidth;
    image.nHeight = fields->nHeight;
    image.codes = bytes.subspan(kPixelImageHeaderSize, fields->nSize);
    image.aRowStarts.reserve(image.nHeight + 1);
    std::size_t nAt = 0;
    for (std::uint32_t nRow = 0; nRow < image.nHeight; ++nRow)
    {
        image.aRowStarts.push_back(static_cast<std::uint32_t>(nAt));
        for (std::uint32_t x = 0; x < image.nWidth;)
        {
            const auto code = ReadCode(image.codes, nAt, x, image.nWidth, StartsBand(nRow));
            if (!code)
                return std::nullopt;
            x += code->nCount;
        }
    }
    if (nAt != image.codes.size())
        return std::nullopt;
    image.aRowStarts.push_back(static_cast<std::uint32_t>(nAt));
    return image;
}

void DecodePixelCodeRow(const PixelCodes& image, std::uint32_t nRow, std::span<const std::uint32_t> above,
                        std::span<std::uint32_t> row)
{
    std::size_t nAt = image.aRowStarts[nRow];
    std::uint32_t nLeft = kBlack;
    const bool bNoAbove = StartsBand(nRow) || above.size() < image.nWidth;
    for (std::uint32_t x = 0; x < image.nWidth;)
    {
        // The parse has checked every code; a row that is not as parsed is left black.
        const auto code = ReadCode(image.codes, nAt, x, image.nWidth, bNoAbove);
        if (!code)
        {
            std::fill(row.begin() + x, row.end(), kBlack);
            return;
        }
        std::uint32_t* pPixel = row.data() + x;
        const std::uint8_t* pByte = code->pPayload;
        switch (code->nKind)
        {
        case kLeft:
            std::fill_n(pPixel, code->nCount, nLeft);
            break;
        case kUp:
        case kUpRight:
        case kUpLeft:
            std::copy_n(above.data() + AboveColumn(code->nKind, x), code->nCount, pPixel);
            break;
        case kSmall:
            for (std::uint32_t i = 0; i < code->nCount; ++i, ++pByte)
                pPixel[i] = nLeft =
                    Changed(nLeft, (*pByte >> 4) - 8, ((*pByte >> 2) & 3) - 2, (*pByte & 3) - 2);
            break;
        case kMedium:
            for (std::uint32_t i = 0; i < code->nCount; ++i, pByte += 2)
                pPixel[i] = nLeft = Changed(nLeft, static_cast<std::int8_t>(pByte[0]), (pByte[1] >> 4) - 8,
                                            (pByte[1] & 15) - 8);
            break;
        default:
            for (std::uint32_t i = 0; i < code->nCount; ++i, pByte += 3)
                pPixel[i] = kBlack | static_cast<std::uint32_t>(pByte[2]) << 16 |
                            static_cast<std::uint32_t>(pByte[1]) << 8 | pByte[0];
            break;
        }
        x += code->nCount;
        nLeft = row[x - 1] | kBlack;
    }
}
