#pragma once

// What the driver benchmarks of the main window share at their start: the command line and the
// placement of their processes, the offscreen Qt application with the program's resources,
// scripted boxes and file dialogs, a console serving one Belvik, and the bare baselines beside
// it. Members are made in that order, so the processes started later share the placement.

#include "res/ResourceInit.h"
#include "support/ConsoleProcess.h"

#include "BareRoundTrips.h"
#include "BenchFailure.h"
#include "BenchWindow.h"

#include <QApplication>

#include <string>

namespace bench
{

class CConsoleWindowBench
{
public:
    CConsoleWindowBench(int argc, char** argv, int nDefaultRuns, const char* pszProgram)
        : m_options(ParseDriverBenchOptions(argc, argv, nDefaultRuns, pszProgram)),
          m_strPlacement(PlaceProcesses(m_options)), m_nArgc(argc), m_application(Offscreen(m_nArgc), argv),
          m_bare(StartConsole())
    {
    }
    CConsoleWindowBench(const CConsoleWindowBench&) = delete;
    CConsoleWindowBench& operator=(const CConsoleWindowBench&) = delete;

    int Runs() const { return m_options.nRuns; }
    // The line of the report that says where the processes run.
    const std::string& Placement() const { return m_strPlacement; }
    CScriptedAnswers& Answers() { return m_answers; }
    CConsoleProcess& Console() { return m_console; }
    CBareBaselines& Bare() { return m_bare; }

private:
    // The window is drawn offscreen unless the environment picks a platform.
    static int& Offscreen(int& nArgc)
    {
        UseOffscreenUnlessSet();
        return nArgc;
    }

    std::string StartConsole()
    {
        InitSorvantineResources();
        if (!m_console.Serve("belvik"))
            Fail("the console did not start");
        return m_console.Folder().string();
    }

    DriverBenchOptions m_options;
    std::string m_strPlacement;
    int m_nArgc; // QApplication keeps a reference to it
    QApplication m_application;
    CScriptedAnswers m_answers;
    CConsoleProcess m_console;
    CBareBaselines m_bare;
};

} // namespace bench
