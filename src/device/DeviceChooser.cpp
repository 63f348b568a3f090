#include "device/DeviceChooser.h"

#include "device/DeviceAccess.h"
#include "platform/MessageBox.h"

CDeviceChooser::CDeviceChooser(CMapState& state, DeviceState& device, IDeviceDiscovery& discovery,
                               IDeviceSelectionDialog& dialog)
    : m_state(state), m_device(device), m_discovery(discovery), m_dialog(dialog)
{
}

void CDeviceChooser::ChooseDevice()
{
    // A stale choice of an earlier run must not be taken for this one's.
    m_device.m_nSelectedDevice = -1;

    if (!m_device.m_bInterfaceCreated)
    {
        if (!m_discovery.BindDJApi())
            return;
        m_device.m_bInterfaceCreated = true;
    }

    const int nCount = m_discovery.EnumerateDevices(true, false, -1);
    if (nCount == 0)
    {
        platform::ShowMessageBox("No compatible devices were detected.", "");
        return;
    }
    if (nCount == 1)
    {
        // The enumeration has taken the device and its model already; taking the model a second
        // time would hide a model change from New.
        platform::ShowMessageBox("One compatible device was detected.", "");
        return;
    }

    const int nLine = m_dialog.Run(m_device.m_aDeviceLabels);
    if (nLine < 0)
        return;
    // The dialog's lines skip devices that could not be opened, so a line is not an index.
    m_device.m_nSelectedDevice = m_device.EnumerationIndexOfLine(nLine);
    const auto& aNames = m_device.m_aDeviceNames;
    if (m_device.m_nSelectedDevice != -1 && static_cast<std::size_t>(nLine) < aNames.size())
    {
        m_state.m_nPrevModel = m_state.m_nModel;
        m_state.m_nModel = ModelOfName(aNames[static_cast<std::size_t>(nLine)]);
    }
}
