#include "editor/assignments/AssignmentsWindow.h"

#include "editor/assignments/AssignmentDelegate.h"

#include "platform/qt/Windows1252.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

constexpr int kWindowWidth = 760;
// Narrower than this, the window goes over the main one rather than beside it.
constexpr int kNarrowestBeside = 360;
constexpr int kGap = 6;

AssignmentColumn ColumnOf(int nColumn)
{
    return static_cast<AssignmentColumn>(nColumn);
}

QString OrderText(Qt::SortOrder order)
{
    return order == Qt::AscendingOrder ? QStringLiteral("ascending") : QStringLiteral("descending");
}

} // namespace

CAssignmentModel::CAssignmentModel(const CAssignmentTable& table, QObject* pParent)
    : QAbstractTableModel(pParent), m_table(table)
{
}

int CAssignmentModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_table.RowCount();
}

int CAssignmentModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kAssignmentColumnCount;
}

QVariant CAssignmentModel::data(const QModelIndex& index, int nRole) const
{
    if (!index.isValid() || index.row() >= m_table.RowCount() || index.column() >= kAssignmentColumnCount)
        return {};
    const AssignmentRow& row = m_table.Row(index.row());
    const AssignmentColumn column = ColumnOf(index.column());
    switch (nRole)
    {
    case Qt::DisplayRole:
        return platform::qt::FromWindows1252(row.Cell(column));
    case Qt::AccessibleTextRole:
        // A screen reader says what an empty mark means.
        if (column == AssignmentColumn::Modified)
            return row.bModified ? QStringLiteral("Modified") : QStringLiteral("Not modified");
        if (column == AssignmentColumn::Conflict)
            return row.bConflict ? QStringLiteral("In conflict") : QStringLiteral("No conflict");
        return platform::qt::FromWindows1252(row.Cell(column));
    case Qt::TextAlignmentRole:
        if (column == AssignmentColumn::Modified || column == AssignmentColumn::Conflict)
            return QVariant::fromValue(Qt::AlignCenter);
        return {};
    default:
        return {};
    }
}

QVariant CAssignmentModel::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    if (orientation != Qt::Horizontal || nSection < 0 || nSection >= kAssignmentColumnCount)
        return {};
    if (nRole == Qt::DisplayRole || nRole == Qt::AccessibleTextRole)
        return QString::fromLatin1(AssignmentColumnTitle(ColumnOf(nSection)));
    return {};
}

void CAssignmentModel::ResetRows()
{
    beginResetModel();
    endResetModel();
}

void CAssignmentModel::RowsChanged(int nFirst, int nLast)
{
    emit dataChanged(index(nFirst, 0), index(nLast, kAssignmentColumnCount - 1), {Qt::DisplayRole});
}

CAssignmentProxy::CAssignmentProxy(const CAssignmentTable& table, QObject* pParent)
    : QSortFilterProxyModel(pParent), m_table(table)
{
    setDynamicSortFilter(true);
}

bool CAssignmentProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int nLeft = left.row();
    const int nRight = right.row();
    if (nLeft >= m_table.RowCount() || nRight >= m_table.RowCount())
        return nLeft < nRight;
    return AssignmentLess(m_table.Row(nLeft), nLeft, m_table.Row(nRight), nRight, ColumnOf(left.column()));
}

void CAssignmentProxy::SetCurrentColumn(int nColumn, const QFont& headerFont)
{
    if (nColumn == m_nCurrentColumn)
        return;
    m_nCurrentColumn = nColumn;
    m_boldFont = headerFont;
    m_boldFont.setBold(true);
    emit headerDataChanged(Qt::Horizontal, 0, kAssignmentColumnCount - 1);
}

