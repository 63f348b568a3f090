#pragma once

// What the table of assignments tells its window. The window reads the rows' texts from the
// table (CAssignmentTable) when it paints them. User-interface thread only.
class IAssignmentsView
{
public:
    virtual ~IAssignmentsView() = default;
    IAssignmentsView(const IAssignmentsView&) = delete;
    IAssignmentsView& operator=(const IAssignmentsView&) = delete;

    // Every row is new: another table (another model or length), or the view was just given.
    virtual void ResetRows() = 0;
    // The texts of rows nFirst to nLast (map rows, inclusive) changed.
    virtual void RowsChanged(int nFirst, int nLast) = 0;
    // Which rows are shown changed (the find's query, or what it finds).
    virtual void FilterChanged() = 0;
    // The control shown in the property panel is now map row nRow; -1 when none.
    virtual void ShowCurrentRow(int nRow) = 0;

protected:
    IAssignmentsView() = default;
};
