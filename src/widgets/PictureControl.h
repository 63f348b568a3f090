#pragma once

#include <QLabel>
#include <QString>

// A picture control of a dialog template: shows one image resource. An image given while the
// control is hidden is loaded when the control is first shown, so start-up pays only for the
// pictures it shows.
class CPictureControl final : public QLabel
{
    Q_OBJECT

public:
    explicit CPictureControl(QWidget* pParent);

    // Shows the image at this resource path (":/bmp/N", ":/icon/N").
    void SetImagePath(const QString& strPath);
    bool HasPendingImage() const { return !m_strPendingPath.isEmpty(); }

protected:
    void showEvent(QShowEvent* pEvent) override;

private:
    QString m_strPendingPath;
};
