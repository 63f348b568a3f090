#pragma once

#include "editor/AssignmentTable.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QWidget>

#include <functional>

class QLabel;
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

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
    bool filterAcceptsRow(int nSourceRow, const QModelIndex& sourceParent) const override;

private:
    const CAssignmentTable& m_table;
};

// The window beside the main one that lists every control of the map. A double-click or Enter
// on a row hands its map row to onChosen. Sets itself as the table's view for its lifetime;
// the table must outlive it. User-interface thread only.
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

    // IAssignmentsView.
    void ResetRows() override;
    void RowsChanged(int nFirst, int nLast) override;
    void FilterChanged() override;
    void ShowCurrentRow(int nRow) override;

private:
    void UpdateStatus();

    CAssignmentTable& m_table;
    ChosenHandler m_onChosen;
    CAssignmentModel* m_pModel;
    CAssignmentProxy* m_pProxy;
    QTableView* m_pTable;
    QLabel* m_pStatus;
    bool m_bSized = false;
};
