#pragma once

#include "learn/LearnController.h"
#include "widgets/TemplateDialog.h"

#include <string>

// The modeless learning popup (template 302, "Message received"): the Midi and Value texts of
// the last message received, and a hint on how to copy them into a control. Enter does nothing;
// the close box and Escape ask the host whether to quit learning, and hide the popup on Yes.
class CLearningDlg final : public CTemplateDialog
{
    Q_OBJECT

public:
    // host must outlive the popup.
    CLearningDlg(ILearningPopupHost& host, QWidget* pParent);

    void SetTexts(const std::string& strMidi, const std::string& strValue);

protected:
    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;

private:
    ILearningPopupHost& m_host;
};
