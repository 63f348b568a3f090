// Writes the images the widget tests load from Qt resources into the folder given as argument:
// png/9001.png (a decodable PNG), png/9002.png (bytes that are no image) and bmp/9101.bmp.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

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
    if (!png.save(folder.filePath(QStringLiteral("png/9001.png")), "PNG"))
        return 1;

    QFile garbage(folder.filePath(QStringLiteral("png/9002.png")));
    if (!garbage.open(QIODevice::WriteOnly) || garbage.write("this is not an image\n") < 0)
        return 1;
    garbage.close();

    QImage bmp(3, 5, QImage::Format_RGB32);
    bmp.fill(QColor(0, 0, 255));
    if (!bmp.save(folder.filePath(QStringLiteral("bmp/9101.bmp")), "BMP"))
        return 1;
    return 0;
}