QVariant CAssignmentProxy::headerData(int nSection, Qt::Orientation orientation, int nRole) const
{
    if (nRole == Qt::FontRole && orientation == Qt::Horizontal && nSection == m_nCurrentColumn)
        return m_boldFont;
    if (nRole == Qt::AccessibleDescriptionRole && orientation == Qt::Horizontal && nSection == sortColumn())
        return QStringLiteral("Sorted ") + OrderText(sortOrder());
    return QSortFilterProxyModel::headerData(nSection, orientation, nRole);
}

bool CAssignmentProxy::filterAcceptsRow(int nSourceRow, const QModelIndex&) const
{
    return m_table.Shown(nSourceRow);
}

CAssignmentsWindow::CAssignmentsWindow(QWidget* pOwner, CAssignmentTable& table, ChosenHandler onChosen)
    : QWidget(pOwner, Qt::Window), m_table(table), m_onChosen(std::move(onChosen)),
      m_pModel(new CAssignmentModel(table, this)), m_pProxy(new CAssignmentProxy(table, this)),
      m_pTable(new QTableView(this)), m_pStatus(new QLabel(this))
{
    setObjectName(QStringLiteral("assignmentsWindow"));
    setWindowTitle(QStringLiteral("Assignments - Sorvantine"));
    setAccessibleName(QStringLiteral("Assignments"));
    m_pProxy->setSourceModel(m_pModel);
    m_pTable->setObjectName(QStringLiteral("assignmentsTable"));
    m_pTable->setAccessibleName(QStringLiteral("Assignments of every control"));
    m_pTable->setModel(m_pProxy);
    m_pTable->setItemDelegate(new CAssignmentDelegate(m_pTable));
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setAlternatingRowColors(true);
    m_pTable->setWordWrap(false);
    // The columns are sized to their texts: nothing to elide, which spares measuring every cell
    // at each paint.
    m_pTable->setTextElideMode(Qt::ElideNone);
    m_pTable->verticalHeader()->hide();
    m_pTable->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->verticalHeader()->setDefaultSectionSize(m_pTable->fontMetrics().height() + 6);
    m_pTable->horizontalHeader()->setHighlightSections(false);
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->setSortingEnabled(true);
    connect(m_pTable->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this] { UpdateDescription(); });
    m_pTable->sortByColumn(static_cast<int>(AssignmentColumn::Caption), Qt::AscendingOrder);
    UpdateDescription();
    BuildSortMenu();
    // The column the sort keys act on is the one whose header is bold.
    connect(m_pTable->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current)
            {
                m_pProxy->SetCurrentColumn(current.isValid() ? current.column() : -1,
                                           m_pTable->horizontalHeader()->font());
            });
    m_pTable->installEventFilter(this);
    m_pTable->viewport()->installEventFilter(this);
    // Shift+F10 opens the context menu as the menu key does.
    auto* pMenuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_pTable);
    pMenuKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(pMenuKey, &QShortcut::activated, this, [this] { ShowSortMenu(std::nullopt); });
    for (const auto& [key, order] :
         {std::pair{Qt::Key_Up, Qt::AscendingOrder}, std::pair{Qt::Key_Down, Qt::DescendingOrder}})
    {
        auto* pSortKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | key), m_pTable);
        pSortKey->setContext(Qt::WidgetWithChildrenShortcut);
        const Qt::SortOrder eOrder = order;
        connect(pSortKey, &QShortcut::activated, this,
                [this, eOrder]
                {
                    const int nColumn = m_pTable->currentIndex().isValid() ? m_pTable->currentIndex().column()
                                                                           : static_cast<int>(SortColumn());
                    SortBy(ColumnOf(nColumn), eOrder);
                });
    }
    m_pStatus->setObjectName(QStringLiteral("assignmentsStatus"));
    m_pStatus->setAccessibleName(QStringLiteral("Controls shown"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(4, 4, 4, 4);
    pLayout->addWidget(m_pTable, 1);
    pLayout->addWidget(m_pStatus);
    connect(m_pTable, &QTableView::activated, this,
            [this](const QModelIndex& index)
            {
                const QModelIndex source = m_pProxy->mapToSource(index);
                if (source.isValid() && m_onChosen)
                    m_onChosen(source.row());
            });
    auto* pClose = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(pClose, &QShortcut::activated, this,
            [this]
            {
                close();
                if (QWidget* pOwner = parentWidget())
                    pOwner->activateWindow();
            });
    m_table.SetView(this);
    UpdateStatus();
}

CAssignmentsWindow::~CAssignmentsWindow()
{
    m_table.SetView(nullptr);
}

void CAssignmentsWindow::ShowBeside(const QWidget& main)
{
    const QRect frame = main.frameGeometry();
    const QScreen* pScreen = main.screen();
    const QRect available = pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1920, 1080);
    const int nFrameExtra = frameGeometry().width() - width();
    // The wider of the two sides, as wide as the table wants or as there is room; with no room
    // beside, at the right edge of the screen.
    const int nRightRoom = available.right() - frame.right() - kGap;
    const int nLeftRoom = frame.left() - available.left() - kGap;
    int nWidth = std::min(kWindowWidth, available.width());
    int nX = available.right() + 1 - nWidth;
    if (std::max(nRightRoom, nLeftRoom) >= kNarrowestBeside)
    {
        const bool bRight = nRightRoom >= std::min(nWidth, nLeftRoom);
        nWidth = std::min(nWidth, bRight ? nRightRoom : nLeftRoom);
        nX = bRight ? frame.right() + 1 + kGap : frame.left() - kGap - nWidth;
    }
    resize(nWidth - std::max(nFrameExtra, 0), std::max(200, main.height()));
    move(nX, frame.top());
    show();
    raise();
    activateWindow();
    m_pTable->setFocus(Qt::OtherFocusReason);
}

