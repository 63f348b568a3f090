#pragma once

#include "device/DJApi.h"
#include "device/DeviceInUse.h"
#include "device/DeviceList.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

// One property value of the open device, as the DJ programming library reads it.
class IDevicePropertySource
{
public:
    virtual ~IDevicePropertySource() = default;
    IDevicePropertySource(const IDevicePropertySource&) = delete;
    IDevicePropertySource& operator=(const IDevicePropertySource&) = delete;

    // Fills buffer with the value of property nId, instance nIndex; nSize holds the buffer's size
    // on entry and may be changed. Returns the library's result code.
    virtual int GetPropertyValue(std::uint16_t nId, std::uint16_t nIndex, std::span<std::uint8_t> buffer,
                                 std::uint32_t& nSize) = 0;

protected:
    IDevicePropertySource() = default;
};

// The open device's properties: single values and the whole enumeration.
class IDeviceProperties : public IDevicePropertySource
{
public:
    using PropertyVisitor = std::function<void(const PropertyRecord&)>;

    // Runs the library's property enumeration of the open device; visit is called once per
    // property, on this thread. Does nothing before binding.
    virtual void EnumDeviceProperties(const PropertyVisitor& visit) = 0;
};

// What New, Load and the device selection need of the device access: binding the DJ
// programming library, finding and opening the compatible devices. What it finds is returned;
// the callers keep what they choose in the device in use, which the discovery owns.
// CDeviceAccess is the program's; tests use their own. User-interface thread only.
class IDeviceDiscovery
{
public:
    virtual ~IDeviceDiscovery() = default;
    IDeviceDiscovery(const IDeviceDiscovery&) = delete;
    IDeviceDiscovery& operator=(const IDeviceDiscovery&) = delete;

    // Binds the library; on failure it has shown the reason and returns false.
    virtual bool BindDJApi() = 0;
    // Lists the compatible devices; with bPreferModel, the last one of model nModelPreference
    // (or any Belvik) is the preferred one. The device in use is found again by its symbolic link.
    virtual DeviceList EnumerateDevices(bool bPreferModel, int nModelPreference) = 0;
    // Opens the device at an enumeration index (closing the one open before).
    virtual bool OpenDevice(int nIndex) = 0;
    // The open device's link and display text.
    virtual DeviceLink ReadSymbolicLink() = 0;
    // Looks for the device in use again after its driver stopped answering: false, with the
    // device marked as not attached, when it is no longer connected.
    virtual bool ConfirmDeviceInUse() = 0;
    // The device in use: the enumeration finds it again by its link, and the commands keep their
    // choice and the device's presence there.
    virtual CDeviceInUse& DeviceInUse() = 0;
    virtual const CDeviceInUse& DeviceInUse() const = 0;

protected:
    IDeviceDiscovery() = default;
};
