#include "commands/MapFileCommands.h"

#include "commands/FileMessages.h"
#include "commands/MapCommands.h"
#include "device/DeviceAccess.h"
#include "device/DeviceMessages.h"
#include "model/MidiText.h"
#include "platform/FileDialog.h"
#include "platform/FileIo.h"
#include "platform/MessageBox.h"
#include "platform/System.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <utility>
#include <variant>

namespace
{

constexpr const char* kTitlePrefix = "Sorvantine - ";

bool IsModel(int nModel)
{
    return nModel == 0 || nModel == 1;
}

void ShowMessage(const std::string& strText, platform::MessageBoxIcon icon = platform::MessageBoxIcon::None)
{
    platform::ShowMessageBox(strText, kMapCaption, platform::MessageBoxButtons::Ok, icon);
}

// The bytes of the map file the dialog gave: a regular file of at most kMaxMapFileBytes, read
// without waiting on a pipe. No value, after a message naming the file and why, otherwise.
std::optional<std::string> ReadMapFileBytes(const std::string& strPath)
{
    platform::FileReadResult result =
        platform::ReadRegularFile(platform::ToFileSystemPath(strPath), kMaxMapFileBytes);
    if (auto* pBytes = std::get_if<std::string>(&result))
        return std::move(*pBytes);
    // A file that cannot be opened (missing, no read permission) is named too: a load that did
    // nothing says why.
    ShowMessage(MapFileReadMessage(strPath, std::get<platform::FileReadFailure>(result)),
                platform::MessageBoxIcon::Warning);
    return std::nullopt;
}

// A text as a map line's field reads back: without the white space around it.
std::string AsReadBack(const std::string& strText)
{
    constexpr const char* kWhiteSpace = " \t\r\n\v\f";
    const std::size_t nFirst = strText.find_first_not_of(kWhiteSpace);
    if (nFirst == std::string::npos)
        return {};
    return strText.substr(nFirst, strText.find_last_not_of(kWhiteSpace) - nFirst + 1);
}

// Hex digits in lower case, as the table holds them; a map file may hold either case.
std::string LowerHex(std::string strText)
{
    std::transform(strText.begin(), strText.end(), strText.begin(),
                   [](char c) { return c >= 'A' && c <= 'F' ? static_cast<char>(c - 'A' + 'a') : c; });
    return strText;
}

// A value of the file (hex) in the notation of the view.
std::string ViewValue(const std::string& strHex, bool bDecimalView)
{
    return bDecimalView ? HexValueToDecimal(strHex) : strHex;
}

// Stores a value of the file into a held value text when they differ; true then.
bool StoreChangedValue(std::string& strHeld, const std::string& strHex, bool bDecimalView)
{
    const std::string strHeldHex = bDecimalView ? DecimalValueToHex(strHeld) : LowerHex(strHeld);
    if (strHeldHex == strHex)
        return false;
    strHeld = ViewValue(strHex, bDecimalView);
    return true;
}

} // namespace

std::string MapsFolder()
{
    return platform::ExpandEnvironmentStrings("%ProgramFiles%") + kMapsFolderBelowProgramFiles;
}

std::string UserMapsFolder()
{
    const std::string strDocuments = platform::DocumentsFolder();
    return strDocuments.empty() ? std::string() : strDocuments + "\\" + kUserMapsFolderName;
}

std::string SaveStartFolder()
{
    const std::string strMaps = MapsFolder();
    if (platform::CreateFolders(strMaps) && platform::CanCreateFilesIn(strMaps))
        return strMaps;
    const std::string strUserMaps = UserMapsFolder();
    // A folder that cannot be made is the dialog's to fall back from.
    if (!platform::CreateFolders(strUserMaps))
        return strMaps;
    return strUserMaps;
}

std::vector<std::string> MapPlaces()
{
    std::vector<std::string> aPlaces;
    for (const std::string& strFolder : {MapsFolder(), UserMapsFolder()})
    {
        std::error_code error;
        if (!strFolder.empty() && std::filesystem::is_directory(platform::ToFileSystemPath(strFolder), error))
            aPlaces.push_back(strFolder);
    }
    return aPlaces;
}

