#pragma once

#include "editor/PictureView.h"

#include <QImage>

#include <cstring>

// The pixels of an image as the export writes them: 0xAARRGGBB words, top row first.
inline PicturePixels ImagePixels(const QImage& image)
{
    const QImage argb = image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32
                            ? image
                            : image.convertToFormat(QImage::Format_ARGB32);
    PicturePixels pixels;
    if (argb.isNull())
        return pixels;
    pixels.nWidth = argb.width();
    pixels.nHeight = argb.height();
    pixels.aPixels.resize(static_cast<std::size_t>(pixels.nWidth) * static_cast<std::size_t>(pixels.nHeight));
    const std::size_t nRowBytes = static_cast<std::size_t>(pixels.nWidth) * sizeof(std::uint32_t);
    for (int y = 0; y < pixels.nHeight; ++y)
        std::memcpy(pixels.aPixels.data() +
                        static_cast<std::size_t>(y) * static_cast<std::size_t>(pixels.nWidth),
                    argb.constScanLine(y), nRowBytes);
    return pixels;
}
