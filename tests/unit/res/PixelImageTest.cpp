#include "res/PixelImage.h"
#include "res/ResourceImage.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

QImage Pattern(QImage::Format eFormat)
{
    QImage image(5, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(40 * x, 70 * y, 200 - 30 * x, x == 0 ? 0 : 255 - 20 * y));
    }
    return image.convertToFormat(eFormat);
}

// A damaged form of stored bytes and what is wrong with it.
struct NamedBytes
{
    const char* pName;
    QByteArray bytes;
};

// Bytes at a chosen distance from a word boundary.
struct PlacedBytes
{
    std::vector<std::uint32_t> aStorage;
    std::span<const std::uint8_t> bytes;

    PlacedBytes(const QByteArray& data, std::size_t nOffset) : aStorage(data.size() / 4 + 2)
    {
        auto* pStart = reinterpret_cast<std::uint8_t*>(aStorage.data()) + nOffset;
        std::memcpy(pStart, data.constData(), static_cast<std::size_t>(data.size()));
        bytes = std::span<const std::uint8_t>(pStart, static_cast<std::size_t>(data.size()));
    }
};

} // namespace

TEST(PixelImage, RoundTripKeepsPixelsAndFormatAndUsesAlignedBytesInPlace)
{
    struct Case
    {
        QImage::Format eWritten;
        QImage::Format eRead;
    };
    const Case aCases[] = {
        {QImage::Format_RGB32, QImage::Format_RGB32},
        {QImage::Format_ARGB32, QImage::Format_ARGB32},
        {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32_Premultiplied},
        {QImage::Format_RGB888, QImage::Format_ARGB32}, // other formats are stored as ARGB32
    };
    for (const Case& c : aCases)
    {
        const QImage original = Pattern(c.eWritten);
        const QByteArray stored = PixelImageBytes(original);
        for (std::size_t nOffset : {0u, 1u, 2u})
        {
            SCOPED_TRACE(testing::Message() << "format " << c.eWritten << ", offset " << nOffset);
            const PlacedBytes placed(stored, nOffset);
            const QImage read = PixelImageFromBytes(placed.bytes);
            ASSERT_FALSE(read.isNull());
            EXPECT_EQ(read.format(), c.eRead);
            EXPECT_EQ(read.convertToFormat(QImage::Format_ARGB32),
                      original.convertToFormat(QImage::Format_ARGB32));
            const bool bInPlace = read.constBits() == placed.bytes.data() + kPixelImageHeaderSize;
            EXPECT_EQ(bInPlace, nOffset == 0);
        }
    }
}

TEST(PixelImage, DamagedBytesGiveNoImage)
{
    const QByteArray good = PixelImageBytes(Pattern(QImage::Format_RGB32)); // 5 x 3, 20 bytes a row
    auto WithField = [&good](int nOffset, std::uint32_t nValue)
    {
        QByteArray bytes = good;
        for (int i = 0; i < 4; ++i)
            bytes[nOffset + i] = static_cast<char>(nValue >> (8 * i));
        return bytes;
    };
    const NamedBytes aCases[] = {
        {"empty", QByteArray()},
        {"header only in part", good.left(19)},
        {"other magic", QByteArray("SVPY") + good.mid(4)},
        {"format 0", WithField(16, 0)},
        {"format 4", WithField(16, 4)},
        {"no width", WithField(4, 0)},
        {"no height", WithField(8, 0)},
        {"too wide", WithField(4, 1u << 16)},
        {"rows narrower than the width", WithField(12, 16)},
        {"rows not in words", WithField(12, 22)},
        {"last row short", good.left(good.size() - 1)},
        {"height past the data", WithField(8, 0x40000000)},
    };
    for (const NamedBytes& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(c.bytes.constData()),
                                                  static_cast<std::size_t>(c.bytes.size()));
        EXPECT_FALSE(ParsePixelImageHeader(bytes).has_value());
        EXPECT_TRUE(PixelImageFromBytes(bytes).isNull());
    }
    const std::span<const std::uint8_t> goodBytes(reinterpret_cast<const std::uint8_t*>(good.constData()),
                                                  static_cast<std::size_t>(good.size()));
    EXPECT_TRUE(ParsePixelImageHeader(goodBytes).has_value());
}

