#include "editor/MappingHistory.h"

#include "device/DeviceMessages.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"
#include "platform/MessageBox.h"

#include <algorithm>

namespace
{

constexpr const char* kCaption = "Sorvantine";
constexpr const char* kTitlePrefix = "Sorvantine - ";
// The title of a map with no file, which is always unsaved.
constexpr const char* kUntitledTitle = "Sorvantine - Map.ms*";

bool SameRecord(const Control& a, const Control& b)
{
    return a.m_strUserName == b.m_strUserName && a.m_strUserMidi == b.m_strUserMidi &&
           a.m_strUserMsgType == b.m_strUserMsgType && a.m_strUserData1 == b.m_strUserData1 &&
           a.m_strUserReleased == b.m_strUserReleased && a.m_strUserPressed == b.m_strUserPressed &&
           a.m_strUserCwSlow == b.m_strUserCwSlow && a.m_strUserCwFast == b.m_strUserCwFast &&
           a.m_strMidi == b.m_strMidi && a.m_strReleased == b.m_strReleased &&
           a.m_strPressed == b.m_strPressed && a.m_bMappingUnknown == b.m_bMappingUnknown;
}

} // namespace

HeldEntries HeldUserEntries(const Control& control)
{
    // A message of its own is written to both entries; a value of its own to its entry alone.
    const bool bOwnMessage = control.m_strUserMidi != control.m_strMidi;
    return {bOwnMessage || control.m_strUserPressed != control.m_strPressed,
            bOwnMessage || control.m_strUserReleased != control.m_strReleased};
}

CMappingHistory::CMappingHistory(CMapState& map, IShownControl& panel, const IDeviceInUse& device,
                                 CMarkerLists& markers, IShell& shell, DeviceIoOpener opener)
    : m_map(map), m_panel(panel), m_inUse(device), m_markers(markers), m_shell(shell),
      m_opener(std::move(opener))
{
}

void CMappingHistory::Begin(std::string strName, std::optional<int> nOnlyRow)
{
    const CMapState& map = m_map;
    Snapshot snapshot;
    snapshot.strStepName = std::move(strName);
    // A map that is not open yet has no table to go back to: its Commit clears the stacks.
    if (map.m_bMapOpen && !map.m_aControls.empty())
    {
        snapshot.nModel = map.m_nModel;
        snapshot.strLink = m_inUse.Link();
        snapshot.nRowCount = map.m_aControls.size();
        if (nOnlyRow && *nOnlyRow >= 0 && static_cast<std::size_t>(*nOnlyRow) < map.m_aControls.size())
        {
            snapshot.nOnlyRow = *nOnlyRow;
            snapshot.aControls.push_back(map.m_aControls[static_cast<std::size_t>(*nOnlyRow)]);
        }
        else
        {
            snapshot.aControls = map.m_aControls;
        }
        snapshot.markers = m_markers.Lists();
        snapshot.bModified = map.m_bModified;
        snapshot.strName = map.m_strMapName;
        snapshot.strPath = map.m_strMapPath;
        snapshot.bDecimalView = map.m_bDecimalView;
    }
    m_pending = std::move(snapshot);
}

void CMappingHistory::Commit()
{
    if (!m_pending)
        return;
    Snapshot before = std::move(*m_pending);
    m_pending.reset();
    const CMapState& map = m_map;
    if (before.nModel < 0 || before.nModel != map.m_nModel || before.strLink != m_inUse.Link() ||
        before.nRowCount != map.m_aControls.size() || before.bDecimalView != map.m_bDecimalView ||
        !map.m_bMapOpen)
    {
        Clear();
        return;
    }
    MappingStep step;
    for (std::size_t i = 0; i < before.aControls.size(); ++i)
    {
        const std::size_t nRow = before.nOnlyRow >= 0 ? static_cast<std::size_t>(before.nOnlyRow) : i;
        if (!SameRecord(before.aControls[i], map.m_aControls[nRow]))
            step.aRows.push_back(
                {static_cast<int>(nRow), std::move(before.aControls[i]), map.m_aControls[nRow]});
    }
    if (step.aRows.empty())
        return;
    step.strName = std::move(before.strStepName);
    step.bDecimalView = before.bDecimalView;
    step.markersBefore = std::move(before.markers);
    step.markersAfter = m_markers.Lists();
    step.bModifiedBefore = before.bModified;
    step.bModifiedAfter = map.m_bModified;
    step.strNameBefore = std::move(before.strName);
    step.strPathBefore = std::move(before.strPath);
    step.strNameAfter = map.m_strMapName;
    step.strPathAfter = map.m_strMapPath;
    m_aUndo.push_back(std::move(step));
    m_aRedo.clear();
    Changed();
}

