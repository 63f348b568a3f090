#pragma once

#include "editor/MarkPainter.h"
#include "editor/ShownControl.h"
#include "model/MapState.h"
#include "model/MarkerState.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The modified list and the conflict list of the open map, and the rules that keep them and the
// picture's looks in step. Two controls conflict when they are in the same message family (LED
// rows form one family, every other row the other) and their user message texts are equal.
//
// Owns the two lists; works on the main window's map and asks the panel for the shown control and
// the view tab; both must outlive it. Rows are only ever looked up below
// both m_nControlCount and the size of m_aControls, so a table cut short by a failed build is
// safe. User-interface thread only.
class CMarkerLists
{
public:
    CMarkerLists(const CMapState& state, IShownControl& shown, IMarkPainter& painter);
    CMarkerLists(const CMarkerLists&) = delete;
    CMarkerLists& operator=(const CMarkerLists&) = delete;

    // The first row in row order, other than the shown control's and of its family, that has
    // strText as its user message; none when there is no such row.
    std::optional<ControlSelection> FindMidiConflict(const std::string& strText) const;
    // Takes the shown control out of the conflict list before its message changes; a partner
    // left alone in its group leaves the list too and is redrawn. The group is the one of
    // strOldMidi, by default the shown control's user message.
    void LeaveConflictGroup();
    void LeaveConflictGroup(const std::string& strOldMidi);
    // Appends the control's row and its current user message to the conflict list.
    void AddConflict(ControlKind kind, int nNumber);
    // Appends the shown control's row to the modified list.
    void AddModified();
    // The whole-table check: lists every row that differs from its factory settings and every
    // member of a conflict group, and marks those of the current view. Leaves no control shown.
    void RecomputeMarkers();

    // The conflict question about to be asked: the shown control and its partner get the
    // question's look. EndConflictPrompt, after a cancel, draws the partner by the lists again;
    // the blinking half of the shown lamp sits on the same dot and keeps the question's look.
    void PromptConflict(const ControlSelection& partner);
    void EndConflictPrompt(const ControlSelection& partner);
    // The shown control's fields were applied and the driver holds them: with a conflict partner
    // both are listed and drawn as conflicts, else the control is drawn modified; it is listed
    // modified either way.
    void ListApplied(const std::optional<ControlSelection>& partner);
    // A write of the shown control failed, whose record was before before it: the lists take the
    // row as the driver holds it now (bLeftGroup: the row left its conflict group for the write).
    void ListAfterFailedWrite(const Control& before, bool bLeftGroup);
    // After the failed write's panel refill: the shown control is drawn as a conflict when it is
    // listed as one, and a partner of the conflict question by the lists.
    void ShowAfterFailedWrite(const std::optional<ControlSelection>& partner);

    // Draws a control by the lists: conflict, else modified, else plain.
    void RedrawByLists(ControlKind kind, int nNumber);
    // Empties both lists (the table is being rebuilt).
    void Clear();

    // The lists as they are, and a copy of them put back (undo and redo); Restore draws nothing.
    const MarkerState& Lists() const { return m_lists; }
    void Restore(MarkerState lists) { m_lists = std::move(lists); }

    bool IsConflictRow(int nRow) const;
    bool IsModifiedRow(int nRow) const;

private:
    // Number of rows that may be looked up.
    int RowCount() const;
    int ShownRow() const;
    // The shown control, or Button -1 when none is shown, as the marks of the shown control take it.
    ControlSelection Current() const;
    bool ShowsKind(ControlKind kind) const;
    // The first row other than nSkipRow, in family bLed, whose user message is strText; -1 when none.
    int FindConflictRow(const std::string& strText, int nSkipRow, bool bLed) const;
    bool IsLedRow(int nRow) const;
    // Lists the shown control and its partner as conflicts (the partner once) and draws the
    // partner so.
    void ListConflictPair(const ControlSelection& partner);

    const CMapState& m_state;
    IShownControl& m_shown;
    MarkerState m_lists;
    IMarkPainter& m_painter;
};
