// Finding controls on a Belvik (186 controls), in the real main window on the offscreen
// platform against a console of its own: from a character typed into the find field to the
// selector filtered and the picture's outlines painted. Beside it, the search of the rows alone
// in the same run. Prints both medians and whether the whole stays under 2 ms.

#include "BenchStats.h"
#include "BenchWindow.h"
#include "app/SorvantineDlg.h"
#include "editor/ControlFinder.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"
#include "res/ResourceInit.h"
#include "support/ConsoleProcess.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

using bench::Median;
using bench::Milliseconds;
using bench::Percentile;

using Clock = std::chrono::steady_clock;

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication application(argc, argv);
    InitSorvantineResources();
    platform::CMessageBoxPresenterScope scope(std::make_shared<platform::CScriptedMessageBoxes>());
    CConsoleProcess console;
    if (!console.Serve("belvik"))
    {
        std::fprintf(stderr, "the console did not start\n");
        return 1;
    }
    CSorvantineDlg dlg;
    if (!dlg.Create())
        return 1;
    dlg.OnCommand(kCmdFileNew);
    if (dlg.State().map.m_aControls.size() != 186u)
    {
        std::fprintf(stderr, "New did not build the Belvik map\n");
        return 1;
    }
    QLineEdit* pField = dlg.FindBar()->Field();
    auto* pSelector = dlg.Item<QComboBox>(kIdcControlSelector);

    // Each run types a word one character at a time, then clears it: every step filters anew.
    const char* const aWords[] = {"push", "fader", "led 4", "b0 0", "note on"};
    constexpr int kRuns = 40;
    std::vector<double> aTyped, aSearch;
    for (int nRun = 0; nRun < kRuns; ++nRun)
    {
        for (const char* pszWord : aWords)
        {
            std::string strSoFar;
            for (const char* p = pszWord; *p != '\0'; ++p)
            {
                strSoFar += *p;
                const auto start = Clock::now();
                QTest::keyClick(pField, *p);
                dlg.repaint();
                aTyped.push_back(Milliseconds(Clock::now() - start));

                const auto searchStart = Clock::now();
                const auto aRows = FindControls(dlg.State().map, dlg.Editor()->Markers().Lists(), {strSoFar});
                aSearch.push_back(Milliseconds(Clock::now() - searchStart));
                if (static_cast<int>(aRows.size()) != pSelector->count())
                {
                    std::fprintf(stderr, "the selector lists %d controls, the search found %zu\n",
                                 pSelector->count(), aRows.size());
                    return 1;
                }
            }
            pField->clear();
        }
    }
    const double typed = Median(aTyped);
    const double search = Median(aSearch);
    std::printf("Finding controls on the Belvik, %zu typed characters, medians:\n", aTyped.size());
    std::printf("  search of the 186 rows alone        %8.3f ms\n", search);
    std::printf("  typed character to selector painted %8.3f ms  (target under 2 ms: %s)\n", typed,
                typed < 2.0 ? "met" : "not met");
    std::printf("  typed character, 90th percentile    %8.3f ms, slowest %.3f ms\n", Percentile(aTyped, 0.9),
                Percentile(aTyped, 1.0));
    return 0;
}
