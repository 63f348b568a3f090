#include "SimSocket.h"

#include <cerrno>
#include <cstdint>
#include <span>
#include <sys/socket.h>

namespace sim
{

CUniqueFd ConnectUnix(const std::string& strPath, std::chrono::milliseconds timeout)
{
    CUniqueFd fd = platform::ConnectUnixSocket(strPath);
    if (fd.IsValid() && !platform::SetSocketTimeouts(fd.Get(), timeout))
        fd.Reset();
    return fd;
}

bool SendAll(int fd, std::string_view text)
{
    return platform::SendAll(fd, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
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
