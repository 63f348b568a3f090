#pragma once

#include "device/DeviceDiscovery.h"
#include "device/PropertyNames.h"
#include "model/MappingChannel.h"
#include "sim/driver/SimDriver.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

// Answers the symbolic link property with a fixed path, as the DJ library does for a device.
class CLinkProperty final : public IDevicePropertySource
{
public:
    explicit CLinkProperty(std::string strLink) : m_strLink(std::move(strLink)) {}

    int GetPropertyValue(std::uint16_t nId, std::uint16_t, std::span<std::uint8_t> buffer,
                         std::uint32_t& nSize) override
    {
        if (nId != kPropertySymbolicLink || m_strLink.size() >= buffer.size())
            return 1;
        std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
        std::copy(m_strLink.begin(), m_strLink.end(), buffer.begin());
        nSize = static_cast<std::uint32_t>(m_strLink.size() + 1);
        return 0;
    }

private:
    std::string m_strLink;
};

// One simulated driver of a model served in a fresh temporary folder.
class CDriverHost
{
public:
    explicit CDriverHost(int nModel) : m_driver(nModel, m_folder.File("driver.sock"))
    {
        std::string strError;
        if (!m_driver.Start(strError))
            throw std::runtime_error(strError);
    }

    sim::CSimDriver& Driver() { return m_driver; }
    // The driver's socket: the symbolic link the channel opens.
    const std::string& Path() const { return m_driver.SocketPath(); }
    CTempFolder& Folder() { return m_folder; }

private:
    CTempFolder m_folder;
    sim::CSimDriver m_driver;
};
