#pragma once

#include "platform/DeviceIo.h"
#include "platform/posix/DeviceIoSocket.h"
#include "sim/driver/DriverLog.h"
#include "sim/driver/DriverRequests.h"
#include "sim/driver/FactoryControl.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The simulated driver of one controller: a factory pair and an optional user pair of MIDI
// messages per driver control number, served to the program's device I/O channel on a Unix-domain
// socket. Packed messages are status << 16 | data1 << 8 | data2.

namespace sim
{

// Longest path a Unix-domain socket can be bound to.
inline constexpr std::size_t kMaxSocketPathLength = 107;

// Why no driver can listen at strPath because of its length (naming the path and the limit);
// empty when the path fits.
std::string SocketPathLengthError(const std::string& strPath);

// Bounds of the request log: the oldest entries go once either bound is passed. The bytes count
// the entries themselves and the inputs they keep.
struct DriverLogLimits
{
    std::size_t nMaxEntries = 100000;
    std::size_t nMaxBytes = 32 * 1024 * 1024;
};

// Hosts the driver on a socket: Start creates the socket file and a thread that accepts
// connections; each connection is served on a thread of its own, as a driver serves concurrent
// requests, so a client that stalls (sends nothing, half a frame, or never reads its answers)
// holds up no other. A connection silent for a minute is dropped. Every public operation is
// thread-safe; Start and Stop are called from the owner's thread.
//
// Requests are answered by ServeMappingRequest (DriverRequests.h); anything else fails that
// request, and the driver goes on serving.
class CSimDriver
{
public:
    // nModel is 0 or 1. Nothing is created until Start.
    CSimDriver(int nModel, std::string strSocketPath, DriverLogLimits logLimits = {});
    ~CSimDriver();
    CSimDriver(const CSimDriver&) = delete;
    CSimDriver& operator=(const CSimDriver&) = delete;

    // Creates the socket and starts serving. False with strError set when the socket cannot be
    // created (path too long, another live driver on it, a file that is not a socket) or when
    // already running.
    bool Start(std::string& strError);
    // Stops serving (a client in the middle of a request sees its channel fail) and removes the
    // socket file. Safe to call when not running.
    void Stop();
    bool IsRunning() const;

    int Model() const { return m_nModel; }
    const std::string& SocketPath() const { return m_strSocketPath; }
    // Driver control numbers: 94 for the Ardo, 186 for the Belvik.
    std::size_t ControlCount() const { return m_nControlCount; }

    // The table indexed by driver control number, as stored (injected faults not applied).
    std::vector<DriverControl> Table() const;
    std::optional<DriverControl> Control(std::uint32_t nDriverIndex) const;
    // Replaces one control's pair, e.g. to start a test with user settings; false when out of range.
    bool SetControl(std::uint32_t nDriverIndex, const DriverControl& control);
    // Every control back to its factory pair.
    void RestoreFactoryTable();

    std::vector<DriverLogEntry> Log() const;
    void ClearLog();
    // The log as Log gives it, emptied in the same step: no request served meanwhile is lost.
    std::vector<DriverLogEntry> TakeLog();

    // Faults of one control number, which add up until cleared; each is false when the number
    // is out of range. Reads report nLength in both user entries, or nPacked in place of the
    // slot's message (a user slot then reads as present with length 3; a packed value below
    // 0x800000 is a message the program cannot show). Writes fail. Every request naming the
    // number (its input's first four bytes) is answered `delay` later.
    bool InjectUserLength(std::uint32_t nDriverIndex, std::uint32_t nLength);
    bool InjectMessage(std::uint32_t nDriverIndex, DriverSlot slot, std::uint32_t nPacked);
    bool InjectWriteFailure(std::uint32_t nDriverIndex);
    bool InjectDelay(std::uint32_t nDriverIndex, std::chrono::milliseconds delay);
    DriverFaults Faults(std::uint32_t nDriverIndex) const;
    // Replaces the faults of one control number; false when it is out of range.
    bool SetFaults(std::uint32_t nDriverIndex, const DriverFaults& faults);
    bool ClearFaults(std::uint32_t nDriverIndex);
    // While hanging, the driver accepts connections and reads what they send but answers
    // nothing, not even an open; what waits is served once the hang ends.
    void SetHanging(bool bHanging);
    bool IsHanging() const;
    // Every fault of every number, and the hang.
    void ClearFaults();

private:
    struct Server;
    struct Session;
    struct Connection;

