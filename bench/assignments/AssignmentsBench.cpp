// The table of assignments on a Belvik (186 controls), in the real main window on the offscreen
// platform against a console of its own, with View > Assignments open.
//
// A change of one row: a record's user name is changed, the editor brings the table in step
// (which finds the one row that changed and tells the table model), and the pending paint is
// run: timed until the viewport has painted. Beside it, in the same run and interleaved, the
// same change with the table model reset instead, as a table rebuilt from scratch would be.
// A sort: the table sorted by each column in turn, in both orders, timed until the sort returns
// and again until the viewport has painted; beside it, std::sort of the 186 rows with the same
// order alone, and in runs taking turns with those, the same sorts painted by Qt's own item
// delegate (which lays out every text afresh at each paint). Prints the medians, the ratios to
// the baselines, the paints per sort and whether the targets (a row under 2 ms, a sort under
// 5 ms) are met.
//
// Usage: bench_assignments [--runs N]

#include "app/SorvantineDlg.h"
#include "editor/AssignmentTable.h"
#include "editor/assignments/AssignmentsWindow.h"
#include "res/ResourceIds.h"
#include "res/ResourceInit.h"
#include "support/ConsoleProcess.h"

#include "BenchFailure.h"
#include "BenchStats.h"
#include "BenchWindow.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

namespace
{

using bench::Fail;
using bench::Median;
using bench::Milliseconds;
using Clock = std::chrono::steady_clock;

constexpr int kDefaultRuns = 200;
constexpr double kRowTarget = 2.0;
constexpr double kSortTarget = 5.0;

// Counts the viewport's paints and the area they covered.
class CPaintCounter final : public QObject
{
public:
    int m_nPaints = 0;
    long long m_nArea = 0;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
        {
            ++m_nPaints;
            for (const QRect& rect : static_cast<QPaintEvent*>(pEvent)->region())
                m_nArea += static_cast<long long>(rect.width()) * rect.height();
        }
        return QObject::eventFilter(pWatched, pEvent);
    }
};

// Runs the event loop until the viewport has painted: a sort lays the table out on a timer
// and paints after that, which one turn of the loop does not always reach.
void ProcessUntilPainted(const CPaintCounter& counter, const char* pszWhat)
{
    const auto start = Clock::now();
    QApplication::processEvents();
    while (counter.m_nPaints == 0)
    {
        if (Clock::now() - start > std::chrono::seconds(2))
            Fail(pszWhat);
        QApplication::processEvents();
    }
}

// Runs the event loop a few turns and returns how many more paints the viewport had.
int LaterPaints(const CPaintCounter& counter)
{
    const int nBefore = counter.m_nPaints;
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    return counter.m_nPaints - nBefore;
}

