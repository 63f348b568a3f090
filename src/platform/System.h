#pragma once

// Process and system services of the shell: the single-instance rule, the operating-system
// version, environment expansion and the shell's "open" action.

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform
{

// A named lock held for the life of the program (win32: a named mutex).
class ISingleInstance
{
public:
    virtual ~ISingleInstance() = default;
    ISingleInstance(const ISingleInstance&) = delete;
    ISingleInstance& operator=(const ISingleInstance&) = delete;

protected:
    ISingleInstance() = default;
};

enum class SingleInstanceResult
{
    Acquired,      // this is the first copy
    AlreadyExists, // another copy holds the name
    AccessDenied,  // the name exists but cannot be opened
};

struct SingleInstanceLock
{
    SingleInstanceResult result = SingleInstanceResult::AccessDenied;
    std::unique_ptr<ISingleInstance> pLock; // set when acquired
};

// posix: a lock file named after pszName in $XDG_RUNTIME_DIR (else /tmp/sorvantine-<uid>); a
// folder that is not the user's own and private, or a link at the lock's name, gives AccessDenied.
SingleInstanceLock AcquireSingleInstance(const char* pszName);

// The running copy's side of "one copy at a time": while it lives, every later copy that asks
// (AskRunningCopyForward) makes onForward run, on a thread of the listener's own.
// posix: a Unix-domain socket "<name>.sock" in the user's runtime folder ($XDG_RUNTIME_DIR,
// else /tmp/sorvantine-<uid>), used only when that folder is a folder of the user's own that
// nobody else may enter; only a peer of the same user is heard. win32: a message-only window
// of the class "<name>RunningCopy" in the user's desktop.
class IRunningCopyListener
{
public:
    virtual ~IRunningCopyListener() = default;
    IRunningCopyListener(const IRunningCopyListener&) = delete;
    IRunningCopyListener& operator=(const IRunningCopyListener&) = delete;

protected:
    IRunningCopyListener() = default;
};

// Null when no listener can be set up (the copy still runs, it is only not brought forward).
std::unique_ptr<IRunningCopyListener> ListenForLaterCopies(const char* pszName,
                                                           std::function<void()> onForward);

// A later copy: asks the running copy to bring its window to the front and returns at once,
// without waiting for an answer. False when no running copy listens.
bool AskRunningCopyForward(const char* pszName);

enum class OsPlatformId
{
    Windows9x,
    WindowsNT,
    Other,
};

struct OsVersionInfo
{
    OsPlatformId platform = OsPlatformId::Other;
    int nMajor = 0;
    int nMinor = 0;
};

// No value when the system cannot tell.
std::optional<OsVersionInfo> GetOsVersion();

// Replaces every %NAME% by the environment variable NAME. On posix an unset %ProgramFiles% is
// taken from SORVANTINE_PROGRAM_FILES, else "/opt".
std::string ExpandEnvironmentStrings(const std::string& strText);

// The user's documents folder (win32: the shell's "My Documents"; posix: XDG_DOCUMENTS_DIR, else
// $HOME/Documents). Empty when the system cannot tell.
std::string DocumentsFolder();

// Asks the shell to open a file or address (maximised when asked). Backslashes of a path are
// taken as folder separators on posix. Returns false when nothing could be started.
bool ShellOpen(const std::string& strTarget, bool bMaximised);

// Test hook: while set, ShellOpen only calls it.
void SetShellOpenHook(std::function<bool(const std::string& strTarget, bool bMaximised)> hook);

} // namespace platform
