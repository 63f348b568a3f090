#include "platform/posix/RuntimeFolder.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

std::optional<std::string> PrivateRuntimeFolder()
{
    std::string strFolder;
    if (const char* pszDir = std::getenv("XDG_RUNTIME_DIR"); pszDir != nullptr && *pszDir != '\0')
        strFolder = pszDir;
    else
    {
        strFolder = "/tmp/sorvantine-" + std::to_string(::getuid());
        ::mkdir(strFolder.c_str(), 0700);
    }
    struct stat info = {};
    if (::lstat(strFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
        (info.st_mode & 077) != 0)
        return std::nullopt;
    return strFolder;
}

} // namespace platform
