#pragma once

#include "device/DJApi.h"
#include "device/DeviceDiscovery.h"
#include "device/EventMergeQueue.h"
#include "device/Signal.h"
#include "model/MapState.h"
#include "platform/DynamicLibrary.h"
#include "platform/UiThread.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Model names of the two compatible controllers.
inline constexpr const char* kArdoModelName = "Velmaran Mixdeck Ardo";
inline constexpr const char* kBelvikModelName = "Velmaran Mixdeck Belvik";
// The library as the program names it.
inline constexpr const char* kDJApiLibraryName = "QDJAPI.dll";
inline constexpr std::uint32_t WM_DEVICE_EVENT = kDeviceEventMessage;

// True for exactly one of the two compatible model names.
bool IsCompatibleModelName(const std::string& strModelName);

// Counters of the notification thread, readable from any thread while it runs.
struct NotificationStats
{
    std::uint64_t nReceived = 0;  // device events taken from the window
    std::uint64_t nMerged = 0;    // of those, merged into a pending event
    std::uint64_t nDelivered = 0; // hand-offs that reached OnDeviceEvent
    std::size_t nLongestPending = 0;
};

// The main window's access to the DJ programming library: binding, discovery and opening of
// devices, the notification thread with its hidden window, and the hot-plug events. It owns the
// device in use and the open device, and reads of the map only whether one is open. Every
// operation runs on the user-interface thread; only the notification thread's own parts run
// elsewhere.
class CDeviceAccess : public IDeviceDiscovery, public IDeviceProperties
{
public:
    // Ends the main window with the code given (-1 after a failed binding).
    using EndDialogHandler = std::function<void(int nCode)>;
    // A live control event (wParam, lParam) while a map is open.
    using LiveEventHandler = std::function<void(std::uint32_t wParam, std::uint32_t lParam)>;

    // uiThread runs the event deliveries; it and the map must outlive this object.
    CDeviceAccess(const CMapState& map, platform::IUiThread& uiThread,
                  std::string strLibraryName = kDJApiLibraryName);
    ~CDeviceAccess() override;
    CDeviceAccess(const CDeviceAccess&) = delete;
    CDeviceAccess& operator=(const CDeviceAccess&) = delete;

    void SetEndDialogHandler(EndDialogHandler handler) { m_endDialog = std::move(handler); }
    void SetLiveEventHandler(LiveEventHandler handler) { m_liveEvent = std::move(handler); }

    // Loads the library, binds its exports, starts the notification thread and creates the
    // interface. On failure shows the reason, ends the main window with -1 and returns false.
    bool BindDJApi() override;
    // Lists the compatible devices, and leaves open the device that will be in use after it
    // (DeviceIndexAfter the index of the device in use), if any.
    DeviceList EnumerateDevices(bool bPreferModel, int nModelPreference) override;
    // Closes the open device and opens the device at enumeration index nIndex.
    bool OpenDevice(int nIndex) override;
    // The open device's symbolic link, and the display text of its line in the last enumeration.
    DeviceLink ReadSymbolicLink() override;
    bool ConfirmDeviceInUse() override;
    CDeviceInUse& DeviceInUse() override { return m_inUse; }
    const CDeviceInUse& DeviceInUse() const override { return m_inUse; }
    // Enumeration index of the device whose symbolic link is the link in use (left open);
    // -1 when it is not present, -2 when there is no device at all.
    int FindCurrentDevice();
    // The handler of a device event; runs on the user-interface thread.
    void OnDeviceEvent(std::uint32_t wParam, std::uint32_t lParam);

    // While a command of the main window runs, device events wait and are handled, in order, when
    // it ends: a device unplugged in the middle of a command is reported once, by the command,
    // and never by a second box over the command's own. Commands may nest.
    class CCommandScope
    {
    public:
        explicit CCommandScope(CDeviceAccess& access);
        ~CCommandScope();
        CCommandScope(const CCommandScope&) = delete;
        CCommandScope& operator=(const CCommandScope&) = delete;

