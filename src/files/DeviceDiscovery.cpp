#include "files/DeviceDiscovery.h"

#include "device/DeviceAccess.h"

bool CDeviceAccessDiscovery::BindDJApi()
{
    return m_device.BindDJApi();
}

int CDeviceAccessDiscovery::EnumerateDevices(bool bStoreInSelected, bool bPreferModel, int nModelPreference)
{
    return m_device.EnumerateDevices(bStoreInSelected, bPreferModel, nModelPreference);
}

bool CDeviceAccessDiscovery::OpenDevice(int nIndex)
{
    return m_device.OpenDevice(nIndex);
}

void CDeviceAccessDiscovery::ReadSymbolicLink()
{
    m_device.ReadSymbolicLink();
}

int CDeviceAccessDiscovery::EnumerationIndexOfLine(int nLine) const
{
    return m_device.EnumerationIndexOfLine(nLine);
}

const std::vector<std::string>& CDeviceAccessDiscovery::DeviceNames() const
{
    return m_device.m_aDeviceNames;
}

IDevicePropertySource& CDeviceAccessDiscovery::Properties()
{
    return m_device;
}

bool& CDeviceAccessDiscovery::InterfaceCreated()
{
    return m_device.m_bInterfaceCreated;
}

int& CDeviceAccessDiscovery::SelectedDevice()
{
    return m_device.m_nSelectedDevice;
}

bool& CDeviceAccessDiscovery::MapOpen()
{
    return m_device.m_bMapOpen;
}

bool& CDeviceAccessDiscovery::DeviceAttached()
{
    return m_device.m_bDeviceAttached;
}