    enum class SessionEnd
    {
        Ended,   // the client went, or its stream cannot go on
        Waits,   // its next frame has to wait: a worker takes the session on
        Stopped, // the driver stops
    };
    enum class FrameWait
    {
        Ready, // a whole frame has been received
        Gone,  // the client went, or stayed silent too long
        Stopped,
    };

    // The primary thread: takes each client in turn and serves it itself, so that one client
    // after another (the program opens one channel per operation) is served by the same thread;
    // clients that come meanwhile, and sessions that must wait, go to workers. Ends when hWake
    // becomes readable.
    void Serve(int hListen, int hWake);
    // Accepts one client from the (non-blocking) listening socket; nullptr when none was there.
    std::unique_ptr<Session> Accept(int hListen);
    // Gives the session to an idle worker or a new one; beyond the bound it is hung up on.
    void HandOff(std::unique_ptr<Session> pSession);
    // A worker: serves the sessions handed to it one after another until the driver stops.
    void Work(Connection& worker);
    // Serves one session until its client goes or the driver stops. On the primary thread
    // (hListen and hWake given) it also takes in the clients that come while it waits, and
    // returns Waits instead of waiting to answer.
    SessionEnd ServeSession(Session& session, int hListen, int hWake);
    // Receives the session's next frame in short waits, handing the clients that connect
    // meanwhile to workers.
    FrameWait WaitForFrame(Session& session, int hListen, int hWake);
    enum class Delivery
    {
        Sent,    // every answer gathered went out
        Blocked, // the primary thread's client does not read: a worker sends the rest
        Failed,  // the client went away
    };
    enum class Wait
    {
        Serve,     // the frame is served now
        Stopped,   // the driver stops
        Cancelled, // the client hung up while the frame waited
    };
    // Whether the client of hConnection has hung up.
    static bool HungUp(int hConnection);
    // Whether an answer would wait now: the driver hangs, or nDriverIndex is slow.
    bool MustWait(std::optional<std::uint32_t> nDriverIndex) const;
    // Waits while the driver hangs, then for the delay of nDriverIndex; false when the driver
    // stops meanwhile.
    bool WaitToAnswer(std::optional<std::uint32_t> nDriverIndex);
    // Runs one request under the lock and logs it; fills aOutput on success.
    bool HandleRequest(std::uint32_t nCode, std::span<const std::uint8_t> input, std::uint32_t nOutputSize,
                       std::vector<std::uint8_t>& aOutput);
    void AddLog(DriverLogEntry entry, std::span<const std::uint8_t> input);
    void AddLogLocked(DriverLogEntry entry, std::span<const std::uint8_t> input); // m_mutex held

    const int m_nModel;
    const std::string m_strSocketPath;
    const std::size_t m_nControlCount;
    const DriverLogLimits m_logLimits;

    mutable std::mutex m_mutex;     // guards everything below except m_pServer
    std::condition_variable m_wake; // the driver stops or its hang ends
    std::vector<DriverControl> m_aTable;
    std::vector<DriverFaults> m_aFaults; // by control number
    bool m_bHanging = false;
    std::deque<DriverLogEntry> m_aLog; // the newest entries, within m_logLimits
    std::size_t m_nLogBytes = 0;
    // The primary thread's session, so that Stop can end it.
    Session* m_pPrimarySession = nullptr;
    // The workers, each serving one session at a time; they stay for the next one, so that a
    // client's open costs no thread start. A client beyond the bound is hung up on.
    std::list<Connection> m_aConnections;
    std::deque<std::unique_ptr<Session>> m_aAccepted; // sessions waiting for a worker
    std::condition_variable m_work;                   // a connection waits or the driver stops
    bool m_bStopping = false;

    std::unique_ptr<Server> m_pServer; // owned by the controlling thread
};

} // namespace sim
