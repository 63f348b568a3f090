#include "commands/CheatSheetExport.h"

#include "commands/DeviceTable.h"
#include "commands/FileMessages.h"
#include "commands/MapFileCommands.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"

std::string CheatSheetWriteError(const std::string& strPath)
{
    return "The cheat sheet could not be written to \"" + strPath + "\".";
}

CCheatSheetExport::CCheatSheetExport(const CMapState& map, const IShownControl& panel,
                                     const CMarkerLists& markers, ICheatSheetView& view)
    : m_map(map), m_panel(panel), m_markers(markers), m_view(view)
{
}

void CCheatSheetExport::Export()
{
    const CMapState& map = m_map;
    if (!map.m_bMapOpen || (map.m_nModel != 0 && map.m_nModel != 1))
        return;
    platform::FileDialogRequest request;
    request.strTitle = kCheatSheetDialogTitle;
    request.strFilter = kCheatSheetFileFilter;
    request.strDefaultExtension = kCheatSheetFileExtension;
    request.strFolder = SaveStartFolder();
    request.bOverwritePrompt = true;
    const platform::FileDialogResult strPath = platform::ShowSaveFileDialog(request);
    if (!strPath)
        return;
    const platform::FileWriteResult result = ExportTo(platform::ToFileSystemPath(*strPath));
    if (result != platform::FileWriteResult::Written)
        platform::ShowMessageBox(
            result == platform::FileWriteResult::ReadOnly ? ReadOnlyFileMessage(*strPath)
                                                          : CheatSheetWriteError(*strPath),
            kMapCaption, platform::MessageBoxButtons::Ok, platform::MessageBoxIcon::Warning);
}

platform::FileWriteResult CCheatSheetExport::ExportTo(const std::filesystem::path& path)
{
    const CMapState& map = m_map;
    if (map.m_nModel != 0 && map.m_nModel != 1)
        return platform::FileWriteResult::Failed;
    const std::vector<std::uint8_t> aPdf = m_view.DrawCheatSheet(
        CheatSheetLayout(m_map, m_markers.Lists(), m_panel.ViewTab(), m_view.Paper(), m_view));
    return aPdf.empty() ? platform::FileWriteResult::Failed : platform::WriteFileReplacing(path, aPdf);
}