std::string FileNameOfPath(const std::string& strPath)
{
    const std::size_t nSeparator = strPath.find_last_of("/\\");
    return nSeparator == std::string::npos ? strPath : strPath.substr(nSeparator + 1);
}

CMapFileCommands::CMapFileCommands(CMapState& map, IDeviceDiscovery& discovery, CDeviceChooser& chooser,
                                   CEditor& editor, IShell& shell, DeviceIoOpener opener)
    : m_map(map), m_discovery(discovery), m_inUse(discovery.DeviceInUse()), m_chooser(chooser),
      m_editor(editor), m_shell(shell), m_table(map, discovery, editor, shell, std::move(opener))
{
}

bool CMapFileCommands::HasTable() const
{
    return m_map.m_bMapOpen && IsModel(m_map.m_nModel) && m_map.m_nControlCount > 0 &&
           m_map.m_aControls.size() == static_cast<std::size_t>(m_map.m_nControlCount);
}

CMapFileCommands::SaveResult CMapFileCommands::Save()
{
    if (m_map.m_strMapPath.empty())
        return SaveAs();
    if (!WriteMapFile(m_map.m_strMapPath))
        return HasTable() ? SaveResult::Failed : SaveResult::Cancelled;
    m_shell.SetTitle(kTitlePrefix + m_map.m_strMapName);
    m_map.m_bModified = false;
    return SaveResult::Saved;
}

CMapFileCommands::SaveResult CMapFileCommands::SaveAs()
{
    if (!HasTable())
        return SaveResult::Cancelled;
    platform::FileDialogRequest request;
    request.strFilter = kMapFileFilter;
    request.strDefaultExtension = kMapFileExtension;
    request.strFileName = m_map.m_strMapName;
    request.strFolder = SaveStartFolder();
    request.bOverwritePrompt = true;
    const platform::FileDialogResult path = platform::ShowSaveFileDialog(request);
    if (!path)
        return SaveResult::Cancelled;
    if (!WriteMapFile(*path))
        return SaveResult::Failed;
    m_map.m_strMapName = FileNameOfPath(*path);
    m_map.m_strMapPath = *path;
    m_shell.SetTitle(kTitlePrefix + m_map.m_strMapName);
    m_map.m_bModified = false;
    return SaveResult::Saved;
}

bool CMapFileCommands::WriteMapFile(const std::string& strPath)
{
    // A table cut short by a failed build would replace a whole map with a part of one.
    if (!HasTable())
        return false;
    const auto text = MapFileText(m_map.m_nModel, m_map.m_aControls, m_map.m_bDecimalView);
    if (const auto* pError = std::get_if<MapFileWriteError>(&text))
    {
        ShowMessage(pError->strMessage + "\nThe map was not saved.", platform::MessageBoxIcon::Warning);
        return false;
    }
    const std::string& strText = std::get<std::string>(text);
    const std::span<const std::uint8_t> aBytes(reinterpret_cast<const std::uint8_t*>(strText.data()),
                                               strText.size());
    const platform::FileWriteResult written =
        platform::WriteFileReplacing(platform::ToFileSystemPath(strPath), aBytes);
    if (written == platform::FileWriteResult::ReadOnly)
    {
        ShowMessage(ReadOnlyFileMessage(strPath), platform::MessageBoxIcon::Warning);
        return false;
    }
    if (written != platform::FileWriteResult::Written)
    {
        ShowMessage("The map could not be saved to \"" + strPath +
                        "\".\n\nA file already there is unchanged. Check that the folder exists, that you "
                        "may write to it and that the disk has room, then save again.",
                    platform::MessageBoxIcon::Error);
        return false;
    }
    return true;
}

