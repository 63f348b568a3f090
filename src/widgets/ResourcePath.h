#pragma once

#include "res/ResourceImage.h"

#include <QIcon>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QString>

// Where the program's compiled-in resources live. The resource library registers
// PNG resource N as ":/png/N", bitmap resource N as ":/bmp/N" and icon N as ":/icon/N", each
// stored as ready pixels or row codes (res/PixelImage.h, read with LoadResourceImage); every loader builds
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

// The image drawn at twice the pixels for strPath (res/ResourceImage.h), with pixel ratio 2, when
// the build has one of twice logicalSize; a null image otherwise. Stored pixels are used in place.
inline QImage LoadSharpResourceImage(const QString& strPath, const QSize& logicalSize)
{
    QImage image = LoadResourceImage(strPath + QLatin1String(kSharpSuffix));
    if (image.isNull() || image.size() != 2 * logicalSize)
        return QImage();
    image.setDevicePixelRatio(2.0);
    return image;
}

// The pixel ratio of the surface a painter draws on: the screen's for a widget painted on the
// screen, the image's when a widget is rendered into an image (a picture export at 1x).
inline qreal TargetPixelRatio(const QPainter& painter)
{
    const QPaintEngine* pEngine = painter.paintEngine();
    return pEngine != nullptr && pEngine->paintDevice() != nullptr
               ? pEngine->paintDevice()->devicePixelRatioF()
               : 1.0;
}

// The program's icon N.
inline QIcon LoadResourceIcon(int nId)
{
    return QIcon(QPixmap::fromImage(LoadResourceImage(IconResourcePath(nId))));
}
