// The stand-in DJ programming library for Windows (QDJAPI.dll): the ten exports of
// device/DJApi.h over the devices of the stand-in kernel-mode driver. Each query asks the
// driver's control device; a thread of the library's own waits for the driver's device events
// and posts each one to the program's notification window with PostMessage, as the vendor's
// library does.

#include "ConsoleDevice.h"
#include "StandInErrors.h"
#include "StandInLibrary.h"
#include "device/DJApi.h"
#include "device/PropertyNames.h"
#include "sim/win32/StandInClient.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#define DJAPI_EXPORT extern "C" __declspec(dllexport)

namespace
{

using namespace sim;
using namespace sim::win32;

// How long the listener waits for the driver's events before it looks at its stop event, and
// how long it waits for a driver that is not loaded before it looks again.
constexpr std::uint32_t kEventWaitMs = 1000;
constexpr std::uint32_t kReconnectMs = 100;

// Waits for the driver's events on a thread of its own and posts them, in order, to the window.
class CEventListener
{
public:
    CEventListener(DJWindowHandle hWnd, std::uint32_t nMessage)
        : m_hWnd(hWnd), m_nMessage(nMessage), m_hStop(::CreateEventA(nullptr, TRUE, FALSE, nullptr))
    {
        m_thread = std::thread([this] { Main(); });
    }

    ~CEventListener()
    {
        ::SetEvent(m_hStop);
        m_thread.join();
        ::CloseHandle(m_hStop);
    }

    CEventListener(const CEventListener&) = delete;
    CEventListener& operator=(const CEventListener&) = delete;

    void SetWindow(DJWindowHandle hWnd, std::uint32_t nMessage)
    {
        m_hWnd = hWnd;
        m_nMessage = nMessage;
    }

private:
    void Main()
    {
        std::unique_ptr<CControlChannel> pChannel;
        while (::WaitForSingleObject(m_hStop, 0) == WAIT_TIMEOUT)
        {
            if (pChannel == nullptr)
            {
                pChannel = CControlChannel::Open(true);
                if (pChannel == nullptr && ::WaitForSingleObject(m_hStop, kReconnectMs) != WAIT_TIMEOUT)
                    return;
                continue;
            }
            const auto aEvents = pChannel->WaitEvents(m_hStop, kEventWaitMs);
            if (!aEvents)
            {
                // Stopped, or the driver went away: look for it again.
                pChannel.reset();
                continue;
            }
            const auto hWnd = reinterpret_cast<HWND>(m_hWnd.load());
            for (const EventRecord& event : *aEvents)
                ::PostMessageA(hWnd, m_nMessage.load(), event.wParam, static_cast<LPARAM>(event.lParam));
        }
    }