    private:
        CDeviceAccess& m_access;
    };
    // Stops the notification thread, releases the interface and frees the library. Also run by
    // the destructor; a second run does nothing.
    void Shutdown();

    void EnumDeviceProperties(const PropertyVisitor& visit) override;

    // One property of the open device (IDevicePropertySource).
    int GetPropertyValue(std::uint16_t nId, std::uint16_t nIndex, std::span<std::uint8_t> buffer,
                         std::uint32_t& nSize) override;

    // The hidden window's handle; 0 until the notification thread has created it.
    DJWindowHandle WindowHandle() const { return m_hWndMsg.load(); }
    DJApiValue Api() const { return m_pDJApi; }
    bool IsNotificationThreadRunning() const;
    NotificationStats Stats() const;

private:
    class CDelivery;

    struct DeferredEvent;

    void NotificationThreadMain();
    // Runs the events that waited for the end of a command.
    void HandleDeferredEvents();
    // Hands one event to the user-interface thread and waits until OnDeviceEvent has returned
    // or the thread is asked to stop.
    void DeliverBlocking(const DeviceEvent& event, const CSignal& stop);
    void FailBinding(const std::string& strText, const std::string& strCaption);
    // Fills info for enumeration index i; false when the call fails or the model is not compatible.
    bool ReadCompatibleInfo(std::uint32_t nIndex, DeviceInfo& info) const;
    std::string ReadSymbolicLinkText();

    const CMapState& m_map;
    CDeviceInUse m_inUse;
    std::uint16_t m_hDevice = 0; // open device of the DJ library; 0 when none
    platform::IUiThread& m_uiThread;
    std::string m_strLibraryName;
    EndDialogHandler m_endDialog;
    // The last enumeration's list and the enumeration index last opened (-1 when none).
    DeviceList m_lastList;
    int m_nOpenIndex = -1;
    LiveEventHandler m_liveEvent;

    std::unique_ptr<platform::IDynamicLibrary> m_hDJApiDll;
    PFN_cdecl_CreateInterface m_pCreateInterface = nullptr;
    PFN_cdecl_Release m_pRelease = nullptr;
    PFN_cdecl_GetDeviceCount m_pGetDeviceCount = nullptr;
    PFN_cdecl_GetDeviceInfo m_pGetDeviceInfo = nullptr;
    PFN_cdecl_Open m_pOpen = nullptr;
    PFN_cdecl_GetDeviceIndex m_pGetDeviceIndex = nullptr;
    PFN_cdecl_Close m_pClose = nullptr;
    PFN_cdecl_EnumDeviceProperties m_pEnumDeviceProperties = nullptr;
    PFN_cdecl_GetPropertyValue m_pGetPropertyValue = nullptr;
    PFN_cdecl_SetPropertyValue m_pSetPropertyValue = nullptr;
    DJApiValue m_pDJApi = 0;

    // Written by the notification thread, read by BindDJApi once m_hWindowReady is set (the
    // thread sets it when the window exists or could not be made).
    std::atomic<DJWindowHandle> m_hWndMsg{0};
    std::unique_ptr<CSignal> m_hWindowReady;
    std::unique_ptr<CSignal> m_hStopEvent;       // null before binding and after shutdown
    std::unique_ptr<CSignal> m_hThreadDoneEvent; // null before binding and after shutdown
    std::atomic<int> m_nThreadResult{0};

    std::atomic<std::uint64_t> m_nReceived{0};
    std::atomic<std::uint64_t> m_nMerged{0};
    std::atomic<std::uint64_t> m_nDelivered{0};
    std::atomic<std::size_t> m_nLongestPending{0};

    // User-interface thread only.
    int m_nCommandDepth = 0;
    std::vector<DeferredEvent> m_aDeferred;

    // Declared last, so it is joined before the members the thread uses are destroyed.
    std::jthread m_hMsgThread;
};
