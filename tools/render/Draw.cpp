#include "Draw.h"

#include "res/DialogTemplates.h"
#include "res/ResourceIds.h"
#include "res/ResourceImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cstdio>

namespace
{

// The resources the program reads before its main window's first paint: the bitmaps of the main
// template's pictures that are shown when it opens, and the windows' icon, at one device pixel
// per pixel. They are compiled into a small resource of their own, so that the start reads them
// from a few pages together and none of the rest.
bool IsReadAtStart(const QString& strResource)
{
    static const QStringList aStart = []
    {
        QStringList a = {QString("icon/%1").arg(kIdiMain)};
        for (const DialogControl& control : FindDialogTemplate(kIddMain)->aControls)
        {
            if (control.eClass == ControlClass::Picture && control.nImage != 0 &&
                (control.nStyle & (kCtlHidden | kCtlIcon)) == 0)
                a.push_back(QString("bmp/%1").arg(control.nImage));
        }
        return a;
    }();
    return aStart.contains(strResource);
}

} // namespace

COutput::COutput(QString strDir) : m_strDir(std::move(strDir)) {}

void COutput::Save(const QImage& image, const QString& strRelPath, bool bListed)
{
    const QString strPath = m_strDir + "/" + strRelPath;
    QDir().mkpath(QFileInfo(strPath).path());
    if (!image.save(strPath))
    {
        std::fprintf(stderr, "render: cannot write %s\n", qPrintable(strPath));
        m_bFailed = true;
        return;
    }
    if (!bListed)
        return;
    // Listed images go into the resources as pixels, or as row runs where those are smaller,
    // named by kind and number ("bmp/131").
    const QString strResource = strRelPath.left(strRelPath.lastIndexOf(QLatin1Char('.')));
    const QString strPixels = "pixels/" + strResource;
    // The pixels are those the written file decodes to, so that using them changes nothing drawn.
    const QImage decoded(strPath);
    const QByteArray pixels = decoded.isNull() ? QByteArray() : StoredImageBytes(decoded);
    QFile file(m_strDir + "/" + strPixels);
    if (pixels.isEmpty() || !QDir().mkpath(QFileInfo(file.fileName()).path()) ||
        !file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(pixels) != pixels.size())
    {
        std::fprintf(stderr, "render: cannot store the pixels of %s\n", qPrintable(strPath));
        m_bFailed = true;
        return;
    }
    m_aListed.push_back({strResource, strPixels, IsReadAtStart(strResource)});
}

void COutput::SaveEncoded(const QImage& image, const QString& strRelPath)
{
    Save(image, strRelPath, false);
    if (!m_bFailed)
        m_aListed.push_back({strRelPath, strRelPath, false});
}

bool COutput::WriteQrc(const QString& strName, bool bStart) const
{
    QFile file(m_strDir + "/" + strName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    {
        std::fprintf(stderr, "render: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    QTextStream stream(&file);
    stream << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/\">\n";
    for (const ListedImage& listed : m_aListed)
        if (listed.bStart == bStart)
            stream << "  <file alias=\"" << listed.strResource << "\">" << listed.strFile << "</file>\n";
    stream << "</qresource>\n</RCC>\n";
    stream.flush();
    return stream.status() == QTextStream::Ok && file.flush();
}

QImage NewImage(int nWidth, int nHeight, QColor fill)
{
    QImage image(nWidth, nHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(fill);
    return image;
}

QImage NewImage(int nWidth, int nHeight, QColor fill, double dRatio)
{
    QImage image = NewImage(qRound(nWidth * dRatio), qRound(nHeight * dRatio), fill);
    image.setDevicePixelRatio(dRatio);
    return image;
}

QString ImagePath(const QString& strPattern, int nId, double dRatio)
{
    return strPattern.arg(dRatio > 1.0 ? QString::number(nId) + QLatin1String(kSharpSuffix)
                                       : QString::number(nId));
}

QRectF ToRectF(const PixelRect& rc)
{
    return QRectF(rc.nLeft, rc.nTop, rc.Width(), rc.Height());
}

QColor Argb(std::uint32_t n)
{
    return QColor::fromRgba(n);
}

QFont PixelFont(const QString& strFamily, double dPixels, int nWeight)
{
    QFont font(strFamily);
    font.setPixelSize(qMax(1, qRound(dPixels)));
    font.setWeight(static_cast<QFont::Weight>(nWeight));
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void DrawText(QPainter& p, const QRectF& rc, const QString& str, const QFont& font, QColor colour, int nFlags)
{
    p.save();
    p.setFont(font);
    p.setPen(colour);
    p.drawText(rc, nFlags, str);
    p.restore();
}
