#pragma once

#include "editor/AssignmentTable.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QSortFilterProxyModel>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QMenu;
class QTableView;

// The rows of the table of assignments as Qt's table model: one row per map row, in row order,
// its texts read from the table when painted.
class CAssignmentModel final : public QAbstractTableModel
{
    Q_OBJECT

public:
    CAssignmentModel(const CAssignmentTable& table, QObject* pParent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int nRole) const override;
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;

    void ResetRows();
    void RowsChanged(int nFirst, int nLast);

private:
    const CAssignmentTable& m_table;
};

// Sorts by the table's order of a column and shows the rows the find field lets through.
class CAssignmentProxy final : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    CAssignmentProxy(const CAssignmentTable& table, QObject* pParent);
    // The rows shown changed.
    void Refilter() { invalidateRowsFilter(); }
    // The column of the table's current cell, whose header shows in bold (-1: none).
    void SetCurrentColumn(int nColumn, const QFont& headerFont);
    // The column sorted by says so to a screen reader ("Sorted ascending").
    QVariant headerData(int nSection, Qt::Orientation orientation, int nRole) const override;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int nSourceRow, const QModelIndex& sourceParent) const override;

private:
    const CAssignmentTable& m_table;
    int m_nCurrentColumn = -1;
    QFont m_boldFont;
};

// The window beside the main one that lists every control of the map. A double-click or Enter
// on a row hands its map row to onChosen. A click on a header sorts by its column; from the
// keyboard the context menu (the menu key, Shift+F10) sorts by any column, and Ctrl+Shift+Up or
// Ctrl+Shift+Down sorts by the column of the current cell. Escape closes the window and gives
// the keyboard back to its owner. Sets itself as the table's view for its lifetime; the table
// must outlive it. User-interface thread only.
class CAssignmentsWindow final : public QWidget, public IAssignmentsView
{
    Q_OBJECT

public:
    using ChosenHandler = std::function<void(int nRow)>;

    CAssignmentsWindow(QWidget* pOwner, CAssignmentTable& table, ChosenHandler onChosen);
    ~CAssignmentsWindow() override;

    // Shows the window at the right of window main (at its left when the screen has no room
    // there) with main's height, and brings it to the front.
    void ShowBeside(const QWidget& main);

    QTableView* Table() const { return m_pTable; }
    CAssignmentModel* Model() const { return m_pModel; }
    CAssignmentProxy* Proxy() const { return m_pProxy; }
    QLabel* Status() const { return m_pStatus; }
    QMenu* SortMenu() const { return m_pSortMenu; }

    // Sorts by a column: ascending, or the other way round when it is already sorted by it.
    void SortBy(AssignmentColumn column);
    void SortBy(AssignmentColumn column, Qt::SortOrder order);
    AssignmentColumn SortColumn() const;
    Qt::SortOrder SortOrder() const;

    // IAssignmentsView.
    void ResetRows() override;
    void RowsChanged(int nFirst, int nLast) override;
    void FilterChanged() override;
    void ShowCurrentRow(int nRow) override;

protected:
    // The table's context menu, from the mouse or the keyboard, is the sort menu.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void UpdateStatus();
    // The table's description names the sort first, so a screen reader says it.
    void UpdateDescription();
    void BuildSortMenu();
    // Opens the sort menu at a point of the table's viewport; with none, at the current cell
    // (at the table's corner when it is not in sight).
    void ShowSortMenu(const std::optional<QPoint>& at);

    CAssignmentTable& m_table;
    ChosenHandler m_onChosen;
    CAssignmentModel* m_pModel;
    CAssignmentProxy* m_pProxy;
    QTableView* m_pTable;
    QLabel* m_pStatus;
    QMenu* m_pSortMenu = nullptr;
    bool m_bSized = false;
};
