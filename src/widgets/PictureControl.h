#pragma once

#include "res/ResourceImage.h"

#include <QLabel>
#include <QSize>
#include <QString>

#include <optional>

// The resource path suffix of a bitmap drawn at twice the pixels (":/bmp/131@2x").
inline constexpr const char* kSharpSuffix = "@2x";

// A picture control of a dialog template: shows one image resource. An image given while the
// control is hidden is loaded when the control is first shown, so start-up pays only for the
// pictures it shows. A bitmap stored as row runs is drawn from its runs, the rows each paint
// needs, so the control holds no pixels of it.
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

protected:
    void showEvent(QShowEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    void ShowImage(const QString& strPath, bool bIcon);

    QString m_strPendingPath;
    bool m_bPendingIcon = false;
    std::optional<CPixelRunPicture> m_runPicture;
    // The same bitmap drawn at twice the pixels (resource path + kSharpSuffix), shown on screens
    // of more than one device pixel per pixel; none when the build has no such drawing.
    std::optional<CPixelRunPicture> m_sharpRunPicture;
};
