#pragma once

#include <QImage>

#include <utility>

// Owns one decoded image, or none. Copies share the pixels until one of them changes them.
class CGdiPlusBitmap
{
public:
    CGdiPlusBitmap() = default;
    explicit CGdiPlusBitmap(QImage image) : m_image(std::move(image)) {}
    virtual ~CGdiPlusBitmap() = default;

    CGdiPlusBitmap(const CGdiPlusBitmap&) = default;
    CGdiPlusBitmap& operator=(const CGdiPlusBitmap&) = default;
    CGdiPlusBitmap(CGdiPlusBitmap&&) = default;
    CGdiPlusBitmap& operator=(CGdiPlusBitmap&&) = default;

    bool IsNull() const { return m_image.isNull(); }
    const QImage& Image() const { return m_image; }
    void Attach(QImage image) { m_image = std::move(image); }
    void Empty() { m_image = QImage(); }

private:
    QImage m_image;
};