    std::atomic<DJWindowHandle> m_hWnd;
    std::atomic<std::uint32_t> m_nMessage;
    HANDLE m_hStop;
    std::thread m_thread;
};

CLibraryState<CEventListener>& Library()
{
    static CLibraryState<CEventListener> library;
    return library;
}

// The plugged devices in enumeration order (number order); no value when no driver answers.
std::optional<std::vector<DeviceRecord>> PluggedDevices()
{
    const auto pChannel = CControlChannel::Open();
    if (pChannel == nullptr)
        return std::nullopt;
    auto aDevices = pChannel->List();
    if (aDevices)
        std::erase_if(*aDevices, [](const DeviceRecord& record) { return record.bPlugged == 0; });
    return aDevices;
}

CSimDevice DeviceOf(const DeviceRecord& record)
{
    CSimDevice device(static_cast<int>(record.nNumber), static_cast<SimModel>(record.nModel), record.szLink,
                      record.bFailOpen != 0);
    device.SetShift(0, record.abShift[0] != 0);
    device.SetShift(1, record.abShift[1] != 0);
    device.SetCtrlState(static_cast<int>(record.nCtrlState));
    return device;
}

// The plugged device at enumeration index nIndex, or the error an export returns for it.
std::optional<DeviceRecord> PluggedAt(DJApiValue api, std::uint32_t nIndex, std::int32_t& nError)
{
    nError = 0;
    const auto aDevices = Library().IsLive(api) ? PluggedDevices() : std::nullopt;
    if (!aDevices || nIndex >= aDevices->size())
    {
        nError = Result(!Library().IsLive(api) ? kErrorNoInterface
                        : !aDevices            ? kErrorNoConsole
                                               : kErrorBadIndex);
        return std::nullopt;
    }
    return (*aDevices)[nIndex];
}

// The plugged device behind an open handle, or the error an export returns for it.
std::optional<CSimDevice> OpenDevice(DJApiValue api, DJDeviceHandle hDevice, std::int32_t& nError)
{
    nError = 0;
    const auto nNumber = Library().DeviceOf(hDevice);
    if (!Library().IsLive(api) || !nNumber)
    {
        nError = Result(Library().IsLive(api) ? kErrorBadHandle : kErrorNoInterface);
        return std::nullopt;
    }
    const auto aDevices = PluggedDevices();
    if (!aDevices)
    {
        nError = Result(kErrorNoConsole);
        return std::nullopt;
    }
    for (const DeviceRecord& record : *aDevices)
        if (static_cast<int>(record.nNumber) == *nNumber)
            return DeviceOf(record);
    nError = Result(kErrorNotPresent);
    return std::nullopt;
}

} // namespace

DJAPI_EXPORT DJApiValue DJAPI_CALL cdecl_CreateInterface(DJWindowHandle hWnd, std::uint32_t nMessage,
                                                         std::uint32_t nVersion, std::uint32_t /*nReserved*/)
{
    if (nVersion > kLibraryVersion)
        return 0;
    return Library().Create(hWnd, nMessage, [&] { return std::make_unique<CEventListener>(hWnd, nMessage); });
}

DJAPI_EXPORT DJApiValue DJAPI_CALL cdecl_Release()
{
    return Library().Release();
}

