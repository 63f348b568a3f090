#include "editor/MarkerLists.h"

#include "model/ModelTables.h"

#include <algorithm>
#include <cstddef>

CMarkerLists::CMarkerLists(const CMapState& state, IShownControl& shown, IMarkPainter& painter)
    : m_state(state), m_shown(shown), m_painter(painter)
{
}

int CMarkerLists::RowCount() const
{
    return std::min(m_state.m_nControlCount, static_cast<int>(m_state.m_aControls.size()));
}

int CMarkerLists::ShownRow() const
{
    // Row 0 while no control is shown.
    const std::optional<ControlSelection> shown = m_shown.ShownControl();
    return shown ? m_state.RowOfSelection(*shown) : 0;
}

ControlSelection CMarkerLists::Current() const
{
    return m_shown.ShownControl().value_or(ControlSelection{ControlKind::Button, -1});
}

bool CMarkerLists::ShowsKind(ControlKind kind) const
{
    const std::optional<ControlSelection> shown = m_shown.ShownControl();
    return shown && shown->kind == kind;
}

bool CMarkerLists::IsLedRow(int nRow) const
{
    return m_state.m_aControls[static_cast<std::size_t>(nRow)].m_kind == ControlKind::Led;
}

int CMarkerLists::FindConflictRow(const std::string& strText, int nSkipRow, bool bLed) const
{
    const int nRows = RowCount();
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        if (nRow == nSkipRow)
        {
            continue;
        }
        const Control& control = m_state.m_aControls[static_cast<std::size_t>(nRow)];
        // A row whose message is unknown shares it with nobody.
        if (!control.m_bMappingUnknown && control.m_strUserMidi == strText && IsLedRow(nRow) == bLed)
        {
            return nRow;
        }
    }
    return -1;
}

std::optional<ControlSelection> CMarkerLists::FindMidiConflict(const std::string& strText) const
{
    return m_state.SelectionOfRow(FindConflictRow(strText, ShownRow(), ShowsKind(ControlKind::Led)));
}

void CMarkerLists::LeaveConflictGroup()
{
    const int nShownRow = ShownRow();
    if (nShownRow < 0 || nShownRow >= RowCount())
    {
        return;
    }
    LeaveConflictGroup(m_state.m_aControls[static_cast<std::size_t>(nShownRow)].m_strUserMidi);
}

void CMarkerLists::LeaveConflictGroup(const std::string& strOld)
{
    const int nShownRow = ShownRow();
    if (nShownRow < 0 || nShownRow >= RowCount())
    {
        return;
    }
    const auto shown = std::find(m_lists.m_aConflicts.begin(), m_lists.m_aConflicts.end(), nShownRow);
    if (shown != m_lists.m_aConflicts.end())
    {
        const auto nAt = shown - m_lists.m_aConflicts.begin();
        m_lists.m_aConflicts.erase(shown);
        m_lists.m_aConflictMidi.erase(m_lists.m_aConflictMidi.begin() + nAt);
    }

    // Only a group reduced to one member dissolves; counting past two tells nothing more.
    const bool bLed = ShowsKind(ControlKind::Led);
    int nFound = 0;
    std::size_t nPartner = 0;
    for (std::size_t k = 0; k < m_lists.m_aConflicts.size() && nFound < 2; ++k)
    {
        const int nRow = m_lists.m_aConflicts[k];
        if (m_lists.m_aConflictMidi[k] == strOld && nRow >= 0 && nRow < RowCount() && IsLedRow(nRow) == bLed)
        {
            ++nFound;
            nPartner = k;
        }
    }
    if (nFound != 1)
    {
        return;
    }
    const int nPartnerRow = m_lists.m_aConflicts[nPartner];
    m_lists.m_aConflicts.erase(m_lists.m_aConflicts.begin() + static_cast<std::ptrdiff_t>(nPartner));
    m_lists.m_aConflictMidi.erase(m_lists.m_aConflictMidi.begin() + static_cast<std::ptrdiff_t>(nPartner));
    if (const auto partner = m_state.SelectionOfRow(nPartnerRow))
    {
        RedrawByLists(partner->kind, partner->nNumber);
    }
}

void CMarkerLists::AddConflict(ControlKind kind, int nNumber)
{
    const int nRow = m_state.RowOfSelection(kind, nNumber);
    if (nRow < 0 || nRow >= RowCount())
    {
        return;
    }
    m_lists.m_aConflicts.push_back(nRow);
    m_lists.m_aConflictMidi.push_back(m_state.m_aControls[static_cast<std::size_t>(nRow)].m_strUserMidi);
}

void CMarkerLists::AddModified()
{
    m_lists.m_aModified.push_back(ShownRow());
}

