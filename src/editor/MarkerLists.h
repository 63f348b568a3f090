#pragma once

#include "editor/MarkPainter.h"
#include "model/SorvantineState.h"

#include <string>
#include <vector>

// The modified list and the conflict list of the open map, and the rules that keep them and the
// picture's looks in step. Two controls conflict when they are in the same message family (LED
// rows form one family, every other row the other) and their user message texts are equal.
//
// Works on the main window's map, panel and marker state, which must outlive it; the shown
// control is (m_strCurKind, m_nCurNumber) of the panel. Rows are only ever looked up below
// both m_nControlCount and the size of m_aControls, so a table cut short by a failed build is
// safe. User-interface thread only.
class CMarkerLists
{
public:
    CMarkerLists(const CMapState& state, PanelState& selection, MarkerState& lists, IMarkPainter& painter);
    CMarkerLists(const CMarkerLists&) = delete;
    CMarkerLists& operator=(const CMarkerLists&) = delete;

    // True when another row of the shown control's family has strText as its user message; the
    // first such row in row order becomes (m_strConflictKind, m_nConflictNumber).
    bool FindMidiConflict(const std::string& strText);
    // Takes the shown control out of the conflict list before its message changes; a partner
    // left alone in its group leaves the list too and is redrawn.
    void LeaveConflictGroup();
    // Appends the control's row and its current user message to the conflict list.
    void AddConflict(const std::string& strKind, int nNumber);
    // Appends the shown control's row to the modified list.
    void AddModified();
    // The whole-table check: lists every row that differs from its factory settings and every
    // member of a conflict group, and marks those of the current view. Leaves no control shown.
    void RecomputeMarkers();

    // Draws a control by the lists: conflict, else modified, else plain.
    void RedrawByLists(const std::string& strKind, int nNumber);
    // Empties both lists (the table is being rebuilt).
    void Clear();

    bool IsConflictRow(int nRow) const;
    bool IsModifiedRow(int nRow) const;

private:
    // Number of rows that may be looked up.
    int RowCount() const;
    int ShownRow() const;
    // The first row other than nSkipRow, in family bLed, whose user message is strText; -1 when none.
    int FindConflictRow(const std::string& strText, int nSkipRow, bool bLed) const;
    bool IsLedRow(int nRow) const;

    const CMapState& m_state;
    PanelState& m_selection;
    MarkerState& m_lists;
    IMarkPainter& m_painter;
};
