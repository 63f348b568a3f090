#include "platform/System.h"

#include <mutex>
#include <utility>

namespace platform
{

// Back-end entry points, defined in posix/ or win32/.
bool ShellOpenNative(const std::string& strTarget, bool bMaximised);

namespace
{

std::mutex& HookMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<bool(const std::string&, bool)>& Hook()
{
    static std::function<bool(const std::string&, bool)> hook;
    return hook;
}

} // namespace

void SetShellOpenHook(std::function<bool(const std::string& strTarget, bool bMaximised)> hook)
{
    std::lock_guard lock(HookMutex());
    Hook() = std::move(hook);
}

bool ShellOpen(const std::string& strTarget, bool bMaximised)
{
    std::function<bool(const std::string&, bool)> hook;
    {
        std::lock_guard lock(HookMutex());
        hook = Hook();
    }
    if (hook)
        return hook(strTarget, bMaximised);
    return ShellOpenNative(strTarget, bMaximised);
}

} // namespace platform
