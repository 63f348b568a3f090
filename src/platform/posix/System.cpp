#include "platform/System.h"
#include "platform/posix/RuntimeFolder.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace platform
{

bool ShellOpenNative(const std::string& strTarget, bool bMaximised);

namespace
{

class CPosixSingleInstance final : public ISingleInstance
{
public:
    explicit CPosixSingleInstance(int fd) : m_fd(fd) {}
    ~CPosixSingleInstance() override { ::close(m_fd); }

private:
    int m_fd;
};

constexpr auto kShellOpenFailureWait = std::chrono::milliseconds(1000);
constexpr auto kShellOpenPoll = std::chrono::milliseconds(10);

} // namespace

SingleInstanceLock AcquireSingleInstance(const char* pszName)
{
    SingleInstanceLock lock;
    // A folder another user could change, or a link at the lock's name, is refused: the lock
    // would not be the user's own.
    const std::optional<std::string> strFolder = PrivateRuntimeFolder();
    if (!strFolder)
    {
        lock.result = SingleInstanceResult::AccessDenied;
        return lock;
    }
    const std::string path = *strFolder + "/" + pszName + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
    {
        lock.result = SingleInstanceResult::AccessDenied;
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        ::close(fd);
        lock.result =
            errno == EWOULDBLOCK ? SingleInstanceResult::AlreadyExists : SingleInstanceResult::AccessDenied;
        return lock;
    }
    lock.result = SingleInstanceResult::Acquired;
    lock.pLock = std::make_unique<CPosixSingleInstance>(fd);
    return lock;
}

std::optional<OsVersionInfo> GetOsVersion()
{
    OsVersionInfo info;
    info.platform = OsPlatformId::Other;
    struct utsname name = {};
    if (::uname(&name) == 0)
    {
        info.nMajor = std::atoi(name.release);
        const char* dot = std::strchr(name.release, '.');
        info.nMinor = dot ? std::atoi(dot + 1) : 0;
    }
    return info;
}

std::string DocumentsFolder()
{
    if (const char* dir = std::getenv("XDG_DOCUMENTS_DIR"); dir && *dir)
        return dir;
    const char* home = std::getenv("HOME");
    if (!home || !*home)
    {
        const passwd* pUser = ::getpwuid(::getuid());
        home = pUser ? pUser->pw_dir : nullptr;
    }
    return home && *home ? std::string(home) + "/Documents" : std::string();
}

std::string ExpandEnvironmentStrings(const std::string& strText)
{
    std::string result;
    std::size_t i = 0;
    while (i < strText.size())
    {
        const std::size_t open = strText.find('%', i);
        const std::size_t close = open == std::string::npos ? std::string::npos : strText.find('%', open + 1);
        if (close == std::string::npos)
        {
            result.append(strText, i, std::string::npos);
            break;
        }
        result.append(strText, i, open - i);
        const std::string name = strText.substr(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (!value && name == "ProgramFiles")
        {
            value = std::getenv("SORVANTINE_PROGRAM_FILES");
            if (!value || !*value)
                value = "/opt";
        }
        if (value)
            result += value;
        else
            result.append(strText, open, close - open + 1); // unknown names stay as they are
        i = close + 1;
    }
    return result;
}

bool ShellOpenNative(const std::string& strTarget, bool /*bMaximised*/)
{
    std::string target = strTarget;
    if (target.find("://") == std::string::npos && target.rfind("mailto:", 0) != 0)
        for (char& c : target)
            if (c == '\\')
                c = '/';
    // Started without a shell, so the target is one argument whatever it holds.
    char program[] = "xdg-open";
    char* argv[] = {program, target.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // xdg-open that finds no program for the file ends at once with a failure (within about
    // 0.1 s); one that found a program may run as long as that program does.
    for (auto waited = std::chrono::milliseconds(0); waited < kShellOpenFailureWait; waited += kShellOpenPoll)
    {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0)
            return true;
        std::this_thread::sleep_for(kShellOpenPoll);
    }
    // Reap it in the background so it leaves no zombie.
    std::thread(
        [pid]
        {
            int status = 0;
            ::waitpid(pid, &status, 0);
        })
        .detach();
    return true;
}

} // namespace platform
