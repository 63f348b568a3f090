// Build-time renderer: draws every image of the program from the resource tables and writes them,
// with the .qrc files that list them (the images the start reads, and the rest), into the folder
// given as the only argument.

#include "Draw.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: sorvantine_render OUTPUT_DIR\n");
        return 2;
    }
    QGuiApplication app(argc, argv);
    COutput out(QString::fromLocal8Bit(argv[1]));
    RenderControllerPictures(out);
    RenderHotSpotImages(out);
    RenderSkins(out);
    RenderNamesTemplates(out);
    RenderPreviews(out, QString::fromLocal8Bit(argv[1]));
    if (out.Failed() || !out.WriteQrc("sorvantine_start.qrc", true) || !out.WriteQrc("sorvantine.qrc", false))
        return 1;
    return 0;
}
