#pragma once

#include "editor/CheatSheetView.h"
#include "model/SorvantineState.h"
#include "platform/FileIo.h"

#include <filesystem>
#include <string>
#include <vector>

// File > Export Cheat Sheet: a printable page of the names picture's layout for the view tab in
// use, every control's name with its message beneath it, a title and a legend of the looks. The
// layout is worked out here without any drawing, so that its rules are testable; the PDF drawer
// only draws what it is given.

inline constexpr const char* kCheatSheetFileFilter = "PDF Files (*.pdf)|*.pdf||";
inline constexpr const char* kCheatSheetFileExtension = ".pdf";
inline constexpr const char* kCheatSheetDialogTitle = "Export Cheat Sheet";
// The smallest text the sheet prints.
inline constexpr double kSheetMinPoints = 6.0;

// Landscape, in points.
SheetSize PaperSize(SheetPaper ePaper);

// "Velmaran Mixdeck Belvik – Map.ms – Buttons": the model, the map's file name ("Untitled" for a
// new map) and the view tab.
std::string CheatSheetTitle(const CMapState& map, int nViewTab);

// The sheet of the state's map in its view tab. Empty texts and shapes for a model other than
// 0 and 1. Every text lies inside the page's margins and clear of every other text; a message
// that has no room beneath its name goes beside or above it.
CheatSheet CheatSheetLayout(const CSorvantineState& state, SheetPaper ePaper,
                            const ISheetTextMeasure& measure);

// The message shown when the sheet cannot be written to strPath.
std::string CheatSheetWriteError(const std::string& strPath);

// The command on the main window's state. The state and the view must outlive this object.
// User-interface thread only.
class CCheatSheetExport
{
public:
    CCheatSheetExport(const CSorvantineState& state, ICheatSheetView& view);
    CCheatSheetExport(const CCheatSheetExport&) = delete;
    CCheatSheetExport& operator=(const CCheatSheetExport&) = delete;

    // Asks where to write the sheet (starting in the Maps folder, created when missing) and
    // writes it; tells the user, naming the file, when it cannot be written. Does nothing
    // without an open map.
    void Export();
    // The sheet written to path through a temporary file that replaces it once complete;
    // unless Written, path is unchanged: ReadOnly for a read-only file, Failed when the PDF
    // could not be made or written.
    platform::FileWriteResult ExportTo(const std::filesystem::path& path);

private:
    const CSorvantineState& m_state;
    ICheatSheetView& m_view;
};
