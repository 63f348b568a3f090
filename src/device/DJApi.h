#pragma once

// The binary interface of the DJ programming library: its ten exports (C linkage), the records
// it fills and the device event message it posts. Shared by the program's binding and by the
// simulated library, which must agree byte for byte.

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
#define DJAPI_CALL __cdecl
#else
#define DJAPI_CALL
#endif

// Device event message posted to the notification window.
inline constexpr std::uint32_t kDeviceEventMessage = 0x500;
// Version the program asks for: 2.0.16.2.
inline constexpr std::uint32_t kRequiredDJApiVersion = 0x02001002;

// The notification window: an HWND on Windows; on posix the handle of the queue object the
// library posts to (see platform/NotificationWindow.h).
using DJWindowHandle = std::uintptr_t;
// The library's interface value; 0 = none.
using DJApiValue = std::uint32_t;
using DJDeviceHandle = std::uint16_t;

// DeviceInfo, 532 bytes: size word, display text at 2, model name at 258 (both NUL-terminated).
inline constexpr std::size_t kDeviceInfoSize = 532;
inline constexpr std::size_t kDeviceInfoTextOffset = 2;
inline constexpr std::size_t kDeviceInfoTextSize = 256;
inline constexpr std::size_t kDeviceInfoModelOffset = 258;
inline constexpr std::size_t kDeviceInfoModelSize = kDeviceInfoSize - kDeviceInfoModelOffset;

#pragma pack(push, 1)
struct DeviceInfo
{
    std::uint16_t nSize;
    char szDisplayText[kDeviceInfoTextSize];
    char szModelName[kDeviceInfoModelSize];
};

// PropertyRecord: id at 2, index at 4, value kind at 8, flags at 12, deck mask at 32.
struct PropertyRecord
{
    std::uint16_t nReserved0;
    std::uint16_t nId;
    std::uint16_t nIndex;
    std::uint16_t nReserved6;
    std::uint32_t nKind;  // 6 three integers, 8 text, other one integer
    std::uint32_t nFlags; // bit 0: readable
    std::uint8_t aReserved16[16];
    std::uint32_t nDeckMask; // bits 0..3: decks 1..4
    std::uint8_t aReserved36[28];
};
#pragma pack(pop)

static_assert(sizeof(DeviceInfo) == kDeviceInfoSize);
static_assert(offsetof(DeviceInfo, szDisplayText) == kDeviceInfoTextOffset);
static_assert(offsetof(DeviceInfo, szModelName) == kDeviceInfoModelOffset);
static_assert(offsetof(PropertyRecord, nId) == 2);
static_assert(offsetof(PropertyRecord, nIndex) == 4);
static_assert(offsetof(PropertyRecord, nKind) == 8);
static_assert(offsetof(PropertyRecord, nFlags) == 12);
static_assert(offsetof(PropertyRecord, nDeckMask) == 32);
static_assert(sizeof(PropertyRecord) == 64);

inline constexpr std::uint32_t kPropertyKindThreeIntegers = 6;
inline constexpr std::uint32_t kPropertyKindText = 8;

// Value buffer sizes of cdecl_GetPropertyValue, each ending with a 32-bit marker.
inline constexpr std::uint32_t kPropertyIntSize = 8;
inline constexpr std::uint32_t kPropertyTripleSize = 16;
inline constexpr std::uint32_t kPropertyTextSize = 260;

// Opaque to the library: handed back to the enumeration callback unchanged.
struct DJEnumContext;

extern "C"
{
    using PFN_DJEnumCallback = int(DJAPI_CALL*)(const PropertyRecord* pRecord, DJEnumContext* pContext);

    using PFN_cdecl_CreateInterface = DJApiValue(DJAPI_CALL*)(DJWindowHandle hWnd, std::uint32_t nMessage,
                                                              std::uint32_t nVersion,
                                                              std::uint32_t nReserved);
    using PFN_cdecl_Release = DJApiValue(DJAPI_CALL*)();
    using PFN_cdecl_GetDeviceCount = std::uint32_t(DJAPI_CALL*)(DJApiValue api);
    using PFN_cdecl_GetDeviceInfo = std::int32_t(DJAPI_CALL*)(DJApiValue api, std::uint32_t nIndex,
                                                              DeviceInfo* pInfo);
    using PFN_cdecl_Open = std::int32_t(DJAPI_CALL*)(DJApiValue api, std::uint32_t nIndex,
                                                     DJDeviceHandle* pHandle);
    using PFN_cdecl_GetDeviceIndex = std::int32_t(DJAPI_CALL*)(DJApiValue api, DJDeviceHandle hDevice);
    using PFN_cdecl_Close = std::int32_t(DJAPI_CALL*)(DJApiValue api, DJDeviceHandle hDevice);
    using PFN_cdecl_EnumDeviceProperties = std::int32_t(DJAPI_CALL*)(DJApiValue api, DJDeviceHandle hDevice,
                                                                     PFN_DJEnumCallback pfnCallback,
                                                                     DJEnumContext* pContext);
    using PFN_cdecl_GetPropertyValue = std::int32_t(DJAPI_CALL*)(DJApiValue api, DJDeviceHandle hDevice,
                                                                 std::uint16_t nId, std::uint16_t nIndex,
                                                                 std::uint8_t* pBuffer, std::uint32_t* pSize);
    using PFN_cdecl_SetPropertyValue = std::int32_t(DJAPI_CALL*)(DJApiValue api, DJDeviceHandle hDevice,
                                                                 std::uint16_t nId, std::uint16_t nIndex,
                                                                 const std::uint8_t* pBuffer,
                                                                 std::uint32_t nSize);
}

// Export names in the order the binding looks them up.
inline constexpr const char* kDJApiExportNames[10] = {
    "cdecl_CreateInterface",
    "cdecl_Release",
    "cdecl_GetDeviceCount",
    "cdecl_GetDeviceInfo",
    "cdecl_Open",
    "cdecl_GetDeviceIndex",
    "cdecl_Close",
    "cdecl_EnumDeviceProperties",
    "cdecl_GetPropertyValue",
    "cdecl_SetPropertyValue",
};
