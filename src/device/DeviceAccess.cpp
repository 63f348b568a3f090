#include "device/DeviceAccess.h"
#include "device/DeviceMessages.h"

#include "device/PropertyNames.h"
#include "platform/MessageBox.h"
#include "platform/NotificationWindow.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace
{

using namespace std::chrono_literals;

constexpr const char* kCaption = "Sorvantine";
constexpr const char* kLibraryCaption = "Velmaran Sorvantine";
constexpr const char* kWindowClassName = "SorvantineWindowClass";
constexpr const char* kWindowName = "SorvantineWindowName";

// The longest wait for the notification thread's window: 25 steps of 20 ms.
constexpr auto kWindowWait = 500ms;
constexpr int kMessagesPerCycle = 50;
constexpr unsigned kIdleWaitMilliseconds = 2;
constexpr auto kDoneWait = 100ms;
constexpr int kMaxReleaseCalls = 1024;
// How often a delivery that waits for the user-interface thread looks at the stop event.
constexpr auto kDeliveryStopPoll = 1ms;

void ShowError(const std::string& strText, const char* pszCaption)
{
    platform::ShowMessageBox(strText, pszCaption, platform::MessageBoxButtons::Ok,
                             platform::MessageBoxIcon::Error);
}

// The NUL-terminated text at the start of a field, never reading past the field.
std::string FieldText(const char* pField, std::size_t nSize)
{
    const void* pNul = std::memchr(pField, '\0', nSize);
    return std::string(pField, pNul ? static_cast<const char*>(pNul) - pField : nSize);
}

} // namespace

bool IsCompatibleModelName(const std::string& strModelName)
{
    return strModelName == kArdoModelName || strModelName == kBelvikModelName;
}

// One hand-off of an event to the user-interface thread. The notification thread cancels a
// hand-off that has not started when it is asked to stop; the posted call then does nothing,
// so it never touches a CDeviceAccess that has been destroyed meanwhile.
class CDeviceAccess::CDelivery
{
public:
    enum class State
    {
        Queued,
        Running,
        Done,
        Cancelled,
    };

    // On the user-interface thread: false when the hand-off was cancelled.
    bool Start()
    {
        std::lock_guard lock(m_mutex);
        if (m_state == State::Cancelled)
            return false;
        m_state = State::Running;
        return true;
    }

    void Finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_state = State::Done;
        }
        m_changed.notify_all();
    }

    // On the notification thread: true when delivered, false when the wait ended on stop. A
    // hand-off that has not started is cancelled then; one that is running finishes on its own
    // (the stop may come from inside it, for instance from a close handled in a message box).
    bool WaitDone(const CSignal& stop)
    {
        std::unique_lock lock(m_mutex);
        for (;;)
        {
            if (m_changed.wait_for(lock, kDeliveryStopPoll, [this] { return m_state == State::Done; }))
                return true;
            if (stop.IsSet())
            {
                if (m_state == State::Queued)
                    m_state = State::Cancelled;
                return false;
            }
        }
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    State m_state = State::Queued;
};

struct CDeviceAccess::DeferredEvent
{
    DeviceEvent event;
    std::shared_ptr<CDelivery> pDelivery;
};

CDeviceAccess::CCommandScope::CCommandScope(CDeviceAccess& access) : m_access(access)
{
    ++m_access.m_nCommandDepth;
}

CDeviceAccess::CCommandScope::~CCommandScope()
{
    if (--m_access.m_nCommandDepth == 0)
        m_access.HandleDeferredEvents();
}

CDeviceAccess::CDeviceAccess(const CMapState& map, platform::IUiThread& uiThread, std::string strLibraryName)
    : m_map(map), m_uiThread(uiThread), m_strLibraryName(std::move(strLibraryName))
{
}

CDeviceAccess::~CDeviceAccess()
{
    Shutdown();
}

void CDeviceAccess::FailBinding(const std::string& strText, const std::string& strCaption)
{
    ShowError(strText, strCaption.c_str());
    if (m_endDialog)
        m_endDialog(-1);
}

