#pragma once

// A simulated console of the test's own, in a temporary folder, run with the sorvantine-console
// command from the test binary's folder. Sets SORVANTINE_CONSOLE_DIR for the process. The console
// is stopped and the folder removed even when the test process dies first (CCrashCleanup).

#include "support/CrashCleanup.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

class CConsoleProcess
{
public:
    CConsoleProcess()
    {
        namespace fs = std::filesystem;
        m_binDir = fs::canonical("/proc/self/exe").parent_path();
        m_folder = fs::temp_directory_path() /
                   ("sorvantine-test-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(m_folder);
        ::setenv("SORVANTINE_CONSOLE_DIR", m_folder.c_str(), 1);
        m_cleanup.Watch("SORVANTINE_CONSOLE_DIR=" + CCrashCleanup::Quoted(m_folder.string()) + " " +
                        CCrashCleanup::Quoted((m_binDir / "sorvantine-console").string()) +
                        " stop >/dev/null 2>&1; rm -rf " + CCrashCleanup::Quoted(m_folder.string()));
    }
    ~CConsoleProcess()
    {
        if (m_bServing)
            Run("stop");
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
        m_cleanup.Dismiss();
    }
    CConsoleProcess(const CConsoleProcess&) = delete;
    CConsoleProcess& operator=(const CConsoleProcess&) = delete;

    // Starts the console with these devices ("belvik,ardo"); true when it runs.
    bool Serve(const std::string& strDevices)
    {
        m_bServing = Run("serve --devices " + strDevices + " --detach") == 0;
        return m_bServing;
    }
    // Runs one command against the console in folder from another thread than the test's (the
    // environment's console folder is not looked at); returns its exit code.
    static int RunIn(const std::filesystem::path& folder, const std::filesystem::path& binDir,
                     const std::string& strArguments)
    {
        const std::string strCommand = "SORVANTINE_CONSOLE_DIR='" + folder.string() + "' '" +
                                       (binDir / "sorvantine-console").string() + "' " + strArguments +
                                       " >/dev/null 2>&1";
        const int nStatus = std::system(strCommand.c_str());
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }

    // Runs one command against the console; returns its exit code and keeps its output.
    int Run(const std::string& strArguments)
    {
        const std::string strCommand =
            "'" + (m_binDir / "sorvantine-console").string() + "' " + strArguments + " 2>&1";
        m_strOutput.clear();
        FILE* pPipe = ::popen(strCommand.c_str(), "r");
        if (!pPipe)
            return -1;
        std::array<char, 4096> buffer{};
        std::size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), pPipe)) > 0)
            m_strOutput.append(buffer.data(), n);
        const int nStatus = ::pclose(pPipe);
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }
    const std::string& Output() const { return m_strOutput; }
    const std::filesystem::path& Folder() const { return m_folder; }
    const std::filesystem::path& BinDir() const { return m_binDir; }

private:
    std::filesystem::path m_binDir;
    std::filesystem::path m_folder;
    std::string m_strOutput;
    bool m_bServing = false;
    CCrashCleanup m_cleanup;
};
