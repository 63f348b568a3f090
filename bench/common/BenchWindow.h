#pragma once

// What the benchmarks of the main window share: the offscreen default, the count of the writes a
// driver served, and the boxes and file dialogs answered from a script so that nothing ever
// waits for a user.

#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "support/ConsoleProcess.h"

#include "BenchFailure.h"

#include <QApplication>
#include <QWidget>
#include <QtGlobal>

#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bench
{

// The window is drawn offscreen unless the environment picks a platform (xvfb-run does).
inline void UseOffscreenUnlessSet()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

// Paints everything that is pending, as the window would before the user sees it.
inline void PaintNow(QWidget& window)
{
    window.repaint();
    QApplication::processEvents();
}

// Boxes nobody scripted are printed to standard error, after pszProgram, and answered with
// answer. Installed for the object's lifetime.
class CReportedBoxes
{
public:
    CReportedBoxes(const char* pszProgram, platform::MessageBoxResult answer)
    {
        m_pBoxes->SetUnscriptedHandler(
            [pszProgram, answer](const platform::MessageBoxRequest& request)
            {
                std::fprintf(stderr, "%s: unexpected box: %s\n", pszProgram, request.strText.c_str());
                return answer;
            });
    }
    CReportedBoxes(const CReportedBoxes&) = delete;
    CReportedBoxes& operator=(const CReportedBoxes&) = delete;

private:
    std::shared_ptr<platform::CScriptedMessageBoxes> m_pBoxes =
        std::make_shared<platform::CScriptedMessageBoxes>();
    platform::CMessageBoxPresenterScope m_scope{m_pBoxes};
};

// How many writes the first device's driver served since the last call, read from its log,
// which the call empties (a log bounded in entries could not count a long run). Fails unless
// they are nExpected, when given.
inline std::size_t TakeWritesServed(CConsoleProcess& console,
                                    std::optional<std::size_t> nExpected = std::nullopt)
{
    if (console.Run("log 1 --clear") != 0)
        Fail("the driver's log cannot be read");
    const std::string& strLog = console.Output();
    std::size_t nWrites = 0;
    for (std::size_t nAt = strLog.find("  write "); nAt != std::string::npos;
         nAt = strLog.find("  write ", nAt + 1))
        ++nWrites;
    if (nExpected && nWrites != *nExpected)
        Fail("the driver served " + std::to_string(nWrites) + " writes, not " + std::to_string(*nExpected));
    return nWrites;
}

// Every box is answered No and kept in aBoxes, so that a run can tell that nothing asked or
// complained; file dialogs are answered from pDialogs. Installed for the object's lifetime.
class CScriptedAnswers
{
public:
    CScriptedAnswers()
    {
        m_pBoxes->SetUnscriptedHandler(
            [this](const platform::MessageBoxRequest& request)
            {
                aBoxes.push_back(request.strText);
                return platform::MessageBoxResult::No;
            });
    }
    CScriptedAnswers(const CScriptedAnswers&) = delete;
    CScriptedAnswers& operator=(const CScriptedAnswers&) = delete;

    std::vector<std::string> aBoxes;
    const std::shared_ptr<platform::CScriptedFileDialogs> pDialogs =
        std::make_shared<platform::CScriptedFileDialogs>();

private:
    std::shared_ptr<platform::CScriptedMessageBoxes> m_pBoxes =
        std::make_shared<platform::CScriptedMessageBoxes>();
    platform::CMessageBoxPresenterScope m_boxScope{m_pBoxes};
    platform::CFileDialogPresenterScope m_dialogScope{pDialogs};
};

} // namespace bench
