#include "sim/driver/SimDriver.h"

#include "model/MappingRecords.h"
#include "model/ModelTables.h"
#include "platform/ByteOrder.h"
#include "platform/posix/DeviceIoFrames.h"
#include "platform/posix/DeviceIoSocket.h"
#include "sim/driver/DriverRequests.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace sim
{

namespace
{

// A client silent this long (or not reading its answers) is considered gone.
constexpr std::chrono::milliseconds kIdleTimeout{60000};
// How long the serving thread's receive waits for its client before it looks for other clients:
// the longest a client that connects meanwhile waits to be taken in.
constexpr std::chrono::milliseconds kPrimaryReceiveTimeout{5};
// Connections served at once; each has a worker thread of its own while it lasts.
constexpr std::size_t kMaxConnections = 64;

static_assert(kDriverLogInputBytes == kMappingReadRecordSize);
static_assert(kMaxSocketPathLength == sizeof(sockaddr_un::sun_path) - 1);

std::size_t LogEntryBytes(const DriverLogEntry& entry)
{
    return sizeof(DriverLogEntry) + entry.aInput.capacity();
}

} // namespace

std::string SocketPathLengthError(const std::string& strPath)
{
    if (strPath.size() <= kMaxSocketPathLength)
        return {};
    return "the socket path " + strPath + " is " + std::to_string(strPath.size()) +
           " bytes long; a Unix socket path holds at most " + std::to_string(kMaxSocketPathLength) + " bytes";
}

struct CSimDriver::Server
{
    platform::CUniqueFd listen;
    platform::SocketFileId fileId;
    platform::CUniqueFd wakeRead; // becomes readable when Stop wants the accept loop to end
    platform::CUniqueFd wakeWrite;
    std::thread thread;
};

// One client's connection and where its stream stands; it moves from the primary thread to a
// worker when one of its requests has to wait.
struct CSimDriver::Session
{
    platform::CUniqueFd socket;
    platform::CFrameReader reader;
    bool bOpened = false;
    // The reader's last frame has not been served yet; pendingBody points into the reader.
    bool bFramePending = false;
    std::span<const std::uint8_t> pendingBody;
    // Answers not sent yet.
    std::vector<std::uint8_t> aUnsent;
};

struct CSimDriver::Connection
{
    std::unique_ptr<Session> pSession; // the session the worker serves; changed under m_mutex
    std::thread thread;
    bool bIdle = false; // under m_mutex: waiting for a session
};

CSimDriver::CSimDriver(int nModel, std::string strSocketPath, DriverLogLimits logLimits)
    : m_nModel(nModel), m_strSocketPath(std::move(strSocketPath)),
      m_nControlCount(static_cast<std::size_t>(GetModelTable(nModel).nDriverControlCount)),
      m_logLimits(logLimits), m_aFaults(m_nControlCount)
{
    RestoreFactoryTable();
}

CSimDriver::~CSimDriver()
{
    Stop();
}

bool CSimDriver::Start(std::string& strError)
{
    if (m_pServer)
    {
        strError = "the driver is already running";
        return false;
    }
    if (std::string strTooLong = SocketPathLengthError(m_strSocketPath); !strTooLong.empty())
    {
        strError = std::move(strTooLong);
        return false;
    }
    if (struct stat info{}; ::lstat(m_strSocketPath.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    {
        strError = "a folder stands where the driver's socket goes: " + m_strSocketPath;
        return false;
    }
    auto pServer = std::make_unique<Server>();
    pServer->listen = platform::ListenUnixSocket(m_strSocketPath, pServer->fileId, strError);
    if (!pServer->listen.IsValid())
        return false;
    // A client that gives up between the poll and the accept must not block the serving thread.
    const int nFlags = ::fcntl(pServer->listen.Get(), F_GETFL);
    if (nFlags < 0 || ::fcntl(pServer->listen.Get(), F_SETFL, nFlags | O_NONBLOCK) != 0)
    {
        strError = std::string("cannot set up the driver's socket: ") + std::strerror(errno);
        platform::RemoveUnixSocketFile(m_strSocketPath, pServer->fileId);
        return false;
    }
    int aPipe[2];
    if (::pipe2(aPipe, O_CLOEXEC) != 0)
    {
        strError = std::string("cannot create the stop pipe: ") + std::strerror(errno);
        platform::RemoveUnixSocketFile(m_strSocketPath, pServer->fileId);
        return false;
    }
    pServer->wakeRead.Reset(aPipe[0]);
    pServer->wakeWrite.Reset(aPipe[1]);
    {
        std::lock_guard lock(m_mutex);
        m_bStopping = false;
    }
    pServer->thread = std::thread([this, hListen = pServer->listen.Get(), hWake = pServer->wakeRead.Get()]
                                  { Serve(hListen, hWake); });
    m_pServer = std::move(pServer);
    return true;
}

void CSimDriver::Stop()
{
    if (!m_pServer)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_bStopping = true;
        // Workers close their sockets only under this lock, so these descriptors are still theirs
        // here.
        for (Connection& connection : m_aConnections)
            if (connection.pSession)
                ::shutdown(connection.pSession->socket.Get(), SHUT_RDWR);
        if (m_pPrimarySession)
            ::shutdown(m_pPrimarySession->socket.Get(), SHUT_RDWR);
        m_aAccepted.clear();
    }
    m_wake.notify_all();
    m_work.notify_all();
    const std::uint8_t nWake = 1;
    while (::write(m_pServer->wakeWrite.Get(), &nWake, 1) < 0 && errno == EINTR)
    {
    }
    m_pServer->thread.join();
    // No connection is added once the accept loop has ended.
    std::list<Connection> aConnections;
    {
        std::lock_guard lock(m_mutex);
        aConnections.splice(aConnections.end(), m_aConnections);
    }
    for (Connection& connection : aConnections)
        connection.thread.join();
    platform::RemoveUnixSocketFile(m_strSocketPath, m_pServer->fileId);
    m_pServer.reset();
}

bool CSimDriver::IsRunning() const
{
    return m_pServer != nullptr;
}

void CSimDriver::Serve(int hListen, int hWake)
{
    for (;;)
    {
        pollfd aWait[2] = {{hListen, POLLIN, 0}, {hWake, POLLIN, 0}};
        if (::poll(aWait, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (aWait[1].revents != 0)
            return;
        auto pSession = Accept(hListen);
        if (!pSession)
            continue;
        platform::SetSocketTimeouts(pSession->socket.Get(), kPrimaryReceiveTimeout, kIdleTimeout);
        {
            std::lock_guard lock(m_mutex);
            if (m_bStopping)
                return;
            m_pPrimarySession = pSession.get();
        }
        const SessionEnd end = ServeSession(*pSession, hListen, hWake);
        {
            std::lock_guard lock(m_mutex);
            m_pPrimarySession = nullptr;
        }
        if (end == SessionEnd::Stopped)
            return;
        if (end == SessionEnd::Waits)
            HandOff(std::move(pSession));
    }
}

std::unique_ptr<CSimDriver::Session> CSimDriver::Accept(int hListen)
{
    platform::CUniqueFd socket(::accept4(hListen, nullptr, nullptr, SOCK_CLOEXEC));
    if (!socket.IsValid())
    {
        // A client that gave up before being accepted, or a shortage of descriptors: wait a
        // moment rather than spin, then go on.
        if (errno != EINTR && errno != ECONNABORTED && errno != EAGAIN && errno != EWOULDBLOCK)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return nullptr;
    }
    auto pSession = std::make_unique<Session>();
    pSession->socket = std::move(socket);
    return pSession;
}

void CSimDriver::HandOff(std::unique_ptr<Session> pSession)
{
    platform::SetSocketTimeouts(pSession->socket.Get(), kIdleTimeout, kIdleTimeout);
    std::lock_guard lock(m_mutex);
    if (m_bStopping)
        return;
    const auto nIdle = static_cast<std::size_t>(std::count_if(m_aConnections.begin(), m_aConnections.end(),
                                                              [](const Connection& c) { return c.bIdle; }));
    if (nIdle > m_aAccepted.size())
    {
        m_aAccepted.push_back(std::move(pSession));
        m_work.notify_one();
        return;
    }
    // Beyond the bound a client is hung up on at once: its open fails.
    if (m_aConnections.size() >= kMaxConnections)
        return;
    Connection& worker = m_aConnections.emplace_back();
    try
    {
        worker.thread = std::thread([this, &worker] { Work(worker); });
        m_aAccepted.push_back(std::move(pSession));
    }
    catch (const std::system_error&)
    {
        m_aConnections.pop_back();
    }
}

void CSimDriver::Work(Connection& worker)
{
    std::unique_lock lock(m_mutex);
    for (;;)
    {
        worker.bIdle = true;
        m_work.wait(lock, [this] { return m_bStopping || !m_aAccepted.empty(); });
        if (m_bStopping)
            return;
        worker.pSession = std::move(m_aAccepted.front());
        m_aAccepted.pop_front();
        worker.bIdle = false;
        Session& session = *worker.pSession;
        lock.unlock();
        ServeSession(session, -1, -1);
        lock.lock();
        worker.pSession.reset();
    }
}

bool CSimDriver::MustWait(std::optional<std::uint32_t> nDriverIndex) const
{
    std::lock_guard lock(m_mutex);
    if (m_bHanging)
        return true;
    if (!nDriverIndex)
        return false;
    return *nDriverIndex < m_aFaults.size() && m_aFaults[*nDriverIndex].nDelayMs != 0;
}

bool CSimDriver::WaitToAnswer(std::optional<std::uint32_t> nDriverIndex)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_bStopping || !m_bHanging; });
    if (nDriverIndex)
    {
        if (*nDriverIndex < m_aFaults.size() && m_aFaults[*nDriverIndex].nDelayMs != 0)
        {
            const auto deadline = std::chrono::steady_clock::now() +
                                  std::chrono::milliseconds(m_aFaults[*nDriverIndex].nDelayMs);
            m_wake.wait_until(lock, deadline, [this] { return m_bStopping; });
        }
    }
    return !m_bStopping;
}

CSimDriver::SessionEnd CSimDriver::ServeSession(Session& session, int hListen, int hWake)
{
    const int hConnection = session.socket.Get();
    const bool bPrimary = hListen >= 0;
    std::vector<std::uint8_t> aFrame;
    std::vector<std::uint8_t> aOutput;
    // Sends the answers gathered in the session. The primary thread never waits for a client to
    // read them: what the socket does not take at once goes to a worker with the session.
    const auto flush = [&]
    {
        std::vector<std::uint8_t>& aUnsent = session.aUnsent;
        if (aUnsent.empty())
            return Delivery::Sent;
        if (!bPrimary)
        {
            const bool bSent = platform::SendAll(hConnection, aUnsent);
            aUnsent.clear();
            return bSent ? Delivery::Sent : Delivery::Failed;
        }
        const std::optional<std::size_t> nSent = platform::SendAvailable(hConnection, aUnsent);
        if (!nSent)
            return Delivery::Failed;
        aUnsent.erase(aUnsent.begin(), aUnsent.begin() + static_cast<std::ptrdiff_t>(*nSent));
        return aUnsent.empty() ? Delivery::Sent : Delivery::Blocked;
    };
    // Answers to frames that came together (an open with its first request) go out together,
    // once no further whole frame waits in the reader.
    const auto answer = [&](bool bSuccess, std::span<const std::uint8_t> output)
    {
        platform::EncodeAnswerFrame(aFrame, bSuccess, output);
        session.aUnsent.insert(session.aUnsent.end(), aFrame.begin(), aFrame.end());
        return session.reader.HasWholeFrame() ? Delivery::Sent : flush();
    };
    const auto served = [](Delivery delivery)
    {
        return delivery == Delivery::Sent      ? std::nullopt
               : delivery == Delivery::Blocked ? std::optional(SessionEnd::Waits)
                                               : std::optional(SessionEnd::Ended);
    };
    // Waits as the hang and the faults say, after sending what was answered before. A client
    // that hung up while its frame waited has closed its handle, which cancels what it still had
    // pending: that is not served. A failed send shows at the next answer.
    const auto waitToAnswer = [&](std::optional<std::uint32_t> nIndex)
    {
        const bool bWaits = MustWait(nIndex);
        if (bWaits)
            flush();
        if (!WaitToAnswer(nIndex))
            return Wait::Stopped;
        return bWaits && HungUp(hConnection) ? Wait::Cancelled : Wait::Serve;
    };
    // Logs a frame that is not one of the protocol's and fails it.
    const auto malformed = [&](std::span<const std::uint8_t> bytes)
    {
        DriverLogEntry entry;
        entry.kind = DriverLogEntry::Kind::Malformed;
        AddLog(std::move(entry), bytes);
        return waitToAnswer(std::nullopt) == Wait::Serve ? answer(false, {}) : Delivery::Failed;
    };

    // A session handed over by the primary thread may still owe its client answers.
    if (!bPrimary && flush() != Delivery::Sent)
        return SessionEnd::Ended;
    for (;;)
    {
        std::span<const std::uint8_t> body;
        if (session.bFramePending)
        {
            body = session.pendingBody;
            session.bFramePending = false;
        }
        else
        {
            // The primary thread receives the client's next frame in short waits and, between
            // them, hands the clients that come to workers, so that a client holding its
            // connection, or sending a frame slowly, keeps nobody else waiting long.
            if (bPrimary)
            {
                switch (WaitForFrame(session, hListen, hWake))
                {
                case FrameWait::Ready:
                    break;
                case FrameWait::Stopped:
                    return SessionEnd::Stopped;
                case FrameWait::Gone:
                    return SessionEnd::Ended;
                }
            }
            const platform::FrameReadStatus status = session.reader.Read(hConnection, body);
            if (status == platform::FrameReadStatus::Malformed)
            {
                // The stream is out of step: fail what the client waits for and drop the
                // connection.
                if (malformed({}) != Delivery::Failed)
                    flush();
                return SessionEnd::Ended;
            }
            if (status != platform::FrameReadStatus::Frame)
                return SessionEnd::Ended;
        }

        const auto request = session.bOpened ? platform::DecodeRequestBody(body) : std::nullopt;
        std::optional<std::uint32_t> nDriverIndex;
        if (request && request->input.size() >= 4)
            nDriverIndex = platform::LoadLe32(request->input, 0);
        // A frame that has to wait goes to a worker with its connection, and the primary thread
        // goes back to taking clients.
        if (bPrimary && MustWait(nDriverIndex))
        {
            session.bFramePending = true;
            session.pendingBody = body;
            return flush() == Delivery::Failed ? SessionEnd::Ended : SessionEnd::Waits;
        }

        if (!session.bOpened)
        {
            const auto mode = platform::DecodeOpenBody(body);
            if (!mode)
            {
                if (malformed(body) != Delivery::Failed)
                    flush();
                return SessionEnd::Ended;
            }
            if (const Wait wait = waitToAnswer(std::nullopt); wait != Wait::Serve)
                return wait == Wait::Stopped ? SessionEnd::Stopped : SessionEnd::Ended;
            DriverLogEntry entry;
            entry.kind = DriverLogEntry::Kind::Open;
            entry.mode = *mode;
            entry.bSuccess = true;
            AddLog(std::move(entry), {});
            session.bOpened = true;
            if (const auto end = served(answer(true, {})))
                return *end;
            continue;
        }
        if (!request)
        {
            if (const auto end = served(malformed(body)))
                return *end;
            continue;
        }
        if (const Wait wait = waitToAnswer(nDriverIndex); wait != Wait::Serve)
            return wait == Wait::Stopped ? SessionEnd::Stopped : SessionEnd::Ended;
        const bool bSuccess = HandleRequest(request->nCode, request->input, request->nOutputSize, aOutput);
        if (const auto end = served(answer(bSuccess, bSuccess ? std::span<const std::uint8_t>(aOutput)
                                                              : std::span<const std::uint8_t>())))
            return *end;
    }
}

bool CSimDriver::HungUp(int hConnection)
{
    pollfd entry{hConnection, POLLRDHUP, 0};
    return ::poll(&entry, 1, 0) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

CSimDriver::FrameWait CSimDriver::WaitForFrame(Session& session, int hListen, int hWake)
{
    auto idleSince = std::chrono::steady_clock::now();
    while (!session.reader.HasWholeFrame())
    {
        // A receive that blocks lets the client's send wake this thread where the client runs;
        // its short timeout lets the thread look for other clients and the stop between tries.
        switch (session.reader.ReceiveAvailable(session.socket.Get(), true))
        {
        case platform::CFrameReader::Receive::Received:
            idleSince = std::chrono::steady_clock::now();
            continue;
        case platform::CFrameReader::Receive::Closed:
        case platform::CFrameReader::Receive::Failed:
            return FrameWait::Gone;
        case platform::CFrameReader::Receive::Nothing:
            break;
        }
        if (std::chrono::steady_clock::now() - idleSince >= kIdleTimeout)
            return FrameWait::Gone;
        pollfd aWait[2] = {{hListen, POLLIN, 0}, {hWake, POLLIN, 0}};
        if (::poll(aWait, 2, 0) < 0 && errno != EINTR)
            return FrameWait::Gone;
        if (aWait[1].revents != 0)
            return FrameWait::Stopped;
        if ((aWait[0].revents & POLLIN) != 0)
        {
            if (auto pSession = Accept(hListen))
                HandOff(std::move(pSession));
        }
    }
    return FrameWait::Ready;
}

bool CSimDriver::HandleRequest(std::uint32_t nCode, std::span<const std::uint8_t> input,
                               std::uint32_t nOutputSize, std::vector<std::uint8_t>& aOutput)
{
    std::lock_guard lock(m_mutex);
    aOutput.assign(nCode == kReadControlMapping ? kMappingReadRecordSize : 0, 0);
    std::size_t nWritten = 0;
    const DriverTable table{m_aTable.data(), m_aFaults.data(), static_cast<std::uint32_t>(m_aTable.size())};
    const bool bSuccess = ServeMappingRequest(table, nCode, input.data(), input.size(), nOutputSize,
                                              aOutput.data(), nWritten) == DriverStatus::Success;
    aOutput.resize(nWritten);
    DriverLogEntry entry;
    entry.kind = DriverLogEntry::Kind::Request;
    entry.nCode = nCode;
    if (std::uint32_t nIndex = 0; RequestedControl(input.data(), input.size(), nIndex))
        entry.nDriverIndex = nIndex;
    entry.bSuccess = bSuccess;
    AddLogLocked(std::move(entry), input);
    return bSuccess;
}

void CSimDriver::AddLog(DriverLogEntry entry, std::span<const std::uint8_t> input)
{
    std::lock_guard lock(m_mutex);
    AddLogLocked(std::move(entry), input);
}

void CSimDriver::AddLogLocked(DriverLogEntry entry, std::span<const std::uint8_t> input)
{
    entry.nInputLength = input.size();
    entry.aInput.assign(input.begin(), input.begin() + static_cast<std::ptrdiff_t>(
                                                           std::min(input.size(), kDriverLogInputBytes)));
    m_nLogBytes += LogEntryBytes(entry);
    m_aLog.push_back(std::move(entry));
    while (!m_aLog.empty() &&
           (m_aLog.size() > m_logLimits.nMaxEntries || m_nLogBytes > m_logLimits.nMaxBytes))
    {
        m_nLogBytes -= LogEntryBytes(m_aLog.front());
        m_aLog.pop_front();
    }
}

std::vector<DriverControl> CSimDriver::Table() const
{
    std::lock_guard lock(m_mutex);
    return m_aTable;
}

std::optional<DriverControl> CSimDriver::Control(std::uint32_t nDriverIndex) const
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return std::nullopt;
    return m_aTable[nDriverIndex];
}

bool CSimDriver::SetControl(std::uint32_t nDriverIndex, const DriverControl& control)
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return false;
    m_aTable[nDriverIndex] = control;
    return true;
}