void CMapFileCommands::Load()
{
    platform::FileDialogRequest request;
    request.strFilter = kMapFileFilter;
    request.strDefaultExtension = kMapFileExtension;
    request.bHideReadOnly = true;
    request.bOverwritePrompt = true;
    request.aPlaces = MapPlaces();
    const platform::FileDialogResult path = platform::ShowOpenFileDialog(request);
    if (!path)
        return;
    const std::string strName = FileNameOfPath(*path);
    const std::optional<std::string> fileBytes = ReadMapFileBytes(*path);
    if (!fileBytes)
        return;
    const int nMapModel = MapFileHeaderModel(*fileBytes);

    const bool bWasModified = m_map.m_bModified;
    FoundDevice found = m_table.DeviceInUse();
    if (!OpenDeviceForLoad(nMapModel, found) || !ModelMatches(nMapModel, found))
    {
        // An open map stays the map of its own model and device; without one, the search's
        // findings stay.
        if (!m_map.m_bMapOpen)
            m_table.Keep(found);
        return;
    }
    // A file with no line for a control of the model changes nothing: the table, the title and
    // the modified mark stay as they were.
    const int nModel = found.choice.nModel;
    const MapFile file = ParseMapFile(*fileBytes, nModel);
    if (std::none_of(file.aLines.begin(), file.aLines.end(),
                     [](const MapFileLine& line) { return line.Applicable(); }))
    {
        const bool bStops = !file.aLines.empty() && file.aLines.back().StopsLoad();
        const std::string strNothing =
            strName + " holds no control of a " + MapModelName(nModel) + " map: nothing was loaded.";
        if (!m_map.m_bMapOpen)
        {
            found.choice.nDeviceIndex = -1;
            found.choice.nModel = -1;
            m_table.Keep(found);
        }
        if (bStops)
            ShowMessage(kMapLoadStopMessage, platform::MessageBoxIcon::Error);
        else
            ShowMessage(strNothing);
        return;
    }
    m_table.Keep(found);
    // The device was just opened or found again by its link.
    m_inUse.SetAttached(true);
    // A table of another model or device clears the history at Commit.
    m_editor.History().Begin("Load " + FileNameOfPath(*path));

    if (m_map.m_bMapOpen)
    {
        m_table.PrepareBuiltEditor();
    }
    else
    {
        m_map.m_bModified = false;
        m_map.SetModelCounts(m_map.m_nModel);
        m_editor.BuildEditor();
        m_map.m_bMapOpen = true;
    }
    m_shell.EnableFileItems(false);
    if (!m_table.BuildTable())
        return;
    // What the build found of user settings is the factory question's, which Load does not ask:
    // a later Reset asks its own question.
    m_map.m_bConsoleChanged = false;

    const LoadStop stop = ApplyLines(file);
    if (stop.bUnreachable)
    {
        m_table.StopUnreachable("The driver of " + m_table.DeviceName() +
                                " could not be reached: " + std::to_string(stop.nApplied) + " of " +
                                std::to_string(stop.nApplicable) + " lines of " + strName + " were loaded.");
        return;
    }
    m_editor.RecomputeMarkers();
    if (stop.bInvalidLine)
    {
        // The current file stays the one named in the title, which no longer holds this table
        // when lines of the other were applied.
        if (stop.nChanged > 0 || bWasModified)
        {
            m_map.m_bModified = true;
            m_shell.SetTitle(m_map.m_strMapName.empty() ? std::string(kUntitledMapTitle)
                                                        : kTitlePrefix + m_map.m_strMapName + "*");
        }
        m_editor.History().Commit();
        ShowMessage(kMapLoadStopMessage, platform::MessageBoxIcon::Error);
        return;
    }
    // A line the driver did not take leaves its row as the driver holds it, which is not the
    // file's: the map is the file's, changed.
    const bool bNotWritten = !stop.aNotWritten.empty();
    m_shell.SetTitle(kTitlePrefix + strName + (bNotWritten ? "*" : ""));
    m_map.m_strMapName = strName;
    m_map.m_strMapPath = *path;
    m_map.m_bModified = bNotWritten;
    m_editor.History().Commit();
    if (bNotWritten)
        ShowMessage(NotWrittenText(stop, strName), platform::MessageBoxIcon::Warning);
}