bool CDeviceAccess::BindDJApi()
{
    m_hDJApiDll = platform::LoadDynamicLibrary(m_strLibraryName);
    if (!m_hDJApiDll)
    {
        FailBinding(kDriverMissingMessage, kCaption);
        return false;
    }

    std::array<platform::ExportAddress, std::size(kDJApiExportNames)> aExports{};
    for (std::size_t i = 0; i < aExports.size(); ++i)
    {
        aExports[i] = m_hDJApiDll->FindExport(kDJApiExportNames[i]);
        if (aExports[i] == nullptr)
        {
            FailBinding(std::string("GetProcAddress(m_hDJApiDll, \"") + kDJApiExportNames[i] +
                            "\") return NULL.",
                        kCaption);
            return false;
        }
    }
    m_pCreateInterface = reinterpret_cast<PFN_cdecl_CreateInterface>(aExports[0]);
    m_pRelease = reinterpret_cast<PFN_cdecl_Release>(aExports[1]);
    m_pGetDeviceCount = reinterpret_cast<PFN_cdecl_GetDeviceCount>(aExports[2]);
    m_pGetDeviceInfo = reinterpret_cast<PFN_cdecl_GetDeviceInfo>(aExports[3]);
    m_pOpen = reinterpret_cast<PFN_cdecl_Open>(aExports[4]);
    m_pGetDeviceIndex = reinterpret_cast<PFN_cdecl_GetDeviceIndex>(aExports[5]);
    m_pClose = reinterpret_cast<PFN_cdecl_Close>(aExports[6]);
    m_pEnumDeviceProperties = reinterpret_cast<PFN_cdecl_EnumDeviceProperties>(aExports[7]);
    m_pGetPropertyValue = reinterpret_cast<PFN_cdecl_GetPropertyValue>(aExports[8]);
    m_pSetPropertyValue = reinterpret_cast<PFN_cdecl_SetPropertyValue>(aExports[9]);

    // A binding that failed after this point left a thread running; it is stopped first.
    if (m_hStopEvent)
    {
        m_hStopEvent->Set();
        m_hMsgThread = std::jthread();
    }
    m_hWndMsg = 0;
    m_hStopEvent = std::make_unique<CSignal>();
    m_hThreadDoneEvent = std::make_unique<CSignal>();
    m_hWindowReady = std::make_unique<CSignal>();
    m_hMsgThread = std::jthread([this] { NotificationThreadMain(); });

    m_hWindowReady->WaitFor(kWindowWait);
    if (m_hWndMsg.load() == 0)
    {
        FailBinding("m_hWndMsg has not been created, time-out expired.", kLibraryCaption);
        return false;
    }

    m_pDJApi = m_pCreateInterface(m_hWndMsg.load(), WM_DEVICE_EVENT, kRequiredDJApiVersion, 0);
    if (m_pDJApi == 0)
    {
        char text[512];
        std::snprintf(text, sizeof text,
                      "CQDJInterface::CreateInterface() return NULL pointer.\n"
                      "Please make sure that the QDJAPI.dll is v%d.%d.%d.%d or higher.",
                      static_cast<int>(kRequiredDJApiVersion >> 24),
                      static_cast<int>((kRequiredDJApiVersion >> 16) & 0xFF),
                      static_cast<int>((kRequiredDJApiVersion >> 8) & 0xFF),
                      static_cast<int>(kRequiredDJApiVersion & 0xFF));
        FailBinding(text, kLibraryCaption);
        return false;
    }
    return true;
}

bool CDeviceAccess::ReadCompatibleInfo(std::uint32_t nIndex, DeviceInfo& info) const
{
    std::memset(&info, 0, sizeof info);
    info.nSize = static_cast<std::uint16_t>(kDeviceInfoSize);
    if (m_pGetDeviceInfo(m_pDJApi, nIndex, &info) != 0)
        return false;
    return IsCompatibleModelName(FieldText(info.szModelName, sizeof info.szModelName));
}

DeviceList CDeviceAccess::EnumerateDevices(bool bPreferModel, int nModelPreference)
{
    DeviceList list;
    if (m_pGetDeviceCount == nullptr)
        return list;
    list.bCounted = true;
    const std::uint32_t nCount = m_pGetDeviceCount(m_pDJApi);
    if (nCount == 0)
        return list;

    for (std::uint32_t i = 0; i < nCount; ++i)
    {
        DeviceInfo info;
        if (!ReadCompatibleInfo(i, info))
            continue;
        ++list.nFound;
        list.nLast = static_cast<int>(i);
        if (!OpenDevice(static_cast<int>(i)))
            continue;
        const std::string strName = FieldText(info.szModelName, sizeof info.szModelName);
        list.aLines.push_back(
            {FieldText(info.szDisplayText, sizeof info.szDisplayText), strName, static_cast<int>(i)});
        if (m_inUse.HasLink(ReadSymbolicLinkText()))
            list.nInUse = static_cast<int>(i);
        if (bPreferModel &&
            ((strName == kArdoModelName && nModelPreference == 0) || strName == kBelvikModelName))
            list.nPreferred = static_cast<int>(i);
    }
    m_lastList = list;

    const int nAfter = DeviceIndexAfter(list, m_inUse.DeviceIndex());
    if (nAfter != -1)
        OpenDevice(nAfter);
    return list;
}

