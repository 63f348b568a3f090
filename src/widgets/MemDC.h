#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>

#include <optional>

// An off-screen drawing surface for a rectangle of a target painter. Drawing goes through
// Painter() in the target's coordinates; when the object is destroyed the rectangle is copied
// to the target in one step, so the screen never shows a half-drawn state. Printer and PDF
// targets are drawn on directly (IsMemory() is false).
class CMemDC
{
public:
    // rect: the target area; when empty, the target's clip box (or its whole device).
    explicit CMemDC(QPainter& target, const QRect& rect = QRect());
    ~CMemDC();

    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    QPainter& Painter() { return m_pMemory ? *m_pMemory : m_target; }
    QPainter* operator->() { return &Painter(); }
    bool IsMemory() const { return m_pMemory.has_value(); }
    const QRect& Rect() const { return m_rect; }

private:
    QPainter& m_target;
    QRect m_rect;
    QImage m_image;
    std::optional<QPainter> m_pMemory;
};