void CSimDriver::RestoreFactoryTable()
{
    std::vector<DriverControl> aTable;
    aTable.reserve(m_nControlCount);
    for (std::uint32_t n = 0; n < m_nControlCount; ++n)
        aTable.push_back(FactoryControl(m_nModel, n));
    std::lock_guard lock(m_mutex);
    m_aTable = std::move(aTable);
}

std::vector<DriverLogEntry> CSimDriver::Log() const
{
    std::lock_guard lock(m_mutex);
    return {m_aLog.begin(), m_aLog.end()};
}

void CSimDriver::ClearLog()
{
    std::lock_guard lock(m_mutex);
    m_aLog.clear();
    m_nLogBytes = 0;
}

std::vector<DriverLogEntry> CSimDriver::TakeLog()
{
    std::lock_guard lock(m_mutex);
    std::vector<DriverLogEntry> aLog(std::make_move_iterator(m_aLog.begin()),
                                     std::make_move_iterator(m_aLog.end()));
    m_aLog.clear();
    m_nLogBytes = 0;
    return aLog;
}

bool CSimDriver::InjectUserLength(std::uint32_t nDriverIndex, std::uint32_t nLength)
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return false;
    m_aFaults[nDriverIndex].bUserLength = true;
    m_aFaults[nDriverIndex].nUserLength = nLength;
    return true;
}