void CAssignmentsWindow::ResetRows()
{
    m_pModel->ResetRows();
    if (!m_bSized && m_table.RowCount() > 0)
    {
        m_pTable->resizeColumnsToContents();
        m_bSized = true;
    }
    UpdateStatus();
}

void CAssignmentsWindow::RowsChanged(int nFirst, int nLast)
{
    m_pModel->RowsChanged(nFirst, nLast);
}

void CAssignmentsWindow::FilterChanged()
{
    m_pProxy->Refilter();
    UpdateStatus();
    ShowCurrentRow(m_table.CurrentRow());
}

void CAssignmentsWindow::ShowCurrentRow(int nRow)
{
    const QModelIndex index = nRow >= 0 ? m_pProxy->mapFromSource(m_pModel->index(nRow, 0)) : QModelIndex();
    if (!index.isValid())
    {
        m_pTable->clearSelection();
        return;
    }
    m_pTable->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                           QItemSelectionModel::Rows);
    m_pTable->scrollTo(index);
}

void CAssignmentsWindow::UpdateStatus()
{
    const int nRows = m_table.RowCount();
    const int nShown = m_table.ShownCount();
    QString text;
    if (nRows == 0)
        text = QStringLiteral("No map is open: File > New reads the controller's mapping.");
    else if (nShown == nRows)
        text = QStringLiteral("%1 controls. Enter or a double-click selects one in the picture.").arg(nRows);
    else
        text = QStringLiteral("%1 of %2 controls, as the find field and its toggles filter them.")
                   .arg(nShown)
                   .arg(nRows);
    m_pStatus->setText(text);
}

