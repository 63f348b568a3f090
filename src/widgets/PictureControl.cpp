#include "widgets/PictureControl.h"

#include "widgets/ResourcePath.h"

#include <QPixmap>

CPictureControl::CPictureControl(QWidget* pParent) : QLabel(pParent)
{
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CPictureControl::SetImagePath(const QString& strPath)
{
    if (isVisible())
    {
        m_strPendingPath.clear();
        setPixmap(QPixmap::fromImage(LoadResourceImage(strPath)));
    }
    else
        m_strPendingPath = strPath;
}

void CPictureControl::showEvent(QShowEvent* pEvent)
{
    if (!m_strPendingPath.isEmpty())
    {
        setPixmap(QPixmap::fromImage(LoadResourceImage(m_strPendingPath)));
        m_strPendingPath.clear();
    }
    QLabel::showEvent(pEvent);
}