int Run(int argc, char** argv)
{
    int nRuns = kDefaultRuns;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            nRuns = std::max(1, std::atoi(argv[i + 1]));

    bench::CReportedBoxes boxes("bench_assignments", platform::MessageBoxResult::Ok);
    CConsoleProcess console;
    if (!console.Serve("belvik"))
        Fail("the console did not start");
    CSorvantineDlg dlg;
    if (!dlg.Create())
        Fail("the main window was not created");
    dlg.show();
    dlg.OnCommand(kCmdFileNew);
    if (dlg.State().map.m_aControls.size() != 186u)
        Fail("New did not build the Belvik map");
    dlg.OnCommand(kCmdViewAssignments);
    CAssignmentsWindow* pWindow = dlg.AssignmentsWindow();
    if (pWindow == nullptr || pWindow->Proxy()->rowCount() != 186)
        Fail("View > Assignments did not list the 186 controls");
    QTableView& table = *pWindow->Table();
    bench::PaintNow(*pWindow);
    CPaintCounter counter;
    table.viewport()->installEventFilter(&counter);
    const long long nViewportArea =
        static_cast<long long>(table.viewport()->width()) * table.viewport()->height();

    // One row on screen, renamed back and forth.
    constexpr int kRow = 5;
    std::string& strName = dlg.State().map.m_aControls[kRow].m_strUserName;
    const std::string strOriginal = strName;
    std::vector<double> aRow, aReset;
    long long nRowArea = 0;
    int nRowPaints = 0;
    int nLaterPaints = 0;
    for (int nRun = 0; nRun < nRuns; ++nRun)
    {
        for (const bool bReset : {false, true})
        {
            strName = nRun % 2 ? strOriginal : "Renamed " + std::to_string(nRun);
            counter.m_nPaints = 0;
            counter.m_nArea = 0;
            const auto start = Clock::now();
            dlg.Editor()->RefreshAssignments();
            if (bReset)
                pWindow->ResetRows();
            ProcessUntilPainted(counter, "the change was not painted");
            const double nTime = Milliseconds(Clock::now() - start);
            const long long nArea = counter.m_nArea;
            const int nPaints = counter.m_nPaints;
            const int nLater = LaterPaints(counter);
            if (!bReset)
            {
                nRowArea += nArea;
                nRowPaints += nPaints;
                nLaterPaints += nLater;
                if (pWindow->Model()
                        ->index(kRow, static_cast<int>(AssignmentColumn::UserName))
                        .data()
                        .toString() != QString::fromStdString(strName))
                    Fail("the cell does not show the new name");
            }
            (bReset ? aReset : aRow).push_back(nTime);
        }
    }
    strName = strOriginal;
    dlg.Editor()->RefreshAssignments();
    LaterPaints(counter);

    // Every column in both orders, one run with the table's own delegate and the next with Qt's
    // (the table as it was painted before it kept its text layouts).
    std::vector<double> aSort, aSortPainted, aQtPainted, aRule;
    long long nSortArea = 0;
    int nSortPaints = 0;
    int nSortLaterPaints = 0;
    const CAssignmentTable& rows = dlg.Editor()->Assignments();
    std::vector<int> aOrder(static_cast<std::size_t>(rows.RowCount()));
    QAbstractItemDelegate* pOwnDelegate = table.itemDelegate();
    QStyledItemDelegate qtDelegate;
    const int nSortRuns = 2 * std::max(1, nRuns / 10);
    for (int nRun = 0; nRun < nSortRuns; ++nRun)
    {
        const bool bQt = nRun % 2 == 1;
        table.setItemDelegate(bQt ? static_cast<QAbstractItemDelegate*>(&qtDelegate) : pOwnDelegate);
        QApplication::processEvents();
        for (int nColumn = 0; nColumn < kAssignmentColumnCount; ++nColumn)
        {
            for (const Qt::SortOrder order : {Qt::DescendingOrder, Qt::AscendingOrder})
            {
                counter.m_nPaints = 0;
                counter.m_nArea = 0;
                const auto start = Clock::now();
                table.sortByColumn(nColumn, order);
                const auto sorted = Clock::now();
                ProcessUntilPainted(counter, "the sort was not painted");
                const double nPainted = Milliseconds(Clock::now() - start);
                const long long nArea = counter.m_nArea;
                const int nPaints = counter.m_nPaints;
                const int nLater = LaterPaints(counter);
                if (bQt)
                {
                    aQtPainted.push_back(nPainted);
                }
                else
                {
                    aSort.push_back(Milliseconds(sorted - start));
                    aSortPainted.push_back(nPainted);
                    nSortPaints += nPaints;
                    nSortLaterPaints += nLater;
                    nSortArea += nArea;
                }

                std::iota(aOrder.begin(), aOrder.end(), 0);
                const auto column = static_cast<AssignmentColumn>(nColumn);
                const auto ruleStart = Clock::now();
                std::sort(aOrder.begin(), aOrder.end(),
                          [&](int a, int b)
                          {
                              const bool bLess = AssignmentLess(rows.Row(a), a, rows.Row(b), b, column);
                              return order == Qt::AscendingOrder ? bLess : !bLess && a != b;
                          });
                aRule.push_back(Milliseconds(Clock::now() - ruleStart));
                if (pWindow->Proxy()->mapToSource(pWindow->Proxy()->index(0, 0)).row() != aOrder.front())
                    Fail("the table's first line is not the first row of the order");
            }
        }
    }
    table.setItemDelegate(pOwnDelegate);

    const double nRowMedian = Median(aRow);
    const double nResetMedian = Median(aReset);
    const double nSortMedian = Median(aSortPainted);
    const double nRuleMedian = Median(aRule);
    const double nQtMedian = Median(aQtPainted);
    std::printf("Table of assignments on the Belvik, 186 rows, %d runs, medians:\n", nRuns);
    std::printf("  one row changed to its cell painted       %8.3f ms  (target under %.0f ms: %s)\n",
                nRowMedian, kRowTarget, nRowMedian < kRowTarget ? "met" : "not met");
    std::printf("  baseline: the same with the table reset   %8.3f ms  (ratio %.2f)\n", nResetMedian,
                nResetMedian > 0 ? nRowMedian / nResetMedian : 0.0);
    std::printf("  area painted for one row: %.1f %% of the viewport, %.1f paints (%.1f more after)\n",
                100.0 * static_cast<double>(nRowArea) / static_cast<double>(nRuns) /
                    static_cast<double>(nViewportArea),
                static_cast<double>(nRowPaints) / nRuns, static_cast<double>(nLaterPaints) / nRuns);
    std::printf("  sort of the 186 rows, %zu sorts:\n", aSort.size());
    std::printf("    sorted                                  %8.3f ms\n", Median(aSort));
    std::printf("    sorted and painted                      %8.3f ms  (target under %.0f ms: %s)\n",
                nSortMedian, kSortTarget, nSortMedian < kSortTarget ? "met" : "not met");
    std::printf("    baseline: the order alone, std::sort    %8.3f ms  (ratio %.2f)\n", nRuleMedian,
                nRuleMedian > 0 ? nSortMedian / nRuleMedian : 0.0);
    std::printf("    baseline: painted with Qt's own delegate %7.3f ms  (ratio %.2f)\n", nQtMedian,
                nQtMedian > 0 ? nSortMedian / nQtMedian : 0.0);
    const auto nSorts = static_cast<double>(aSortPainted.size());
    std::printf("    painted per sort: %.1f %% of the viewport, %.1f paints (%.1f more after)\n",
                100.0 * static_cast<double>(nSortArea) / nSorts / static_cast<double>(nViewportArea),
                static_cast<double>(nSortPaints) / nSorts, static_cast<double>(nSortLaterPaints) / nSorts);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication application(argc, argv);
    InitSorvantineResources();
    return bench::RunBenchmark("bench_assignments", [&] { return Run(argc, argv); });
}