void CAssignmentsWindow::SortBy(AssignmentColumn column)
{
    const bool bSame = column == SortColumn() && SortOrder() == Qt::AscendingOrder;
    SortBy(column, bSame ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void CAssignmentsWindow::SortBy(AssignmentColumn column, Qt::SortOrder order)
{
    m_pTable->sortByColumn(static_cast<int>(column), order);
}

AssignmentColumn CAssignmentsWindow::SortColumn() const
{
    const int nColumn = m_pTable->horizontalHeader()->sortIndicatorSection();
    return nColumn >= 0 && nColumn < kAssignmentColumnCount ? ColumnOf(nColumn) : AssignmentColumn::Caption;
}

Qt::SortOrder CAssignmentsWindow::SortOrder() const
{
    return m_pTable->horizontalHeader()->sortIndicatorOrder();
}

void CAssignmentsWindow::UpdateDescription()
{
    const QString strSort = QStringLiteral("Sorted by %1, %2. ")
                                .arg(QString::fromLatin1(AssignmentColumnTitle(SortColumn())))
                                .arg(OrderText(SortOrder()));
    m_pTable->setAccessibleDescription(
        strSort + QStringLiteral("Enter or a double-click selects the control in the picture. "
                                 "The find field of the main window and its Modified and Conflicts toggles "
                                 "filter the rows. The context menu sorts by any column; Ctrl+Shift+Up and "
                                 "Ctrl+Shift+Down sort by the column of the current cell."));
    emit m_pProxy->headerDataChanged(Qt::Horizontal, 0, kAssignmentColumnCount - 1);
}

void CAssignmentsWindow::BuildSortMenu()
{
    m_pSortMenu = new QMenu(this);
    m_pSortMenu->setObjectName(QStringLiteral("assignmentsSortMenu"));
    m_pSortMenu->setAccessibleName(QStringLiteral("Sort"));
    auto* pColumns = new QActionGroup(m_pSortMenu);
    for (int i = 0; i < kAssignmentColumnCount; ++i)
    {
        const AssignmentColumn column = ColumnOf(i);
        QAction* pAction = m_pSortMenu->addAction(QStringLiteral("Sort by ") +
                                                  QString::fromLatin1(AssignmentColumnTitle(column)));
        pAction->setCheckable(true);
        pAction->setActionGroup(pColumns);
        pAction->setData(i);
        connect(pAction, &QAction::triggered, this, [this, column] { SortBy(column); });
    }
    m_pSortMenu->addSeparator();
    auto* pOrders = new QActionGroup(m_pSortMenu);
    for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder})
    {
        QAction* pAction = m_pSortMenu->addAction(order == Qt::AscendingOrder ? QStringLiteral("Ascending")
                                                                              : QStringLiteral("Descending"));
        pAction->setCheckable(true);
        pAction->setActionGroup(pOrders);
        pAction->setData(-1 - static_cast<int>(order));
        connect(pAction, &QAction::triggered, this, [this, order] { SortBy(SortColumn(), order); });
    }
    // The marks show the sort of the moment.
    connect(m_pSortMenu, &QMenu::aboutToShow, this,
            [this]
            {
                for (QAction* pAction : m_pSortMenu->actions())
                    if (pAction->isCheckable())
                    {
                        const int nData = pAction->data().toInt();
                        pAction->setChecked(nData >= 0 ? nData == static_cast<int>(SortColumn())
                                                       : -1 - nData == static_cast<int>(SortOrder()));
                    }
            });
}

void CAssignmentsWindow::ShowSortMenu(const std::optional<QPoint>& at)
{
    QPoint point(0, 0);
    if (at)
        point = *at;
    else if (const QRect rcCurrent = m_pTable->visualRect(m_pTable->currentIndex());
             m_pTable->viewport()->rect().intersects(rcCurrent))
        point = rcCurrent.center();
    m_pSortMenu->popup(m_pTable->viewport()->mapToGlobal(point));
}

bool CAssignmentsWindow::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if ((pWatched == m_pTable || pWatched == m_pTable->viewport()) && pEvent->type() == QEvent::ContextMenu)
    {
        const auto* pMenuEvent = static_cast<QContextMenuEvent*>(pEvent);
        // From the menu key the menu opens at the current cell, from the mouse where it was.
        ShowSortMenu(pMenuEvent->reason() == QContextMenuEvent::Mouse
                         ? std::optional(m_pTable->viewport()->mapFromGlobal(pMenuEvent->globalPos()))
                         : std::nullopt);
        return true;
    }
    return QWidget::eventFilter(pWatched, pEvent);
}
