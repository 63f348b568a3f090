#pragma once

#include "files/DeviceDiscovery.h"
#include "files/MapHost.h"
#include "model/MapState.h"
#include "model/MappingChannel.h"

// Window title of an untitled map.
inline constexpr const char* kUntitledMapTitle = "Sorvantine - Map.ms*";

// File > New, File > Reset and the device selection flow, run on the main window's state.
// state, discovery and host must outlive this object. User-interface thread only.
class CMapCommands
{
public:
    CMapCommands(CMapState& state, IDeviceDiscovery& discovery, IMapHost& host,
                 DeviceIoOpener opener = DefaultDeviceIoOpener());
    CMapCommands(const CMapCommands&) = delete;
    CMapCommands& operator=(const CMapCommands&) = delete;

    // Finds and opens a controller (asking which one when several are connected), builds the
    // editor for its model, reads every control's mapping and offers to reset a console that
    // is not at its factory settings. A New that opens no device leaves an open map as it was.
    void New();
    // Restores the factory mapping of every driver control number and reads the table again.
    // Asks first, unless the last table build found user settings (New's own question).
    void Reset();
    // Enumerates the devices again and lets the user choose one; leaves the chosen enumeration
    // index in SelectedDevice() (-1 when none) and its model in m_nModel.
    void ChooseDevice();
    // When the last build found user settings: Yes resets, No lists the differing rows.
    void FactoryQuestion();

private:
    // New's steps 1 to 4: bind, enumerate, choose, open. True when a device was opened.
    bool OpenDeviceForNew();
    // Empties the control table, its lists and the marker lists.
    void EmptyTable();
    // Clears m_bConsoleChanged and builds the table of m_nModel; a build stopped by a message
    // the driver should never hold shows why.
    void BuildTable();
    void SetUntitled();

    CMapState& m_state;
    IDeviceDiscovery& m_discovery;
    IMapHost& m_host;
    DeviceIoOpener m_opener;
};
