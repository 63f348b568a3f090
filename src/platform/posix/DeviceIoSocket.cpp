#include "platform/posix/DeviceIoSocket.h"

#include "platform/DeviceIo.h"
#include "platform/posix/DeviceIoFrames.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{

namespace
{

constexpr std::size_t kInitialReadBuffer = 4096;
constexpr int kListenBacklog = 16;

bool MakeAddress(const std::string& strPath, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (strPath.empty() || strPath.size() >= sizeof(address.sun_path))
        return false;
    std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
    return true;
}

CUniqueFd NewStreamSocket()
{
    return CUniqueFd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
}

int ConnectRetrying(int hSocket, const sockaddr_un& address)
{
    if (::connect(hSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
        return 0;
    if (errno != EINTR)
        return -1;
    // A connect interrupted by a signal goes on in the background; wait for its outcome.
    pollfd entry{hSocket, POLLOUT, 0};
    const int nWait = ::poll(&entry, 1, static_cast<int>(DeviceIoTimeout().count()));
    if (nWait <= 0)
        return -1;
    int nError = 0;
    socklen_t nSize = sizeof(nError);
    if (::getsockopt(hSocket, SOL_SOCKET, SO_ERROR, &nError, &nSize) != 0 || nError != 0)
        return -1;
    return 0;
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
    const int hFd = m_hFd;
    m_hFd = -1;
    return hFd;
}

void CUniqueFd::Reset(int hFd)
{
    if (m_hFd >= 0)
        ::close(m_hFd);
    m_hFd = hFd;
}

CUniqueFd ConnectUnixSocket(const std::string& strPath)
{
    sockaddr_un address;
    if (!MakeAddress(strPath, address))
        return {};
    CUniqueFd socket = NewStreamSocket();
    // The send timeout also bounds a connect to a driver whose backlog is full.
    if (!socket.IsValid() || !SetSocketTimeouts(socket.Get(), DeviceIoTimeout()) ||
        ConnectRetrying(socket.Get(), address) != 0)
        return {};
    return socket;
}

CUniqueFd ListenUnixSocket(const std::string& strPath, SocketFileId& fileId, std::string& strError)
{
    sockaddr_un address;
    if (!MakeAddress(strPath, address))
    {
        strError = "socket path is empty or too long: " + strPath;
        return {};
    }
    struct stat info;
    if (::lstat(strPath.c_str(), &info) == 0)
    {
        if (!S_ISSOCK(info.st_mode))
        {
            strError = "a file that is not a socket exists at " + strPath;
            return {};
        }
        if (ConnectUnixSocket(strPath).IsValid())
        {
            strError = "another driver is serving " + strPath;
            return {};
        }
        ::unlink(strPath.c_str());
    }
    CUniqueFd socket = NewStreamSocket();
    if (!socket.IsValid() ||
        ::bind(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(socket.Get(), kListenBacklog) != 0)
    {
        strError = "cannot listen on " + strPath + ": " + std::strerror(errno);
        return {};
    }
    if (::lstat(strPath.c_str(), &info) != 0)
    {
        strError = "the socket file vanished after binding: " + strPath;
        return {};
    }
    fileId.nDevice = static_cast<std::uint64_t>(info.st_dev);
    fileId.nInode = static_cast<std::uint64_t>(info.st_ino);
    return socket;
}

void RemoveUnixSocketFile(const std::string& strPath, const SocketFileId& fileId)
{
    struct stat info;
    if (::lstat(strPath.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) &&
        static_cast<std::uint64_t>(info.st_dev) == fileId.nDevice &&
        static_cast<std::uint64_t>(info.st_ino) == fileId.nInode)
        ::unlink(strPath.c_str());
}

bool SetSocketTimeouts(int hSocket, std::chrono::milliseconds timeout)
{
    return SetSocketTimeouts(hSocket, timeout, timeout);
}

bool SetSocketTimeouts(int hSocket, std::chrono::milliseconds receive, std::chrono::milliseconds send)
{
    const auto set = [hSocket](int nOption, std::chrono::milliseconds timeout)
    {
        timeval value{};
        value.tv_sec = static_cast<decltype(value.tv_sec)>(timeout.count() / 1000);
        value.tv_usec = static_cast<decltype(value.tv_usec)>(timeout.count() % 1000 * 1000);
        return ::setsockopt(hSocket, SOL_SOCKET, nOption, &value, sizeof(value)) == 0;
    };
    return set(SO_RCVTIMEO, receive) && set(SO_SNDTIMEO, send);
}

bool SendAll(int hSocket, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty())
    {
        const ssize_t nSent = ::send(hSocket, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (nSent < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(nSent));
    }
    return true;
}

std::optional<std::size_t> SendAvailable(int hSocket, std::span<const std::uint8_t> bytes)
{
    std::size_t nSent = 0;
    while (nSent < bytes.size())
    {
        const ssize_t n =
            ::send(hSocket, bytes.data() + nSent, bytes.size() - nSent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n >= 0)
        {
            nSent += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            break;
        return std::nullopt;
    }
    return nSent;
}

long CFrameReader::ReceiveMore(int hSocket)
{
    for (;;)
    {
        const ssize_t nReceived = ::recv(hSocket, m_aBuffer.data() + m_nEnd, m_aBuffer.size() - m_nEnd, 0);
        if (nReceived >= 0)
        {
            m_nEnd += static_cast<std::size_t>(nReceived);
            return static_cast<long>(nReceived);
        }
        if (errno != EINTR)
            return -1;
    }
}

void CFrameReader::DropReturnedFrame()
{
    // Move what follows the frame returned last to the front.
    m_nStart += m_nConsumed;
    m_nConsumed = 0;
    if (m_nStart > 0)
    {
        std::memmove(m_aBuffer.data(), m_aBuffer.data() + m_nStart, m_nEnd - m_nStart);
        m_nEnd -= m_nStart;
        m_nStart = 0;
    }
    if (m_aBuffer.size() < kInitialReadBuffer)
        m_aBuffer.resize(kInitialReadBuffer);
}

bool CFrameReader::HasWholeFrame() const
{
    const std::size_t nFrameStart = m_nStart + m_nConsumed;
    if (m_nEnd < nFrameStart + kFrameHeaderSize)
        return false;
    const auto nBody = DecodeFrameHeader(
        std::span<const std::uint8_t, kFrameHeaderSize>(m_aBuffer.data() + nFrameStart, kFrameHeaderSize));
    return !nBody || m_nEnd - nFrameStart >= kFrameHeaderSize + *nBody;
}

CFrameReader::Receive CFrameReader::ReceiveAvailable(int hSocket, bool bWait)
{
    DropReturnedFrame();
    if (m_nEnd >= kFrameHeaderSize)
    {
        if (const auto nBody = DecodeFrameHeader(
                std::span<const std::uint8_t, kFrameHeaderSize>(m_aBuffer.data(), kFrameHeaderSize));
            nBody && m_aBuffer.size() < kFrameHeaderSize + *nBody)
            m_aBuffer.resize(kFrameHeaderSize + *nBody);
    }
    if (m_nEnd == m_aBuffer.size())
        return Receive::Nothing;
    for (;;)
    {
        const ssize_t nReceived =
            ::recv(hSocket, m_aBuffer.data() + m_nEnd, m_aBuffer.size() - m_nEnd, bWait ? 0 : MSG_DONTWAIT);
        if (nReceived > 0)
        {
            m_nEnd += static_cast<std::size_t>(nReceived);
            return Receive::Received;
        }
        if (nReceived == 0)
            return Receive::Closed;
        if (errno == EINTR)
            continue;
        return errno == EAGAIN || errno == EWOULDBLOCK ? Receive::Nothing : Receive::Failed;
    }
}

FrameReadStatus CFrameReader::Read(int hSocket, std::span<const std::uint8_t>& body)
{
    DropReturnedFrame();

    while (m_nEnd < kFrameHeaderSize)
    {
        const long nReceived = ReceiveMore(hSocket);
        if (nReceived == 0)
            return m_nEnd == 0 ? FrameReadStatus::Closed : FrameReadStatus::Failed;
        if (nReceived < 0)
            return FrameReadStatus::Failed;
    }
    const auto nBody =
        DecodeFrameHeader(std::span<const std::uint8_t, kFrameHeaderSize>(m_aBuffer.data(), 4));
    if (!nBody)
        return FrameReadStatus::Malformed;
    const std::size_t nFrame = kFrameHeaderSize + *nBody;
    if (m_aBuffer.size() < nFrame)
        m_aBuffer.resize(nFrame);
    while (m_nEnd < nFrame)
    {
        if (ReceiveMore(hSocket) <= 0)
            return FrameReadStatus::Failed;
    }
    body = std::span<const std::uint8_t>(m_aBuffer.data() + kFrameHeaderSize, *nBody);
    m_nConsumed = nFrame;
    return FrameReadStatus::Frame;
}

} // namespace platform
