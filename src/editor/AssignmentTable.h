#pragma once

#include "editor/AssignmentsView.h"
#include "editor/MarkerLists.h"
#include "editor/ShownControl.h"
#include "model/MapState.h"
#include "model/MarkerState.h"

#include <array>
#include <string>
#include <vector>

// The columns of the table of assignments, in their order.
enum class AssignmentColumn
{
    Caption,
    Reference,
    Kind,
    FactoryName,
    FactoryMessage,
    FactoryValues,
    UserName,
    UserMessage,
    UserValues,
    Modified,
    Conflict,
};
inline constexpr int kAssignmentColumnCount = 11;

// The header of a column.
const char* AssignmentColumnTitle(AssignmentColumn column);

// One control of the map as the table shows it: its texts in the view's notation (messages as
// "90 3c" in Hex View and "Note On C4" in Dec View, the values as "first / second", a jog
// wheel's clockwise pair after a comma) and what it is sorted by. Windows-1252.
struct AssignmentRow
{
    std::array<std::string, kAssignmentColumnCount> aCells;
    // Sort keys: the hex message texts (which order as the bytes do) and the values.
    std::string strFactoryMidi, strUserMidi;
    std::array<int, 4> aFactoryValues{}, aUserValues{};
    bool bModified = false;
    bool bConflict = false;

    const std::string& Cell(AssignmentColumn column) const
    {
        return aCells[static_cast<std::size_t>(column)];
    }
    bool operator==(const AssignmentRow&) const = default;
};

// Row nRow of the map (which must exist) with the marker lists' verdicts.
AssignmentRow MakeAssignmentRow(const CMapState& map, const MarkerState& markers, int nRow);

// The table's order for a column, ascending: captions, references and kinds in the order of the
// model's table, other texts without regard to case with their numbers compared as numbers,
// messages and values by their bytes, modified and conflicting rows first; equal rows in row
// order.
bool AssignmentLess(const AssignmentRow& a, int nRowA, const AssignmentRow& b, int nRowB,
                    AssignmentColumn column);

// The rows of the table of assignments, kept in step with the map's records and marker lists:
// Refresh compares them with what was shown and tells the view the rows that changed, so the
// window repaints those alone. The map, the marker lists and the panel must outlive it; so must
// the view while it is set. User-interface thread only.
class CAssignmentTable
{
public:
    CAssignmentTable(const CMapState& map, const CMarkerLists& markers, const IShownControl& panel);
    CAssignmentTable(const CAssignmentTable&) = delete;
    CAssignmentTable& operator=(const CAssignmentTable&) = delete;

    // The window showing the table, or nullptr when none: with none, Refresh does no work.
    void SetView(IAssignmentsView* pView);
    // Brings the rows, the filter and the current row in step. pFound: the rows the find field
    // names, or nullptr for every row.
    void Refresh(const std::vector<int>* pFound);

    int RowCount() const { return static_cast<int>(m_aRows.size()); }
    const AssignmentRow& Row(int nRow) const { return m_aRows[static_cast<std::size_t>(nRow)]; }
    // Whether the find field lets the row be shown.
    bool Shown(int nRow) const;
    int ShownCount() const;
    int CurrentRow() const { return m_nCurrentRow; }

private:
    void Rebuild();

    const CMapState& m_map;
    const CMarkerLists& m_markers;
    const IShownControl& m_panel;
    IAssignmentsView* m_pView = nullptr;
    int m_nModel = -1;
    std::vector<AssignmentRow> m_aRows;
    std::vector<bool> m_aShown;
    int m_nCurrentRow = -1;
};
