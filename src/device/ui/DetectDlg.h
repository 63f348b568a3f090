#pragma once

#include "device/DeviceChooser.h"
#include "widgets/TemplateDialog.h"

#include <string>
#include <vector>

// The device selection dialog: one line per compatible device, in enumeration order. Run
// modally it returns the chosen line's position, or -1 when cancelled.
class CDetectDlg final : public CTemplateDialog
{
    Q_OBJECT

public:
    CDetectDlg(const std::vector<std::string>& aDeviceLabels, QWidget* pParent);

protected:
    bool OnInitDialog() override;
    // Ends with the selected line; with no line selected nothing happens.
    void OnOK() override;
    void OnCancel() override { EndDialog(-1); }

private:
    std::vector<std::string> m_aDeviceLabels;
};

// The program's device selection: a CDetectDlg over the window given.
class CDetectDeviceSelection final : public IDeviceSelectionDialog
{
public:
    // pParent must outlive this object.
    explicit CDetectDeviceSelection(QWidget* pParent) : m_pParent(pParent) {}

    int Run(const std::vector<std::string>& aLabels) override;

private:
    QWidget* m_pParent;
};
