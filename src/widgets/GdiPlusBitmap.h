#pragma once

#include <QImage>
#include <QString>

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

    // Decodes the file at strPath (a Qt resource path or a file); returns true when an image was
    // decoded. On failure the bitmap holds no image.
    bool LoadFile(const QString& strPath);

private:
    QImage m_image;
};
