#include "SimSocket.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace sim
{

namespace
{

bool FillAddress(const std::string& strPath, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (strPath.empty() || strPath.size() > MaxSocketPathLength())
        return false;
    std::memcpy(address.sun_path, strPath.data(), strPath.size());
    return true;
}

void SetTimeouts(int fd, std::chrono::milliseconds timeout)
{
    timeval tv{};
    tv.tv_sec = static_cast<time_t>(timeout.count() / 1000);
    tv.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof(tv));
}

} // namespace

CUniqueFd& CUniqueFd::operator=(CUniqueFd&& other) noexcept
{
    if (this != &other)
        Reset(other.Release());
    return *this;
}

int CUniqueFd::Release()
{
    const int fd = m_nFd;
    m_nFd = -1;
    return fd;
}

void CUniqueFd::Reset(int fd)
{
    if (m_nFd >= 0)
        close(m_nFd);
    m_nFd = fd;
}

std::size_t MaxSocketPathLength()
{
    return sizeof(sockaddr_un::sun_path) - 1;
}

CUniqueFd ConnectUnix(const std::string& strPath, std::chrono::milliseconds timeout)
{
    sockaddr_un address{};
    if (!FillAddress(strPath, address))
        return CUniqueFd();
    CUniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.IsValid())
        return fd;
    SetTimeouts(fd.Get(), timeout);
    int nResult;
    do
        nResult = connect(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    while (nResult != 0 && errno == EINTR);
    if (nResult != 0)
        return CUniqueFd();
    return fd;
}

CUniqueFd ListenUnix(const std::string& strPath, std::string& strError)
{
    sockaddr_un address{};
    if (!FillAddress(strPath, address))
    {
        strError = "socket path is empty or longer than " + std::to_string(MaxSocketPathLength()) +
                   " characters: " + strPath;
        return CUniqueFd();
    }
    CUniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.IsValid() || bind(fd.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        listen(fd.Get(), 64) != 0)
    {
        strError = "cannot listen at " + strPath + ": " + std::strerror(errno);
        return CUniqueFd();
    }
    return fd;
}

bool SendAll(int fd, std::string_view bytes)
{
    while (!bytes.empty())
    {
        const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::optional<std::string> CLineReader::TakeLine()
{
    const std::size_t nEnd = m_strBuffer.find('\n', m_nStart);
    if (nEnd == std::string::npos)
        return std::nullopt;
    std::string strLine = m_strBuffer.substr(m_nStart, nEnd - m_nStart);
    m_nStart = nEnd + 1;
    if (m_nStart == m_strBuffer.size())
    {
        m_strBuffer.clear();
        m_nStart = 0;
    }
    return strLine;
}

bool CLineReader::Fill()
{
    if (m_nStart > 0)
    {
        m_strBuffer.erase(0, m_nStart);
        m_nStart = 0;
    }
    if (m_strBuffer.size() > kMaxLineLength)
        return false;
    char aChunk[4096];
    for (;;)
    {
        const ssize_t n = recv(m_nFd, aChunk, sizeof(aChunk), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        m_strBuffer.append(aChunk, static_cast<std::size_t>(n));
        return true;
    }
}

std::optional<std::string> CLineReader::ReadLine()
{
    for (;;)
    {
        if (auto line = TakeLine())
            return line;
        if (!Fill())
            return std::nullopt;
    }
}

} // namespace sim
