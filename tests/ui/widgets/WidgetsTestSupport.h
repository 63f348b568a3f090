#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QScreen>
#include <QThread>
#include <QWidget>

#include <cstdlib>
#include <functional>

// A parent window filled with one colour.
inline void FillBackground(QWidget& widget, const QColor& colour)
{
    QPalette colours = widget.palette();
    colours.setColor(QPalette::Window, colour);
    widget.setPalette(colours);
    widget.setAutoFillBackground(true);
}

// Shows the window and lets every pending paint and event happen.
inline void ShowAndSettle(QWidget& window)
{
    window.show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

// Processes events until the condition holds; false after nTimeoutMs.
inline bool WaitUntil(const std::function<bool()>& condition, int nTimeoutMs = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition())
    {
        if (timer.elapsed() > nTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

inline QImage Grab(QWidget& widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// What the window system shows of a top-level window: its surface as the last paints left it.
inline QImage GrabScreen(QWidget& window)
{
    return window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Number of pixels within rect whose colour is within nTolerance of colour on every channel.
inline int CountColour(const QImage& image, const QRect& rect, const QColor& colour, int nTolerance = 0)
{
    int nCount = 0;
    const QRect rectInside = rect & image.rect();
    for (int y = rectInside.top(); y <= rectInside.bottom(); ++y)
        for (int x = rectInside.left(); x <= rectInside.right(); ++x)
        {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) <= nTolerance &&
                std::abs(pixel.green() - colour.green()) <= nTolerance &&
                std::abs(pixel.blue() - colour.blue()) <= nTolerance)
                ++nCount;
        }
    return nCount;
}

// A solid image with a square of another colour, transparent elsewhere when fill is transparent.
inline QImage SquareImage(QSize size, const QColor& fill, const QRect& square, const QColor& squareColour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    QPainter painter(&image);
    painter.fillRect(square, squareColour);
    return image;
}
