#pragma once

#include "model/MappingChannel.h"

#include <string>
#include <vector>

class CDeviceAccess;

// What New, Reset and the device selection need of the device access: binding the DJ
// programming library, finding and opening the compatible devices, and the state the device
// access keeps for the main window. The program uses CDeviceAccessDiscovery. User-interface
// thread only.
class IDeviceDiscovery
{
public:
    virtual ~IDeviceDiscovery() = default;
    IDeviceDiscovery(const IDeviceDiscovery&) = delete;
    IDeviceDiscovery& operator=(const IDeviceDiscovery&) = delete;

    // Binds the library; on failure it has shown the reason and returns false.
    virtual bool BindDJApi() = 0;
    // Lists the compatible devices and returns how many there are. With exactly one it has set
    // the main window's device (or the selected device when bStoreInSelected is set) to its
    // enumeration index, and m_nPrevModel and m_nModel from its model name.
    virtual int EnumerateDevices(bool bStoreInSelected, bool bPreferModel, int nModelPreference) = 0;
    // Opens the device at an enumeration index (closing the one open before).
    virtual bool OpenDevice(int nIndex) = 0;
    // Reads the open device's symbolic link, which the mapping requests reach the driver by.
    virtual void ReadSymbolicLink() = 0;
    // The enumeration index of line nLine of the last enumeration's list; -1 when none.
    virtual int EnumerationIndexOfLine(int nLine) const = 0;
    // The model names of the last enumeration's lines.
    virtual const std::vector<std::string>& DeviceNames() const = 0;
    // Properties of the open device, read by the mapping channel.
    virtual IDevicePropertySource& Properties() = 0;

    // Main window state kept by the device access.
    virtual bool& InterfaceCreated() = 0; // the library is bound
    virtual int& SelectedDevice() = 0;    // enumeration index chosen by the selection; -1 none
    virtual bool& MapOpen() = 0;          // the editor has been built once
    virtual bool& DeviceAttached() = 0;   // the device in use is present

protected:
    IDeviceDiscovery() = default;
};

// The device access of the program seen through IDeviceDiscovery.
class CDeviceAccessDiscovery final : public IDeviceDiscovery
{
public:
    // device must outlive this object.
    explicit CDeviceAccessDiscovery(CDeviceAccess& device) : m_device(device) {}

    bool BindDJApi() override;
    int EnumerateDevices(bool bStoreInSelected, bool bPreferModel, int nModelPreference) override;
    bool OpenDevice(int nIndex) override;
    void ReadSymbolicLink() override;
    int EnumerationIndexOfLine(int nLine) const override;
    const std::vector<std::string>& DeviceNames() const override;
    IDevicePropertySource& Properties() override;
    bool& InterfaceCreated() override;
    int& SelectedDevice() override;
    bool& MapOpen() override;
    bool& DeviceAttached() override;

private:
    CDeviceAccess& m_device;
};