std::string CMapFileCommands::NotWrittenText(const LoadStop& stop, const std::string& strName) const
{
    constexpr std::size_t kNamedAtMost = 8;
    std::string strControls;
    bool bUnknown = false;
    for (std::size_t n = 0; n < stop.aNotWritten.size() && n < kNamedAtMost; ++n)
    {
        const Control& control = m_map.m_aControls[static_cast<std::size_t>(stop.aNotWritten[n])];
        strControls += (n == 0 ? "" : ", ") + control.m_strReference;
        if (control.m_bMappingUnknown)
        {
            strControls += " (unknown)";
            bUnknown = true;
        }
    }
    if (stop.aNotWritten.size() > kNamedAtMost)
        strControls += " and " + std::to_string(stop.aNotWritten.size() - kNamedAtMost) + " more";
    std::string strText = "The map was loaded, but " + std::to_string(stop.aNotWritten.size()) + " of " +
                          std::to_string(stop.nApplicable) + " lines of " + strName +
                          " could not be written into the driver: " + strControls +
                          ".\n\nThose controls show what the driver holds.";
    if (bUnknown)
        strText += " What it holds for a control marked unknown could not be read.";
    return strText;
}

bool CMapFileCommands::OpenDeviceForLoad(int nMapModel, FoundDevice& found)
{
    const bool bBound = m_inUse.IsInterfaceCreated() || m_discovery.BindDJApi();
    // With several devices an open map keeps its device, which the enumeration finds again by
    // its link; without one the device of the map's model is preferred.
    const bool bKeepInUse = m_map.m_bMapOpen;
    const DeviceList list = bBound ? m_discovery.EnumerateDevices(!bKeepInUse, nMapModel) : DeviceList();
    found.choice = ChooseAfterEnumeration(list, found.choice, false);
    const int nCount = list.nFound;
    if (nCount == 0)
    {
        ShowMessage(kNoDevicesMessage);
        return false;
    }
    m_inUse.MarkInterfaceCreated();
    found.nDeviceCount = nCount;

    if (nCount > 1 && bKeepInUse)
    {
        if (found.choice.nDeviceIndex == -1)
        {
            ShowMessage(DeviceNotConnectedMessage(m_inUse.Label()));
            return false;
        }
        return IsModel(found.choice.nModel);
    }
    if (nCount > 1 && found.choice.nDeviceIndex == -1)
    {
        found.choice = m_chooser.ChooseDevice(found.choice);
        found.choice.nDeviceIndex = found.choice.nSelected;
    }
    else if (nCount > 1)
    {
        // The preferred device: its model is that of its line in the enumeration.
        if (const DeviceLine* pLine = list.LineOfIndex(found.choice.nDeviceIndex))
            found.choice = WithModelOfLine(*pLine, found.choice);
    }
    return m_table.OpenDeviceInUse(found) && IsModel(found.choice.nModel);
}

bool CMapFileCommands::ModelMatches(int nMapModel, FoundDevice& found)
{
    const char* pszText = nullptr;
    if (nMapModel == 0 && found.choice.nModel == 1)
        pszText = "Load failed.\n\nYou are trying to load a Ardo map on a Belvik device";
    else if (nMapModel == 1 && found.choice.nModel == 0)
        pszText = "Load failed.\n\nYou are trying to load a Belvik map on a Ardo device";
    if (pszText == nullptr)
        return true;
    ShowMessage(pszText);
    if (!m_map.m_bMapOpen)
    {
        found.choice.nDeviceIndex = -1;
        found.choice.nModel = -1;
    }
    return false;
}

