#pragma once

#include <QObject>

#include <memory>

class CTemplateDialog;
class QEvent;

// Start-up probe for the start-up benchmark and the process tests, off unless the environment
// variable SORVANTINE_SHOWN_PROBE is set. Once the main window's first paint has been processed
// it prints one line "shown <steady clock in ns> <width>x<height>" to stdout; with the value
// "exit" it then ends the main window with 0. The clock is CLOCK_MONOTONIC, so the time can be
// compared with one taken by the process that started the program. Each time the window is
// brought forward at a later copy's request it prints "forward <steady clock in ns>".
class CShownProbe final : public QObject
{
public:
    CShownProbe(CTemplateDialog& dlg, bool bExit);

    bool eventFilter(QObject* pObject, QEvent* pEvent) override;
    void ReportForward();

private:
    void Report();

    CTemplateDialog& m_dlg;
    bool m_bExit;
    bool m_bSeen = false;
};

// Installs the probe on dlg when the environment asks for it; keep the result while dlg runs.
std::unique_ptr<CShownProbe> MakeShownProbe(CTemplateDialog& dlg);
