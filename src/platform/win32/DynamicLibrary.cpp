#include "platform/DynamicLibrary.h"

#include <windows.h>

namespace platform
{
namespace
{

class CWin32DynamicLibrary final : public IDynamicLibrary
{
public:
    explicit CWin32DynamicLibrary(HMODULE hModule) : m_hModule(hModule) {}
    ~CWin32DynamicLibrary() override { ::FreeLibrary(m_hModule); }

    ExportAddress FindExport(const char* pszName) const override
    {
        return reinterpret_cast<ExportAddress>(::GetProcAddress(m_hModule, pszName));
    }

private:
    HMODULE m_hModule;
};

} // namespace

std::unique_ptr<IDynamicLibrary> LoadDynamicLibrary(const std::string& strName)
{
    HMODULE hModule = ::LoadLibraryA(strName.c_str());
    if (hModule == nullptr)
        return nullptr;
    return std::make_unique<CWin32DynamicLibrary>(hModule);
}

} // namespace platform
