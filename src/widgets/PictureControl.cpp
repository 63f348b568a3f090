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
    m_runPicture->Draw(painter, pEvent->rect().translated(-origin));
}
