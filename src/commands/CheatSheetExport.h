#pragma once

#include "editor/CheatSheetView.h"
#include "editor/MarkerLists.h"
#include "editor/ShownControl.h"
#include "formats/CheatSheetLayout.h"
#include "model/MapState.h"
#include "platform/FileIo.h"

#include <filesystem>
#include <string>
#include <vector>

// File > Export Cheat Sheet: the cheat sheet of the map (formats/CheatSheetLayout.h) drawn as
// a PDF and written where the user chooses.

inline constexpr const char* kCheatSheetFileFilter = "PDF Files (*.pdf)|*.pdf||";
inline constexpr const char* kCheatSheetFileExtension = ".pdf";
inline constexpr const char* kCheatSheetDialogTitle = "Export Cheat Sheet";

// The message shown when the sheet cannot be written to strPath.
std::string CheatSheetWriteError(const std::string& strPath);

// The command on the open map, its view tab and its marker lists, which must outlive this object
// as the view must.
// User-interface thread only.
class CCheatSheetExport
{
public:
    CCheatSheetExport(const CMapState& map, const IShownControl& panel, const CMarkerLists& markers,
                      ICheatSheetView& view);
    CCheatSheetExport(const CCheatSheetExport&) = delete;
    CCheatSheetExport& operator=(const CCheatSheetExport&) = delete;

    // Asks where to write the sheet (starting in SaveStartFolder) and
    // writes it; tells the user, naming the file, when it cannot be written. Does nothing
    // without an open map.
    void Export();
    // The sheet written to path through a temporary file that replaces it once complete;
    // unless Written, path is unchanged: ReadOnly for a read-only file, Failed when the PDF
    // could not be made or written.
    platform::FileWriteResult ExportTo(const std::filesystem::path& path);

private:
    const CMapState& m_map;
    const IShownControl& m_panel;
    const CMarkerLists& m_markers;
    ICheatSheetView& m_view;
};
