#pragma once

// A simulated console of the test's own, in a temporary folder, run with the sorvantine-console
// command from the test binary's folder. Sets SORVANTINE_CONSOLE_DIR for the process. On Linux
// the console is stopped and the folder removed even when the test process dies first
// (CCrashCleanup).
//
// On Windows the console is the stand-in kernel-mode driver that sorvantine-console.exe loads
// (sim/win32): one per Wine prefix, whatever the folder, so the tests of a binary take turns.

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The environment calls of the tests, in the C runtime's Windows form.
inline int setenv(const char* pszName, const char* pszValue, int)
{
    return ::_putenv_s(pszName, pszValue);
}
inline int unsetenv(const char* pszName)
{
    return ::_putenv_s(pszName, "");
}
#else
#include "support/CrashCleanup.h"
#endif

namespace test_support
{

// The folder of the running test binary.
inline std::filesystem::path BinaryFolder()
{
#if defined(_WIN32)
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    return std::filesystem::path(szPath).parent_path();
#else
    return std::filesystem::canonical("/proc/self/exe").parent_path();
#endif
}

// Runs sorvantine-console from binDir with the arguments (the console folder in the environment
// when strFolder is empty); returns its exit code, and what it printed (both streams, line ends
// as '\n') into pOutput when given.
inline int RunConsoleCommand(const std::filesystem::path& binDir, const std::string& strArguments,
                             std::string* pOutput, const std::string& strFolder = {})
{
#if defined(_WIN32)
    static_cast<void>(strFolder);
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE hRead = nullptr;
    HANDLE hWrite = nullptr;
    if (!::CreatePipe(&hRead, &hWrite, &inherit, 0))
        return -1;
    ::SetHandleInformation(hRead, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = hWrite;
    startup.hStdError = hWrite;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    std::string strCommand = "\"" + (binDir / "sorvantine-console.exe").string() + "\" " + strArguments;
    PROCESS_INFORMATION process{};
    const BOOL bStarted = ::CreateProcessA(nullptr, strCommand.data(), nullptr, nullptr, TRUE,
                                           CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    ::CloseHandle(hWrite);
    if (!bStarted)
    {
        ::CloseHandle(hRead);
        return -1;
    }
    std::string strOutput;
    char aChunk[4096];
    DWORD nRead = 0;
    while (::ReadFile(hRead, aChunk, sizeof(aChunk), &nRead, nullptr) && nRead > 0)
        for (DWORD i = 0; i < nRead; ++i)
            if (aChunk[i] != '\r')
                strOutput += aChunk[i];
    ::CloseHandle(hRead);
    ::WaitForSingleObject(process.hProcess, INFINITE);
    DWORD nExit = 0;
    ::GetExitCodeProcess(process.hProcess, &nExit);
    ::CloseHandle(process.hProcess);
    ::CloseHandle(process.hThread);
    if (pOutput != nullptr)
        *pOutput = std::move(strOutput);
    return static_cast<int>(nExit);
#else
    std::string strCommand = "'" + (binDir / "sorvantine-console").string() + "' " + strArguments + " 2>&1";
    if (!strFolder.empty())
        strCommand = "SORVANTINE_CONSOLE_DIR='" + strFolder + "' " + strCommand;
    if (pOutput == nullptr)
        strCommand += " >/dev/null";
    FILE* pPipe = ::popen(strCommand.c_str(), "r");
    if (!pPipe)
        return -1;
    std::string strOutput;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pPipe)) > 0)
        strOutput.append(buffer.data(), n);
    const int nStatus = ::pclose(pPipe);
    if (pOutput != nullptr)
        *pOutput = std::move(strOutput);
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
#endif
}

} // namespace test_support

class CConsoleProcess
{
public:
    CConsoleProcess()
    {
        namespace fs = std::filesystem;
        m_binDir = test_support::BinaryFolder();
        m_folder = fs::temp_directory_path() /
                   ("sorvantine-test-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(m_folder);
        ::setenv("SORVANTINE_CONSOLE_DIR", m_folder.string().c_str(), 1);
#if !defined(_WIN32)
        m_cleanup.Watch("SORVANTINE_CONSOLE_DIR=" + CCrashCleanup::Quoted(m_folder.string()) + " " +
                        CCrashCleanup::Quoted((m_binDir / "sorvantine-console").string()) +
                        " stop >/dev/null 2>&1; rm -rf " + CCrashCleanup::Quoted(m_folder.string()));
#endif
    }
    ~CConsoleProcess()
    {
        if (m_bServing)
            Run("stop");
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
#if !defined(_WIN32)
        m_cleanup.Dismiss();
#endif
    }
    CConsoleProcess(const CConsoleProcess&) = delete;
    CConsoleProcess& operator=(const CConsoleProcess&) = delete;

    // Starts the console with these devices ("belvik,ardo"); true when it runs.
    bool Serve(const std::string& strDevices)
    {
        m_bServing = Run("serve --devices " + strDevices + " --detach") == 0;
        if (!m_bServing)
            std::fprintf(stderr, "the console did not start: %s\n", m_strOutput.c_str());
        return m_bServing;
    }
    // Runs one command against the console in folder from another thread than the test's (the
    // environment's console folder is not looked at); returns its exit code.
    static int RunIn(const std::filesystem::path& folder, const std::filesystem::path& binDir,
                     const std::string& strArguments)
    {
        return test_support::RunConsoleCommand(binDir, strArguments, nullptr, folder.string());
    }

    // Runs one command against the console; returns its exit code and keeps its output.
    int Run(const std::string& strArguments)
    {
        m_strOutput.clear();
        return test_support::RunConsoleCommand(m_binDir, strArguments, &m_strOutput);
    }
    const std::string& Output() const
    {
        return m_strOutput;
    }
    const std::filesystem::path& Folder() const
    {
        return m_folder;
    }
    const std::filesystem::path& BinDir() const
    {
        return m_binDir;
    }

private:
    std::filesystem::path m_binDir;
    std::filesystem::path m_folder;
    std::string m_strOutput;
    bool m_bServing = false;
#if !defined(_WIN32)
    CCrashCleanup m_cleanup;
#endif
};
