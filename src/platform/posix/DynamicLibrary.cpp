#include "platform/DynamicLibrary.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

namespace platform
{
namespace
{

class CPosixDynamicLibrary final : public IDynamicLibrary
{
public:
    explicit CPosixDynamicLibrary(void* hModule) : m_hModule(hModule) {}
    ~CPosixDynamicLibrary() override { ::dlclose(m_hModule); }

    ExportAddress FindExport(const char* pszName) const override
    {
        return reinterpret_cast<ExportAddress>(::dlsym(m_hModule, pszName));
    }

private:
    void* m_hModule;
};

// The folder of the running program, with its trailing slash; empty when unknown.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return {};
    const std::string strPath(path, static_cast<std::size_t>(n));
    const std::size_t nSlash = strPath.find_last_of('/');
    return nSlash == std::string::npos ? std::string() : strPath.substr(0, nSlash + 1);
}

} // namespace

std::unique_ptr<IDynamicLibrary> LoadDynamicLibrary(const std::string& strName)
{
    const std::string strFile = PosixLibraryFileName(strName);
    if (strFile.empty())
        return nullptr;
    void* hModule = nullptr;
    if (strFile.find('/') != std::string::npos)
    {
        hModule = ::dlopen(strFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    else
    {
        const std::string strFolder = ProgramFolder();
        if (!strFolder.empty())
            hModule = ::dlopen((strFolder + strFile).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (hModule == nullptr)
            hModule = ::dlopen(strFile.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    if (hModule == nullptr)
        return nullptr;
    return std::make_unique<CPosixDynamicLibrary>(hModule);
}

} // namespace platform
