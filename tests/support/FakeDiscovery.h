#pragma once

// The compatible devices connected to a test, each with its own simulated driver in a temporary
// folder, seen through the discovery interface as the device access shows them to New, Load and
// the device selection: enumeration into the device state, opening, the open device's link.

#include "device/DeviceAccess.h"
#include "device/DeviceDiscovery.h"
#include "model/SorvantineState.h"
#include "support/DriverFixture.h"

#include <memory>
#include <string>
#include <vector>

class CFakeDiscovery final : public IDeviceDiscovery, public IDeviceProperties
{
public:
    CFakeDiscovery(CMapState& state, DeviceState& device) : m_state(state), m_device(device) {}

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

    int EnumerateDevices(bool bStoreInSelected, bool, int) override
    {
        if (m_aDevices.empty())
        {
            m_state.m_nDeviceIndex = -1;
            return 0;
        }
        m_device.m_aDeviceLabels.clear();
        m_device.m_aDeviceNames.clear();
        m_device.m_aDeviceIndices.clear();
        int nInUse = -1;
        for (std::size_t i = 0; i < m_aDevices.size(); ++i)
        {
            if (m_aDevices[i].bOpenFails)
                continue;
            const int nModel = m_aDevices[i].pHost->Driver().Model();
            m_device.m_aDeviceLabels.push_back(std::string(nModel == 0 ? kArdoModelName : kBelvikModelName) +
                                               " (" + std::to_string(i + 1) + ")");
            m_device.m_aDeviceNames.emplace_back(nModel == 0 ? kArdoModelName : kBelvikModelName);
            m_device.m_aDeviceIndices.push_back(static_cast<int>(i));
            if (m_aDevices[i].pHost->Path() == m_device.m_strSymbolicLink)
                nInUse = static_cast<int>(i);
        }
        if (m_state.m_nDeviceIndex != -1)
            m_state.m_nDeviceIndex = nInUse;
        const int nFound = static_cast<int>(m_aDevices.size());
        if (nFound == 1)
        {
            (bStoreInSelected ? m_device.m_nSelectedDevice : m_state.m_nDeviceIndex) = nFound - 1;
            m_state.m_nPrevModel = m_state.m_nModel;
            if (!m_device.m_aDeviceNames.empty())
                m_state.m_nModel = ModelOfName(m_device.m_aDeviceNames.front());
        }
        return nFound;
    }

    bool OpenDevice(int nIndex) override
    {
        m_aOpened.push_back(nIndex);
        const bool bOpens = nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_aDevices.size() &&
                            !m_aDevices[static_cast<std::size_t>(nIndex)].bOpenFails;
        m_nOpen = bOpens ? nIndex : -1;
        return bOpens;
    }

    void ReadSymbolicLink() override
    {
        m_device.m_strSymbolicLink = m_nOpen >= 0 ? Driver(m_nOpen).SocketPath() : "";
        m_device.m_strDeviceLabel =
            m_nOpen >= 0 ? std::string(Driver(m_nOpen).Model() == 0 ? kArdoModelName : kBelvikModelName) +
                               " (" + std::to_string(m_nOpen + 1) + ")"
                         : "";
    }

    bool ConfirmDeviceInUse() override
    {
        for (const Device& device : m_aDevices)
            if (device.pHost->Path() == m_device.m_strSymbolicLink)
                return true;
        m_device.m_bDeviceAttached = false;
        return false;
    }

    void EnumDeviceProperties(const PropertyVisitor&) override {}

    int GetPropertyValue(std::uint16_t nId, std::uint16_t nIndex, std::span<std::uint8_t> buffer,
                         std::uint32_t& nSize) override
    {
        if (m_nOpen < 0)
            return 1;
        return CLinkProperty(Driver(m_nOpen).SocketPath()).GetPropertyValue(nId, nIndex, buffer, nSize);
    }

private:
    struct Device
    {
        std::unique_ptr<CDriverHost> pHost;
        bool bOpenFails = false;
    };

    CMapState& m_state;
    DeviceState& m_device;
    std::vector<Device> m_aDevices;
};
