#include "learn/ui/LearnWindows.h"

#include "learn/ui/LearnDialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

int CLearnWindows::RunLearnDialog(const std::vector<std::string>& aLines, ILearnDialogHost& host)
{
    CLearnDialog dlg(aLines, host, m_pParent);
    return dlg.DoModal();
}

void CLearnWindows::CreatePopup(ILearningPopupHost& host)
{
    m_pPopup = std::make_unique<CLearningDlg>(host, m_pParent);
    if (!m_pPopup->Create())
        return;
    // Beside the window rather than over the picture, whose controls the user goes on to click.
    if (m_pParent)
    {
        const QRect frame = m_pParent->frameGeometry();
        const QScreen* pScreen = m_pParent->screen();
        const QRect screen = pScreen ? pScreen->availableGeometry() : QRect();
        const QPoint at(frame.right() + 1, frame.top());
        if (screen.contains(QRect(at, m_pPopup->frameGeometry().size())))
            m_pPopup->move(at);
    }
}

void CLearnWindows::ShowPopupTexts(const std::string& strMidi, const std::string& strValue)
{
    if (m_pPopup)
        m_pPopup->SetTexts(strMidi, strValue);
}

void CLearnWindows::ShowPopupPressRelease(const std::string& strText)
{
    if (m_pPopup)
        m_pPopup->SetPressRelease(strText);
}

void CLearnWindows::ShowPopupHistory()
{
    if (m_pPopup)
        m_pPopup->HistoryChanged();
}
