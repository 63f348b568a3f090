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

// Opaque rows with runs of one pixel, of several and of more than a count byte holds.
QImage RunPattern()
{
    QImage image(600, 3, QImage::Format_RGB32);
    image.fill(qRgb(10, 20, 30));
    for (int x = 0; x < 40; ++x)
        image.setPixel(x, 1, qRgb(x, 255 - x, 7));
    image.setPixel(599, 2, qRgb(1, 2, 3));
    return image;
}

} // namespace

TEST(PixelRuns, RoundTripGivesThePixelsInAnImageOfItsOwn)
{
    const QImage original = RunPattern();
    QByteArray stored = PixelRunBytes(original);
    // 600 pixels of one colour take three runs; 40 single pixels, 40 runs.
    EXPECT_EQ(stored.size(),
              static_cast<qsizetype>(kPixelImageHeaderSize + kPixelRunSize * (3 + (40 + 3) + (3 + 1))));
    const auto runs = ParsePixelRuns(Bytes(stored));
    ASSERT_TRUE(runs.has_value());
    EXPECT_EQ(runs->nWidth, 600u);
    EXPECT_EQ(runs->nHeight, 3u);

    const QImage read = PixelImageFromBytes(Bytes(stored));
    ASSERT_EQ(read.format(), QImage::Format_RGB32);
    // The image keeps its pixels once the bytes it came from are gone.
    stored.fill('\0');
    stored.clear();
    EXPECT_EQ(read, original);
}

TEST(PixelRuns, DamagedRunsGiveNoImage)
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    image.setPixel(2, 0, qRgb(4, 5, 6));
    const QByteArray good = PixelRunBytes(image); // runs: 2, 1 | 3
    ASSERT_EQ(good.size(), static_cast<qsizetype>(kPixelImageHeaderSize + 3 * kPixelRunSize));
    auto With = [&good](int nOffset, std::uint8_t nByte)
    {
        QByteArray bytes = good;
        bytes[nOffset] = static_cast<char>(nByte);
        return bytes;
    };
    auto WithRunBytes = [](QByteArray bytes, std::uint8_t nCount)
    {
        bytes[12] = static_cast<char>(nCount);
        return bytes;
    };
    const int kRuns = static_cast<int>(kPixelImageHeaderSize);
    const NamedBytes aCases[] = {
        {"empty", QByteArray()},
        {"header only in part", good.left(19)},
        {"pixel magic", QByteArray("SVPX") + good.mid(4)},
        {"format 2", With(16, 2)},
        {"no width", With(4, 0)},
        {"too high", With(10, 1)},
        {"a run of no pixels", With(kRuns, 0)},
        {"a run across the end of its row", With(kRuns + 4, 2)},
        {"a row short of its width", With(kRuns + 8, 2)},
        {"a run cut off", good.left(good.size() - 1)},
        {"more runs than the rows take", WithRunBytes(good + good.right(4), 16)},
        {"run bytes not as counted", WithRunBytes(good, 8)},
    };
    for (const NamedBytes& c : aCases)
    {
        SCOPED_TRACE(c.pName);
        EXPECT_FALSE(ParsePixelRuns(Bytes(c.bytes)).has_value());
        EXPECT_TRUE(PixelImageFromBytes(Bytes(c.bytes)).isNull());
    }
    EXPECT_EQ(PixelImageFromBytes(Bytes(good)), image);
}

TEST(PixelRuns, OnlyOpaqueImagesThatShrinkAreStoredAsRuns)
{
    QImage flat(64, 8, QImage::Format_RGB32);
    flat.fill(qRgb(9, 9, 9));
    QImage noise(64, 8, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb(x * 4, y * 30, x ^ y));
    QImage transparent = flat.convertToFormat(QImage::Format_ARGB32);
    const auto IsRuns = [](const QByteArray& bytes) { return bytes.startsWith("SVPR"); };
    EXPECT_TRUE(IsRuns(StoredImageBytes(flat)));
    EXPECT_FALSE(IsRuns(StoredImageBytes(noise)));
    EXPECT_FALSE(IsRuns(StoredImageBytes(transparent)));
    EXPECT_EQ(PixelImageFromBytes(Bytes(StoredImageBytes(flat))), flat);
}
