#include "platform/System.h"

#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

// The interface's function is named like the windows.h macro for the A and W functions; without
// this the definition below would define platform::ExpandEnvironmentStringsA instead.
#undef ExpandEnvironmentStrings

#include <cstring>

namespace platform
{

bool ShellOpenNative(const std::string& strTarget, bool bMaximised);

namespace
{

class CWin32SingleInstance final : public ISingleInstance
{
public:
    explicit CWin32SingleInstance(HANDLE hMutex) : m_hMutex(hMutex) {}
    ~CWin32SingleInstance() override { ::CloseHandle(m_hMutex); }

private:
    HANDLE m_hMutex;
};

} // namespace

SingleInstanceLock AcquireSingleInstance(const char* pszName)
{
    SingleInstanceLock lock;
    HANDLE hMutex = ::CreateMutexA(nullptr, FALSE, pszName);
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS)
    {
        if (hMutex)
            ::CloseHandle(hMutex);
        lock.result = SingleInstanceResult::AlreadyExists;
        return lock;
    }
    if (!hMutex)
    {
        lock.result = SingleInstanceResult::AccessDenied;
        return lock;
    }
    lock.result = SingleInstanceResult::Acquired;
    lock.pLock = std::make_unique<CWin32SingleInstance>(hMutex);
    return lock;
}

std::optional<OsVersionInfo> GetOsVersion()
{
    OSVERSIONINFOEXA ex = {};
    ex.dwOSVersionInfoSize = sizeof(ex);
#if defined(_MSC_VER)
#pragma warning(suppress : 4996)
#endif
    BOOL ok = ::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex));
    if (!ok)
    {
        OSVERSIONINFOA plain = {};
        plain.dwOSVersionInfoSize = sizeof(plain);
        if (!::GetVersionExA(&plain))
            return std::nullopt;
        ex.dwPlatformId = plain.dwPlatformId;
        ex.dwMajorVersion = plain.dwMajorVersion;
        ex.dwMinorVersion = plain.dwMinorVersion;
    }
    OsVersionInfo info;
    info.platform = ex.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS ? OsPlatformId::Windows9x
                    : ex.dwPlatformId == VER_PLATFORM_WIN32_NT    ? OsPlatformId::WindowsNT
                                                                  : OsPlatformId::Other;
    info.nMajor = static_cast<int>(ex.dwMajorVersion);
    info.nMinor = static_cast<int>(ex.dwMinorVersion);
    return info;
}

std::string DocumentsFolder()
{
    char path[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, path)))
        return {};
    return path;
}

std::string ExpandEnvironmentStrings(const std::string& strText)
{
    // Each call tells the size the expansion needs, its NUL included; a variable that grew
    // between two calls makes the second one ask for more.
    DWORD nSize = ::ExpandEnvironmentStringsA(strText.c_str(), nullptr, 0);
    for (int nTry = 0; nTry < 3 && nSize != 0; ++nTry)
    {
        // One more byte than asked: the A function may count one short for multibyte text.
        std::string strResult(nSize + 1, '\0');
        const DWORD n = ::ExpandEnvironmentStringsA(strText.c_str(), strResult.data(), nSize + 1);
        if (n == 0)
            break;
        if (n <= nSize + 1)
        {
            strResult.resize(std::strlen(strResult.c_str()));
            return strResult;
        }
        nSize = n;
    }
    return strText;
}

bool ShellOpenNative(const std::string& strTarget, bool bMaximised)
{
    const HINSTANCE result = ::ShellExecuteA(nullptr, "open", strTarget.c_str(), nullptr, nullptr,
                                             bMaximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace platform
