#include "res/ResourceImage.h"

#include <QPainter>
#include <QResource>
#include <QSysInfo>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace
{

// Rows painted at a time when a row-code picture is drawn: a band of the widest picture (716
// pixels) stays under fifty kilobytes.
constexpr int kBandRows = 16;

std::span<std::uint32_t> Row(QImage& image, int y)
{
    return std::span(reinterpret_cast<std::uint32_t*>(image.scanLine(y)),
                     static_cast<std::size_t>(image.width()));
}

std::span<const std::uint8_t> ResourceBytes(const QResource& resource)
{
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        !resource.data())
        return {};
    return std::span(resource.data(), static_cast<std::size_t>(resource.size()));
}

QImage::Format QtFormat(PixelFormat eFormat)
{
    switch (eFormat)
    {
    case PixelFormat::Rgb32:
        return QImage::Format_RGB32;
    case PixelFormat::Argb32:
        return QImage::Format_ARGB32;
    case PixelFormat::Argb32Premultiplied:
        return QImage::Format_ARGB32_Premultiplied;
    }
    return QImage::Format_Invalid;
}

} // namespace

QImage PixelImageFromBytes(std::span<const std::uint8_t> bytes)
{
    if (const auto codes = ParsePixelCodes(bytes))
    {
        QImage image(static_cast<int>(codes->nWidth), static_cast<int>(codes->nHeight), QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            DecodePixelCodeRow(*codes, static_cast<std::uint32_t>(y),
                               y == 0 ? std::span<const std::uint32_t>() : Row(image, y - 1), Row(image, y));
        return image;
    }
    const auto header = ParsePixelImageHeader(bytes);
    if (!header)
        return QImage();
    const uchar* pPixels = bytes.data() + kPixelImageHeaderSize;
    const auto nBytesPerLine = static_cast<qsizetype>(header->nBytesPerLine);
    const QImage inPlace(pPixels, static_cast<int>(header->nWidth), static_cast<int>(header->nHeight),
                         nBytesPerLine, QtFormat(header->eFormat));
    const bool bAligned = reinterpret_cast<std::uintptr_t>(pPixels) % alignof(quint32) == 0;
    if (bAligned && QSysInfo::ByteOrder == QSysInfo::LittleEndian)
        return inPlace;

    // Rows that are not word-aligned, or words of the other byte order, are copied.
    QImage copy(inPlace.width(), inPlace.height(), inPlace.format());
    for (int y = 0; y < copy.height(); ++y)
    {
        const uchar* pRow = pPixels + nBytesPerLine * y;
        auto* pTarget = reinterpret_cast<quint32*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            pTarget[x] = qFromLittleEndian<quint32>(pRow + 4 * x);
    }
    return copy;
}

QImage LoadResourceImage(const QString& strPath)
{
    // The bytes of a compiled-in resource stay where they are for the program's whole life.
    return PixelImageFromBytes(ResourceBytes(QResource(strPath)));
}

QByteArray PixelImageBytes(const QImage& image)
{
    PixelImageHeader header;
    QImage pixels = image;
    switch (pixels.format())
    {
    case QImage::Format_RGB32:
        header.eFormat = PixelFormat::Rgb32;
        break;
    case QImage::Format_ARGB32_Premultiplied:
        header.eFormat = PixelFormat::Argb32Premultiplied;
        break;
    default:
        pixels = pixels.convertToFormat(QImage::Format_ARGB32);
        header.eFormat = PixelFormat::Argb32;
        break;
    }
    header.nWidth = static_cast<std::uint32_t>(pixels.width());
    header.nHeight = static_cast<std::uint32_t>(pixels.height());
    header.nBytesPerLine = header.nWidth * 4;
    const std::vector<std::uint8_t> head = FormatPixelImageHeader(header);
    QByteArray bytes(reinterpret_cast<const char*>(head.data()), static_cast<qsizetype>(head.size()));
    bytes.reserve(bytes.size() + static_cast<qsizetype>(header.nBytesPerLine) * pixels.height());
    for (int y = 0; y < pixels.height(); ++y)
    {
        const auto* pRow = reinterpret_cast<const quint32*>(pixels.constScanLine(y));
        for (int x = 0; x < pixels.width(); ++x)
        {
            char aWord[4];
            qToLittleEndian<quint32>(pRow[x], aWord);
            bytes.append(aWord, 4);
        }
    }
    return bytes;
}

QByteArray PixelCodeBytes(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> aPixels;
    aPixels.reserve(static_cast<std::size_t>(pixels.width()) * static_cast<std::size_t>(pixels.height()));
    for (int y = 0; y < pixels.height(); ++y)
    {
        const auto* pRow = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y));
        aPixels.insert(aPixels.end(), pRow, pRow + pixels.width());
    }
    const std::vector<std::uint8_t> bytes =
        FormatPixelCodes(aPixels, static_cast<std::uint32_t>(pixels.width()));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

QByteArray StoredImageBytes(const QImage& image)
{
    QByteArray pixels = PixelImageBytes(image);
    if (image.hasAlphaChannel())
        return pixels;
    QByteArray codes = PixelCodeBytes(image);
    return codes.size() < pixels.size() ? codes : pixels;
}

std::optional<CPixelCodePicture> CPixelCodePicture::FromResource(const QString& strPath)
{
    auto codes = ParsePixelCodes(ResourceBytes(QResource(strPath)));
    if (!codes)
        return std::nullopt;
    return CPixelCodePicture(std::move(*codes));
}

QSize CPixelCodePicture::Size() const
{
    return QSize(static_cast<int>(m_codes.nWidth), static_cast<int>(m_codes.nHeight));
}

void CPixelCodePicture::Draw(QPainter& painter, const QRect& rcArea) const
{
    const QRect rcDrawn = rcArea & QRect(QPoint(0, 0), Size());
    if (rcDrawn.isEmpty())
        return;
    // Rows are decoded from the start of the band that holds the first one drawn, each from the
    // one above; only the columns drawn are copied into the band that is painted.
    std::vector<std::uint32_t> aAbove(m_codes.nWidth);
    std::vector<std::uint32_t> aRow(m_codes.nWidth);
    QImage band(rcDrawn.width(), std::min(kBandRows, rcDrawn.height()), QImage::Format_RGB32);
    int nBandTop = rcDrawn.top();
    const auto nFirst = static_cast<std::uint32_t>(rcDrawn.top());
    for (std::uint32_t nRow = nFirst - nFirst % kPixelCodeBandRows;
         nRow <= static_cast<std::uint32_t>(rcDrawn.bottom()); ++nRow)
    {
        DecodePixelCodeRow(m_codes, nRow,
                           nRow % kPixelCodeBandRows == 0 ? std::span<const std::uint32_t>() : aAbove, aRow);
        std::swap(aAbove, aRow);
        if (nRow < nFirst)
            continue;
        const int y = static_cast<int>(nRow) - nBandTop;
        std::copy_n(aAbove.begin() + rcDrawn.left(), rcDrawn.width(), Row(band, y).begin());
        if (y + 1 == band.height() || static_cast<int>(nRow) == rcDrawn.bottom())
        {
            painter.drawImage(QPoint(rcDrawn.left(), nBandTop), band, QRect(0, 0, rcDrawn.width(), y + 1));
            nBandTop += band.height();
        }
    }
}
