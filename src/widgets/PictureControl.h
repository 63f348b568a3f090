#pragma once

#include "res/ResourceImage.h"

#include <QLabel>
#include <QSize>
#include <QString>

#include <optional>

// A picture control of a dialog template: shows one image resource. An image given while the
// control is hidden is loaded when the control is first shown, so start-up pays only for the
// pictures it shows. A bitmap stored as row codes is drawn from its codes, the rows each paint
// needs, so the control holds no pixels of it. Painted on a surface of more than one pixel per
// pixel (a screen at 150 % or 200 %), the control shows the bitmap's drawing at twice the pixels
// instead, read at the first such paint.
class CPictureControl final : public QLabel
{
    Q_OBJECT

public:
    // An icon picture shows its icon at the large-icon size and takes that size itself.
    static constexpr QSize kIconSize{32, 32};

    explicit CPictureControl(QWidget* pParent);

    // Shows the bitmap at this resource path (":/bmp/N"), or the icon (":/icon/N") scaled to
    // kIconSize, which the control then keeps as its size.
    void SetImagePath(const QString& strPath, bool bIcon = false);
    bool HasPendingImage() const { return !m_strPendingPath.isEmpty(); }
    // For a pixmap set with setPixmap: the resource path of its bitmap (":/bmp/N"), whose
    // drawing at twice the pixels is shown on such surfaces.
    void SetSharpImagePath(const QString& strPath);
    // Whether the drawing at twice the pixels has been read.
    bool HasSharpImage() const { return m_sharpCodePicture.has_value() || !m_sharpImage.isNull(); }

protected:
    void showEvent(QShowEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void ShowImage(const QString& strPath, bool bIcon);
    // Reads the drawing at twice the pixels on first use; false when the build has none.
    bool LoadSharpImage();
    QSize ShownSize() const;

    QString m_strPendingPath;
    bool m_bPendingIcon = false;
    std::optional<CPixelCodePicture> m_codePicture;
    // The same bitmap drawn at twice the pixels (resource path + kSharpSuffix), as row codes or
    // pixels, read from m_strSharpPath at the first paint that needs it.
    QString m_strSharpPath;
    bool m_bSharpTried = false;
    std::optional<CPixelCodePicture> m_sharpCodePicture;
    QImage m_sharpImage;
};
