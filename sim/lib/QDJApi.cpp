// The stand-in DJ programming library: the ten exports of device/DJApi.h, served by the
// simulated console in the console folder. Queries go to the console one connection per call,
// with timeouts, so a console that stops or crashes makes them fail instead of hanging. A thread
// of the library's own stays subscribed to the console's device events and posts each one to the
// notification window.

#include "ConsoleProtocol.h"
#include "SimSocket.h"
#include "StandInErrors.h"
#include "StandInLibrary.h"
#include "device/DJApi.h"
#include "platform/posix/PostedMessage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#define DJAPI_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

using namespace sim;

constexpr std::chrono::milliseconds kCallTimeout{1000};
constexpr int kResubscribeDelayMs = 100;
// Most events taken from the console in one receive.
constexpr std::size_t kReceiveRecords = 512;
// Posts made after one look at the window's room.
constexpr std::size_t kPostsPerRoomCheck = 16;
// How long a window may take nothing before the listener reads on without it, and how many
// events it then holds at most.
constexpr std::chrono::milliseconds kStuckWindow{20};
constexpr std::size_t kHeldRecordsMax = 65536;

std::int32_t ErrorOf(const sim::ConsoleReply& reply)
{
    if (!reply.bReached)
        return Result(kErrorNoConsole);
    switch (reply.fault)
    {
    case sim::ConsoleFault::NoSuchDevice:
        return Result(kErrorBadIndex);
    case sim::ConsoleFault::OpenRefused:
        return Result(kErrorOpenRefused);
    case sim::ConsoleFault::NotPresent:
        return Result(kErrorNotPresent);
    case sim::ConsoleFault::UnknownProperty:
        return Result(kErrorUnknownProperty);
    case sim::ConsoleFault::ReadOnly:
        return Result(kErrorReadOnly);
    case sim::ConsoleFault::Failed:
    case sim::ConsoleFault::BadArgument:
        break;
    }
    return Result(kErrorFailed);
}

bool ToInteger(const std::string& strText, std::int64_t& nValue)
{
    return sim::ParseInteger(strText, nValue);
}

// Connects to the console's event stream; an invalid fd when no console answers.
sim::CUniqueFd Subscribe(const std::string& strFolder)
{
    if (!sim::ConsoleFolderTrustError(strFolder).empty())
        return sim::CUniqueFd();
    sim::CUniqueFd fd = sim::ConnectUnix(sim::ControlSocketPath(strFolder), kCallTimeout);
    if (!fd.IsValid() || !sim::SendAll(fd.Get(), sim::JoinFields({"subscribe"})))
        return sim::CUniqueFd();
    // The acknowledgement is read byte by byte so that no event behind it is swallowed.
    std::string strLine;
    char c = 0;
    while (strLine.size() < 16)
    {
        const ssize_t n = recv(fd.Get(), &c, 1, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n != 1)
            return sim::CUniqueFd();
        if (c == '\n')
            break;
        strLine += c;
    }
    if (strLine != sim::kOkTag)
        return sim::CUniqueFd();
    return fd;
}