void CMarkerLists::RecomputeMarkers()
{
    const int nRows = RowCount();
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        const auto current = m_state.SelectionOfRow(nRow);

        // Jog values and the type and data-1 texts follow from what is compared here.
        const Control& control = m_state.m_aControls[static_cast<std::size_t>(nRow)];
        const bool bModified = control.m_strUserMidi != control.m_strMidi ||
                               control.m_strUserReleased != control.m_strReleased ||
                               control.m_strUserPressed != control.m_strPressed ||
                               control.m_strUserName != control.m_strName;
        if (bModified)
        {
            m_lists.m_aModified.push_back(nRow);
        }
        const bool bLed = IsLedRow(nRow);
        const bool bConflict =
            !control.m_bMappingUnknown && FindConflictRow(control.m_strUserMidi, nRow, bLed) != -1;
        if (bConflict)
        {
            AddConflict(current->kind, current->nNumber);
        }

        const bool bInView = bLed ? m_shown.ViewTab() == 2 || m_shown.ViewTab() == 3 : m_shown.ViewTab() == 1;
        if (!bInView)
        {
            continue;
        }
        if (bConflict)
        {
            m_painter.MarkConflict(current->kind, current->nNumber);
        }
        else if (bModified)
        {
            m_painter.MarkModified(current->kind, current->nNumber);
        }
    }
    m_shown.ClearShownControl();
}

void CMarkerLists::PromptConflict(const ControlSelection& partner)
{
    m_painter.MarkConflictPrompt(Current().kind, Current().nNumber);
    m_painter.MarkConflictPrompt(partner.kind, partner.nNumber);
}

void CMarkerLists::EndConflictPrompt(const ControlSelection& partner)
{
    RedrawByLists(partner.kind, partner.nNumber);
    if (ShowsKind(ControlKind::Led) && partner.kind == ControlKind::Led &&
        partner.nNumber == Current().nNumber + m_state.m_nLedCount / 2)
    {
        m_painter.MarkConflictPrompt(Current().kind, Current().nNumber);
    }
}

void CMarkerLists::ListApplied(const std::optional<ControlSelection>& partner)
{
    if (partner)
    {
        ListConflictPair(*partner);
        m_painter.MarkConflict(Current().kind, Current().nNumber);
    }
    else
    {
        m_painter.MarkModified(Current().kind, Current().nNumber);
    }
    AddModified();
}

void CMarkerLists::ListAfterFailedWrite(const Control& before, bool bLeftGroup)
{
    const int nRow = ShownRow();
    if (nRow < 0 || nRow >= RowCount())
    {
        return;
    }
    const Control& control = m_state.m_aControls[static_cast<std::size_t>(nRow)];
    // A row whose message is unknown shares it with nobody: it leaves its group by the message
    // it had.
    if (control.m_bMappingUnknown && !bLeftGroup)
    {
        LeaveConflictGroup(before.m_strUserMidi);
    }
    if (control.m_bMappingUnknown || control.m_strUserMidi != before.m_strUserMidi ||
        control.m_strUserReleased != before.m_strUserReleased ||
        control.m_strUserPressed != before.m_strUserPressed)
    {
        AddModified();
    }
    // The row left its group before the write; the message the driver holds now may be shared.
    if (!bLeftGroup || control.m_bMappingUnknown)
    {
        return;
    }
    if (const auto partner = FindMidiConflict(control.m_strUserMidi))
    {
        ListConflictPair(*partner);
    }
}

void CMarkerLists::ListConflictPair(const ControlSelection& partner)
{
    if (!IsConflictRow(m_state.RowOfSelection(partner.kind, partner.nNumber)))
    {
        AddConflict(partner.kind, partner.nNumber);
    }
    m_painter.MarkConflict(partner.kind, partner.nNumber);
    AddConflict(Current().kind, Current().nNumber);
}

void CMarkerLists::ShowAfterFailedWrite(const std::optional<ControlSelection>& partner)
{
    if (IsConflictRow(ShownRow()))
    {
        m_painter.MarkConflict(Current().kind, Current().nNumber);
    }
    if (partner)
    {
        RedrawByLists(partner->kind, partner->nNumber);
    }
}

void CMarkerLists::RedrawByLists(ControlKind kind, int nNumber)
{
    const int nRow = m_state.RowOfSelection(kind, nNumber);
    if (IsConflictRow(nRow))
    {
        m_painter.MarkConflict(kind, nNumber);
    }
    else if (IsModifiedRow(nRow))
    {
        m_painter.MarkModified(kind, nNumber);
    }
    else
    {
        m_painter.MarkNormal(kind, nNumber);
    }
}

void CMarkerLists::Clear()
{
    m_lists.m_aModified.clear();
    m_lists.m_aConflicts.clear();
    m_lists.m_aConflictMidi.clear();
}

bool CMarkerLists::IsConflictRow(int nRow) const
{
    return std::find(m_lists.m_aConflicts.begin(), m_lists.m_aConflicts.end(), nRow) !=
           m_lists.m_aConflicts.end();
}

bool CMarkerLists::IsModifiedRow(int nRow) const
{
    return std::find(m_lists.m_aModified.begin(), m_lists.m_aModified.end(), nRow) !=
           m_lists.m_aModified.end();
}