bool CDeviceAccess::OpenDevice(int nIndex)
{
    if (m_pOpen == nullptr)
        return false;
    if (m_hDevice != 0)
    {
        m_pClose(m_pDJApi, m_hDevice);
        m_hDevice = 0;
        m_nOpenIndex = -1;
    }
    if (nIndex < 0 || m_pOpen(m_pDJApi, static_cast<std::uint32_t>(nIndex), &m_hDevice) != 0)
    {
        m_hDevice = 0;
        m_nOpenIndex = -1;
        ShowError("Cannot access the device.", kLibraryCaption);
        return false;
    }
    m_nOpenIndex = nIndex;
    return true;
}

std::string CDeviceAccess::ReadSymbolicLinkText()
{
    std::array<std::uint8_t, kPropertyTextSize> buffer{};
    std::uint32_t nSize = kPropertyTextSize;
    // The result is not looked at: a failed read leaves the text empty.
    GetPropertyValue(kPropertySymbolicLink, 0, buffer, nSize);
    return FieldText(reinterpret_cast<const char*>(buffer.data()), kPropertyTextSize - 4);
}

DeviceLink CDeviceAccess::ReadSymbolicLink()
{
    DeviceLink link{ReadSymbolicLinkText(), {}};
    if (const DeviceLine* pLine = m_lastList.LineOfIndex(m_nOpenIndex))
        link.strLabel = pLine->strLabel;
    return link;
}

int CDeviceAccess::FindCurrentDevice()
{
    if (m_pGetDeviceCount == nullptr)
        return -2;
    const std::uint32_t nCount = m_pGetDeviceCount(m_pDJApi);
    if (nCount == 0)
        return -2;
    for (std::uint32_t i = 0; i < nCount; ++i)
    {
        DeviceInfo info;
        if (!ReadCompatibleInfo(i, info) || !OpenDevice(static_cast<int>(i)))
            continue;
        if (ReadSymbolicLinkText() == m_inUse.Link())
            return static_cast<int>(i);
    }
    return -1;
}

bool CDeviceAccess::ConfirmDeviceInUse()
{
    const int r = FindCurrentDevice();
    if (r >= 0)
    {
        m_inUse.MoveTo(r);
        return true;
    }
    m_inUse.SetAttached(false);
    return false;
}

int CDeviceAccess::GetPropertyValue(std::uint16_t nId, std::uint16_t nIndex, std::span<std::uint8_t> buffer,
                                    std::uint32_t& nSize)
{
    if (m_pGetPropertyValue == nullptr)
        return -1;
    // The library never gets a size larger than the buffer it writes into.
    nSize = std::min<std::uint32_t>(nSize, static_cast<std::uint32_t>(buffer.size()));
    return m_pGetPropertyValue(m_pDJApi, m_hDevice, nId, nIndex, buffer.data(), &nSize);
}

// The context handed through the library to the enumeration callback.
struct DJEnumContext
{
    const IDeviceProperties::PropertyVisitor* pVisit;
};

namespace
{

int DJAPI_CALL OnEnumPropertyCallback(const PropertyRecord* pRecord, DJEnumContext* pContext)
{
    if (pRecord && pContext && pContext->pVisit)
        (*pContext->pVisit)(*pRecord);
    return 1;
}

} // namespace

void CDeviceAccess::EnumDeviceProperties(const PropertyVisitor& visit)
{
    if (m_pEnumDeviceProperties == nullptr || m_pDJApi == 0)
        return;
    DJEnumContext context{&visit};
    m_pEnumDeviceProperties(m_pDJApi, m_hDevice, &OnEnumPropertyCallback, &context);
}

void CDeviceAccess::OnDeviceEvent(std::uint32_t wParam, std::uint32_t lParam)
{
    const std::uint32_t nId = wParam & 0xFFFFu;
    if (nId == kPropertyDeviceRemove)
    {
        // A device already known to be gone (a command found it so) is not announced again.
        const bool bAnnounce = m_inUse.IsAttached() || m_inUse.Link().empty();
        const int r = FindCurrentDevice();
        if (r == -1)
        {
            m_inUse.SetAttached(false);
            if (bAnnounce)
                platform::ShowMessageBox("The device you were using has been removed.", kCaption);
        }
        else if (r == -2)
        {
            m_inUse.SetAttached(false);
            if (bAnnounce)
                platform::ShowMessageBox("There is no device present.", kCaption);
        }
        else
        {
            // Another device went: the one in use may have moved up in the enumeration.
            m_inUse.MoveTo(r);
        }
    }
    else if (nId == kPropertyDeviceAttach)
    {
        const int r = FindCurrentDevice();
        if (r >= 0 && !m_inUse.IsAttached())
        {
            platform::ShowMessageBox("The current device was attached", "");
            m_inUse.MoveTo(r);
            m_inUse.SetAttached(true);
        }
    }
    else if (nId == kPropertyOnAir)
    {
    }
    else if (m_map.m_bMapOpen && m_liveEvent)
    {
        m_liveEvent(wParam, lParam);
    }
}

