// Save As and Load of a Belvik map in the real main window, 100 rounds, first answered through
// Qt's own file dialogs (the program's presenter, each dialog accepted by a timer as a user
// would) and then through the script, which shows no dialog: the baseline of the same commands.
// Prints the heap in use and the resident size gained per round over rounds 2 to 101 and over
// rounds 202 to 301, and whether the dialogs keep under 2 kB a round beyond the baseline.

#include "BenchWindow.h"
#include "app/SorvantineDlg.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/ToolkitCaches.h"
#include "res/ResourceIds.h"
#include "res/ResourceInit.h"
#include "support/ConsoleProcess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <malloc.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace
{

constexpr int kRounds = 100;
constexpr int kSettleRounds = 100;
constexpr double kTargetBytesPerRound = 2048.0;

struct MemoryUse
{
    double dHeap = 0; // bytes the allocator has handed out and not taken back
    double dResident = 0;
};

MemoryUse Measure()
{
    MemoryUse use;
    use.dHeap = static_cast<double>(mallinfo2().uordblks);
    std::ifstream statm("/proc/self/statm");
    long nPages = 0, nResident = 0;
    statm >> nPages >> nResident;
    use.dResident = static_cast<double>(nResident) * 4096.0;
    return use;
}

// Accepts every file dialog that opens with strPath, as a user typing the name would, and
// agrees to replace the file.
class CDialogAnswerer
{
public:
    explicit CDialogAnswerer(std::string strPath) : m_strPath(std::move(strPath))
    {
        // The answer is queued: a timer does not fire again while its own slot runs, and the
        // dialog's replace question runs its loop inside accept.
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this]
                         {
                             QWidget* pModal = QApplication::activeModalWidget();
                             if (m_bQueued || !pModal || !pModal->isVisible())
                                 return;
                             m_bQueued = true;
                             // A dialog closed before the call runs is not answered.
                             QTimer::singleShot(0, &m_timer,
                                                [this, pShown = QPointer<QWidget>(pModal)]
                                                {
                                                    m_bQueued = false;
                                                    if (pShown && pShown == QApplication::activeModalWidget())
                                                        Answer(pShown);
                                                });
                         });
        m_timer.start(1);
    }

private:
    void Answer(QWidget* pModal)
    {
        // The dialog's own question whether to replace the file of the last round.
        if (auto* pBox = qobject_cast<QMessageBox*>(pModal))
        {
            if (QAbstractButton* pYes = pBox->button(QMessageBox::Yes))
                pYes->click();
        }
        else if (auto* pDialog = qobject_cast<QFileDialog*>(pModal))
        {
            if (auto* pEdit = pDialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                pEdit->setText(QString::fromStdString(m_strPath));
            static_cast<QDialog*>(pDialog)->accept();
        }
    }

    std::string m_strPath;
    QTimer m_timer;
    bool m_bQueued = false;
};

struct Growth
{
    MemoryUse first;   // per round over the first kRounds (after one round that makes the dialog)
    MemoryUse settled; // per round over kRounds after kSettleRounds more
};

MemoryUse PerRound(const MemoryUse& start, const MemoryUse& end)
{
    return {(end.dHeap - start.dHeap) / kRounds, (end.dResident - start.dResident) / kRounds};
}

// Runs the rounds of Save As then Load and measures two stretches of them.
Growth RunRounds(CSorvantineDlg& dlg, const std::function<void()>& beforeEachCommand)
{
    auto rounds = [&](int nCount)
    {
        for (int i = 0; i < nCount; ++i)
        {
            beforeEachCommand();
            dlg.OnCommand(kCmdFileSaveAs);
            beforeEachCommand();
            dlg.OnCommand(kCmdFileLoad);
            QApplication::processEvents();
        }
        malloc_trim(0);
        return Measure();
    };
    Growth growth;
    const MemoryUse start = rounds(1);
    const MemoryUse afterFirst = rounds(kRounds);
    growth.first = PerRound(start, afterFirst);
    const MemoryUse settledStart = rounds(kSettleRounds);
    growth.settled = PerRound(settledStart, rounds(kRounds));
    return growth;
}

} // namespace

int Run()
{
    bench::CScriptedAnswers answers;

    CConsoleProcess console;
    if (!console.Serve("belvik"))
        bench::Fail("the console did not start");
    const std::filesystem::path folder = console.Folder() / "maps";
    std::filesystem::create_directories(folder);
    const std::string strPath = (folder / "round.ms").string();

    CSorvantineDlg dlg;
    if (!dlg.Create())
        bench::Fail("the window was not made");
    dlg.show();
    dlg.OnCommand(kCmdFileNew);
    if (dlg.State().map.m_aControls.size() != 186u)
        bench::Fail("New did not build the Belvik map");

    Growth dialogs;
    {
        const auto pQtDialogs = std::make_shared<platform::qt::CQtFileDialogPresenter>();
        platform::CFileDialogPresenterScope scope(pQtDialogs);
        CDialogAnswerer answerer(strPath);
        dialogs = RunRounds(dlg, [] {});
    }
    const Growth baseline = RunRounds(dlg, [&] { answers.pDialogs->Answer(strPath); });
    if (!answers.aBoxes.empty())
        bench::Fail("a command showed a box: " + answers.aBoxes.front());
    if (dlg.State().map.m_strMapPath != strPath)
        bench::Fail("the map was not saved and loaded");

    std::printf("Save As and Load of a Belvik map, growth per round (heap in use, resident size):\n");
    auto print = [](const char* pszStretch, const MemoryUse& dialogUse, const MemoryUse& scriptUse)
    {
        const double dKept = dialogUse.dHeap - scriptUse.dHeap;
        std::printf("  %s\n", pszStretch);
        std::printf("    through Qt's file dialogs  heap %8.0f B  resident %8.0f B\n", dialogUse.dHeap,
                    dialogUse.dResident);
        std::printf("    answered by the script     heap %8.0f B  resident %8.0f B\n", scriptUse.dHeap,
                    scriptUse.dResident);
        std::printf("    kept by the dialogs        heap %8.0f B  (target under %.0f B: %s)\n", dKept,
                    kTargetBytesPerRound, dKept < kTargetBytesPerRound ? "met" : "NOT met");
    };
    print("rounds 2 to 101 (Qt's pixmap cache still filling up to its bound)", dialogs.first, baseline.first);
    print("rounds 202 to 301", dialogs.settled, baseline.settled);
    return 0;
}

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication application(argc, argv);
    InitSorvantineResources();
    // As the program sets it up.
    platform::qt::BoundToolkitCaches();
    return bench::RunBenchmark("bench_filedialogs", Run);
}
