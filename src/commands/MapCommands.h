#pragma once

#include "commands/DeviceTable.h"
#include "device/DeviceChooser.h"
#include "device/DeviceDiscovery.h"
#include "editor/Editor.h"
#include "editor/Shell.h"
#include "model/MappingChannel.h"
#include "model/SorvantineState.h"

#include <functional>

// Window title of an untitled map.
inline constexpr const char* kUntitledMapTitle = "Sorvantine - Map.ms*";

// File > New, File > Reset and the factory question, run on the open map and the device in use. Every
// driver request goes to the symbolic link of the device in use and only there. The map, the
// discovery, the chooser, the editor and the shell must outlive this object. User-interface
// thread only.
class CMapCommands
{
public:
    CMapCommands(CMapState& map, IDeviceDiscovery& discovery, CDeviceChooser& chooser, CEditor& editor,
                 IShell& shell, DeviceIoOpener opener = DefaultDeviceIoOpener());
    CMapCommands(const CMapCommands&) = delete;
    CMapCommands& operator=(const CMapCommands&) = delete;

    // Save, which New runs when the user wants a copy of a modified map.
    void SetSaveCommand(std::function<void()> save) { m_save = std::move(save); }

    // Finds and opens a controller (asking which one when several are connected), builds the
    // editor for its model, reads every control's mapping and offers to reset a console that
    // is not at its factory settings. A New that opens no device leaves an open map as it was.
    void New();
    // Restores the factory mapping of every driver control number and reads the table again.
    // Asks first, unless the last table build found user settings (New's own question). False
    // when it stopped on a driver it could not reach or a table it could not read: the editor
    // is empty then.
    bool Reset();
    // When the last build found user settings: Yes resets, No lists the differing rows. False
    // when the Reset emptied the editor.
    bool FactoryQuestion();

private:
    // Binds, enumerates, chooses and opens. True when a device was opened.
    bool OpenDeviceForNew(FoundDevice& found);
    void SetUntitled();

    CMapState& m_map;
    IDeviceDiscovery& m_discovery;
    CDeviceInUse& m_inUse;
    CDeviceChooser& m_chooser;
    CEditor& m_editor;
    IShell& m_shell;
    CDeviceTable m_table;
    std::function<void()> m_save;
};