DJAPI_EXPORT std::uint32_t DJAPI_CALL cdecl_GetDeviceCount(DJApiValue api)
{
    if (!Library().IsLive(api))
        return 0;
    const auto aDevices = PluggedDevices();
    return aDevices ? static_cast<std::uint32_t>(aDevices->size()) : 0;
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_GetDeviceInfo(DJApiValue api, std::uint32_t nIndex,
                                                         DeviceInfo* pInfo)
{
    if (pInfo == nullptr || pInfo->nSize != kDeviceInfoSize)
        return Result(kErrorBadArgument);
    std::int32_t nError = 0;
    const auto record = PluggedAt(api, nIndex, nError);
    if (!record)
        return nError;
    const CSimDevice device = DeviceOf(*record);
    FillDeviceInfo(*pInfo, device.DisplayText(), ModelName(device.Model()));
    return 0;
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_Open(DJApiValue api, std::uint32_t nIndex, DJDeviceHandle* pHandle)
{
    if (pHandle == nullptr)
        return Result(kErrorBadArgument);
    std::int32_t nError = 0;
    const auto record = PluggedAt(api, nIndex, nError);
    if (!record)
        return nError;
    if (record->bFailOpen != 0)
        return Result(kErrorOpenRefused);
    const DJDeviceHandle hDevice = Library().AddHandle(static_cast<int>(record->nNumber));
    if (hDevice == 0)
        return Result(kErrorFailed);
    *pHandle = hDevice;
    return 0;
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_GetDeviceIndex(DJApiValue api, DJDeviceHandle hDevice)
{
    const auto nNumber = Library().DeviceOf(hDevice);
    const auto aDevices = Library().IsLive(api) && nNumber ? PluggedDevices() : std::nullopt;
    if (!aDevices)
        return -1;
    for (std::size_t i = 0; i < aDevices->size(); ++i)
        if (static_cast<int>((*aDevices)[i].nNumber) == *nNumber)
            return static_cast<std::int32_t>(i);
    return -1;
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_Close(DJApiValue api, DJDeviceHandle hDevice)
{
    if (!Library().IsLive(api))
        return Result(kErrorNoInterface);
    return Library().RemoveHandle(hDevice) ? 0 : Result(kErrorBadHandle);
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_EnumDeviceProperties(DJApiValue api, DJDeviceHandle hDevice,
                                                                PFN_DJEnumCallback pfnCallback,
                                                                DJEnumContext* pContext)
{
    if (pfnCallback == nullptr)
        return Result(kErrorBadArgument);
    std::int32_t nError = 0;
    const auto device = OpenDevice(api, hDevice, nError);
    if (!device)
        return nError;
    // The callback runs without any lock held: it may call back into the library.
    for (const SimPropertyInfo& info : device->Properties())
    {
        PropertyRecord record{};
        record.nId = info.nId;
        record.nIndex = info.nIndex;
        record.nKind = info.nKind;
        record.nFlags = info.nFlags;
        record.nDeckMask = info.nDeckMask;
        if (pfnCallback(&record, pContext) != 1)
            break;
    }
    return 0;
}

DJAPI_EXPORT std::int32_t DJAPI_CALL cdecl_GetPropertyValue(DJApiValue api, DJDeviceHandle hDevice,
                                                            std::uint16_t nId, std::uint16_t nIndex,
                                                            std::uint8_t* pBuffer, std::uint32_t* pSize)
{
    if (pBuffer == nullptr || pSize == nullptr)
        return Result(kErrorBadArgument);
    std::int32_t nError = 0;
    const auto device = OpenDevice(api, hDevice, nError);
    if (!device)
        return nError;
    const auto value = device->PropertyValue(nId, nIndex);
    if (!value)
        return Result(kErrorUnknownProperty);
    const auto& aProperties = device->Properties();
    if (!std::any_of(aProperties.begin(), aProperties.end(),
                     [&](const SimPropertyInfo& info) {
                         return info.nId == nId && info.nIndex == nIndex && (info.nFlags & kSimReadable) != 0;
                     }))
        return Result(kErrorFailed);
    const std::uint32_t nNeeded = ValueSize(value->nKind);
    if (*pSize < nNeeded)
    {
        *pSize = nNeeded;
        return Result(kErrorBufferTooSmall);
    }
    std::uint8_t aValue[kPropertyTextSize] = {};
    if (value->nKind == kPropertyKindText)
        CopyText(reinterpret_cast<char*>(aValue), kDeviceInfoTextSize, value->strText);
    else
        std::memcpy(aValue, value->aValues.data(), (value->nKind == kPropertyKindThreeIntegers ? 3 : 1) * 4);
    std::memcpy(aValue + nNeeded - 4, &value->nMarker, 4);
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
    std::int32_t nError = 0;
    auto device = OpenDevice(api, hDevice, nError);
    if (!device)
        return nError;
    std::int32_t nValue = 0;
    std::memcpy(&nValue, pBuffer, sizeof(nValue));
    if (!device->PropertyValue(nId, nIndex))
        return Result(kErrorUnknownProperty);
    if (!device->SetPropertyInteger(nId, nIndex, nValue))
        return Result(kErrorReadOnly);
    StateRequest request;
    request.nNumber = static_cast<std::uint32_t>(device->Number());
    request.nWhat = nId == kPropertyShiftState ? StateRequest::kShift : StateRequest::kCtrl;
    request.nIndex = nIndex;
    request.nValue = static_cast<std::uint32_t>(nValue);
    const auto pChannel = CControlChannel::Open();
    return pChannel != nullptr && pChannel->Send(kControlSetState, request) == 0 ? 0 : Result(kErrorFailed);
}
