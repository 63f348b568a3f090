#include "ConsoleProtocol.h"

#include "SimSocket.h"
#include "platform/ByteOrder.h"

#include <array>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace sim
{

std::string ConsoleFolder()
{
    if (const char* pszDir = std::getenv(kConsoleDirVariable); pszDir != nullptr && *pszDir != '\0')
        return pszDir;
    if (const char* pszRuntime = std::getenv("XDG_RUNTIME_DIR"); pszRuntime != nullptr && *pszRuntime != '\0')
        return std::string(pszRuntime) + "/sorvantine-console";
    return "/tmp/sorvantine-console-" + std::to_string(getuid());
}

std::string ConsoleFolderTrustError(const std::string& strFolder)
{
    struct stat info
    {
    };
    if (lstat(strFolder.c_str(), &info) != 0)
        return errno == ENOENT ? std::string() : "cannot look at " + strFolder + ": " + std::strerror(errno);
    if (S_ISLNK(info.st_mode))
        return "the console folder " + strFolder + " is a symbolic link";
    if (!S_ISDIR(info.st_mode))
        return strFolder + " is not a folder";
    if (info.st_uid != geteuid())
        return "the console folder " + strFolder + " belongs to another user (uid " +
               std::to_string(info.st_uid) + ")";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    {
        char szMode[8];
        std::snprintf(szMode, sizeof(szMode), "%04o", static_cast<unsigned>(info.st_mode & 07777));
        return "the console folder " + strFolder + " can be written by other users (mode " + szMode + ")";
    }
    return {};
}

std::string ControlSocketPath(const std::string& strFolder)
{
    return strFolder + "/" + kControlSocketName;
}

std::string JoinFields(const std::vector<std::string>& aFields)
{
    std::string strLine;
    for (std::size_t i = 0; i < aFields.size(); ++i)
    {
        if (i > 0)
            strLine += '\t';
        strLine += aFields[i];
    }
    strLine += '\n';
    return strLine;
}

std::vector<std::string> SplitFields(std::string_view line)
{
    std::vector<std::string> aFields;
    for (;;)
    {
        const std::size_t nTab = line.find('\t');
        aFields.emplace_back(line.substr(0, nTab));
        if (nTab == std::string_view::npos)
            return aFields;
        line.remove_prefix(nTab + 1);
    }
}

void AppendEventRecord(std::string& strRecords, std::uint32_t wParam, std::uint32_t lParam)
{
    std::array<std::uint8_t, 8> record{};
    platform::StoreLe32(record, 0, wParam);
    platform::StoreLe32(record, 4, lParam);
    strRecords.append(reinterpret_cast<const char*>(record.data()), record.size());
}

void DecodeEventRecord(const std::uint8_t* pRecord, std::uint32_t& wParam, std::uint32_t& lParam)
{
    const std::span<const std::uint8_t> record(pRecord, 8);
    wParam = platform::LoadLe32(record, 0);
    lParam = platform::LoadLe32(record, 4);
}

ConsoleReply CallConsole(const std::string& strFolder, const std::vector<std::string>& aFields,
                         std::chrono::milliseconds timeout)
{
    ConsoleReply reply;
    for (const std::string& strField : aFields)
    {
        if (!IsValidField(strField))
        {
            reply.strError = "a request field holds a tab or a line break";
            return reply;
        }
    }
    if (std::string strUntrusted = ConsoleFolderTrustError(strFolder); !strUntrusted.empty())
    {
        reply.strError = "refused: " + strUntrusted;
        return reply;
    }
    const CUniqueFd fd = ConnectUnix(ControlSocketPath(strFolder), timeout);
    if (!fd.IsValid())
    {
        reply.strError = "no console runs in " + strFolder;
        return reply;
    }
    if (!SendAll(fd.Get(), JoinFields(aFields)))
    {
        reply.strError = "the console did not take the request";
        return reply;
    }
    CLineReader reader(fd.Get());
    while (auto line = reader.ReadLine())
    {
        std::vector<std::string> aLine = SplitFields(*line);
        if (aLine[0] == kDataTag)
        {
            aLine.erase(aLine.begin());
            reply.aData.push_back(std::move(aLine));
        }
        else if (aLine[0] == kOkTag)
        {
            reply.bReached = true;
            reply.bOk = true;
            return reply;
        }
        else if (aLine[0] == kErrorTag)
        {
            reply.bReached = true;
            reply.strError = aLine.size() > 1 ? aLine[1] : "error";
            std::int64_t nFault = 0;
            if (aLine.size() > 2 && ParseInteger(aLine[2], nFault) && nFault >= 1 &&
                nFault <= static_cast<int>(ConsoleFault::BadArgument))
                reply.fault = static_cast<ConsoleFault>(nFault);
            return reply;
        }
    }
    reply.aData.clear();
    reply.strError = "the console did not answer";
    return reply;
}

} // namespace sim
