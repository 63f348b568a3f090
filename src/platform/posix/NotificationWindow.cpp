#include "platform/NotificationWindow.h"
#include "platform/posix/PostedMessage.h"

#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace platform
{
namespace
{

// How long a post may wait for room in a full queue before it gives up.
constexpr int kPostTimeoutSeconds = 1;

class CPosixNotificationWindow final : public INotificationWindow
{
public:
    CPosixNotificationWindow(int nReadFd, int nWriteFd) : m_nReadFd(nReadFd), m_nWriteFd(nWriteFd) {}

    // Only the reading end is closed. The writing end stays open for the rest of the run, so
    // a library that posts after the window is gone gets EPIPE (false) instead of writing into
    // whatever file would otherwise reuse the descriptor number. One descriptor per window.
    ~CPosixNotificationWindow() override { ::close(m_nReadFd); }

    std::uintptr_t Handle() const override { return static_cast<std::uintptr_t>(m_nWriteFd); }

    bool PeekMessage(WindowMessage& message) override
    {
        for (;;)
        {
            std::uint8_t bytes[posix::kPostedMessageSize + 1];
            const ssize_t n = ::recv(m_nReadFd, bytes, sizeof bytes, MSG_DONTWAIT);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            // A record of any other size did not come from PostToNotificationWindow: dropped.
            if (n != static_cast<ssize_t>(posix::kPostedMessageSize))
                continue;
            posix::DecodePostedMessage(bytes, message.nMessage, message.wParam, message.lParam);
            return true;
        }
    }

    // Nothing else is posted to this window, so nothing needs default handling.
    void DispatchMessage(const WindowMessage&) override {}

    void WaitMessage(unsigned nMilliseconds) override
    {
        pollfd fd{m_nReadFd, POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(nMilliseconds));
    }

private:
    int m_nReadFd;
    int m_nWriteFd;
};

} // namespace

std::unique_ptr<INotificationWindow> CreateNotificationWindow(const char*, const char*)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, fds) != 0)
        return nullptr;
    ::shutdown(fds[0], SHUT_WR);
    ::shutdown(fds[1], SHUT_RD);
    timeval timeout{kPostTimeoutSeconds, 0};
    ::setsockopt(fds[1], SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    return std::make_unique<CPosixNotificationWindow>(fds[0], fds[1]);
}

namespace posix
{

bool PostToNotificationWindow(std::uintptr_t hWnd, std::uint32_t nMessage, std::uint32_t wParam,
                              std::uint32_t lParam)
{
    if (hWnd == 0 || hWnd > static_cast<std::uintptr_t>(INT32_MAX))
        return false;
    const auto bytes = EncodePostedMessage(nMessage, wParam, lParam);
    for (;;)
    {
        const ssize_t n = ::send(static_cast<int>(hWnd), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        return n == static_cast<ssize_t>(bytes.size());
    }
}

} // namespace posix
} // namespace platform
