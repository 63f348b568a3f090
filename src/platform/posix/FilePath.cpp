// Program paths on posix: backslashes are folder separators, and the file system's names are
// UTF-8, so that a file is found under the name the dialogs showed.
#include "platform/FileDialog.h"
#include "platform/Windows1252.h"

namespace platform
{

std::string PlatformPath(const std::string& strPath)
{
    return PosixPathFromWindows(strPath);
}

std::filesystem::path ToFileSystemPath(const std::string& strPath)
{
    return std::filesystem::path(Windows1252ToUtf8(PlatformPath(strPath)));
}

} // namespace platform