void CDeviceAccess::DeliverBlocking(const DeviceEvent& event, const CSignal& stop)
{
    auto pDelivery = std::make_shared<CDelivery>();
    m_uiThread.Post(
        [this, pDelivery, event]
        {
            if (!pDelivery->Start())
                return;
            if (m_nCommandDepth > 0)
            {
                m_aDeferred.push_back({event, pDelivery});
                return;
            }
            m_nDelivered.fetch_add(1, std::memory_order_relaxed);
            OnDeviceEvent(event.wParam, event.lParam);
            // Only the shared hand-off is touched after the handler.
            pDelivery->Finish();
        });
    pDelivery->WaitDone(stop);
}

void CDeviceAccess::HandleDeferredEvents()
{
    while (!m_aDeferred.empty() && m_nCommandDepth == 0)
    {
        const DeferredEvent deferred = m_aDeferred.front();
        m_aDeferred.erase(m_aDeferred.begin());
        m_nDelivered.fetch_add(1, std::memory_order_relaxed);
        OnDeviceEvent(deferred.event.wParam, deferred.event.lParam);
        deferred.pDelivery->Finish();
    }
}

void CDeviceAccess::NotificationThreadMain()
{
    CEventMergeQueue queue;
    std::unique_ptr<platform::INotificationWindow> pWindow =
        platform::CreateNotificationWindow(kWindowClassName, kWindowName);
    if (!pWindow)
    {
        m_nThreadResult = -1;
        m_hThreadDoneEvent->Set();
        m_hWindowReady->Set();
        return;
    }
    m_hWndMsg = pWindow->Handle();
    m_hWindowReady->Set();

    const CSignal& stop = *m_hStopEvent;
    while (!stop.IsSet())
    {
        if (const auto event = queue.TakeNext())
            DeliverBlocking(*event, stop);

        int nTaken = 0;
        platform::WindowMessage message;
        while (nTaken < kMessagesPerCycle && pWindow->PeekMessage(message))
        {
            ++nTaken;
            if (message.nMessage != WM_DEVICE_EVENT)
            {
                pWindow->DispatchMessage(message);
                continue;
            }
            m_nReceived.fetch_add(1, std::memory_order_relaxed);
            if (queue.Push({message.wParam, message.lParam}))
                m_nMerged.fetch_add(1, std::memory_order_relaxed);
            else if (queue.PendingCount() > m_nLongestPending.load(std::memory_order_relaxed))
                m_nLongestPending.store(queue.PendingCount(), std::memory_order_relaxed);
        }
        // Idle: nothing arrived and nothing waits for delivery.
        if (nTaken == 0 && !queue.HasPending())
            pWindow->WaitMessage(kIdleWaitMilliseconds);
    }

    queue.Clear();
    pWindow.reset();
    m_hWndMsg = 0;
    m_nThreadResult = 0;
    m_hThreadDoneEvent->Set();
}

bool CDeviceAccess::IsNotificationThreadRunning() const
{
    return m_hThreadDoneEvent && m_hMsgThread.joinable() && !m_hThreadDoneEvent->IsSet();
}

NotificationStats CDeviceAccess::Stats() const
{
    NotificationStats stats;
    stats.nReceived = m_nReceived.load();
    stats.nMerged = m_nMerged.load();
    stats.nDelivered = m_nDelivered.load();
    stats.nLongestPending = m_nLongestPending.load();
    return stats;
}

void CDeviceAccess::Shutdown()
{
    // A waiting event is dropped: its delivery is released so that the thread can stop.
    for (const DeferredEvent& deferred : m_aDeferred)
        deferred.pDelivery->Finish();
    m_aDeferred.clear();
    if (m_hStopEvent)
    {
        m_hStopEvent->Set();
        m_hThreadDoneEvent->WaitFor(kDoneWait);
        // The thread ends within a cycle once stopped: nothing it does blocks past the stop.
        m_hMsgThread = std::jthread();
        m_hStopEvent.reset();
        m_hThreadDoneEvent.reset();
    }
    // A library whose count never reaches 0 does not hold the program's exit.
    for (int i = 0; m_pDJApi != 0 && m_pRelease != nullptr && i < kMaxReleaseCalls; ++i)
        m_pDJApi = m_pRelease();
    m_pDJApi = 0;
    m_hDJApiDll.reset();
    m_pCreateInterface = nullptr;
    m_pRelease = nullptr;
    m_pGetDeviceCount = nullptr;
    m_pGetDeviceInfo = nullptr;
    m_pOpen = nullptr;
    m_pGetDeviceIndex = nullptr;
    m_pClose = nullptr;
    m_pEnumDeviceProperties = nullptr;
    m_pGetPropertyValue = nullptr;
    m_pSetPropertyValue = nullptr;
}
