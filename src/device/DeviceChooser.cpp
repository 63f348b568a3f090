#include "device/DeviceChooser.h"

#include "platform/MessageBox.h"

CDeviceChooser::CDeviceChooser(IDeviceDiscovery& discovery, IDeviceSelectionDialog& dialog)
    : m_discovery(discovery), m_dialog(dialog)
{
}

DeviceChoice CDeviceChooser::ChooseDevice(DeviceChoice choice)
{
    // A stale choice of an earlier run must not be taken for this one's.
    CDeviceInUse& inUse = m_discovery.DeviceInUse();
    choice.nSelected = -1;
    inUse.SetSelectedDevice(-1);

    if (!inUse.IsInterfaceCreated())
    {
        if (!m_discovery.BindDJApi())
            return choice;
        inUse.MarkInterfaceCreated();
    }

    const DeviceList list = m_discovery.EnumerateDevices(false, -1);
    // With one device the enumeration's choice has taken it and its model already; taking the
    // model a second time would hide a model change from New.
    choice = ChooseAfterEnumeration(list, choice, true);
    inUse.SetSelectedDevice(choice.nSelected);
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
    inUse.SetSelectedDevice(choice.nSelected);
    return choice;
}
