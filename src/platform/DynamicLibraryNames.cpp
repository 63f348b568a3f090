#include "platform/DynamicLibrary.h"

#include <cctype>

namespace platform
{

std::string PosixLibraryFileName(const std::string& strName)
{
    constexpr std::string_view kDll = ".dll";
    if (strName.size() <= kDll.size())
        return strName;
    const std::size_t nExt = strName.size() - kDll.size();
    for (std::size_t i = 0; i < kDll.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(strName[nExt + i])) != kDll[i])
            return strName;
    const std::size_t nSlash = strName.find_last_of('/');
    const std::size_t nBase = nSlash == std::string::npos ? 0 : nSlash + 1;
    if (nBase == nExt)
        return strName;
    return strName.substr(0, nBase) + "lib" + strName.substr(nBase, nExt - nBase) + ".so";
}

} // namespace platform
