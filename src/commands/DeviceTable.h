#pragma once

#include "device/DeviceDiscovery.h"
#include "editor/Editor.h"
#include "editor/Shell.h"
#include "model/MapState.h"
#include "model/MappingChannel.h"

#include <optional>
#include <string>

// Caption of the map commands' message boxes.
inline constexpr const char* kMapCaption = "Sorvantine";
inline constexpr const char* kNoDevicesMessage = "No compatible devices were detected.";
// The window's own title, shown while no map is open.
inline constexpr const char* kEmptyMapTitle = "Sorvantine";

// The device in use as New or Load finds it: kept in the map and the device in use by Keep only when
// the command keeps it, so that a command that opens none leaves an open map the map of its own
// model and device.
struct FoundDevice
{
    DeviceChoice choice;
    int nDeviceCount = 0;
    std::optional<DeviceLink> link; // read when the device opened
};

// The steps that New, Reset and Load share: opening the device in use, making a built editor
// ready for a fresh table, and reading the table from the driver with the messages of a build
// that stops. The map, the discovery, the editor and the shell must outlive this object.
// User-interface thread only.
class CDeviceTable
{
public:
    CDeviceTable(CMapState& map, IDeviceDiscovery& discovery, CEditor& editor, IShell& shell,
                 DeviceIoOpener opener);
    CDeviceTable(const CDeviceTable&) = delete;
    CDeviceTable& operator=(const CDeviceTable&) = delete;

    // The device in use as the map and the discovery hold it, where a command's search starts.
    FoundDevice DeviceInUse() const;
    // Opens the device at the found index and, when it opens, reads its symbolic link.
    bool OpenDeviceInUse(FoundDevice& found);
    // Takes the found device as the device in use (its link only when it was read).
    void Keep(const FoundDevice& found);
    // A built editor before the table of m_nModel is read again: no control shown, not
    // modified, the panel hidden and the table emptied; the counts of m_nModel; when the model
    // changed, the editor rebuilt for it, else the plain looks back and the selector refilled.
    void PrepareBuiltEditor();
    // Empties the control table, its lists and the marker lists.
    void EmptyTable();
    // Clears m_bConsoleChanged and builds the table of m_nModel. A build that stops shows why
    // and leaves the editor empty; false then.
    bool BuildTable();
    // False, after a message, when the device in use is not attached: nothing may be sent.
    bool DeviceInUsePresent() const;
    // After a command left the driver in a state the table cannot show (its driver stopped
    // answering): the editor goes back to the start, then strText is shown, followed by a line
    // saying that the device is gone when it is.
    void StopUnreachable(const std::string& strText);
    // The display text of the device in use, or "the device".
    std::string DeviceName() const;

    std::string Link() const { return m_inUse.Link(); }
    const DeviceIoOpener& Opener() const { return m_opener; }

private:
    std::string GoneNote();

    CMapState& m_map;
    IDeviceDiscovery& m_discovery;
    CDeviceInUse& m_inUse;
    CEditor& m_editor;
    IShell& m_shell;
    DeviceIoOpener m_opener;
};
