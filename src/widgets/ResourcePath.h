#pragma once

#include <QString>

// Where the program's compiled-in resources live. The resource library registers
// PNG resource N as ":/png/N.png", bitmap resource N as ":/bmp/N.bmp" and icon N as
// ":/icon/N.png"; every loader builds its path here so the convention lives in one place.

inline QString PngResourcePath(int nId)
{
    return QStringLiteral(":/png/%1.png").arg(nId);
}

inline QString BitmapResourcePath(int nId)
{
    return QStringLiteral(":/bmp/%1.bmp").arg(nId);
}

inline QString IconResourcePath(int nId)
{
    return QStringLiteral(":/icon/%1.png").arg(nId);
}
