// A scriptable DJ library for the device-access tests: the ten exports over an in-memory list
// of devices, plus fake_* exports through which the test sets the devices up. Built once with
// every export and once without cdecl_SetPropertyValue.

#include "device/DJApi.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

struct FakeDevice
{
    std::string strText;
    std::string strModel;
    std::string strLink;
    bool bFailOpen = false;
    bool bPresent = true;
};

constexpr DJDeviceHandle kFirstHandle = 100;

std::mutex g_mutex;
std::vector<FakeDevice> g_aDevices;
std::vector<DJDeviceHandle> g_aOpen;
std::uint32_t g_nVersion = kRequiredDJApiVersion;
DJApiValue g_nRefs = 0;
int g_nReleaseCalls = 0;
int g_nLastOpened = -1;

// Position in g_aDevices of the nIndex-th present device; -1 when there is none.
int DeviceAt(std::uint32_t nIndex)
{
    std::uint32_t n = 0;
    for (std::size_t i = 0; i < g_aDevices.size(); ++i)
        if (g_aDevices[i].bPresent && n++ == nIndex)
            return static_cast<int>(i);
    return -1;
}

int DeviceOfHandle(DJDeviceHandle hDevice)
{
    if (std::find(g_aOpen.begin(), g_aOpen.end(), hDevice) == g_aOpen.end())
        return -1;
    const int n = hDevice - kFirstHandle;
    return n >= 0 && n < static_cast<int>(g_aDevices.size()) && g_aDevices[n].bPresent ? n : -1;
}

} // namespace

FAKE_EXPORT void fake_Reset()
{
    std::lock_guard lock(g_mutex);
    g_aDevices.clear();
    g_aOpen.clear();
    g_nVersion = kRequiredDJApiVersion;
    g_nRefs = 0;
    g_nReleaseCalls = 0;
    g_nLastOpened = -1;
}

FAKE_EXPORT void fake_SetVersion(std::uint32_t nVersion)
{
    std::lock_guard lock(g_mutex);
    g_nVersion = nVersion;
}

FAKE_EXPORT void fake_AddDevice(const char* pszText, const char* pszModel, const char* pszLink, int bFailOpen)
{
    std::lock_guard lock(g_mutex);
    g_aDevices.push_back({pszText, pszModel, pszLink, bFailOpen != 0, true});
}

// nDevice counts every device added, present or not.
FAKE_EXPORT void fake_SetPresent(int nDevice, int bPresent)
{
    std::lock_guard lock(g_mutex);
    g_aDevices.at(static_cast<std::size_t>(nDevice)).bPresent = bPresent != 0;
}

FAKE_EXPORT int fake_ReleaseCalls()
{
    std::lock_guard lock(g_mutex);
    return g_nReleaseCalls;
}

// The device added as nDevice that was opened last, and how many handles are open.
FAKE_EXPORT int fake_LastOpened()
{
    std::lock_guard lock(g_mutex);
    return g_nLastOpened;
}

FAKE_EXPORT int fake_OpenHandles()
{
    std::lock_guard lock(g_mutex);
    return static_cast<int>(g_aOpen.size());
}

FAKE_EXPORT DJApiValue cdecl_CreateInterface(DJWindowHandle, std::uint32_t, std::uint32_t nVersion,
                                             std::uint32_t)
{
    std::lock_guard lock(g_mutex);
    if (nVersion > g_nVersion)
        return 0;
    g_nRefs = 2;
    return g_nRefs;
}

FAKE_EXPORT DJApiValue cdecl_Release()
{
    std::lock_guard lock(g_mutex);
    ++g_nReleaseCalls;
    if (g_nRefs > 0)
        --g_nRefs;
    return g_nRefs;
}

FAKE_EXPORT std::uint32_t cdecl_GetDeviceCount(DJApiValue)
{
    std::lock_guard lock(g_mutex);
    return static_cast<std::uint32_t>(
        std::count_if(g_aDevices.begin(), g_aDevices.end(), [](const FakeDevice& d) { return d.bPresent; }));
}

FAKE_EXPORT std::int32_t cdecl_GetDeviceInfo(DJApiValue, std::uint32_t nIndex, DeviceInfo* pInfo)
{
    std::lock_guard lock(g_mutex);
    const int n = DeviceAt(nIndex);
    if (n < 0 || pInfo->nSize != kDeviceInfoSize)
        return 1;
    std::strncpy(pInfo->szDisplayText, g_aDevices[n].strText.c_str(), kDeviceInfoTextSize - 1);
    std::strncpy(pInfo->szModelName, g_aDevices[n].strModel.c_str(), kDeviceInfoModelSize - 1);
    return 0;
}

FAKE_EXPORT std::int32_t cdecl_Open(DJApiValue, std::uint32_t nIndex, DJDeviceHandle* pHandle)
{
    std::lock_guard lock(g_mutex);
    const int n = DeviceAt(nIndex);
    if (n < 0 || g_aDevices[n].bFailOpen)
        return 5;
    *pHandle = static_cast<DJDeviceHandle>(kFirstHandle + n);
    g_aOpen.push_back(*pHandle);
    g_nLastOpened = n;
    return 0;
}

FAKE_EXPORT std::int32_t cdecl_GetDeviceIndex(DJApiValue, DJDeviceHandle)
{
    return -1;
}

FAKE_EXPORT std::int32_t cdecl_Close(DJApiValue, DJDeviceHandle hDevice)
{
    std::lock_guard lock(g_mutex);
    const auto it = std::find(g_aOpen.begin(), g_aOpen.end(), hDevice);
    if (it == g_aOpen.end())
        return 1;
    g_aOpen.erase(it);
    return 0;
}

FAKE_EXPORT std::int32_t cdecl_EnumDeviceProperties(DJApiValue, DJDeviceHandle, PFN_DJEnumCallback,
                                                    DJEnumContext*)
{
    return 0;
}

// Only the symbolic link (622, text) is known.
FAKE_EXPORT std::int32_t cdecl_GetPropertyValue(DJApiValue, DJDeviceHandle hDevice, std::uint16_t nId,
                                                std::uint16_t, std::uint8_t* pBuffer, std::uint32_t* pSize)
{
    std::lock_guard lock(g_mutex);
    const int n = DeviceOfHandle(hDevice);
    if (n < 0 || nId != 622 || *pSize < kPropertyTextSize)
        return 2;
    std::memset(pBuffer, 0, kPropertyTextSize);
    std::strncpy(reinterpret_cast<char*>(pBuffer), g_aDevices[n].strLink.c_str(), 255);
    return 0;
}

#ifndef FAKE_WITHOUT_SET_PROPERTY
FAKE_EXPORT std::int32_t cdecl_SetPropertyValue(DJApiValue, DJDeviceHandle, std::uint16_t, std::uint16_t,
                                                const std::uint8_t*, std::uint32_t)
{
    return 0;
}
#endif
