#pragma once

#include "commands/DeviceTable.h"
#include "device/DeviceChooser.h"
#include "device/DeviceDiscovery.h"
#include "editor/Editor.h"
#include "editor/Shell.h"
#include "formats/MapFileFormat.h"
#include "model/MappingChannel.h"
#include "model/SorvantineState.h"

#include <string>
#include <vector>

// The filter and default extension of the map file dialogs.
inline constexpr const char* kMapFileFilter = "MS Files (*.ms)|*.ms||";
inline constexpr const char* kMapFileExtension = ".ms";
// Where Save As starts, below the expansion of "%ProgramFiles%".
inline constexpr const char* kMapsFolderBelowProgramFiles =
    "\\Velmaran\\Audio\\Mixdeck Series\\Sorvantine\\Maps";

// The Maps folder: the expansion of "%ProgramFiles%" followed by the folder below it, in the
// program's own form (backslashes; posix takes them as separators).
std::string MapsFolder();

// The folder of the user's own maps: "Sorvantine Maps" in the user's documents folder.
inline constexpr const char* kUserMapsFolderName = "Sorvantine Maps";
std::string UserMapsFolder();

// Where Save As, Print and the cheat sheet start: the Maps folder when the user may create files
// there (it is made when missing), otherwise the user's maps folder, made when missing. A normal
// user may not write below the program files folder of an installed program.
std::string SaveStartFolder();

// The folders Load offers beside its list: those of the Maps folder and the user's maps folder
// that exist.
std::vector<std::string> MapPlaces();

// The file name of a path: what follows its last "/" or "\".
std::string FileNameOfPath(const std::string& strPath);

// File > Save, Save As and Load on the open map and the device in use. Save writes the table of the open
// map through a temporary file that replaces the old one only once complete; Load reads a map
// file and writes what differs into the driver of the device in use, and only there. The map,
// the discovery, the chooser, the editor and the shell must outlive this object.
// User-interface thread only.
class CMapFileCommands
{
public:
    CMapFileCommands(CMapState& map, IDeviceDiscovery& discovery, CDeviceChooser& chooser, CEditor& editor,
                     IShell& shell, DeviceIoOpener opener = DefaultDeviceIoOpener());
    CMapFileCommands(const CMapFileCommands&) = delete;
    CMapFileCommands& operator=(const CMapFileCommands&) = delete;

    enum class SaveResult
    {
        Saved,
        Cancelled, // the dialog was cancelled, or there is no whole table to save
        Failed,    // the file could not be written; the message has been shown
    };
    // Saves under m_strMapPath, or runs Save As when the map is untitled. Unless saved, the
    // title, name, path and modified flag are as they were.
    SaveResult Save();
    // Asks for a file (starting in SaveStartFolder) and saves there; a
    // cancelled dialog changes nothing.
    SaveResult SaveAs();
    // Asks for a map file, finds and opens the controller it is loaded into, reads the driver's
    // table and writes every line of the file that differs from it. A line that cannot be
    // loaded stops the load there, with the lines before it applied.
    void Load();

private:
    // How the lines of a file went into the table.
    struct LoadStop
    {
        int nApplicable = 0;          // the file's lines for rows of the model
        int nApplied = 0;             // of those, applied before a stop
        int nChanged = 0;             // of those, lines that changed their row or the driver
        std::vector<int> aNotWritten; // rows whose messages the driver did not take, once each
        bool bInvalidLine = false;    // a line the reader stops at ended the load
        bool bUnreachable = false;    // the driver stopped answering
    };
    enum class LineResult
    {
        Unchanged,   // the row already held the line
        Changed,     // stored, and what changed of the messages written
        NotWritten,  // the driver did not take the messages: the row shows what it holds
        Unreachable, // the driver stopped answering
    };

    // A whole table of a model is open: only then is there a map to save.
    bool HasTable() const;
    // Writes the table to strPath; false, after a message, when nothing was written.
    bool WriteMapFile(const std::string& strPath);
    // Binds, enumerates with the map's model preferred and takes the device to load into:
    // the only one, the one in use of an open map, or one chosen. True when it is open.
    bool OpenDeviceForLoad(int nMapModel, FoundDevice& found);
    // The model check: false, after the message, when the map is of the other model.
    bool ModelMatches(int nMapModel, FoundDevice& found);
    // Applies the lines of a parsed file in order, up to a line that stops the load or a
    // driver that cannot be reached.
    LoadStop ApplyLines(const MapFile& file);
    // Stores one line into its row nRow (the table's row of the line's driver number) and writes
    // the messages that changed.
    LineResult ApplyLine(const MapControlLine& line, int nRow);
    // The box after a load whose lines the driver did not all take.
    std::string NotWrittenText(const LoadStop& stop, const std::string& strName) const;

    CMapState& m_map;
    IDeviceDiscovery& m_discovery;
    CDeviceInUse& m_inUse;
    CDeviceChooser& m_chooser;
    CEditor& m_editor;
    IShell& m_shell;
    CDeviceTable m_table;
};