namespace
{

std::span<const std::uint8_t> Bytes(const QByteArray& data)
{
    return std::span(reinterpret_cast<const std::uint8_t*>(data.constData()),
                     static_cast<std::size_t>(data.size()));
}

// Opaque pictures that take every kind of code: flat areas, soft and steep slopes, noise, and rows
// that repeat the one above in place and shifted by a column; taller than a band, so that some
// rows start bands.
QImage CodePattern(int nWidth, int nHeight)
{
    QImage image(nWidth, nHeight, QImage::Format_RGB32);
    std::uint32_t nNoise = 12345;
    for (int y = 0; y < nHeight; ++y)
    {
        auto* pRow = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < nWidth; ++x)
        {
            nNoise = nNoise * 1103515245u + 12345u;
            QRgb nColour = qRgb(10, 20, 30);
            if (x % 97 < 30)
                nColour = qRgb(40 + (x + y) / 8, 50 + (x + y) / 7, 60 + (x + y) / 9); // diagonal slope
            else if (x % 97 < 50)
                nColour = qRgb(x * 7 + y, x * 5, 255 - x * 3); // steep changes
            else if (x % 97 < 60)
                nColour = qRgb(nNoise >> 24, nNoise >> 16, nNoise >> 8); // noise
            else if (y % 5 == 0)
                nColour = qRgb(255, x, 0);
            pRow[x] = nColour;
        }
    }
    return image;
}

// Stored row codes with a header counting the codes, padded to a multiple of four.
QByteArray StoredCodes(std::uint32_t nWidth, std::uint32_t nHeight, const std::vector<std::uint8_t>& aCodes)
{
    QByteArray bytes("SVPD");
    for (std::uint32_t nField : {nWidth, nHeight, static_cast<std::uint32_t>(aCodes.size()), 1u})
    {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>(nField >> (8 * i)));
    }
    bytes.append(reinterpret_cast<const char*>(aCodes.data()), static_cast<qsizetype>(aCodes.size()));
    while (bytes.size() % 4 != 0)
        bytes.append('\0');
    return bytes;
}

} // namespace

TEST(PixelCodes, RoundTripGivesThePixelsInAnImageOfItsOwn)
{
    for (const QSize size : {QSize(600, 40), QSize(1, 17), QSize(300, 1), QSize(33, 16)})
    {
        SCOPED_TRACE(testing::Message() << size.width() << " x " << size.height());
        const QImage original = CodePattern(size.width(), size.height());
        QByteArray stored = PixelCodeBytes(original);
        EXPECT_EQ(stored.size() % 4, 0);
        const auto codes = ParsePixelCodes(Bytes(stored));
        ASSERT_TRUE(codes.has_value());
        EXPECT_EQ(codes->nWidth, static_cast<std::uint32_t>(size.width()));
        EXPECT_EQ(codes->nHeight, static_cast<std::uint32_t>(size.height()));

        const QImage read = PixelImageFromBytes(Bytes(stored));
        ASSERT_EQ(read.format(), QImage::Format_RGB32);
        // The image keeps its pixels once the bytes it came from are gone.
        stored.fill('\0');
        stored.clear();
        EXPECT_EQ(read, original);
    }
    // The alpha byte of the pixels given is not stored.
    const std::vector<std::uint32_t> aPixels = {0x12345678, 0x80345678, 0x00345679};
    const std::vector<std::uint8_t> aStored = FormatPixelCodes(aPixels, 3);
    const auto codes = ParsePixelCodes(aStored);
    ASSERT_TRUE(codes.has_value());
    std::vector<std::uint32_t> aRow(3);
    DecodePixelCodeRow(*codes, 0, {}, aRow);
    EXPECT_EQ(aRow, (std::vector<std::uint32_t>{0xFF345678, 0xFF345678, 0xFF345679}));
}

TEST(PixelCodes, CodesAreTheFewestBytesOfTheDocumentedForm)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(1, 0, qRgb(1, 2, 3));
    image.setPixel(2, 0, qRgb(4, 5, 6));
    image.setPixel(0, 1, qRgb(1, 2, 3));
    image.setPixel(1, 1, qRgb(1, 2, 3));
    image.setPixel(2, 1, qRgb(4, 5, 6));
    // Row 0: three one-byte changes from the left (from black first). Row 1: the row above.
    EXPECT_EQ(PixelCodeBytes(image), StoredCodes(3, 2, {0x82, 0xA7, 0x8A, 0xBA, 0x22}));

    // A long run takes a second count byte. Rows that repeat the one above are one code, except
    // on the first row of a band, which reads nothing above.
    QImage stripes(280, 17, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        for (int y = 0; y < stripes.height(); ++y)
            stripes.setPixel(x, y, x % 2 == 0 ? qRgb(200, 0, 0) : qRgb(0, 0, 200));
    const QByteArray stored = PixelCodeBytes(stripes);
    const auto codes = ParsePixelCodes(Bytes(stored));
    ASSERT_TRUE(codes.has_value());
    const auto RowCodes = [&codes](std::size_t nRow)
    {
        return std::vector<std::uint8_t>(codes->codes.begin() + codes->aRowStarts[nRow],
                                         codes->codes.begin() + codes->aRowStarts[nRow + 1]);
    };
    for (std::size_t nRow = 1; nRow < 16; ++nRow)
        EXPECT_EQ(RowCodes(nRow), (std::vector<std::uint8_t>{0x3F, 280 - 32})) << nRow;
    EXPECT_GT(RowCodes(0).size(), 2u);
    EXPECT_EQ(RowCodes(16), RowCodes(0));
}