CMapFileCommands::LoadStop CMapFileCommands::ApplyLines(const MapFile& file)
{
    LoadStop stop;
    stop.nApplicable = static_cast<int>(std::count_if(
        file.aLines.begin(), file.aLines.end(), [](const MapFileLine& line) { return line.Applicable(); }));
    for (const MapFileLine& line : file.aLines)
    {
        if (line.StopsLoad())
        {
            stop.bInvalidLine = true;
            return stop;
        }
        const auto* pLine = std::get_if<MapControlLine>(&line.content);
        if (pLine == nullptr)
            continue;
        const int nRow = m_map.FindRowByDriverIndex(pLine->nDriverIndex);
        const LineResult result = ApplyLine(*pLine, nRow);
        if (result == LineResult::Unreachable)
        {
            stop.bUnreachable = true;
            return stop;
        }
        ++stop.nApplied;
        if (result != LineResult::Unchanged)
            ++stop.nChanged;
        if (result == LineResult::NotWritten &&
            std::find(stop.aNotWritten.begin(), stop.aNotWritten.end(), nRow) == stop.aNotWritten.end())
            stop.aNotWritten.push_back(nRow);
    }
    return stop;
}

CMapFileCommands::LineResult CMapFileCommands::ApplyLine(const MapControlLine& line, int nRow)
{
    // The row is looked up in the table that was built, which a parse of the model's rows may
    // name past when the build stopped short.
    if (nRow < 0 || static_cast<std::size_t>(nRow) >= m_map.m_aControls.size())
        return LineResult::Unchanged;
    Control& control = m_map.m_aControls[static_cast<std::size_t>(nRow)];
    const Control before = control;
    const bool bDecimalView = m_map.m_bDecimalView;

    // A name the line cannot carry as held (a factory name may end in a blank) is not a change.
    if (AsReadBack(control.m_strUserName) != line.strName)
        control.m_strUserName = line.strName;
    // The driver holds no message for the clockwise values: they are only stored.
    if (line.bJogValues)
    {
        control.m_strUserCwSlow = ViewValue(line.strCwSlow, bDecimalView);
        control.m_strUserCwFast = ViewValue(line.strCwFast, bDecimalView);
    }

    const std::string strMidi = LowerHex(line.strMidi);
    const std::string strFirst = LowerHex(line.strFirstValue);
    const std::string strSecond = LowerHex(line.strSecondValue);
    bool bFirstChanged = false;
    bool bSecondChanged = false;
    if (strMidi != control.m_strUserMidi)
    {
        MessageTypeAndData1 message = TypeAndData1Of(strMidi);
        control.m_strUserMidi = strMidi;
        control.m_strUserMsgType = std::move(message.strMsgType);
        control.m_strUserData1 = std::move(message.strData1);
        control.m_strUserReleased = ViewValue(strFirst, bDecimalView);
        control.m_strUserPressed = ViewValue(strSecond, bDecimalView);
        bFirstChanged = true;
        bSecondChanged = true;
    }
    else
    {
        bFirstChanged = StoreChangedValue(control.m_strUserReleased, strFirst, bDecimalView);
        bSecondChanged = StoreChangedValue(control.m_strUserPressed, strSecond, bDecimalView);
    }
    if (!bFirstChanged && !bSecondChanged)
    {
        const bool bStored = control.m_strUserName != before.m_strUserName ||
                             control.m_strUserCwSlow != before.m_strUserCwSlow ||
                             control.m_strUserCwFast != before.m_strUserCwFast;
        return bStored ? LineResult::Changed : LineResult::Unchanged;
    }

    // The first value goes to the driver as the released message, the second as the pressed one.
    const auto released = bFirstChanged ? std::optional(PackMessage(strMidi, strFirst, false)) : std::nullopt;
    const auto pressed =
        bSecondChanged ? std::optional(PackMessage(strMidi, strSecond, false)) : std::nullopt;
    // Whatever became of the write, the row now shows what the driver holds.
    switch (WriteAndReadBack(m_map, m_table.Link(), nRow, pressed, released, m_table.Opener()))
    {
    case WriteReadBackResult::Success:
    case WriteReadBackResult::NothingToWrite:
        return LineResult::Changed;
    case WriteReadBackResult::WriteFailed:
    case WriteReadBackResult::NotHeld:
    case WriteReadBackResult::ReadBackFailed:
        return LineResult::NotWritten;
    case WriteReadBackResult::Unreachable:
        break;
    }
    return LineResult::Unreachable;
}
