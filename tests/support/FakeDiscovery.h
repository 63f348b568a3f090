#pragma once

// The compatible devices connected to a test, each with its own simulated driver in a temporary
// folder, seen through the discovery interface as the device access shows them to New, Load and
// the device selection: enumeration into a device list, opening, the open device's link, and the
// device in use that the commands keep their choice in.

#include "device/DeviceAccess.h"
#include "device/DeviceDiscovery.h"
#include "support/DriverFixture.h"

#include <memory>
#include <string>
#include <vector>

class CFakeDiscovery final : public IDeviceDiscovery, public IDeviceProperties
{
public:
    CFakeDiscovery() = default;

    // Connects a device; returns its position (enumeration index).
    int Plug(int nModel, bool bOpenFails = false)
    {
        m_aDevices.push_back({std::make_unique<CDriverHost>(nModel), bOpenFails});
        return static_cast<int>(m_aDevices.size()) - 1;
    }
    // Disconnects the device at a position: the ones behind it move up, its driver goes away.
    void Unplug(int nIndex) { m_aDevices.erase(m_aDevices.begin() + nIndex); }
    void UnplugAll() { m_aDevices.clear(); }
    sim::CSimDriver& Driver(int nIndex)
    {
        return m_aDevices[static_cast<std::size_t>(nIndex)].pHost->Driver();
    }
    std::size_t DeviceCount() const { return m_aDevices.size(); }

    bool m_bBindFails = false;
    int m_nOpen = -1;
    std::vector<int> m_aOpened;

    bool BindDJApi() override { return !m_bBindFails; }

    DeviceList EnumerateDevices(bool, int) override
    {
        DeviceList list;
        list.bCounted = true;
        for (std::size_t i = 0; i < m_aDevices.size(); ++i)
        {
            if (m_aDevices[i].bOpenFails)
                continue;
            list.aLines.push_back(
                {Label(static_cast<int>(i)), ModelName(static_cast<int>(i)), static_cast<int>(i)});
            if (m_inUse.HasLink(m_aDevices[i].pHost->Path()))
                list.nInUse = static_cast<int>(i);
        }
        list.nFound = static_cast<int>(m_aDevices.size());
        list.nLast = list.nFound - 1;
        return list;
    }

    bool OpenDevice(int nIndex) override
    {
        m_aOpened.push_back(nIndex);
        const bool bOpens = nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_aDevices.size() &&
                            !m_aDevices[static_cast<std::size_t>(nIndex)].bOpenFails;
        m_nOpen = bOpens ? nIndex : -1;
        return bOpens;
    }

    DeviceLink ReadSymbolicLink() override
    {
        if (m_nOpen < 0)
            return {};
        return {Driver(m_nOpen).SocketPath(), Label(m_nOpen)};
    }

    bool ConfirmDeviceInUse() override
    {
        for (const Device& device : m_aDevices)
            if (m_inUse.HasLink(device.pHost->Path()))
                return true;
        m_inUse.SetAttached(false);
        return false;
    }

    CDeviceInUse& DeviceInUse() override { return m_inUse; }
    const CDeviceInUse& DeviceInUse() const override { return m_inUse; }

    void EnumDeviceProperties(const PropertyVisitor&) override {}

    int GetPropertyValue(std::uint16_t nId, std::uint16_t nIndex, std::span<std::uint8_t> buffer,
                         std::uint32_t& nSize) override
    {
        if (m_nOpen < 0)
            return 1;
        return CLinkProperty(Driver(m_nOpen).SocketPath()).GetPropertyValue(nId, nIndex, buffer, nSize);
    }

private:
    std::string ModelName(int nIndex)
    {
        return Driver(nIndex).Model() == 0 ? kArdoModelName : kBelvikModelName;
    }
    std::string Label(int nIndex) { return ModelName(nIndex) + " (" + std::to_string(nIndex + 1) + ")"; }

    struct Device
    {
        std::unique_ptr<CDriverHost> pHost;
        bool bOpenFails = false;
    };

    CDeviceInUse m_inUse;
    std::vector<Device> m_aDevices;
};
