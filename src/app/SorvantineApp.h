#pragma once

#include "platform/System.h"

#include <memory>

class QApplication;

// The program's name: the application name that windows without a title of their own show.
inline constexpr const char* kProgramName = "Sorvantine";
// Gives the running QApplication the program's name.
void NameApplication();

// The application object: one copy at a time, a supported system, the graphics system started,
// the main window run modally. The program lives as long as that window.
class CSorvantineApp
{
public:
    CSorvantineApp(int& argc, char** argv);
    ~CSorvantineApp();
    CSorvantineApp(const CSorvantineApp&) = delete;
    CSorvantineApp& operator=(const CSorvantineApp&) = delete;

    // Runs the whole program; always returns false, as there is no message loop of its own.
    bool InitInstance();
    // Shuts the graphics system down; returns the process exit code.
    int ExitInstance();

    // Set before the version check; true on version 5.1, handed to the main window.
    bool m_bXPStyle = false;

private:
    int& m_argc;
    char** m_argv;
    std::unique_ptr<QApplication> m_pGraphics; // the graphics system, started once the checks pass
};