bool CSimDriver::InjectMessage(std::uint32_t nDriverIndex, DriverSlot slot, std::uint32_t nPacked)
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return false;
    m_aFaults[nDriverIndex].SetMessage(slot, nPacked);
    return true;
}

bool CSimDriver::InjectWriteFailure(std::uint32_t nDriverIndex)
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return false;
    m_aFaults[nDriverIndex].bWriteFails = true;
    return true;
}

bool CSimDriver::InjectDelay(std::uint32_t nDriverIndex, std::chrono::milliseconds delay)
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return false;
    m_aFaults[nDriverIndex].nDelayMs = static_cast<std::uint32_t>(delay.count());
    return true;
}

DriverFaults CSimDriver::Faults(std::uint32_t nDriverIndex) const
{
    std::lock_guard lock(m_mutex);
    return nDriverIndex < m_aFaults.size() ? m_aFaults[nDriverIndex] : DriverFaults{};
}

bool CSimDriver::ClearFaults(std::uint32_t nDriverIndex)
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return false;
    m_aFaults[nDriverIndex] = {};
    return true;
}

bool CSimDriver::SetFaults(std::uint32_t nDriverIndex, const DriverFaults& faults)
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return false;
    m_aFaults[nDriverIndex] = faults;
    return true;
}

void CSimDriver::SetHanging(bool bHanging)
{
    {
        std::lock_guard lock(m_mutex);
        m_bHanging = bHanging;
    }
    m_wake.notify_all();
}

bool CSimDriver::IsHanging() const
{
    std::lock_guard lock(m_mutex);
    return m_bHanging;
}

void CSimDriver::ClearFaults()
{
    {
        std::lock_guard lock(m_mutex);
        m_aFaults.assign(m_nControlCount, DriverFaults{});
        m_bHanging = false;
    }
    m_wake.notify_all();
}

} // namespace sim