void CMappingHistory::Clear()
{
    m_pending.reset();
    const bool bHadSteps = !m_aUndo.empty() || !m_aRedo.empty();
    m_aUndo.clear();
    m_aRedo.clear();
    if (bHadSteps)
        Changed();
}

std::string CMappingHistory::UndoItemText() const
{
    return m_aUndo.empty() || m_aUndo.back().strName.empty() ? "Undo" : "Undo " + m_aUndo.back().strName;
}

std::string CMappingHistory::RedoItemText() const
{
    return m_aRedo.empty() || m_aRedo.back().strName.empty() ? "Redo" : "Redo " + m_aRedo.back().strName;
}

void CMappingHistory::Changed() const
{
    if (m_changed)
        m_changed();
}

CMappingHistory::Result CMappingHistory::Undo()
{
    return Move(m_aUndo, m_aRedo, true);
}

CMappingHistory::Result CMappingHistory::Redo()
{
    return Move(m_aRedo, m_aUndo, false);
}

bool CMappingHistory::WriteRow(int nRow, const Control& target)
{
    CMapState& map = m_map;
    if (nRow < 0 || static_cast<std::size_t>(nRow) >= map.m_aControls.size() ||
        static_cast<std::size_t>(nRow) >= map.m_aDriverIndices.size())
        return false;
    const std::string strLink = m_inUse.Link();
    // A mapping that could not be read cannot be written back: the row is read again instead.
    if (target.m_bMappingUnknown)
    {
        ReadRowBack(map, strLink, nRow, m_opener);
        return false;
    }
    const auto nDriverIndex =
        static_cast<std::uint32_t>(map.m_aDriverIndices[static_cast<std::size_t>(nRow)]);
    const HeldEntries wanted = HeldUserEntries(target);
    const HeldEntries held = HeldUserEntries(map.m_aControls[static_cast<std::size_t>(nRow)]);
    // A write sets only the entries it carries: one held that the target lacks goes with a reset.
    // After a failure the row shows what the driver holds, read back.
    if ((held.bPressed && !wanted.bPressed) || (held.bReleased && !wanted.bReleased) || !wanted.Any())
    {
        if (ResetControlMapping(strLink, nDriverIndex, m_opener) != ResetResult::Done)
        {
            ReadRowBack(map, strLink, nRow, m_opener);
            return false;
        }
        if (!wanted.Any() && !ShowsUserSideOf(nRow, target))
            return false;
    }
    if (wanted.Any())
    {
        const auto pressed = wanted.bPressed
                                 ? std::optional(PackMessage(target.m_strUserMidi, target.m_strUserPressed,
                                                             map.m_bDecimalView))
                                 : std::nullopt;
        const auto released = wanted.bReleased
                                  ? std::optional(PackMessage(target.m_strUserMidi, target.m_strUserReleased,
                                                              map.m_bDecimalView))
                                  : std::nullopt;
        if (WriteAndReadBack(map, strLink, nRow, pressed, released, m_opener) != WriteReadBackResult::Success)
            return false;
    }
    map.m_aControls[static_cast<std::size_t>(nRow)] = target;
    return true;
}

bool CMappingHistory::ShowsUserSideOf(int nRow, const Control& target)
{
    CMapState& map = m_map;
    if (!ReadRowBack(map, m_inUse.Link(), nRow, m_opener))
        return false;
    const Control& read = map.m_aControls[static_cast<std::size_t>(nRow)];
    return read.m_strUserMidi == target.m_strUserMidi && read.m_strUserReleased == target.m_strUserReleased &&
           read.m_strUserPressed == target.m_strUserPressed;
}

