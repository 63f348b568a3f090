// Program paths on Windows are the system's own; the file system takes them as Windows-1252.
#include "platform/FileDialog.h"
#include "platform/Windows1252.h"

namespace platform
{

std::string PlatformPath(const std::string& strPath)
{
    return strPath;
}

std::filesystem::path ToFileSystemPath(const std::string& strPath)
{
    std::wstring wide;
    wide.reserve(strPath.size());
    for (const char c : strPath)
        wide += static_cast<wchar_t>(Windows1252ToUnicode(static_cast<unsigned char>(c)));
    return std::filesystem::path(wide);
}

} // namespace platform
