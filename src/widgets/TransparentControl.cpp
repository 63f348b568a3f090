#include "widgets/TransparentControl.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

namespace
{

// A widget whose own painting covers its rectangle, so nothing further behind can show.
bool PaintsOwnBackground(const QWidget& widget)
{
    return widget.isWindow() || widget.autoFillBackground() || widget.testAttribute(Qt::WA_OpaquePaintEvent);
}

// Paints the area rect (in widget's coordinates) of what lies behind widget; the painter's origin
// corresponds to rect's top-left corner.
void PaintBehindRect(QPainter& painter, const QWidget& widget, const QRect& rect)
{
    QWidget* pParent = widget.parentWidget();
    if (pParent == nullptr || widget.isWindow())
        return;
    const QRect rectInParent = rect.translated(widget.pos());

    if (!PaintsOwnBackground(*pParent))
        PaintBehindRect(painter, *pParent, rectInParent);

    // The parent alone: its background (when it fills one) and its paint handler.
    QWidget::RenderFlags flags;
    if (PaintsOwnBackground(*pParent))
        flags |= QWidget::DrawWindowBackground;
    pParent->render(&painter, QPoint(0, 0), QRegion(rectInParent), flags);

    // Siblings below widget in stacking order, each with its own children.
    for (QObject* pObject : pParent->children())
    {
        if (pObject == &widget)
            break;
        auto* pSibling = qobject_cast<QWidget*>(pObject);
        if (pSibling == nullptr || pSibling->isWindow() || pSibling->isHidden())
            continue;
        const QRect rectShared = pSibling->geometry() & rectInParent;
        if (rectShared.isEmpty())
            continue;
        QWidget::RenderFlags siblingFlags = QWidget::DrawChildren;
        if (pSibling->autoFillBackground())
            siblingFlags |= QWidget::DrawWindowBackground;
        pSibling->render(&painter, rectShared.topLeft() - rectInParent.topLeft(),
                         QRegion(rectShared.translated(-pSibling->pos())), siblingFlags);
    }
}

} // namespace

void PaintBehind(QPainter& painter, const QWidget& widget)
{
    PaintBehindRect(painter, widget, widget.rect());
}

QImage GrabBehind(const QWidget& widget)
{
    return GrabBehind(widget, widget.devicePixelRatioF());
}

QImage GrabBehind(const QWidget& widget, qreal dRatio)
{
    QImage image(widget.size() * dRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PaintBehind(painter, widget);
    return image;
}

QImage& CTransparentControl::CreateScratchSurface(QSize size)
{
    for (QImage& surface : m_aScratch)
    {
        if (surface.size() == size)
        {
            surface.fill(Qt::transparent);
            return surface;
        }
    }
    QImage& surface = m_aScratch.emplace_back(size, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Qt::transparent);
    return surface;
}

const QImage* CTransparentControl::PaintParentBackground()
{
    if (!m_bBackground)
        return nullptr;
    const qreal dRatio = m_widget.devicePixelRatioF();
    QImage& surface = CreateScratchSurface(m_widget.size() * dRatio);
    surface.setDevicePixelRatio(dRatio);
    QPainter painter(&surface);
    PaintBehind(painter, m_widget);
    return &surface;
}

bool CTransparentControl::PaintsOverParentPixels(const QPainter& painter) const
{
    QBackingStore* pStore = m_widget.window()->backingStore();
    const QPaintEngine* pEngine = painter.paintEngine();
    return pStore != nullptr && pEngine != nullptr && pEngine->paintDevice() == pStore->paintDevice();
}
