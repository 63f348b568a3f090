#include "device/DeviceChooser.h"

#include "platform/MessageBox.h"

CDeviceChooser::CDeviceChooser(DeviceState& device, IDeviceDiscovery& discovery,
                               IDeviceSelectionDialog& dialog)
    : m_device(device), m_discovery(discovery), m_dialog(dialog)
{
}

DeviceChoice CDeviceChooser::ChooseDevice(DeviceChoice choice)
{
    // A stale choice of an earlier run must not be taken for this one's.
    choice.nSelected = -1;
    m_device.m_nSelectedDevice = -1;

    if (!m_device.m_bInterfaceCreated)
    {
        if (!m_discovery.BindDJApi())
            return choice;
        m_device.m_bInterfaceCreated = true;
    }

    const DeviceList list = m_discovery.EnumerateDevices(false, -1);
    // With one device the enumeration's choice has taken it and its model already; taking the
    // model a second time would hide a model change from New.
    choice = ChooseAfterEnumeration(list, choice, true);
    m_device.m_nSelectedDevice = choice.nSelected;
    if (list.nFound == 0)
    {
        platform::ShowMessageBox("No compatible devices were detected.", "");
        return choice;
    }
    if (list.nFound == 1)
    {
        platform::ShowMessageBox("One compatible device was detected.", "");
        return choice;
    }

    const int nLine = m_dialog.Run(list.Labels());
    if (nLine < 0)
        return choice;
    choice = ChooseLine(list, nLine, choice);
    m_device.m_nSelectedDevice = choice.nSelected;
    return choice;
}
