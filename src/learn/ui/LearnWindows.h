#pragma once

#include "learn/LearnController.h"
#include "learn/ui/LearningDlg.h"

#include <memory>

class QWidget;

// The program's learning dialogs over a parent window: CLearnDialog run modally, CLearningDlg
// kept from its creation until it is deleted.
class CLearnWindows final : public ILearnWindows
{
public:
    // pParent must outlive this object.
    explicit CLearnWindows(QWidget* pParent) : m_pParent(pParent) {}

    int RunLearnDialog(const std::vector<std::string>& aLines, ILearnDialogHost& host) override;
    void CreatePopup(ILearningPopupHost& host) override;
    void DeletePopup() override { m_pPopup.reset(); }
    void ShowPopupTexts(const std::string& strMidi, const std::string& strValue) override;
    void ShowPopupPressRelease(const std::string& strText) override;
    void ShowPopupHistory() override;

    // The popup, shown or hidden; nullptr when there is none.
    CLearningDlg* Popup() const { return m_pPopup.get(); }

private:
    QWidget* m_pParent;
    std::unique_ptr<CLearningDlg> m_pPopup;
};
