#include "sim/driver/SimDriver.h"

#include "model/MappingRecords.h"
#include "model/ModelTables.h"
#include "platform/ByteOrder.h"
#include "platform/posix/DeviceIoFrames.h"
#include "platform/posix/DeviceIoSocket.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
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

constexpr std::uint32_t kDriverMessageLength = 3;
// A client silent this long (or not reading its answers) is considered gone.
constexpr std::chrono::milliseconds kIdleTimeout{60000};
// Connections served at once; each has a worker thread of its own while it lasts.
constexpr std::size_t kMaxConnections = 64;

static_assert(kDriverLogInputBytes == kMappingReadRecordSize);
static_assert(kMaxSocketPathLength == sizeof(sockaddr_un::sun_path) - 1);

std::size_t LogEntryBytes(const DriverLogEntry& entry)
{
    return sizeof(DriverLogEntry) + entry.aInput.capacity();
}

constexpr std::uint32_t Pack(std::uint32_t nStatus, std::uint32_t nData1, std::uint32_t nData2)
{
    return nStatus << 16 | nData1 << 8 | nData2;
}

// The kind of the row that carries nDriverIndex; the Ardo's number 45 has no row and is wired
// like a push button.
std::string KindOfDriverIndex(const ModelTable& table, std::uint32_t nDriverIndex)
{
    for (std::size_t nRow = 0; nRow < table.aDriverIndices.size(); ++nRow)
    {
        if (static_cast<std::uint32_t>(table.aDriverIndices[nRow]) == nDriverIndex)
            return table.aKinds[nRow];
    }
    return kKindButton;
}

bool IsMidiStatus(std::uint32_t nPacked)
{
    return nPacked <= 0xFFFFFF && (nPacked >> 16) >= 0x80;
}

// Reports one user entry of a read: the whole entry when the caller asked for at least its
// length, else only its length.
MappingEntry ReportEntry(const DriverEntry& stored, std::uint32_t nRequestedLength)
{
    MappingEntry reported;
    reported.nLength = stored.bPresent ? stored.nLength : 0;
    if (stored.bPresent && nRequestedLength != 0 && nRequestedLength >= stored.nLength)
    {
        reported.nPresent = 1;
        reported.nMessage = stored.nMessage;
    }
    return reported;
}

} // namespace

std::string SocketPathLengthError(const std::string& strPath)
{
    if (strPath.size() <= kMaxSocketPathLength)
        return {};
    return "the socket path " + strPath + " is " + std::to_string(strPath.size()) +
           " bytes long; a Unix socket path holds at most " + std::to_string(kMaxSocketPathLength) + " bytes";
}

DriverControl FactoryControl(int nModel, std::uint32_t nDriverIndex)
{
    const std::uint32_t nChannel = nDriverIndex / 128;
    const std::uint32_t nNumber = nDriverIndex % 128;
    const std::string strKind = KindOfDriverIndex(GetModelTable(nModel), nDriverIndex);
    DriverControl control;
    if (strKind == kKindPot)
    {
        control.nFactoryReleased = Pack(0xB0 + nChannel, nNumber, 0x7F);
        control.nFactoryPressed = Pack(0xB0 + nChannel, nNumber, 0x00);
    }
    else if (strKind == kKindFader)
    {
        control.nFactoryReleased = Pack(0xB0 + nChannel, nNumber, 0x00);
        control.nFactoryPressed = Pack(0xB0 + nChannel, nNumber, 0x7F);
    }
    else if (strKind == kKindJog)
    {
        control.nFactoryReleased = Pack(0xB0 + nChannel, nNumber, 0x7F);
        control.nFactoryPressed = Pack(0xB0 + nChannel, nNumber, 0x41);
    }
    else
    {
        control.nFactoryReleased = Pack(0x90 + nChannel, nNumber, 0x00);
        control.nFactoryPressed = Pack(0x90 + nChannel, nNumber, 0x7F);
    }
    return control;
}

struct CSimDriver::Server
{
    platform::CUniqueFd listen;
    platform::SocketFileId fileId;
    platform::CUniqueFd wakeRead; // becomes readable when Stop wants the accept loop to end
    platform::CUniqueFd wakeWrite;
    std::thread thread;
};

struct CSimDriver::Connection
{
    platform::CUniqueFd socket; // the connection the worker serves; changed under m_mutex
    std::thread thread;
    bool bIdle = false; // under m_mutex: waiting for a connection
};

