#pragma once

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
