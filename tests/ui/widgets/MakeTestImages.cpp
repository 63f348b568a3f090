// Writes the images the widget tests load from Qt resources, in the program's stored form, into
// the folder given as argument: png/9001 (a 6x4 image with a transparent corner), png/9002 (bytes
// that are no image) and bmp/9101 (a 3x5 opaque image).
#include "res/ResourceImage.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace
{

bool Write(const QDir& folder, const QString& strName, const QByteArray& bytes)
{
    QFile file(folder.filePath(strName));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: widgets_test_images <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("png")) || !folder.mkpath(QStringLiteral("bmp")))
        return 1;

    QImage png(6, 4, QImage::Format_ARGB32);
    png.fill(QColor(255, 0, 0));
    png.setPixelColor(0, 0, QColor(0, 0, 0, 0));
    QImage bmp(3, 5, QImage::Format_RGB32);
    bmp.fill(QColor(0, 0, 255));
    const bool bWritten = Write(folder, QStringLiteral("png/9001"), PixelImageBytes(png)) &&
                          Write(folder, QStringLiteral("png/9002"), "this is not an image\n") &&
                          Write(folder, QStringLiteral("bmp/9101"), PixelImageBytes(bmp));
    return bWritten ? 0 : 1;
}
