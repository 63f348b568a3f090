#include "res/ResourceImage.h"

#include "res/PixelImage.h"

#include <QResource>
#include <QSysInfo>
#include <QtEndian>

#include <cstdint>
#include <span>
#include <vector>

namespace
{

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
    // The pixels of a compiled-in resource stay where they are for the program's whole life.
    const QResource resource(strPath);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        !resource.data())
        return QImage();
    return PixelImageFromBytes(std::span(resource.data(), static_cast<std::size_t>(resource.size())));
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
