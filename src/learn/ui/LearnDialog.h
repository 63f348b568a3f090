#pragma once

#include "learn/LearnController.h"
#include "widgets/TemplateDialog.h"

#include <string>
#include <vector>

// The port dialog of the Learn command (template 301): one line per MIDI input port. Run
// modally it ends with the chosen line's position, or -1 when cancelled. While learning runs
// its button reads "Stop Learning" and stops it, and the dialog stays open for another choice.
class CLearnDialog final : public CTemplateDialog
{
    Q_OBJECT

public:
    // host must outlive the dialog.
    CLearnDialog(const std::vector<std::string>& aLines, ILearnDialogHost& host, QWidget* pParent);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override { EndDialog(-1); }

private:
    std::vector<std::string> m_aLines;
    ILearnDialogHost& m_host;
};
