#pragma once

#include "device/DeviceDiscovery.h"

#include <string>
#include <vector>

// The device selection dialog as the chooser sees it; src/device/ui has the program's.
class IDeviceSelectionDialog
{
public:
    virtual ~IDeviceSelectionDialog() = default;
    IDeviceSelectionDialog(const IDeviceSelectionDialog&) = delete;
    IDeviceSelectionDialog& operator=(const IDeviceSelectionDialog&) = delete;

    // Shows one line per label, modally; returns the chosen line, or -1 when cancelled.
    virtual int Run(const std::vector<std::string>& aLabels) = 0;

protected:
    IDeviceSelectionDialog() = default;
};

// The device selection run by New and Load when several compatible devices are connected:
// enumerates them again, reports none or one, and otherwise lets the user choose. The discovery
// and the dialog must outlive it. User-interface thread only.
class CDeviceChooser
{
public:
    CDeviceChooser(IDeviceDiscovery& discovery, IDeviceSelectionDialog& dialog);
    CDeviceChooser(const CDeviceChooser&) = delete;
    CDeviceChooser& operator=(const CDeviceChooser&) = delete;

    // The choice that follows from the command's choice so far: the chosen enumeration index in
    // nSelected (-1 when none, also kept as the device in use's selected device) and its model in nModel, the
    // model before it in nPrevModel.
    DeviceChoice ChooseDevice(DeviceChoice choice);

private:
    IDeviceDiscovery& m_discovery;
    IDeviceSelectionDialog& m_dialog;
};
