#include "widgets/PictureControl.h"

#include "widgets/ResourcePath.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

#include <utility>

CPictureControl::CPictureControl(QWidget* pParent) : QLabel(pParent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CPictureControl::SetImagePath(const QString& strPath, bool bIcon)
{
    if (bIcon)
        setFixedSize(kIconSize); // whatever geometry the template gives
    if (isVisible())
    {
        m_strPendingPath.clear();
        ShowImage(strPath, bIcon);
    }
    else
    {
        m_strPendingPath = strPath;
        m_bPendingIcon = bIcon;
    }
}

void CPictureControl::SetSharpImagePath(const QString& strPath)
{
    m_strSharpPath = strPath;
    m_bSharpTried = false;
    m_sharpCodePicture.reset();
    m_sharpImage = QImage();
    update();
}

void CPictureControl::ShowImage(const QString& strPath, bool bIcon)
{
    m_codePicture = bIcon ? std::nullopt : CPixelCodePicture::FromResource(strPath);
    // An icon is scaled to its size and has no drawing of its own at twice the pixels.
    SetSharpImagePath(bIcon ? QString() : strPath);
    if (m_codePicture)
    {
        setPixmap(QPixmap());
        update();
        return;
    }
    QImage image = LoadResourceImage(strPath);
    if (bIcon && !image.isNull() && image.size() != kIconSize)
        image = image.scaled(kIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    setPixmap(QPixmap::fromImage(std::move(image)));
}

void CPictureControl::showEvent(QShowEvent* pEvent)
{
    if (!m_strPendingPath.isEmpty())
    {
        ShowImage(m_strPendingPath, m_bPendingIcon);
        m_strPendingPath.clear();
    }
    QLabel::showEvent(pEvent);
}

QSize CPictureControl::ShownSize() const
{
    if (m_codePicture)
        return m_codePicture->Size();
    const QPixmap shown = pixmap();
    return shown.isNull() ? QSize() : shown.deviceIndependentSize().toSize();
}

bool CPictureControl::LoadSharpImage()
{
    if (!m_bSharpTried)
    {
        m_bSharpTried = true;
        const QSize size = ShownSize();
        if (!m_strSharpPath.isEmpty() && size.isValid())
        {
            m_sharpCodePicture =
                CPixelCodePicture::FromResource(m_strSharpPath + QLatin1String(kSharpSuffix));
            if (m_sharpCodePicture && m_sharpCodePicture->Size() != 2 * size)
                m_sharpCodePicture.reset();
            if (!m_sharpCodePicture)
                m_sharpImage = LoadSharpResourceImage(m_strSharpPath, size);
        }
    }
    return HasSharpImage();
}

void CPictureControl::paintEvent(QPaintEvent* pEvent)
{
    // Where the label puts a pixmap aligned top-left: the corner of its contents.
    const QPoint origin = contentsRect().topLeft();
    QPainter painter(this);
    const bool bSharp = TargetPixelRatio(painter) > 1.0 && LoadSharpImage();
    if (!m_codePicture && !bSharp)
    {
        // A bitmap is drawn pixel for pixel also when the widget is rendered into an image of
        // another pixel ratio than its screen's (the label would scale it to the screen's).
        if (!m_strSharpPath.isEmpty() && !pixmap().isNull())
        {
            painter.drawPixmap(origin, pixmap());
            return;
        }
        painter.end();
        QLabel::paintEvent(pEvent);
        return;
    }
    painter.translate(origin);
    const QRect rcArea = pEvent->rect().translated(-origin);
    if (bSharp && m_sharpCodePicture)
    {
        // The picture drawn at twice the pixels, at half the scale: its pixels meet the surface's.
        painter.scale(0.5, 0.5);
        m_sharpCodePicture->Draw(painter, QRect(rcArea.topLeft() * 2, rcArea.size() * 2));
        return;
    }
    if (bSharp)
    {
        painter.drawImage(rcArea.topLeft(), m_sharpImage,
                          QRect(rcArea.topLeft() * 2, rcArea.size() * 2) & m_sharpImage.rect());
        return;
    }
    m_codePicture->Draw(painter, rcArea);
}
