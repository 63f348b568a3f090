#pragma once

// Unix-domain socket helpers shared by the console daemon, its command and the stand-in DJ
// library. Every blocking call has a timeout so that a console that hangs or dies never hangs
// the caller, and every send uses MSG_NOSIGNAL so that a peer that went away never raises SIGPIPE.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace sim
{

// An owned file descriptor, closed when destroyed; moves close what they overwrite.
class CUniqueFd
{
public:
    CUniqueFd() = default;
    explicit CUniqueFd(int fd) : m_nFd(fd) {}
    ~CUniqueFd() { Reset(); }
    CUniqueFd(CUniqueFd&& other) noexcept : m_nFd(other.Release()) {}
    CUniqueFd& operator=(CUniqueFd&& other) noexcept;
    CUniqueFd(const CUniqueFd&) = delete;
    CUniqueFd& operator=(const CUniqueFd&) = delete;

    int Get() const { return m_nFd; }
    bool IsValid() const { return m_nFd >= 0; }
    int Release();
    void Reset(int fd = -1);

private:
    int m_nFd = -1;
};

// Largest socket path a sockaddr_un holds (without its NUL).
std::size_t MaxSocketPathLength();

// Connects to the stream socket at strPath; an invalid fd when nothing listens there. The
// socket gets send and receive timeouts of `timeout`.
CUniqueFd ConnectUnix(const std::string& strPath, std::chrono::milliseconds timeout);

// Binds and listens at strPath (the file must not exist); an invalid fd and an error text
// on failure.
CUniqueFd ListenUnix(const std::string& strPath, std::string& strError);

// Writes all of `bytes`, retrying on EINTR and short writes; false when the peer is gone or the
// send timed out.
bool SendAll(int fd, std::string_view bytes);

// Reads '\n'-terminated lines from a socket, buffering what follows a line.
class CLineReader
{
public:
    explicit CLineReader(int fd) : m_nFd(fd) {}

    // The next line without its '\n'; no value on end of stream, error or a receive timeout,
    // or when a line grows beyond kMaxLineLength.
    std::optional<std::string> ReadLine();
    // A complete line already buffered, without reading.
    std::optional<std::string> TakeLine();
    // Reads once (blocking up to the socket's receive timeout); false on end of stream, error,
    // timeout or an overlong line.
    bool Fill();

    static constexpr std::size_t kMaxLineLength = 64 * 1024;

private:
    int m_nFd;
    std::string m_strBuffer;
    std::size_t m_nStart = 0;
};

} // namespace sim
