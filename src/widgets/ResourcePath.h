#pragma once

#include "res/ResourceImage.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

// Where the program's compiled-in resources live. The resource library registers
// PNG resource N as ":/png/N", bitmap resource N as ":/bmp/N" and icon N as ":/icon/N", each
// stored as ready pixels or row runs (res/PixelImage.h, read with LoadResourceImage); every loader builds
// its path here so the convention lives in one place.

inline QString PngResourcePath(int nId)
{
    return QStringLiteral(":/png/%1").arg(nId);
}

inline QString BitmapResourcePath(int nId)
{
    return QStringLiteral(":/bmp/%1").arg(nId);
}

inline QString IconResourcePath(int nId)
{
    return QStringLiteral(":/icon/%1").arg(nId);
}

// The program's icon N.
inline QIcon LoadResourceIcon(int nId)
{
    return QIcon(QPixmap::fromImage(LoadResourceImage(IconResourcePath(nId))));
}
