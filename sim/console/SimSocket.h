#pragma once

// Socket helpers of the console protocol, over the platform's Unix-domain socket primitives.
// Every blocking call has a timeout so that a console that hangs or dies never hangs the caller,
// and no send ever raises SIGPIPE.

#include "platform/posix/DeviceIoSocket.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace sim
{

using platform::CUniqueFd;

// Connects to the stream socket at strPath with send and receive timeouts of `timeout`; an
// invalid fd when nothing listens there.
CUniqueFd ConnectUnix(const std::string& strPath, std::chrono::milliseconds timeout);

// Writes all of `text`; false when the peer is gone or the send timed out.
bool SendAll(int fd, std::string_view text);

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
