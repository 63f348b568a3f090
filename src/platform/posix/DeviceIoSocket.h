#pragma once

#include "platform/DeviceIo.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Unix-domain stream sockets carrying device I/O frames: the client side of OpenDeviceIo and the
// serving side of the simulated driver share these. Descriptors are plain ints so that this
// header stays free of system headers.

namespace platform
{

// An owned file descriptor, closed when destroyed or overwritten.
class CUniqueFd
{
public:
    CUniqueFd() = default;
    explicit CUniqueFd(int hFd) : m_hFd(hFd) {}
    ~CUniqueFd() { Reset(); }
    CUniqueFd(CUniqueFd&& other) noexcept : m_hFd(other.Release()) {}
    CUniqueFd& operator=(CUniqueFd&& other) noexcept;
    CUniqueFd(const CUniqueFd&) = delete;
    CUniqueFd& operator=(const CUniqueFd&) = delete;

    int Get() const { return m_hFd; }
    bool IsValid() const { return m_hFd >= 0; }
    int Release();
    void Reset(int hFd = -1);

private:
    int m_hFd = -1;
};

// Connects to the socket at strPath with DeviceIoTimeout() on the connect and on every later send
// and receive; invalid when the path is too long, nobody listens there or the wait runs out.
CUniqueFd ConnectUnixSocket(const std::string& strPath);

// Identity of a socket file on disk, taken right after it was bound.
struct SocketFileId
{
    std::uint64_t nDevice = 0;
    std::uint64_t nInode = 0;
};

// Creates a listening socket at strPath and reports the identity of its file. A stale socket
// file (nobody listening) is replaced; a live socket or a file of another type is left alone and
// the call fails with strError set.
CUniqueFd ListenUnixSocket(const std::string& strPath, SocketFileId& fileId, std::string& strError);

// Removes the socket file at strPath if it is still the one described by fileId, so that a
// newer driver's socket at the same path is never taken away.
void RemoveUnixSocketFile(const std::string& strPath, const SocketFileId& fileId);

// Bounds every blocking receive and send on hSocket; false when the option cannot be set.
bool SetSocketTimeouts(int hSocket, std::chrono::milliseconds timeout);
bool SetSocketTimeouts(int hSocket, std::chrono::milliseconds receive, std::chrono::milliseconds send);

// Sends all bytes, resuming after signals and short writes; never raises SIGPIPE. False when the
// peer went away or the send timed out.
bool SendAll(int hSocket, std::span<const std::uint8_t> bytes);
// Sends as many of the bytes as the socket takes without waiting; never raises SIGPIPE. The
// count sent, or no value when the peer went away.
std::optional<std::size_t> SendAvailable(int hSocket, std::span<const std::uint8_t> bytes);

enum class FrameReadStatus
{
    Frame,     // one whole frame was read
    Closed,    // the peer closed the stream between frames
    Failed,    // error, timeout, or the stream ended inside a frame
    Malformed, // the header announced an impossible length; the stream cannot be trusted
};

// Reads frames from one stream. Reads as much as the socket offers in one call, so a frame that
// arrived whole costs one receive; bytes beyond the frame are kept for the next read.
class CFrameReader
{
public:
    // On Frame, body points into the reader's buffer and stays valid until the next Read.
    FrameReadStatus Read(int hSocket, std::span<const std::uint8_t>& body);
    // Bytes received beyond the last frame returned.
    bool HasPending() const { return m_nEnd > m_nStart + m_nConsumed; }

    enum class Receive
    {
        Received, // bytes came
        Nothing,  // none were there
        Closed,   // the peer closed the stream
        Failed,
    };
    // Receives what the socket holds now: without waiting, or with bWait as long as the
    // socket's receive timeout lets a receive wait (Nothing when it ran out). Ends the validity
    // of the body that Read returned last.
    Receive ReceiveAvailable(int hSocket, bool bWait = false);
    // Whether the bytes received hold a whole frame (or a header no frame can have), so that the
    // next Read returns without receiving.
    bool HasWholeFrame() const;

private:
    // Drops the frame returned last and makes room for more bytes.
    void DropReturnedFrame();
    // Receives more bytes after m_nEnd; returns the count, 0 at end of stream, -1 on failure.
    long ReceiveMore(int hSocket);

    std::vector<std::uint8_t> m_aBuffer;
    std::size_t m_nStart = 0;    // first byte of the current frame
    std::size_t m_nEnd = 0;      // end of the bytes received
    std::size_t m_nConsumed = 0; // size of the frame last returned, dropped at the next Read
};

} // namespace platform