CMappingHistory::Result CMappingHistory::Move(std::vector<MappingStep>& from, std::vector<MappingStep>& to,
                                              bool bUndo)
{
    if (from.empty())
        return Result::Nothing;
    if (!m_inUse.IsAttached())
    {
        // Nothing may reach another device; the step stays for when it is back.
        platform::ShowMessageBox(DeviceNotConnectedMessage(m_inUse.Label()), kCaption);
        return Result::NotConnected;
    }
    CMapState& map = m_map;
    MappingStep step = std::move(from.back());
    from.pop_back();

    // The records are written in the notation the table shows now.
    auto convert = step.bDecimalView == map.m_bDecimalView ? nullptr
                   : map.m_bDecimalView                    ? &HexValueToDecimal
                                                           : &DecimalValueToHex;
    if (convert != nullptr)
    {
        for (MappingStep::Row& row : step.aRows)
        {
            ConvertValueTexts(row.before, convert);
            ConvertValueTexts(row.after, convert);
        }
        step.bDecimalView = map.m_bDecimalView;
    }

    std::vector<int> aRedraw = m_markers.Lists().m_aModified;
    aRedraw.insert(aRedraw.end(), m_markers.Lists().m_aConflicts.begin(),
                   m_markers.Lists().m_aConflicts.end());
    std::size_t nDone = 0;
    for (; nDone < step.aRows.size(); ++nDone)
    {
        const MappingStep::Row& row = step.aRows[nDone];
        aRedraw.push_back(row.nRow);
        if (!WriteRow(row.nRow, bUndo ? row.before : row.after))
            break;
    }

    Result result = Result::Done;
    const int nFailedRow = nDone < step.aRows.size() ? step.aRows[nDone].nRow : -1;
    if (nDone == step.aRows.size())
    {
        m_markers.Restore(bUndo ? step.markersBefore : step.markersAfter);
        map.m_bModified = bUndo ? step.bModifiedBefore : step.bModifiedAfter;
        map.m_strMapName = bUndo ? step.strNameBefore : step.strNameAfter;
        map.m_strMapPath = bUndo ? step.strPathBefore : step.strPathAfter;
        to.push_back(std::move(step));
    }
    else
    {
        // The driver holds the rows written and the others as they were: the rows written move
        // to the other stack as a step of their own, the rest stays, and the lists are
        // recomputed from the records, which no longer match either side.
        const std::optional<ControlSelection> shown = m_panel.ShownControl();
        m_markers.Clear();
        m_markers.RecomputeMarkers();
        // The shown control stays shown, with what its row holds now.
        if (shown)
            m_panel.SetShownControl(*shown);
        map.m_bModified = true;
        MappingStep done = step;
        done.aRows.assign(step.aRows.begin(), step.aRows.begin() + static_cast<std::ptrdiff_t>(nDone));
        step.aRows.erase(step.aRows.begin(), step.aRows.begin() + static_cast<std::ptrdiff_t>(nDone));
        // The side of a part that the driver holds now takes the state as it is now: the rows
        // written are at the side the move went to, the rest at the side it came from.
        const auto takeNow = [&](MappingStep& part, bool bBefore)
        {
            (bBefore ? part.markersBefore : part.markersAfter) = m_markers.Lists();
            (bBefore ? part.bModifiedBefore : part.bModifiedAfter) = true;
            (bBefore ? part.strNameBefore : part.strNameAfter) = map.m_strMapName;
            (bBefore ? part.strPathBefore : part.strPathAfter) = map.m_strMapPath;
        };
        takeNow(done, bUndo);
        takeNow(step, !bUndo);
        if (!done.aRows.empty())
            to.push_back(std::move(done));
        from.push_back(std::move(step));
        result = Result::Failed;
    }

    aRedraw.insert(aRedraw.end(), m_markers.Lists().m_aModified.begin(), m_markers.Lists().m_aModified.end());
    aRedraw.insert(aRedraw.end(), m_markers.Lists().m_aConflicts.begin(),
                   m_markers.Lists().m_aConflicts.end());
    Redraw(aRedraw);
    UpdateTitle();
    if (m_restored)
        m_restored();
    Changed();
    if (result == Result::Failed)
    {
        const bool bRowShown =
            nFailedRow >= 0 && static_cast<std::size_t>(nFailedRow) < map.m_aControls.size();
        platform::ShowMessageBox(
            MappingFailedText(bRowShown ? map.m_aControls[static_cast<std::size_t>(nFailedRow)] : Control()),
            kCaption);
    }
    return result;
}

void CMappingHistory::Redraw(const std::vector<int>& aRows)
{
    std::vector<int> aSorted = aRows;
    std::sort(aSorted.begin(), aSorted.end());
    aSorted.erase(std::unique(aSorted.begin(), aSorted.end()), aSorted.end());
    const CMapState& map = m_map;
    const int nTab = m_panel.ViewTab();
    for (int nRow : aSorted)
    {
        const auto selection = map.SelectionOfRow(nRow);
        if (!selection || static_cast<std::size_t>(nRow) >= map.m_aControls.size())
            continue;
        const bool bLed = nRow >= map.m_nFirstLed;
        if (bLed ? nTab != 2 && nTab != 3 : nTab != 1)
            continue;
        m_markers.RedrawByLists(selection->kind, selection->nNumber);
    }
}

void CMappingHistory::UpdateTitle()
{
    const CMapState& map = m_map;
    if (map.m_strMapName.empty())
        m_shell.SetTitle(kUntitledTitle);
    else
        m_shell.SetTitle(kTitlePrefix + map.m_strMapName + (map.m_bModified ? "*" : ""));
}