// Receives the console's device events on a thread of its own and posts each one to the
// notification window, in order. Events come in bulk: one receive takes what the console has
// sent, and the posts look at the window's room once per group, not once per event.
//
// While the window takes events, the listener reads from the console only once it has posted
// all it holds: under a flood the events wait at the console, which then sends more slowly, and
// the queue between the console's send and the window stays short. A window that takes nothing
// for kStuckWindow belongs to a program that is busy elsewhere; the listener then reads on, up
// to kHeldRecordsMax events, so that the console is not held up and does not drop it.
//
// SIGPIPE is blocked on that thread only, so a window whose reading end is closed never raises
// it, and the program's own signal handling stays as it was.
class CEventListener
{
public:
    CEventListener(std::string strFolder, DJWindowHandle hWnd, std::uint32_t nMessage)
        : m_strFolder(std::move(strFolder)), m_hWnd(hWnd), m_nMessage(nMessage),
          m_stopEvent(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_connection(Subscribe(m_strFolder))
    {
        m_thread = std::thread([this] { Main(); });
    }

    ~CEventListener()
    {
        m_bStopped = true;
        const std::uint64_t nOne = 1;
        [[maybe_unused]] const ssize_t n = write(m_stopEvent.Get(), &nOne, sizeof(nOne));
        m_thread.join();
    }

    CEventListener(const CEventListener&) = delete;
    CEventListener& operator=(const CEventListener&) = delete;

    void SetWindow(DJWindowHandle hWnd, std::uint32_t nMessage)
    {
        std::lock_guard lock(m_windowMutex);
        m_hWnd = hWnd;
        m_nMessage = nMessage;
    }

private:
    enum class PostOutcome
    {
        AllPosted,
        WindowFull,
        WindowGone,
    };

    // Posts records from the front of m_aHeld while the window has room, without waiting.
    PostOutcome PostHeld()
    {
        DJWindowHandle hWnd;
        std::uint32_t nMessage;
        {
            std::lock_guard lock(m_windowMutex);
            hWnd = m_hWnd;
            nMessage = m_nMessage;
        }
        if (hWnd == 0 || hWnd > static_cast<DJWindowHandle>(INT32_MAX))
            return PostOutcome::WindowGone;
        const int nWindow = static_cast<int>(hWnd);
        while (HeldRecords() > 0)
        {
            pollfd entry{nWindow, POLLOUT, 0};
            if (poll(&entry, 1, 0) < 0)
                return PostOutcome::WindowFull;
            if ((entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
                return PostOutcome::WindowGone;
            if ((entry.revents & POLLOUT) == 0)
                return PostOutcome::WindowFull;
            // A local packet socket that polls writable is at most a quarter full (Linux), which
            // leaves room for a whole group: these posts do not wait. Should one find the queue
            // full after all, it gives up after its timeout and is tried again later.
            for (std::size_t i = 0; i < kPostsPerRoomCheck && HeldRecords() > 0; ++i)
            {
                std::uint32_t wParam = 0;
                std::uint32_t lParam = 0;
                sim::DecodeEventRecord(m_aHeld.data() + m_nFront, wParam, lParam);
                if (!Post(nWindow, nMessage, wParam, lParam))
                    return PostOutcome::WindowFull;
                m_nFront += sim::kEventRecordSize;
            }
        }
        return PostOutcome::AllPosted;
    }

    // One post; false when it should be tried again once the window has room. Any failure but a
    // full queue means the window is gone, and the event is dropped.
    static bool Post(int nWindow, std::uint32_t nMessage, std::uint32_t wParam, std::uint32_t lParam)
    {
        if (platform::posix::PostToNotificationWindow(static_cast<DJWindowHandle>(nWindow), nMessage, wParam,
                                                      lParam))
            return true;
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
            return false;
        if (errno == ENOTSOCK)
            WriteToPipe(nWindow, nMessage, wParam, lParam);
        return true;
    }

    // A window handle that is a plain pipe: one 12-byte write, never split. SIGPIPE is blocked
    // on this thread, and one raised by a closed pipe is taken back here.
    static void WriteToPipe(int fd, std::uint32_t nMessage, std::uint32_t wParam, std::uint32_t lParam)
    {
        const auto bytes = platform::posix::EncodePostedMessage(nMessage, wParam, lParam);
        ssize_t n;
        do
            n = write(fd, bytes.data(), bytes.size());
        while (n < 0 && errno == EINTR);
        if (n < 0 && errno == EPIPE)
            DropPendingPipeSignal();
    }

    static void DropPendingPipeSignal()
    {
        sigset_t pipeSet;
        sigemptyset(&pipeSet);
        sigaddset(&pipeSet, SIGPIPE);
        const timespec noWait{0, 0};
        while (sigtimedwait(&pipeSet, nullptr, &noWait) == SIGPIPE)
        {
        }
    }

    std::size_t HeldRecords() const { return (m_aHeld.size() - m_nFront) / sim::kEventRecordSize; }

    int WindowFd()
    {
        std::lock_guard lock(m_windowMutex);
        return m_hWnd <= static_cast<DJWindowHandle>(INT32_MAX) ? static_cast<int>(m_hWnd) : -1;
    }

    // Forgets the records posted, and with bAll every whole record held; a cut-off record at
    // the back stays. The buffer is compacted once half of it has been posted.
    void DiscardPosted(bool bAll)
    {
        if (bAll)
            m_nFront += HeldRecords() * sim::kEventRecordSize;
        if (2 * m_nFront < m_aHeld.size())
            return;
        m_aHeld.erase(m_aHeld.begin(), m_aHeld.begin() + static_cast<std::ptrdiff_t>(m_nFront));
        m_nFront = 0;
    }

    // One receive from the console without waiting: true when it brought bytes or ended the
    // connection, false when nothing was waiting.
    bool Receive()
    {
        const std::size_t nRoom = std::min(kReceiveRecords, kHeldRecordsMax - HeldRecords());
        const std::size_t nOld = m_aHeld.size();
        const std::size_t nCut = (nOld - m_nFront) % sim::kEventRecordSize;
        m_aHeld.resize(nOld + nRoom * sim::kEventRecordSize - nCut);
        const ssize_t n =
            recv(m_connection.Get(), m_aHeld.data() + nOld, m_aHeld.size() - nOld, MSG_DONTWAIT);
        m_aHeld.resize(nOld + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n > 0)
            return true;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            return false;
        m_connection.Reset();
        return true;
    }

    // Waits for the stop event and the given descriptors (-1: none); -1 when stopped.
    int Wait(int nWindow, int nConnection, int nTimeoutMs)
    {
        pollfd aEntries[3] = {
            {m_stopEvent.Get(), POLLIN, 0}, {nWindow, POLLOUT, 0}, {nConnection, POLLIN, 0}};
        int n;
        do
            n = poll(aEntries, 3, nTimeoutMs);
        while (n < 0 && errno == EINTR);
        return n < 0 || aEntries[0].revents != 0 ? -1 : n;
    }

    void Main()
    {
        sigset_t pipeSet;
        sigemptyset(&pipeSet);
        sigaddset(&pipeSet, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipeSet, nullptr);

        using Clock = std::chrono::steady_clock;
        // Since when the window has had no room (only while bWindowFull).
        Clock::time_point fullSince{};
        bool bWindowFull = false;
        while (!m_bStopped)
        {
            bool bFull = false;
            bool bPosted = false;
            if (const std::size_t nHeld = HeldRecords(); nHeld > 0)
            {
                const PostOutcome outcome = PostHeld();
                bPosted = HeldRecords() < nHeld;
                DiscardPosted(outcome == PostOutcome::WindowGone);
                bFull = outcome == PostOutcome::WindowFull;
            }
            // The time since the window last took an event, while it has no room.
            if (!bFull)
                bWindowFull = false;
            else if (!bWindowFull || bPosted)
            {
                bWindowFull = true;
                fullSince = Clock::now();
            }
            const auto stuckIn =
                bWindowFull ? kStuckWindow - (Clock::now() - fullSince) : Clock::duration::zero();
            const bool bStuck = bWindowFull && stuckIn <= Clock::duration::zero();

            const bool bRead =
                m_connection.IsValid() && (HeldRecords() == 0 || (bStuck && HeldRecords() < kHeldRecordsMax));
            if (bRead && Receive())
                continue;

            if (!m_connection.IsValid() && HeldRecords() == 0)
            {
                // No console yet, or it went away: look again a little later.
                if (Wait(-1, -1, kResubscribeDelayMs) < 0)
                    return;
                m_connection = Subscribe(m_strFolder);
                // A record cut off by the end of the last console is never completed.
                m_aHeld.clear();
                m_nFront = 0;
                continue;
            }

            int nTimeoutMs = -1;
            if (bFull && !bStuck)
                nTimeoutMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(stuckIn).count());
            if (Wait(bFull ? WindowFd() : -1, bRead ? m_connection.Get() : -1, nTimeoutMs) < 0)
                return;
        }
    }

    const std::string m_strFolder;
    std::mutex m_windowMutex;
    DJWindowHandle m_hWnd;
    std::uint32_t m_nMessage;
    std::atomic<bool> m_bStopped{false};
    sim::CUniqueFd m_stopEvent;
    sim::CUniqueFd m_connection;
    // Bytes received from the console; the records from m_nFront on are not posted yet.
    std::vector<std::uint8_t> m_aHeld;
    std::size_t m_nFront = 0;
    std::thread m_thread;
};

// The console folder of the live interface, set by its first Create.
std::mutex g_folderMutex;
std::string g_strFolder;

CLibraryState<CEventListener>& Library()
{
    static CLibraryState<CEventListener> library;
    return library;
}

// The console folder of a live interface; no value for api 0 or after the last release.
std::optional<std::string> Folder(DJApiValue api)
{
    if (!Library().IsLive(api))
        return std::nullopt;
    std::lock_guard lock(g_folderMutex);
    return g_strFolder;
}

sim::ConsoleReply Call(const std::string& strFolder, const std::vector<std::string>& aFields)
{
    return sim::CallConsole(strFolder, aFields, kCallTimeout);
}

// The console folder of an interface and the console's number of an open device handle, or
// the error code an export returns for them.
struct DeviceTarget
{
    std::string strFolder;
    int nDevice = 0;
    std::int32_t nError = 0;
};

DeviceTarget ResolveDevice(DJApiValue api, DJDeviceHandle hDevice)
{
    DeviceTarget target;
    const auto folder = Folder(api);
    if (!folder)
    {
        target.nError = Result(kErrorNoInterface);
        return target;
    }
    const auto device = Library().DeviceOf(hDevice);
    if (!device)
    {
        target.nError = Result(kErrorBadHandle);
        return target;
    }
    target.strFolder = *folder;
    target.nDevice = *device;
    return target;
}

// One data line with at least nFields fields, or nothing.
const std::vector<std::string>* SingleLine(const sim::ConsoleReply& reply, std::size_t nFields)
{
    if (!reply.bOk || reply.aData.size() != 1 || reply.aData[0].size() < nFields)
        return nullptr;
    return &reply.aData[0];
}

void PutInteger(std::uint8_t* pBuffer, std::size_t nOffset, std::int32_t nValue)
{
    std::memcpy(pBuffer + nOffset, &nValue, sizeof(nValue));
}

} // namespace

DJAPI_EXPORT DJApiValue DJAPI_CALL cdecl_CreateInterface(DJWindowHandle hWnd, std::uint32_t nMessage,
                                                         std::uint32_t nVersion, std::uint32_t /*nReserved*/)
{
    if (nVersion > kLibraryVersion)
        return 0;
    return Library().Create(
        hWnd, nMessage,
        [&]
        {
            std::lock_guard lock(g_folderMutex);
            g_strFolder = sim::ConsoleFolder();
            // Every call to such a folder is refused; the program only finds
            // no device, so the reason is told here.
            if (const std::string strUntrusted = sim::ConsoleFolderTrustError(g_strFolder);
                !strUntrusted.empty())
                std::fprintf(stderr, "QDJAPI: not using the console: %s\n", strUntrusted.c_str());
            return std::make_unique<CEventListener>(g_strFolder, hWnd, nMessage);
        });
}

DJAPI_EXPORT DJApiValue DJAPI_CALL cdecl_Release()
{
    return Library().Release();
}

DJAPI_EXPORT std::uint32_t DJAPI_CALL cdecl_GetDeviceCount(DJApiValue api)
{
    const auto folder = Folder(api);
    if (!folder)
        return 0;
    const sim::ConsoleReply reply = Call(*folder, {"count"});
    std::int64_t nCount = 0;
    const auto* pLine = SingleLine(reply, 1);
    if (pLine == nullptr || !ToInteger((*pLine)[0], nCount) || nCount < 0)
        return 0;
    return static_cast<std::uint32_t>(nCount);
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_GetDeviceInfo(DJApiValue api, std::uint32_t nIndex,
                                                         DeviceInfo* pInfo)
{
    if (pInfo == nullptr || pInfo->nSize != kDeviceInfoSize)
        return Result(kErrorBadArgument);
    const auto folder = Folder(api);
    if (!folder)
        return Result(kErrorNoInterface);
    const sim::ConsoleReply reply = Call(*folder, {"info", std::to_string(nIndex)});
    const auto* pLine = SingleLine(reply, 2);
    if (pLine == nullptr)
        return ErrorOf(reply);
    FillDeviceInfo(*pInfo, (*pLine)[0], (*pLine)[1]);
    return 0;
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_Open(DJApiValue api, std::uint32_t nIndex, DJDeviceHandle* pHandle)
{
    if (pHandle == nullptr)
        return Result(kErrorBadArgument);
    const auto folder = Folder(api);
    if (!folder)
        return Result(kErrorNoInterface);
    const sim::ConsoleReply reply = Call(*folder, {"open", std::to_string(nIndex)});
    const auto* pLine = SingleLine(reply, 1);
    std::int64_t nDevice = 0;
    if (pLine == nullptr || !ToInteger((*pLine)[0], nDevice))
        return ErrorOf(reply);
    const DJDeviceHandle hDevice = Library().AddHandle(static_cast<int>(nDevice));
    if (hDevice == 0)
        return Result(kErrorFailed);
    *pHandle = hDevice;
    return 0;
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_GetDeviceIndex(DJApiValue api, DJDeviceHandle hDevice)
{
    const auto folder = Folder(api);
    const auto device = Library().DeviceOf(hDevice);
    if (!folder || !device)
        return -1;
    const sim::ConsoleReply reply = Call(*folder, {"index", std::to_string(*device)});
    const auto* pLine = SingleLine(reply, 1);
    std::int64_t nIndex = -1;
    if (pLine == nullptr || !ToInteger((*pLine)[0], nIndex))
        return -1;
    return static_cast<std::int32_t>(nIndex);
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_Close(DJApiValue api, DJDeviceHandle hDevice)
{
    if (!Folder(api))
        return Result(kErrorNoInterface);
    return Library().RemoveHandle(hDevice) ? 0 : Result(kErrorBadHandle);
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_EnumDeviceProperties(DJApiValue api, DJDeviceHandle hDevice,
                                                                PFN_DJEnumCallback pfnCallback,
                                                                DJEnumContext* pContext)
{
    if (pfnCallback == nullptr)
        return Result(kErrorBadArgument);
    const DeviceTarget target = ResolveDevice(api, hDevice);
    if (target.nError != 0)
        return target.nError;
    const sim::ConsoleReply reply = Call(target.strFolder, {"props", std::to_string(target.nDevice)});
    if (!reply.bOk)
        return ErrorOf(reply);
    std::vector<PropertyRecord> aRecords;
    for (const auto& aLine : reply.aData)
    {
        std::int64_t aValues[5] = {};
        if (aLine.size() != 5)
            return Result(kErrorFailed);
        for (std::size_t i = 0; i < 5; ++i)
            if (!ToInteger(aLine[i], aValues[i]))
                return Result(kErrorFailed);
        PropertyRecord record{};
        record.nId = static_cast<std::uint16_t>(aValues[0]);
        record.nIndex = static_cast<std::uint16_t>(aValues[1]);
        record.nKind = static_cast<std::uint32_t>(aValues[2]);
        record.nFlags = static_cast<std::uint32_t>(aValues[3]);
        record.nDeckMask = static_cast<std::uint32_t>(aValues[4]);
        aRecords.push_back(record);
    }
    // The callback runs without any lock held: it may call back into the library.
    for (const PropertyRecord& record : aRecords)
        if (pfnCallback(&record, pContext) != 1)
            break;
    return 0;
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_GetPropertyValue(DJApiValue api, DJDeviceHandle hDevice,
                                                            std::uint16_t nId, std::uint16_t nIndex,
                                                            std::uint8_t* pBuffer, std::uint32_t* pSize)
{
    if (pBuffer == nullptr || pSize == nullptr)
        return Result(kErrorBadArgument);
    const DeviceTarget target = ResolveDevice(api, hDevice);
    if (target.nError != 0)
        return target.nError;
    const sim::ConsoleReply reply = Call(target.strFolder, {"get", std::to_string(target.nDevice),
                                                            std::to_string(nId), std::to_string(nIndex)});
    const auto* pLine = SingleLine(reply, 3);
    std::int64_t nKind = 0;
    std::int64_t nMarker = 0;
    if (pLine == nullptr || !ToInteger((*pLine)[0], nKind) || !ToInteger((*pLine)[1], nMarker))
        return reply.bOk ? Result(kErrorFailed) : ErrorOf(reply);
    const auto nKindValue = static_cast<std::uint32_t>(nKind);
    const std::uint32_t nNeeded = ValueSize(nKindValue);
    if (*pSize < nNeeded)
    {
        *pSize = nNeeded;
        return Result(kErrorBufferTooSmall);
    }
    std::uint8_t aValue[kPropertyTextSize] = {};
    if (nKindValue == kPropertyKindText)
        CopyText(reinterpret_cast<char*>(aValue), kDeviceInfoTextSize, (*pLine)[2]);
    else
    {
        const std::size_t nCount = nKindValue == kPropertyKindThreeIntegers ? 3 : 1;
        if (pLine->size() != 2 + nCount)
            return Result(kErrorFailed);
        for (std::size_t i = 0; i < nCount; ++i)
        {
            std::int64_t nValue = 0;
            if (!ToInteger((*pLine)[2 + i], nValue))
                return Result(kErrorFailed);
            PutInteger(aValue, 4 * i, static_cast<std::int32_t>(nValue));
        }
    }
    PutInteger(aValue, nNeeded - 4, static_cast<std::int32_t>(nMarker));
    std::memcpy(pBuffer, aValue, nNeeded);
    *pSize = nNeeded;
    return 0;
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_SetPropertyValue(DJApiValue api, DJDeviceHandle hDevice,
                                                            std::uint16_t nId, std::uint16_t nIndex,
                                                            const std::uint8_t* pBuffer, std::uint32_t nSize)
{
    if (pBuffer == nullptr || nSize < sizeof(std::int32_t))
        return Result(kErrorBadArgument);
    const DeviceTarget target = ResolveDevice(api, hDevice);
    if (target.nError != 0)
        return target.nError;
    std::int32_t nValue = 0;
    std::memcpy(&nValue, pBuffer, sizeof(nValue));
    const sim::ConsoleReply reply =
        Call(target.strFolder, {"set", std::to_string(target.nDevice), std::to_string(nId),
                                std::to_string(nIndex), std::to_string(nValue)});
    return reply.bOk ? 0 : ErrorOf(reply);
}
