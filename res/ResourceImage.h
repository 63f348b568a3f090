#pragma once

#include "res/PixelImage.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>

class QPainter;

// The program's compiled-in images in their stored form (res/PixelImage.h).

// An image of the windows is also stored drawn at twice its pixels, for screens of more than one
// device pixel per pixel, under its resource path with this suffix (":/png/600@2x").
inline constexpr const char* kSharpSuffix = "@2x";

// The image at a resource path (widgets/ResourcePath.h). Stored pixels are used in place (they
// are part of the program and never change; the first change to the image makes a private copy),
// row codes are decoded into pixels of the image's own. A missing or damaged resource gives a
// null image.
QImage LoadResourceImage(const QString& strPath);

// The image stored in bytes, or a null image when they are damaged. Word-aligned pixels are used
// in place, so the caller keeps them alive and unchanged while the image or an unchanged copy of
// it lives; other pixels, and row codes, are copied.
QImage PixelImageFromBytes(std::span<const std::uint8_t> bytes);

// The stored form of an image: its pixels as they are for RGB32, ARGB32 and premultiplied
// ARGB32 images, other formats converted to ARGB32.
QByteArray PixelImageBytes(const QImage& image);

// The row-code form of an image without an alpha channel (as RGB32).
QByteArray PixelCodeBytes(const QImage& image);

// How the program keeps an image: as row codes when it has no alpha channel and they are smaller
// than its pixels, else as pixels.
QByteArray StoredImageBytes(const QImage& image);

// A picture stored as row codes, drawn a band of rows at a time: showing it never makes its
// whole pixel array, and decodes only the bands of rows shown.
class CPixelCodePicture
{
public:
    // The picture at a resource path when it is stored as row codes; nothing otherwise. The
    // resource's bytes are read where they are, so the picture holds only its row index.
    static std::optional<CPixelCodePicture> FromResource(const QString& strPath);

    QSize Size() const;
    // Draws the rows and columns of the picture that rcArea covers (picture coordinates) with the
    // picture's top-left corner at the painter's origin.
    void Draw(QPainter& painter, const QRect& rcArea) const;

private:
    explicit CPixelCodePicture(PixelCodes codes) : m_codes(std::move(codes)) {}

    PixelCodes m_codes;
};
