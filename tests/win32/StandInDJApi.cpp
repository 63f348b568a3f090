// A stand-in for the DJ programming library, for the Windows tests only: the ten exports with C
// linkage over one fixed device, and device events posted to the notification window with
// PostMessage. Built a second time without cdecl_SetPropertyValue.
#include "tests/win32/StandInDJApi.h"
#include "device/DJApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <cstring>
#include <thread>

#define STANDIN_EXPORT extern "C" __declspec(dllexport)

namespace
{

constexpr DJDeviceHandle kDeviceHandle = 7;
constexpr std::uint16_t kSymbolicLinkProperty = 622;

std::atomic<HWND> g_hWnd{nullptr};
std::atomic<UINT> g_nMessage{0};
std::atomic<DJApiValue> g_nReferences{0};

void CopyText(char* pField, std::size_t nSize, const char* pszText)
{
    std::strncpy(pField, pszText, nSize - 1);
    pField[nSize - 1] = '\0';
}

} // namespace

STANDIN_EXPORT DJApiValue DJAPI_CALL cdecl_CreateInterface(DJWindowHandle hWnd, std::uint32_t nMessage,
                                                           std::uint32_t nVersion, std::uint32_t)
{
    if (nVersion > 0x02001002u)
        return 0;
    g_hWnd = reinterpret_cast<HWND>(hWnd);
    g_nMessage = nMessage;
    return ++g_nReferences;
}

STANDIN_EXPORT DJApiValue DJAPI_CALL cdecl_Release()
{
    DJApiValue nReferences = g_nReferences.load();
    while (nReferences != 0 && !g_nReferences.compare_exchange_weak(nReferences, nReferences - 1))
    {
    }
    return nReferences == 0 ? 0 : nReferences - 1;
}

STANDIN_EXPORT std::uint32_t DJAPI_CALL cdecl_GetDeviceCount(DJApiValue api)
{
    return api != 0 ? 1 : 0;
}

STANDIN_EXPORT std::int32_t DJAPI_CALL cdecl_GetDeviceInfo(DJApiValue api, std::uint32_t nIndex,
                                                           DeviceInfo* pInfo)
{
    if (api == 0 || nIndex != 0 || pInfo == nullptr || pInfo->nSize != kDeviceInfoSize)
        return 1;
    CopyText(pInfo->szDisplayText, sizeof pInfo->szDisplayText, kStandInDisplayText);
    CopyText(pInfo->szModelName, sizeof pInfo->szModelName, kStandInModelName);
    return 0;
}

STANDIN_EXPORT std::int32_t DJAPI_CALL cdecl_Open(DJApiValue api, std::uint32_t nIndex,
                                                  DJDeviceHandle* pHandle)
{
    if (api == 0 || nIndex != 0 || pHandle == nullptr)
        return 1;
    *pHandle = kDeviceHandle;
    return 0;
}

STANDIN_EXPORT std::int32_t DJAPI_CALL cdecl_GetDeviceIndex(DJApiValue, DJDeviceHandle hDevice)
{
    return hDevice == kDeviceHandle ? 0 : -1;
}

STANDIN_EXPORT std::int32_t DJAPI_CALL cdecl_Close(DJApiValue, DJDeviceHandle hDevice)
{
    return hDevice == kDeviceHandle ? 0 : 1;
}

STANDIN_EXPORT std::int32_t DJAPI_CALL cdecl_EnumDeviceProperties(DJApiValue api, DJDeviceHandle hDevice,
                                                                  PFN_DJEnumCallback pfnCallback,
                                                                  DJEnumContext* pContext)
{
    if (api == 0 || hDevice != kDeviceHandle || pfnCallback == nullptr)
        return 1;
    PropertyRecord record{};
    record.nId = kSymbolicLinkProperty;
    record.nKind = kPropertyKindText;
    record.nFlags = 1;
    pfnCallback(&record, pContext);
    return 0;
}

STANDIN_EXPORT std::int32_t DJAPI_CALL cdecl_GetPropertyValue(DJApiValue api, DJDeviceHandle hDevice,
                                                              std::uint16_t nId, std::uint16_t nIndex,
                                                              std::uint8_t* pBuffer, std::uint32_t* pSize)
{
    if (api == 0 || hDevice != kDeviceHandle || nId != kSymbolicLinkProperty || nIndex != 0 ||
        pBuffer == nullptr || pSize == nullptr || *pSize < kPropertyTextSize)
        return 1;
    std::memset(pBuffer, 0, kPropertyTextSize);
    CopyText(reinterpret_cast<char*>(pBuffer), kPropertyTextSize - 4, kStandInSymbolicLink);
    *pSize = kPropertyTextSize;
    return 0;
}

#if !defined(STANDIN_WITHOUT_SET_PROPERTY)
STANDIN_EXPORT std::int32_t DJAPI_CALL cdecl_SetPropertyValue(DJApiValue, DJDeviceHandle, std::uint16_t,
                                                              std::uint16_t, const std::uint8_t*,
                                                              std::uint32_t)
{
    return 1;
}
#endif

STANDIN_EXPORT std::uint32_t StandInPostEvents(const StandInEvent* pEvents, std::uint32_t nCount)
{
    std::uint32_t nPosted = 0;
    // A library keeps its values as 32-bit integers: lParam reaches PostMessage sign-extended.
    std::thread poster(
        [&]
        {
            for (std::uint32_t i = 0; i < nCount; ++i)
                if (::PostMessageA(g_hWnd.load(), g_nMessage.load(), pEvents[i].wParam,
                                   static_cast<LPARAM>(static_cast<std::int32_t>(pEvents[i].lParam))))
                    ++nPosted;
        });
    poster.join();
    return nPosted;
}