CSimDriver::CSimDriver(int nModel, std::string strSocketPath, DriverLogLimits logLimits)
    : m_nModel(nModel), m_strSocketPath(std::move(strSocketPath)),
      m_nControlCount(static_cast<std::size_t>(GetModelTable(nModel).nDriverControlCount)),
      m_logLimits(logLimits)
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
            if (connection.socket.IsValid())
                ::shutdown(connection.socket.Get(), SHUT_RDWR);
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
        platform::CUniqueFd socket(::accept4(hListen, nullptr, nullptr, SOCK_CLOEXEC));
        if (!socket.IsValid())
        {
            // A client that gave up before being accepted, or a shortage of descriptors: wait a
            // moment rather than spin, then go on.
            if (errno != EINTR && errno != ECONNABORTED)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        platform::SetSocketTimeouts(socket.Get(), kIdleTimeout);
        std::lock_guard lock(m_mutex);
        if (m_bStopping)
            return;
        const auto nIdle = static_cast<std::size_t>(
            std::count_if(m_aConnections.begin(), m_aConnections.end(), [](const Connection& c) { return c.bIdle; }));
        if (nIdle > m_aAccepted.size())
        {
            m_aAccepted.push_back(std::move(socket));
            m_work.notify_one();
            continue;
        }
        // Beyond the bound a client is hung up on at once: its open fails.
        if (m_aConnections.size() >= kMaxConnections)
            continue;
        Connection& worker = m_aConnections.emplace_back();
        try
        {
            worker.thread = std::thread([this, &worker] { Work(worker); });
            m_aAccepted.push_back(std::move(socket));
        }
        catch (const std::system_error&)
        {
            m_aConnections.pop_back();
        }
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
        worker.socket = std::move(m_aAccepted.front());
        m_aAccepted.pop_front();
        worker.bIdle = false;
        const int hConnection = worker.socket.Get();
        lock.unlock();
        ServeConnection(hConnection);
        lock.lock();
        worker.socket.Reset();
    }
}

bool CSimDriver::WaitToAnswer(std::optional<std::uint32_t> nDriverIndex)
{
    std::unique_lock lock(m_mutex);
    m_wake.wait(lock, [this] { return m_bStopping || !m_bHanging; });
    if (nDriverIndex)
    {
        const auto it = m_aFaults.find(*nDriverIndex);
        if (it != m_aFaults.end() && it->second.delay)
        {
            const auto deadline = std::chrono::steady_clock::now() + *it->second.delay;
            m_wake.wait_until(lock, deadline, [this] { return m_bStopping; });
        }
    }
    return !m_bStopping;
}

void CSimDriver::ServeConnection(int hConnection)
{
    platform::CFrameReader reader;
    std::vector<std::uint8_t> aFrame;
    std::vector<std::uint8_t> aOutput;
    bool bOpened = false;
    const auto answer = [&](bool bSuccess, std::span<const std::uint8_t> output)
    {
        platform::EncodeAnswerFrame(aFrame, bSuccess, output);
        return platform::SendAll(hConnection, aFrame);
    };
    const auto malformed = [&](std::span<const std::uint8_t> bytes)
    {
        DriverLogEntry entry;
        entry.kind = DriverLogEntry::Kind::Malformed;
        AddLog(std::move(entry), bytes);
        return WaitToAnswer(std::nullopt) && answer(false, {});
    };

    for (;;)
    {
        std::span<const std::uint8_t> body;
        const platform::FrameReadStatus status = reader.Read(hConnection, body);
        if (status == platform::FrameReadStatus::Malformed)
        {
            // The stream is out of step: fail what the client waits for and drop the connection.
            malformed({});
            break;
        }
        if (status != platform::FrameReadStatus::Frame)
            break;
        if (!bOpened)
        {
            const auto mode = platform::DecodeOpenBody(body);
            if (!mode)
            {
                malformed(body);
                break;
            }
            if (!WaitToAnswer(std::nullopt))
                break;
            DriverLogEntry entry;
            entry.kind = DriverLogEntry::Kind::Open;
            entry.mode = *mode;
            entry.bSuccess = true;
            AddLog(std::move(entry), {});
            bOpened = true;
            if (!answer(true, {}))
                break;
            continue;
        }
        const auto request = platform::DecodeRequestBody(body);
        if (!request)
        {
            if (!malformed(body))
                break;
            continue;
        }
        std::optional<std::uint32_t> nDriverIndex;
        if (request->input.size() >= 4)
            nDriverIndex = platform::LoadLe32(request->input, 0);
        if (!WaitToAnswer(nDriverIndex))
            break;
        const bool bSuccess = HandleRequest(request->nCode, request->input, request->nOutputSize, aOutput);
        if (!answer(bSuccess,
                    bSuccess ? std::span<const std::uint8_t>(aOutput) : std::span<const std::uint8_t>()))
            break;
    }
}

