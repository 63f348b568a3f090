#include "platform/System.h"
#include "platform/posix/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace platform
{
namespace
{

// What a later copy sends; anything else is ignored.
constexpr char kForward[] = "forward\n";
// How long the listener waits for a peer's few bytes before it drops the peer.
constexpr int kPeerWaitMs = 200;

// The socket's address; none when the folder is not private or the path does not fit.
std::optional<sockaddr_un> SocketAddress(const char* pszName)
{
    const std::optional<std::string> strFolder = PrivateRuntimeFolder();
    if (!strFolder)
        return std::nullopt;
    const std::string strPath = *strFolder + "/" + pszName + ".sock";
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (strPath.size() >= sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path, strPath.c_str(), strPath.size() + 1);
    return address;
}

class CPosixRunningCopyListener final : public IRunningCopyListener
{
public:
    CPosixRunningCopyListener(int fdListen, int fdStopRead, int fdStopWrite, std::string strPath,
                              std::function<void()> onForward)
        : m_fdListen(fdListen), m_fdStopRead(fdStopRead), m_fdStopWrite(fdStopWrite),
          m_strPath(std::move(strPath)), m_onForward(std::move(onForward)), m_thread([this] { Run(); })
    {
    }

    ~CPosixRunningCopyListener() override
    {
        const char c = 0;
        while (::write(m_fdStopWrite, &c, 1) < 0 && errno == EINTR)
        {
        }
        m_thread.join();
        ::close(m_fdListen);
        ::close(m_fdStopRead);
        ::close(m_fdStopWrite);
        ::unlink(m_strPath.c_str());
    }

private:
    // The listener's thread: one peer at a time, each dropped after its few bytes.
    void Run()
    {
        for (;;)
        {
            pollfd aWaits[] = {{m_fdListen, POLLIN, 0}, {m_fdStopRead, POLLIN, 0}};
            if (::poll(aWaits, 2, -1) < 0)
            {
                if (errno == EINTR)
                    continue;
                return;
            }
            if (aWaits[1].revents != 0)
                return;
            if (aWaits[0].revents & POLLIN)
                Serve();
        }
    }

    void Serve()
    {
        const int fd = ::accept4(m_fdListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        ucred peer = {};
        socklen_t nSize = sizeof(peer);
        const bool bOwnUser =
            ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &nSize) == 0 && peer.uid == ::getuid();
        char aBuffer[sizeof(kForward)] = {};
        std::size_t nRead = 0;
        while (bOwnUser && nRead < sizeof(kForward) - 1)
        {
            pollfd wait = {fd, POLLIN, 0};
            if (::poll(&wait, 1, kPeerWaitMs) <= 0)
                break;
            const ssize_t n = ::read(fd, aBuffer + nRead, sizeof(kForward) - 1 - nRead);
            if (n <= 0)
                break;
            nRead += static_cast<std::size_t>(n);
        }
        ::close(fd);
        if (bOwnUser && nRead == sizeof(kForward) - 1 && std::memcmp(aBuffer, kForward, nRead) == 0)
            m_onForward();
    }

    int m_fdListen;
    int m_fdStopRead;
    int m_fdStopWrite;
    std::string m_strPath;
    std::function<void()> m_onForward;
    std::thread m_thread; // last: it starts once everything it uses is set
};

} // namespace

std::unique_ptr<IRunningCopyListener> ListenForLaterCopies(const char* pszName,
                                                           std::function<void()> onForward)
{
    const std::optional<sockaddr_un> address = SocketAddress(pszName);
    if (!address)
        return nullptr;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return nullptr;
    // The caller holds the single-instance lock: a socket left here is a dead copy's.
    ::unlink(address->sun_path);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 ||
        ::chmod(address->sun_path, 0600) != 0 || ::listen(fd, 4) != 0)
    {
        ::close(fd);
        return nullptr;
    }
    int aStop[2] = {-1, -1};
    if (::pipe2(aStop, O_CLOEXEC) != 0)
    {
        ::close(fd);
        ::unlink(address->sun_path);
        return nullptr;
    }
    return std::make_unique<CPosixRunningCopyListener>(fd, aStop[0], aStop[1], address->sun_path,
                                                       std::move(onForward));
}

bool AskRunningCopyForward(const char* pszName)
{
    const std::optional<sockaddr_un> address = SocketAddress(pszName);
    if (!address)
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A local stream socket connects at once or not at all; a full backlog refuses at once too.
    bool bSent = ::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0 &&
                 ::send(fd, kForward, sizeof(kForward) - 1, MSG_NOSIGNAL) ==
                     static_cast<ssize_t>(sizeof(kForward) - 1);
    ::close(fd);
    return bSent;
}

} // namespace platform
