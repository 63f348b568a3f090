#include "widgets/MemDC.h"

#include <QPaintDevice>
#include <QPaintEngine>

namespace
{

bool IsPrintTarget(QPainter& target)
{
    const QPaintDevice* pDevice = target.device();
    if (pDevice != nullptr && pDevice->devType() == QInternal::Printer)
        return true;
    const QPaintEngine* pEngine = target.paintEngine();
    return pEngine != nullptr && pEngine->type() == QPaintEngine::Pdf;
}

QRect DefaultRect(QPainter& target)
{
    if (target.hasClipping())
    {
        const QRect rectClip = target.clipBoundingRect().toAlignedRect();
        if (!rectClip.isEmpty())
            return rectClip;
    }
    const QPaintDevice* pDevice = target.device();
    if (pDevice == nullptr)
        return QRect();
    // The device's size in the painter's logical coordinates.
    return target.transform().inverted().mapRect(QRect(0, 0, pDevice->width(), pDevice->height()));
}

} // namespace

CMemDC::CMemDC(QPainter& target, const QRect& rect)
    : m_target(target), m_rect(rect.isEmpty() ? DefaultRect(target) : rect)
{
    if (IsPrintTarget(target) || m_rect.isEmpty())
        return;
    const QPaintDevice* pDevice = target.device();
    const qreal dRatio = pDevice != nullptr ? pDevice->devicePixelRatioF() : 1.0;
    m_image = QImage(m_rect.size() * dRatio, QImage::Format_ARGB32_Premultiplied);
    m_image.setDevicePixelRatio(dRatio);
    // Transparent where the caller draws nothing, so the copy leaves those target pixels alone.
    m_image.fill(Qt::transparent);
    m_pMemory.emplace(&m_image);
    m_pMemory->setFont(target.font());
    m_pMemory->setRenderHints(target.renderHints());
    m_pMemory->translate(-m_rect.topLeft());
}

CMemDC::~CMemDC()
{
    if (!m_pMemory)
        return;
    m_pMemory->end();
    m_target.drawImage(m_rect.topLeft(), m_image);
}