bool CSimDriver::HandleRequest(std::uint32_t nCode, std::span<const std::uint8_t> input,
                               std::uint32_t nOutputSize, std::vector<std::uint8_t>& aOutput)
{
    std::lock_guard lock(m_mutex);
    aOutput.clear();
    bool bSuccess = false;
    switch (nCode)
    {
    case kReadControlMapping:
        bSuccess = nOutputSize == kMappingReadRecordSize && Read(input, aOutput);
        break;
    case kWriteControlMapping:
        bSuccess = nOutputSize == 0 && Write(input);
        break;
    case kResetControlMapping:
        bSuccess = nOutputSize == 0 && Reset(input);
        break;
    default:
        break;
    }
    DriverLogEntry entry;
    entry.kind = DriverLogEntry::Kind::Request;
    entry.nCode = nCode;
    if (input.size() >= 4)
        entry.nDriverIndex = platform::LoadLe32(input, 0);
    entry.bSuccess = bSuccess;
    AddLogLocked(std::move(entry), input);
    return bSuccess;
}

bool CSimDriver::Read(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& aOutput) const
{
    const auto request = MappingReadRecordFromBytes(input);
    if (!request || request->nDriverIndex >= m_nControlCount)
        return false;
    DriverControl control = m_aTable[request->nDriverIndex];
    if (const auto it = m_aFaults.find(request->nDriverIndex); it != m_aFaults.end())
    {
        const DriverFaults& faults = it->second;
        for (const auto& [slot, nPacked] : faults.aMessages)
        {
            switch (slot)
            {
            case DriverSlot::FactoryPressed:
                control.nFactoryPressed = nPacked;
                break;
            case DriverSlot::FactoryReleased:
                control.nFactoryReleased = nPacked;
                break;
            case DriverSlot::UserPressed:
                control.userPressed = {true, nPacked, kDriverMessageLength};
                break;
            case DriverSlot::UserReleased:
                control.userReleased = {true, nPacked, kDriverMessageLength};
                break;
            }
        }
        if (faults.nUserLength)
        {
            for (DriverEntry* pEntry : {&control.userPressed, &control.userReleased})
            {
                pEntry->nLength = *faults.nUserLength;
                pEntry->bPresent = true;
            }
        }
    }
    MappingReadRecord answer;
    answer.nDriverIndex = request->nDriverIndex;
    answer.nFactoryPressed = control.nFactoryPressed;
    answer.nFactoryReleased = control.nFactoryReleased;
    answer.userPressed = ReportEntry(control.userPressed, request->userPressed.nLength);
    answer.userReleased = ReportEntry(control.userReleased, request->userReleased.nLength);
    const MappingReadBytes bytes = ToBytes(answer);
    aOutput.assign(bytes.begin(), bytes.end());
    return true;
}

bool CSimDriver::Write(std::span<const std::uint8_t> input)
{
    const auto record = MappingWriteRecordFromBytes(input);
    if (!record || record->nDriverIndex >= m_nControlCount)
        return false;
    if (const auto it = m_aFaults.find(record->nDriverIndex); it != m_aFaults.end() && it->second.bWriteFails)
        return false;
    for (const MappingEntry* pEntry : {&record->pressed, &record->released})
    {
        if (pEntry->nPresent > 1 || (pEntry->nPresent == 1 && !IsMidiStatus(pEntry->nMessage)))
            return false;
    }
    DriverControl& control = m_aTable[record->nDriverIndex];
    if (record->pressed.nPresent == 1)
        control.userPressed = {true, record->pressed.nMessage, kDriverMessageLength};
    if (record->released.nPresent == 1)
        control.userReleased = {true, record->released.nMessage, kDriverMessageLength};
    return true;
}

bool CSimDriver::Reset(std::span<const std::uint8_t> input)
{
    const auto record = MappingResetRecordFromBytes(input);
    if (!record || record->nDriverIndex >= m_nControlCount)
        return false;
    DriverControl& control = m_aTable[record->nDriverIndex];
    control.userPressed = {};
    control.userReleased = {};
    return true;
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
    while (!m_aLog.empty() && (m_aLog.size() > m_logLimits.nMaxEntries || m_nLogBytes > m_logLimits.nMaxBytes))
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

bool CSimDriver::InjectUserLength(std::uint32_t nDriverIndex, std::uint32_t nLength)
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return false;
    m_aFaults[nDriverIndex].nUserLength = nLength;
    return true;
}

bool CSimDriver::InjectMessage(std::uint32_t nDriverIndex, DriverSlot slot, std::uint32_t nPacked)
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return false;
    m_aFaults[nDriverIndex].aMessages[slot] = nPacked;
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
    m_aFaults[nDriverIndex].delay = delay;
    return true;
}

DriverFaults CSimDriver::Faults(std::uint32_t nDriverIndex) const
{
    std::lock_guard lock(m_mutex);
    const auto it = m_aFaults.find(nDriverIndex);
    return it != m_aFaults.end() ? it->second : DriverFaults{};
}

bool CSimDriver::ClearFaults(std::uint32_t nDriverIndex)
{
    std::lock_guard lock(m_mutex);
    if (nDriverIndex >= m_nControlCount)
        return false;
    m_aFaults.erase(nDriverIndex);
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
        m_aFaults.clear();
        m_bHanging = false;
    }
    m_wake.notify_all();
}

} // namespace sim
