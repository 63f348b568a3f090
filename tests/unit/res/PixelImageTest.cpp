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
    struct Case
    {
        const char* pName;
        QByteArray bytes;
    };
    const Case aCases[] = {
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
    for (const Case& c : aCases)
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
