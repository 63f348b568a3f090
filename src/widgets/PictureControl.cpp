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

void CPictureControl::ShowImage(const QString& strPath, bool bIcon)
{
    m_runPicture = bIcon ? std::nullopt : CPixelRunPicture::FromResource(strPath);
    m_sharpRunPicture = m_runPicture ? CPixelRunPicture::FromResource(strPath + kSharpSuffix) : std::nullopt;
    if (m_sharpRunPicture && m_sharpRunPicture->Size() != 2 * m_runPicture->Size())
        m_sharpRunPicture.reset();
    if (m_runPicture)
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

void CPictureControl::paintEvent(QPaintEvent* pEvent)
{
    if (!m_runPicture)
    {
        QLabel::paintEvent(pEvent);
        return;
    }
    // Where the label puts a pixmap aligned top-left: the corner of its contents.
    const QPoint origin = contentsRect().topLeft();
    QPainter painter(this);
    painter.translate(origin);
    const QRect rcArea = pEvent->rect().translated(-origin);
    // On a screen of more than one device pixel per pixel the picture drawn at twice the pixels
    // is drawn at half the scale, so that its pixels meet the screen's.
    if (m_sharpRunPicture && devicePixelRatioF() > 1.0)
    {
        painter.scale(0.5, 0.5);
        m_sharpRunPicture->Draw(painter, QRect(rcArea.topLeft() * 2, rcArea.size() * 2));
        return;
    }
    m_runPicture->Draw(painter, rcArea);
}
