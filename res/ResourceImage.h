#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <span>

// The program's compiled-in images in their stored form (res/PixelImage.h).

// The image at a resource path (widgets/ResourcePath.h). It uses the resource's pixels in place
// (they are part of the program and never change); the first change to it makes a private copy.
// A missing or damaged resource gives a null image.
QImage LoadResourceImage(const QString& strPath);

// The image stored in bytes, or a null image when they are damaged. Word-aligned bytes are used
// in place, so the caller keeps them alive and unchanged while the image or an unchanged copy of
// it lives; other bytes are copied.
QImage PixelImageFromBytes(std::span<const std::uint8_t> bytes);

// The stored form of an image: its pixels as they are for RGB32, ARGB32 and premultiplied
// ARGB32 images, other formats converted to ARGB32.
QByteArray PixelImageBytes(const QImage& image);
