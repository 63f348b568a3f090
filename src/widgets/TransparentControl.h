#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>
#include <deque>

class QPainter;
class QWidget;

// Paints what lies behind widget: its ancestors' own painting and the siblings stacked below it,
// each clipped to the widget's rectangle. The widget itself and anything above it are left out,
// so this may be called from the widget's own paint handler. The painter's origin is the
// widget's top-left corner.
void PaintBehind(QPainter& painter, const QWidget& widget);

// The same as an image of the widget's size (premultiplied ARGB, the widget's pixel ratio, or
// dRatio when given); transparent where nothing lies behind.
QImage GrabBehind(const QWidget& widget);
QImage GrabBehind(const QWidget& widget, qreal dRatio);

// Lets a widget draw its bitmaps with a transparent colour over its parent's pixels. Scratch
// surfaces are kept in a queue and freed with the object; a request for a size already in the
// queue reuses that surface, so repeated paints do not grow it.
class CTransparentControl
{
public:
    explicit CTransparentControl(QWidget& widget) : m_widget(widget) {}
    virtual ~CTransparentControl() = default;

    CTransparentControl(const CTransparentControl&) = delete;
    CTransparentControl& operator=(const CTransparentControl&) = delete;

    // A premultiplied ARGB surface of size (in device pixels), cleared to transparent.
    QImage& CreateScratchSurface(QSize size);
    std::size_t ScratchSurfaceCount() const { return m_aScratch.size(); }

    void EnableBackground(bool bEnable) { m_bBackground = bEnable; }
    bool IsBackgroundEnabled() const { return m_bBackground; }

    // Paints the parent's content under the widget into a scratch surface of the widget's size
    // and returns it; nullptr while background painting is switched off.
    const QImage* PaintParentBackground();
    // Whether painter draws into the window's own surface, where the toolkit has painted the
    // widget's ancestors and the siblings below it before the widget: there the parent's
    // content is already under the widget and need not be painted again.
    bool PaintsOverParentPixels(const QPainter& painter) const;

private:
    QWidget& m_widget;
    std::deque<QImage> m_aScratch;
    bool m_bBackground = false;
};
