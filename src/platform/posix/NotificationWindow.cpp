#include "platform/NotificationWindow.h"
#include "platform/posix/PostedMessage.h"

#include <array>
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
            if (m_nNext < m_nReceived)
            {
                const Record& record = m_aRecords[m_nNext++];
                // A record of any other size did not come from PostToNotificationWindow: dropped.
                if (record.nLength != posix::kPostedMessageSize)
                    continue;
                posix::DecodePostedMessage(record.bytes, message.nMessage, message.wParam, message.lParam);
                return true;
            }
            if (!ReceiveBatch())
                return false;
        }
    }

    // Nothing else is posted to this window, so nothing needs default handling.
    void DispatchMessage(const WindowMessage&) override {}

    void WaitMessage(unsigned nMilliseconds) override
    {
        if (m_nNext < m_nReceived)
            return;
        pollfd fd{m_nReadFd, POLLIN, 0};
        ::poll(&fd, 1, static_cast<int>(nMilliseconds));
    }

private:
    // Records are taken from the socket many at a time: one call instead of one per message
    // keeps the queue short when the library posts faster than events are handled.
    static constexpr std::size_t kBatchSize = 64;

    struct Record
    {
        std::uint8_t bytes[posix::kPostedMessageSize + 1];
        std::size_t nLength;
    };

    // Fills the batch from the socket without waiting; false when nothing was waiting.
    bool ReceiveBatch()
    {
        std::array<iovec, kBatchSize> aVectors{};
        std::array<mmsghdr, kBatchSize> aHeaders{};
        for (std::size_t i = 0; i < kBatchSize; ++i)
        {
            aVectors[i] = {m_aRecords[i].bytes, sizeof m_aRecords[i].bytes};
            aHeaders[i].msg_hdr.msg_iov = &aVectors[i];
            aHeaders[i].msg_hdr.msg_iovlen = 1;
        }
        int n;
        do
            n = ::recvmmsg(m_nReadFd, aHeaders.data(), kBatchSize, MSG_DONTWAIT, nullptr);
        while (n < 0 && errno == EINTR);
        if (n <= 0)
            return false;
        for (int i = 0; i < n; ++i)
            m_aRecords[static_cast<std::size_t>(i)].nLength = aHeaders[static_cast<std::size_t>(i)].msg_len;
        m_nNext = 0;
        m_nReceived = static_cast<std::size_t>(n);
        return true;
    }

    int m_nReadFd;
    int m_nWriteFd;
    std::array<Record, kBatchSize> m_aRecords{};
    std::size_t m_nNext = 0;
    std::size_t m_nReceived = 0;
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
