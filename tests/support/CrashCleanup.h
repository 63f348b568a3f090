#pragma once

// Cleanup that runs even when the test process dies without running its destructors (a crash,
// an abort, SIGKILL from a time-out): a small shell process, a child of the test, waits on a pipe
// whose only writer is the test process. The object's destructor ends the watcher first; when
// the test process dies instead, the pipe closes and the shell runs the cleanup command.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

extern char** environ;

class CCrashCleanup
{
public:
    CCrashCleanup() = default;
    // strCommand: shell commands run only when the process ends before this object does.
    explicit CCrashCleanup(const std::string& strCommand) { Watch(strCommand); }
    ~CCrashCleanup() { Dismiss(); }
    CCrashCleanup(const CCrashCleanup&) = delete;
    CCrashCleanup& operator=(const CCrashCleanup&) = delete;

    // Starts watching (after a Dismiss of any earlier command); false when no watcher started.
    bool Watch(const std::string& strCommand)
    {
        Dismiss();
        int aPipe[2] = {-1, -1};
        // Close-on-exec: no other child of the test holds the writing end open.
        if (::pipe2(aPipe, O_CLOEXEC) != 0)
            return false;
        const std::string strScript = "read -r line; " + strCommand;
        const char* argv[] = {"/bin/sh", "-c", strScript.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, aPipe[0], STDIN_FILENO);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // A process group of its own: a Ctrl+C or a kill of the test's group leaves it to clean up.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        pid_t pid = -1;
        const int nError =
            ::posix_spawn(&pid, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        ::close(aPipe[0]);
        if (nError != 0)
        {
            ::close(aPipe[1]);
            return false;
        }
        m_fdWrite = aPipe[1];
        m_pid = pid;
        return true;
    }

    // The cleanup is no longer needed: the watcher ends without running it.
    void Dismiss()
    {
        if (m_fdWrite < 0)
            return;
        // Still a child of this process, unreaped, so the id is its own.
        ::kill(m_pid, SIGKILL);
        ::close(m_fdWrite);
        m_fdWrite = -1;
        int nStatus = 0;
        ::waitpid(m_pid, &nStatus, 0);
        m_pid = -1;
    }

    // A text as one shell word.
    static std::string Quoted(const std::string& strText)
    {
        std::string strQuoted = "'";
        for (const char c : strText)
            strQuoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return strQuoted + "'";
    }

private:
    int m_fdWrite = -1;
    pid_t m_pid = -1;
};