TEST(PixelCodes, DamagedCodesGiveNoImage)
{
    // 4 x 2: row 0 a pixel of three bytes and three of the left's colour, row 1 the row above.
    const std::vector<std::uint8_t> aGood = {0xC0, 9, 8, 7, 0x02, 0x23};
    const QByteArray good = StoredCodes(4, 2, aGood);
    auto With = [](QByteArray bytes, int nOffset, std::uint8_t nByte)
    {
        bytes[nOffset] = static_cast<char>(nByte);
        return bytes;
    };
    auto Codes = [](std::vector<std::uint8_t> aRow1) // row 0 as in good
    {
        std::vector<std::uint8_t> aCodes = {0xC0, 9, 8, 7, 0x02};
        aCodes.insert(aCodes.end(), aRow1.begin(), aRow1.end());
        return StoredCodes(4, 2, aCodes);
    };
    // 17 rows of 4 black pixels, rows 1 to 15 read from the row above.
    std::vector<std::uint8_t> aBand(17, 0x23);
    aBand[0] = 0x03;
    aBand[16] = 0x03;
    std::vector<std::uint8_t> aUpOnBandStart = aBand;
    aUpOnBandStart[16] = 0x23;
    const int kCodes = static_cast<int>(kPixelImageHeaderSize);
    const NamedBytes aCases[] = {
        {"empty", QByteArray()},
        {"header only in part", good.left(19)},
        {"pixel magic", QByteArray("SVPX") + good.mid(4)},
        {"row runs of before", QByteArray("SVPR") + good.mid(4)},
        {"format 2", With(good, 16, 2)},
        {"no width", With(good, 4, 0)},
        {"too high", With(good, 10, 1)},
        {"a kind that does not exist", With(good, kCodes, 0xE0)},
        {"a code across the end of its row", With(good, kCodes + 4, 0x03)},
        {"a row short of its width", Codes({0x22})},
        {"pixels cut off", StoredCodes(4, 1, {0xC1, 9, 8, 7, 6, 5})},
        {"a long count without its second byte", StoredCodes(40, 1, {0x1F})},
        {"the row above read on the first row", StoredCodes(4, 1, {0x23})},
        {"the row above read on the first row of a band", StoredCodes(4, 17, aUpOnBandStart)},
        {"the row above read past its end", Codes({0x03, 0x40})},
        {"the row above read before its start", Codes({0x63})},
        {"more codes than the rows take", StoredCodes(4, 2, {0xC0, 9, 8, 7, 0x02, 0x23, 0x23})},
        {"code bytes not as counted", With(good, 12, 5)},
        {"padding that is not zero", With(good, good.size() - 1, 1)},
        {"more than the padding", good + QByteArray(4, '\0')},
    };
    for (const NamedBytes& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        EXPECT_FALSE(ParsePixelCodes(Bytes(c.bytes)).has_value());
        EXPECT_TRUE(PixelImageFromBytes(Bytes(c.bytes)).isNull());
    }
    QImage image(4, 2, QImage::Format_RGB32);
    image.fill(qRgb(7, 8, 9));
    EXPECT_EQ(PixelImageFromBytes(Bytes(good)), image);
    EXPECT_TRUE(ParsePixelCodes(Bytes(StoredCodes(4, 17, aBand))).has_value());
}

TEST(PixelCodes, OnlyOpaqueImagesThatShrinkAreStoredAsRuns)
{
    QImage flat(64, 8, QImage::Format_RGB32);
    flat.fill(qRgb(9, 9, 9));
    QImage noise(64, 8, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(x * 4, y * 30, x ^ y));
    QImage transparent = flat.convertToFormat(QImage::Format_ARGB32);
    const auto IsRuns = [](const QByteArray& bytes) { return bytes.startsWith("SVPD"); };
    QImage single(1, 1, QImage::Format_RGB32);
    single.fill(qRgb(90, 9, 200));
    EXPECT_TRUE(IsRuns(StoredImageBytes(flat)));
    EXPECT_TRUE(IsRuns(StoredImageBytes(noise)));
    EXPECT_FALSE(IsRuns(StoredImageBytes(single))); // as many bytes either way
    EXPECT_EQ(PixelImageFromBytes(Bytes(StoredImageBytes(noise))), noise);
    EXPECT_FALSE(IsRuns(StoredImageBytes(transparent)));
    EXPECT_EQ(PixelImageFromBytes(Bytes(StoredImageBytes(flat))), flat);
}
