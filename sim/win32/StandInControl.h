#pragma once

// The control device of the Windows stand-in driver: the requests by which the console command
// (sorvantine-console.exe) plugs, unplugs and plays the simulated devices and reads and changes
// their drivers, and by which the stand-in DJ library lists the devices and waits for their
// events. Shared by the kernel-mode driver and its user-mode clients, all built by the same
// compiler for the same machine, so the records are plain structs.

#include "sim/driver/DriverRequests.h"

#include <cstdint>

namespace sim::win32
{

// The driver's service, its control device as the driver names it and as a program opens it.
inline constexpr const char* kServiceName = "SorvantineSim";
inline constexpr const char* kDriverFileName = "sorvantinesim.sys";
inline constexpr const wchar_t* kControlDeviceName = L"\\Device\\SorvantineSimConsole";
inline constexpr const wchar_t* kControlLinkName = L"\\DosDevices\\SorvantineSimConsole";
inline constexpr const char* kControlPath = "\\\\.\\SorvantineSimConsole";

// The simulated devices' symbolic links: "\\?\usb#vid_5356&pid_PPPP#simN#{interface}", PPPP
// a000 for the Ardo and b000 for the Belvik.
inline constexpr const char* kLinkPrefix = "\\\\?\\usb#vid_5356&pid_";
inline constexpr const char* kInterfaceGuid = "{6c1f9b52-3d8e-4a71-9b0e-5f2a7c4d8e10}";
inline constexpr std::uint32_t kLinkSize = 128;
inline constexpr std::uint32_t kMaxDevices = 16;
inline constexpr std::uint32_t kMaxDriverControls = 186;
// Newest requests a device's log keeps, and events a waiting library may have pending.
inline constexpr std::uint32_t kLogCapacity = 100000;
inline constexpr std::uint32_t kEventCapacity = 8192;

// Device I/O control codes of the control device: device type 0x8000, buffered, any access.
constexpr std::uint32_t ControlCode(std::uint32_t nFunction)
{
    return 0x8000u << 16 | nFunction << 2;
}
// in PlugRequest, out std::uint32_t number
inline constexpr std::uint32_t kControlPlug = ControlCode(0x900);
// in DeviceRequest
inline constexpr std::uint32_t kControlUnplug = ControlCode(0x901);
inline constexpr std::uint32_t kControlReplug = ControlCode(0x902);
// out DeviceRecord[] (every device, plugged or not, in number order)
inline constexpr std::uint32_t kControlList = ControlCode(0x903);
// in StateRequest: shift or ctrl state of a device, and the event that goes with it
inline constexpr std::uint32_t kControlSetState = ControlCode(0x904);
// in EventRecord: sent to every waiting library
inline constexpr std::uint32_t kControlBroadcast = ControlCode(0x905);
// out EventRecord[]: waits until the caller's handle has events (the first call subscribes it)
inline constexpr std::uint32_t kControlWaitEvents = ControlCode(0x906);
// in DeviceRequest, out TableRecord[] (one per driver control number)
inline constexpr std::uint32_t kControlTable = ControlCode(0x907);
// in ControlRequest: one control's stored pair (the map command)
inline constexpr std::uint32_t kControlSetControl = ControlCode(0x908);
// in FaultsRequest: one control's faults
inline constexpr std::uint32_t kControlSetFaults = ControlCode(0x909);
// in HangRequest
inline constexpr std::uint32_t kControlSetHang = ControlCode(0x90A);
// in DeviceRequest: every fault of the device and its hang cleared
inline constexpr std::uint32_t kControlClearFaults = ControlCode(0x90B);
// in LogRequest, out LogAnswer followed by LogRecord[]
inline constexpr std::uint32_t kControlLog = ControlCode(0x90C);

struct PlugRequest
{
    std::uint32_t nModel = 1; // 0 Ardo, 1 Belvik
    std::uint32_t bFailOpen = 0;
};

struct DeviceRequest
{
    std::uint32_t nNumber = 0; // from 1
};

struct DeviceRecord
{
    std::uint32_t nNumber = 0;
    std::uint32_t nModel = 0;
    std::uint32_t bPlugged = 0;
    std::uint32_t bFailOpen = 0;
    std::uint32_t abShift[2] = {};
    std::uint32_t nCtrlState = 0; // 0, 1 or 2
    std::uint32_t nOpenHandles = 0;
    char szLink[kLinkSize] = {};
};

struct StateRequest
{
    enum : std::uint32_t
    {
        kShift = 0,
        kCtrl = 1
    };
    std::uint32_t nNumber = 0;
    std::uint32_t nWhat = kShift;
    std::uint32_t nIndex = 0; // the deck of a shift
    std::uint32_t nValue = 0;
    std::uint32_t bBroadcast = 0; // also send wParam, lParam to the waiting libraries
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
};

struct EventRecord
{
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
};

struct TableRecord
{
    DriverControl control;
    DriverFaults faults;
};

struct ControlRequest
{
    std::uint32_t nNumber = 0;
    std::uint32_t nDriverIndex = 0;
    DriverControl control;
};

struct FaultsRequest
{
    std::uint32_t nNumber = 0;
    std::uint32_t nDriverIndex = 0;
    DriverFaults faults;
};

struct HangRequest
{
    std::uint32_t nNumber = 0;
    std::uint32_t bHanging = 0;
};

struct LogRequest
{
    std::uint32_t nNumber = 0;
    std::uint32_t nFirst = 0;   // the first entry wanted, from 0 (the oldest kept)
    std::uint32_t nDiscard = 0; // the oldest entries dropped before answering (log --clear)
};

struct LogAnswer
{
    std::uint32_t nTotal = 0; // entries kept after the discard
    std::uint32_t nCount = 0; // records that follow
};

struct LogRecord
{
    enum : std::uint8_t
    {
        kOpenBuild = 0,
        kOpenEdit = 1,
        kRequest = 2,
    };
    std::uint8_t nKind = kRequest;
    std::uint8_t bSuccess = 0;
    std::uint8_t bHasIndex = 0;
    std::uint8_t nReserved = 0;
    std::uint32_t nCode = 0;
    std::uint32_t nDriverIndex = 0;
    std::uint32_t nInputLength = 0;
};

} // namespace sim::win32
