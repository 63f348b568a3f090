#pragma once

// Cleanup that runs even when the test process dies without running its destructors (a crash,
// an abort, SIGKILL from a time-out): a small shell process waits on a socket whose only other end
// the test process holds. The object's destructor tells the watcher to end without cleaning up; when
// the test process dies instead, the socket closes and the shell runs the cleanup command. The
// watcher is started by a shell that ends at once, so it is no descendant of the test when a
// time-out kills the test's whole process tree (as ctest does).

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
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
        // A socket pair rather than a pipe, so that telling a watcher that is gone gives no SIGPIPE.
        // Close-on-exec: no other child of the test holds the writing end open.
        int aSockets[2] = {-1, -1};
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, aSockets) != 0)
            return false;
        // The socket comes as descriptor 3: an asynchronous list's standard input is /dev/null.
        const std::string strScript = "( read -r line; [ \"$line\" = " + std::string(kDismissed) +
                                      " ] || { " + strCommand + "; } ) <&3 >/dev/null 2>&1 3<&- &";
        const char* argv[] = {"/bin/sh", "-c", strScript.c_str(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, aSockets[0], 3);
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
        ::close(aSockets[0]);
        if (nError != 0)
        {
            ::close(aSockets[1]);
            return false;
        }
        // The starting shell ends as soon as the watcher runs in the background.
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        m_fdWrite = aSockets[1];
        return true;
    }

    // The cleanup is no longer needed: the watcher ends without running it.
    void Dismiss()
    {
        if (m_fdWrite < 0)
            return;
        const std::string strLine = std::string(kDismissed) + "\n";
        [[maybe_unused]] const ssize_t nSent =
            ::send(m_fdWrite, strLine.data(), strLine.size(), MSG_NOSIGNAL);
        ::close(m_fdWrite);
        m_fdWrite = -1;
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
    // What Dismiss tells the watcher.
    static constexpr const char* kDismissed = "dismissed";

    int m_fdWrite = -1;
};
