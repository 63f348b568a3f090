#include "widgets/GdiPlusBitmap.h"

#include <QImageReader>

bool CGdiPlusBitmap::LoadFile(const QString& strPath)
{
    m_image = QImage();
    QImageReader reader(strPath);
    // The program's bitmaps keep their own colours; no colour-space or orientation conversion.
    reader.setAutoTransform(false);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    m_image = std::move(image);
    return true;
}
