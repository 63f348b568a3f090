// View > Assignments in the real main window against a console of the test's own: the window
// beside the main one, its columns and names, sorting, the find field's filter, choosing a row
// with the mouse and the keyboard, and rows that follow Apply, Undo, Load, Reset, the view and
// a touch on the console one by one, without the table being rebuilt; sorting with the keyboard
// as a screen reader hears it, and the main window's keys from the table.

#include "editor/assignments/AssignmentsWindow.h"
#include "app/SorvantineDlg.h"
#include "editor/AssignmentTable.h"
#include "editor/assignments/AssignmentDelegate.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/System.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/ScriptedHooks.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "support/QuestionsNeedAScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>

namespace
{

using platform::MessageBoxResult;
using C = AssignmentColumn;

class AssignmentsWindowTest : public test_support::CScriptedHooks, public testing::Test
{
protected:
    AssignmentsWindowTest() { test_support::AnswerMessagesFailQuestions(*m_pBoxes); }

    void Open()
    {
        ASSERT_TRUE(m_console.Serve("belvik"));
        m_pDlg = std::make_unique<CSorvantineDlg>();
        ASSERT_TRUE(m_pDlg->Create());
        m_pDlg->show();
        m_pDlg->OnCommand(kCmdFileNew);
        ASSERT_TRUE(m_pDlg->State().map.m_bMapOpen);
        m_pDlg->MenuItem(kCmdViewAssignments)->trigger();
        m_pWindow = m_pDlg->AssignmentsWindow();
        ASSERT_NE(m_pWindow, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow));
    }
    CSorvantineDlg& Dlg() { return *m_pDlg; }
    const CMapState& Map() { return m_pDlg->State().map; }
    QTableView& View() { return *m_pWindow->Table(); }
    int ShownRows() { return m_pWindow->Proxy()->rowCount(); }
    // The map row shown on line nLine of the table.
    int RowOnLine(int nLine)
    {
        return m_pWindow->Proxy()->mapToSource(m_pWindow->Proxy()->index(nLine, 0)).row();
    }
    QString Cell(int nRow, C column)
    {
        return m_pWindow->Model()->index(nRow, static_cast<int>(column)).data().toString();
    }
    // The line of map row nRow, or -1 when it is not shown.
    int LineOf(int nRow)
    {
        return m_pWindow->Proxy()->mapFromSource(m_pWindow->Model()->index(nRow, 0)).row();
    }
    void Rename(int nButton, const char* pszName)
    {
        Dlg().OnCommand(kIdcButtonHotSpotFirst + nButton - 1);
        auto* pName = Dlg().Item<QLineEdit>(kIdcUserName);
        ASSERT_NE(pName, nullptr);
        pName->setFocus();
        pName->selectAll();
        QTest::keyClicks(pName, pszName);
        Dlg().OnCommand(kIdcApply);
    }
    void Wait(const std::function<bool()>& done)
    {
        for (int i = 0; i < 300 && !done(); ++i)
            QTest::qWait(10);
    }
    // Whether the lines are in the table's order of a column.
    bool LinesSortedBy(C column, Qt::SortOrder order)
    {
        const CAssignmentTable& table = Dlg().Editor()->Assignments();
        for (int nLine = 1; nLine < ShownRows(); ++nLine)
        {
            const int nA = RowOnLine(nLine - 1), nB = RowOnLine(nLine);
            const bool bWrongWay = order == Qt::AscendingOrder
                                       ? AssignmentLess(table.Row(nB), nB, table.Row(nA), nA, column)
                                       : AssignmentLess(table.Row(nA), nA, table.Row(nB), nB, column);
            if (bWrongWay)
                return false;
        }
        return true;
    }
    // The sort menu is open: the arrow keys go down to the item, Enter chooses it.
    void ChooseInSortMenu(const QString& strItem)
    {
        QMenu* pMenu = m_pWindow->SortMenu();
        ASSERT_EQ(QApplication::activePopupWidget(), pMenu);
        for (int i = 0;
             i < 20 && (pMenu->activeAction() == nullptr || pMenu->activeAction()->text() != strItem); ++i)
            QTest::keyClick(pMenu, Qt::Key_Down);
        ASSERT_NE(pMenu->activeAction(), nullptr);
        ASSERT_EQ(pMenu->activeAction()->text(), strItem);
        QTest::keyClick(pMenu, Qt::Key_Return);
        EXPECT_FALSE(pMenu->isVisible());
    }
    // The items of the sort menu that are checked.
    QStringList CheckedInSortMenu()
    {
        QStringList checked;
        for (QAction* pAction : m_pWindow->SortMenu()->actions())
            if (pAction->isChecked())
                checked << pAction->text();
        return checked;
    }
    // What a screen reader reads for the table and for the header of a column.
    QString SpokenDescription()
    {
        return QAccessible::queryAccessibleInterface(&View())->text(QAccessible::Description);
    }
    QString SpokenHeaderDescription(C column)
    {
        QAccessibleInterface* pCell =
            QAccessible::queryAccessibleInterface(&View())->tableInterface()->cellAt(
                0, static_cast<int>(column));
        if (pCell == nullptr || pCell->tableCellInterface() == nullptr)
            return QStringLiteral("no cell");
        const QList<QAccessibleInterface*> aHeaders = pCell->tableCellInterface()->columnHeaderCells();
        return aHeaders.size() == 1 ? aHeaders[0]->text(QAccessible::Description)
                                    : QStringLiteral("no header");
    }
    // The window has the keyboard: the system told the program so.
    bool BecomesActive(QWidget& window)
    {
        Wait([&window] { return QApplication::activeWindow() == &window; });
        return QApplication::activeWindow() == &window;
    }
    void Activate(QWidget& window)
    {
        window.activateWindow();
        ASSERT_TRUE(BecomesActive(window));
    }

    CConsoleProcess m_console;
    std::unique_ptr<CSorvantineDlg> m_pDlg;
    CAssignmentsWindow* m_pWindow = nullptr;
};

TEST_F(AssignmentsWindowTest, ViewAssignmentsOpensATableOfEveryControlBesideTheMainWindow)
{
    Open();
    QStringList titles;
    for (QAction* pMenu : Dlg().findChild<QMenuBar*>()->actions())
        titles << pMenu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Options", "&Help"}));
    EXPECT_EQ(Dlg().MenuItem(kCmdViewAssignments)->text(), "Assignments");

    EXPECT_TRUE(m_pWindow->isVisible());
    EXPECT_TRUE(m_pWindow->isWindow());
    EXPECT_EQ(m_pWindow->windowTitle(), "Assignments - Sorvantine");
    // Beside the main window when the screen has room for it (the tests' wide screen has).
    const QRect screen = Dlg().screen()->availableGeometry();
    if (screen.width() - Dlg().frameGeometry().width() >= 2 * 370)
    {
        EXPECT_FALSE(m_pWindow->frameGeometry().intersects(Dlg().frameGeometry())) << "beside, not over it";
    }
    EXPECT_EQ(ShownRows(), 186);
    QStringList headers;
    for (int i = 0; i < kAssignmentColumnCount; ++i)
        headers << m_pWindow->Model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headers, (QStringList{"Control", "Reference", "Kind", "Factory name", "Factory message",
                                    "Factory values", "Your name", "Your message", "Your values", "Modified",
                                    "Conflict"}));
    EXPECT_EQ(Cell(RowOnLine(0), C::Caption), "B01");
    EXPECT_EQ(Cell(11, C::Reference), "Push Button 12");
    EXPECT_EQ(Cell(11, C::UserMessage).toStdString(),
              Map().m_aControls[11].m_strUserMsgType + " " + Map().m_aControls[11].m_strUserData1);
    // What a screen reader says: the window, the table and an empty mark have names.
    EXPECT_EQ(m_pWindow->accessibleName(), "Assignments");
    EXPECT_FALSE(View().accessibleName().isEmpty());
    EXPECT_EQ(m_pWindow->Model()->index(11, static_cast<int>(C::Modified)).data(Qt::AccessibleTextRole),
              "Not modified");
    EXPECT_TRUE(View().hasFocus());
    test_support::SaveScreenshot(*m_pWindow, "assignments-window.png");

    // A second View > Assignments brings the same window back; Escape closes it.
    QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_FALSE(m_pWindow->isVisible());
    Dlg().MenuItem(kCmdViewAssignments)->trigger();
    EXPECT_EQ(Dlg().AssignmentsWindow(), m_pWindow);
    EXPECT_TRUE(m_pWindow->isVisible());
}

TEST_F(AssignmentsWindowTest, ColumnsSortTheFindFiltersAndAChosenRowIsSelectedInItsView)
{
    Open();
    // By the user message's bytes, then back by the order of the table.
    View().sortByColumn(static_cast<int>(C::UserMessage), Qt::AscendingOrder);
    for (int nLine = 1; nLine < ShownRows(); ++nLine)
        ASSERT_LE(Map().m_aControls[static_cast<std::size_t>(RowOnLine(nLine - 1))].m_strUserMidi,
                  Map().m_aControls[static_cast<std::size_t>(RowOnLine(nLine))].m_strUserMidi)
            << "line " << nLine;
    View().sortByColumn(static_cast<int>(C::Caption), Qt::DescendingOrder);
    EXPECT_EQ(RowOnLine(0), 185);
    View().sortByColumn(static_cast<int>(C::Caption), Qt::AscendingOrder);
    EXPECT_EQ(RowOnLine(0), 0);

    // The find field and its toggles filter the rows as they filter the selector.
    QTest::keyClicks(Dlg().FindBar()->Field(), "fader");
    EXPECT_EQ(static_cast<std::size_t>(ShownRows()), Dlg().Editor()->Found().size());
    EXPECT_GE(ShownRows(), 6);
    EXPECT_LT(ShownRows(), 186);
    EXPECT_TRUE(m_pWindow->Status()->text().startsWith(QString::number(ShownRows()) + " of 186"));
    Dlg().FindBar()->Field()->clear();
    Dlg().FindBar()->ModifiedToggle()->click();
    EXPECT_EQ(ShownRows(), 0);
    Rename(5, "Mine");
    EXPECT_EQ(ShownRows(), 1);
    EXPECT_EQ(RowOnLine(0), 4);
    Dlg().FindBar()->ModifiedToggle()->click();
    EXPECT_EQ(ShownRows(), 186);

    // A double-click on a blinking LED shows the Blinking LEDs view with that LED.
    const int nBlinking = Map().m_nFirstLed + Map().m_nLedCount / 2 + 3;
    const QModelIndex blinking = m_pWindow->Proxy()->index(LineOf(nBlinking), 0);
    View().scrollTo(blinking);
    // A double-click as the system delivers it: a click, then the second press as a double-click.
    const QPoint at = View().visualRect(blinking).center();
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(View().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(View().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Dlg().Editor()->Panel().ViewTab(), 3);
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "LED");
    EXPECT_EQ(Dlg().Editor()->Panel().ShownNumber(), Map().m_nLedCount / 2 + 4);
    test_support::SaveScreenshot(Dlg(), "assignments-chosen-led.png");

    // The keyboard: Enter on a fader's line selects it in the Buttons view.
    View().setFocus();
    View().setCurrentIndex(m_pWindow->Proxy()->index(LineOf(Map().m_nFirstFader + 2), 0));
    QTest::keyClick(&View(), Qt::Key_Return);
    EXPECT_EQ(Dlg().Editor()->Panel().ViewTab(), 1);
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "Fader");
    EXPECT_EQ(Dlg().Editor()->Panel().ShownNumber(), 3);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(AssignmentsWindowTest, RowsFollowApplyUndoLoadResetTheViewAndATouchOneByOne)
{
    Open();
    QSignalSpy changed(m_pWindow->Model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(m_pWindow->Model(), &QAbstractItemModel::modelReset);
    const auto changedRows = [&changed]
    {
        std::vector<std::pair<int, int>> aRows;
        for (const QList<QVariant>& signal : changed)
            aRows.emplace_back(signal[0].toModelIndex().row(), signal[1].toModelIndex().row());
        changed.clear();
        return aRows;
    };

    Rename(2, "Mine");
    EXPECT_EQ(changedRows(), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(Cell(1, C::UserName), "Mine");
    EXPECT_EQ(Cell(1, C::Modified), "Yes");
    EXPECT_EQ(View().currentIndex().row(), LineOf(1)) << "the control shown is the current row";
    test_support::SaveScreenshot(*m_pWindow, "assignments-after-apply.png");

    Dlg().MenuItem(kCmdEditUndo)->trigger();
    EXPECT_EQ(changedRows(), (std::vector<std::pair<int, int>>{{1, 1}}));
    EXPECT_EQ(Cell(1, C::UserName).toStdString(), Map().m_aControls[1].m_strName);
    EXPECT_EQ(Cell(1, C::Modified), "");

    // A map whose first button line has another released value: that row alone.
    std::ifstream factory(std::string(SORVANTINE_TEST_DATA) + "/maps/belvik_factory.ms", std::ios::binary);
    std::string strMap{std::istreambuf_iterator<char>(factory), std::istreambuf_iterator<char>()};
    const std::size_t nAt = strMap.find(" | 00 | 7f |");
    ASSERT_NE(nAt, std::string::npos);
    strMap.replace(nAt, 6, " | 05 |");
    const std::string strPath = (m_console.Folder() / "rock&roll.ms").string();
    std::ofstream(strPath, std::ios::binary) << strMap;
    m_pDialogs->Answer(strPath);
    Dlg().OnCommand(kCmdFileLoad);
    ASSERT_EQ(Dlg().Editor()->Markers().Lists().m_aModified.size(), 1u);
    const int nLoaded = Dlg().Editor()->Markers().Lists().m_aModified.front();
    EXPECT_EQ(changedRows(), (std::vector<std::pair<int, int>>{{nLoaded, nLoaded}}));
    EXPECT_TRUE(Cell(nLoaded, C::UserValues).startsWith("05 / "));
    // The Edit menu shows the file's "&" as it is, not as the mark of a key.
    EXPECT_EQ(Dlg().MenuItem(kCmdEditUndo)->text(), "Undo Load rock&&roll.ms");

    m_pBoxes->Answer(MessageBoxResult::Yes);
    Dlg().OnCommand(kIdcResetAll);
    EXPECT_EQ(changedRows(), (std::vector<std::pair<int, int>>{{nLoaded, nLoaded}}));
    EXPECT_TRUE(Cell(nLoaded, C::UserValues).startsWith("00 / "));

    // Hex View changes every row at once; a touch on the console makes its control current.
    Rename(7, "Seven");
    changedRows();
    Dlg().OnCommand(kIdcHexView);
    EXPECT_EQ(changedRows(), (std::vector<std::pair<int, int>>{{0, 185}}));
    EXPECT_EQ(Cell(11, C::UserMessage).toStdString(), Map().m_aControls[11].m_strUserMidi);
    const auto play = Map().FindRowByDriverName("PLAY_PAUSE 1");
    ASSERT_TRUE(play);
    const int nPlay = Map().RowOfSelection(play->kind, play->nNumber);
    ASSERT_EQ(m_console.Run("touch \"PLAY_PAUSE 1\" 127"), 0) << m_console.Output();
    Wait([&] { return View().currentIndex().row() == LineOf(nPlay); });
    EXPECT_EQ(View().currentIndex().row(), LineOf(nPlay));
    EXPECT_EQ(reset.count(), 0) << "the table was never rebuilt";
    EXPECT_EQ(Texts(), std::vector<std::string>{"Are you sure you want to reset to factory settings?"});
}

// The table keeps each text's layout to paint quickly; what it paints is what the style paints
// with Qt's own delegate, pixel for pixel: a selected line, the current cell's focus frame, the
// alternating lines, centred marks, a name wider than its column, both notations, with and
// without the keyboard focus.
TEST_F(AssignmentsWindowTest, EveryCellLooksAsTheStyleDrawsItWithQtsOwnDelegate)
{
    Open();
    Rename(2, "A name much wider than the column was made for it");
    auto* pDelegate = dynamic_cast<CAssignmentDelegate*>(View().itemDelegate());
    ASSERT_NE(pDelegate, nullptr);
    QStyledItemDelegate plain;
    const auto expectSameAsQt = [&](const char* pszCase)
    {
        View().scrollTo(View().currentIndex());
        const QImage mine = View().viewport()->grab().toImage();
        View().setItemDelegate(&plain);
        const QImage qts = View().viewport()->grab().toImage();
        View().setItemDelegate(pDelegate);
        ASSERT_EQ(mine.size(), qts.size()) << pszCase;
        int nDiffering = 0;
        for (int y = 0; y < mine.height(); ++y)
            for (int x = 0; x < mine.width(); ++x)
                nDiffering += mine.pixel(x, y) != qts.pixel(x, y);
        EXPECT_EQ(nDiffering, 0) << pszCase << ": pixels that differ";
    };

    View().setFocus();
    expectSameAsQt("Dec View, the renamed line current");
    EXPECT_GT(pDelegate->KeptLayouts(), 100) << "the cells were drawn from kept layouts";
    View().sortByColumn(static_cast<int>(C::Modified), Qt::AscendingOrder);
    expectSameAsQt("sorted by Modified");
    Dlg().OnCommand(kIdcHexView);
    View().setFocus();
    View().sortByColumn(static_cast<int>(C::FactoryMessage), Qt::DescendingOrder);
    View().setCurrentIndex(
        m_pWindow->Proxy()->index(View().currentIndex().row(), static_cast<int>(C::Conflict)));
    expectSameAsQt("Hex View, the current cell in the last column");
    View().clearFocus();
    expectSameAsQt("without the keyboard focus");
}

TEST_F(AssignmentsWindowTest, TheKeyboardSortsByAnyColumnAndAScreenReaderHearsTheSort)
{
    Open();
    EXPECT_EQ(m_pWindow->SortColumn(), C::Caption);
    EXPECT_TRUE(SpokenDescription().startsWith("Sorted by Control, ascending. "))
        << SpokenDescription().toStdString();
    EXPECT_EQ(SpokenHeaderDescription(C::Caption), "Sorted ascending");
    EXPECT_EQ(SpokenHeaderDescription(C::FactoryName), "");

    // The arrows take the current cell to Factory name; Ctrl+Shift+Down and Up sort by its column.
    QTest::keyClick(&View(), Qt::Key_Down);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&View(), Qt::Key_Right);
    ASSERT_EQ(View().currentIndex().column(), static_cast<int>(C::FactoryName));
    // The header of the current cell's column shows in bold, the others not.
    const auto bold = [this](C column)
    {
        return m_pWindow->Proxy()
            ->headerData(static_cast<int>(column), Qt::Horizontal, Qt::FontRole)
            .value<QFont>()
            .bold();
    };
    EXPECT_TRUE(bold(C::FactoryName));
    EXPECT_FALSE(bold(C::Kind));
    QTest::keyClick(&View(), Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_pWindow->SortColumn(), C::FactoryName);
    EXPECT_EQ(m_pWindow->SortOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(LinesSortedBy(C::FactoryName, Qt::DescendingOrder));
    EXPECT_FALSE(LinesSortedBy(C::FactoryName, Qt::AscendingOrder));
    EXPECT_TRUE(SpokenDescription().startsWith("Sorted by Factory name, descending. "));
    EXPECT_EQ(SpokenHeaderDescription(C::FactoryName), "Sorted descending");
    EXPECT_EQ(SpokenHeaderDescription(C::Caption), "");
    QTest::keyClick(&View(), Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(m_pWindow->SortOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(LinesSortedBy(C::FactoryName, Qt::AscendingOrder));
    EXPECT_TRUE(View().hasFocus());

    // Shift+F10 opens the sort menu with the sort of the moment checked.
    QTest::keyClick(&View(), Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::activePopupWidget(), m_pWindow->SortMenu());
    EXPECT_EQ(CheckedInSortMenu(), (QStringList{"Sort by Factory name", "Ascending"}));
    QStringList items;
    for (QAction* pAction : m_pWindow->SortMenu()->actions())
        if (!pAction->isSeparator())
            items << pAction->text();
    EXPECT_EQ(items, (QStringList{"Sort by Control", "Sort by Reference", "Sort by Kind",
                                  "Sort by Factory name", "Sort by Factory message", "Sort by Factory values",
                                  "Sort by Your name", "Sort by Your message", "Sort by Your values",
                                  "Sort by Modified", "Sort by Conflict", "Ascending", "Descending"}));
    test_support::SaveScreenshot(*m_pWindow->SortMenu(), "assignments-sort-menu.png");
    ChooseInSortMenu("Sort by Your message");
    EXPECT_EQ(m_pWindow->SortColumn(), C::UserMessage);
    EXPECT_EQ(m_pWindow->SortOrder(), Qt::AscendingOrder);
    EXPECT_TRUE(LinesSortedBy(C::UserMessage, Qt::AscendingOrder));

    // The menu key opens it too (the system sends it as a context menu from the keyboard); the
    // column sorted by, chosen again, turns the order round; Descending and Ascending set it.
    const auto menuKey = [this]
    {
        const QPoint at = View().visualRect(View().currentIndex()).center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, View().viewport()->mapToGlobal(at));
        QApplication::sendEvent(&View(), &event);
    };
    menuKey();
    ChooseInSortMenu("Sort by Your message");
    EXPECT_EQ(m_pWindow->SortOrder(), Qt::DescendingOrder);
    EXPECT_TRUE(LinesSortedBy(C::UserMessage, Qt::DescendingOrder));
    menuKey();
    EXPECT_EQ(CheckedInSortMenu(), (QStringList{"Sort by Your message", "Descending"}));
    ChooseInSortMenu("Ascending");
    EXPECT_EQ(m_pWindow->SortColumn(), C::UserMessage);
    EXPECT_EQ(m_pWindow->SortOrder(), Qt::AscendingOrder);
    menuKey();
    ChooseInSortMenu("Sort by Modified");
    EXPECT_EQ(m_pWindow->SortColumn(), C::Modified);
    EXPECT_TRUE(SpokenDescription().startsWith("Sorted by Modified, ascending. "));
    EXPECT_EQ(SpokenHeaderDescription(C::Modified), "Sorted ascending");
    // The menu closed gives the keyboard back to the table.
    EXPECT_TRUE(View().hasFocus());
    EXPECT_TRUE(Texts().empty());
}

TEST_F(AssignmentsWindowTest, TheMainWindowsKeysReachItsCommandsFromTheTableAndEscapeClosesTheTableAlone)
{
    Open();
    Rename(2, "Mine");
    const std::string strFactoryName = Map().m_aControls[1].m_strName;
    ASSERT_NE(strFactoryName, "Mine");
    Activate(*m_pWindow);
    View().setFocus();

    // Undo and redo of the map, with each of their keys.
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(1, C::UserName).toStdString(), strFactoryName);
    EXPECT_EQ(Dlg().MenuItem(kCmdEditRedo)->text(), "Redo Apply B02");
    QTest::keyClick(&View(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Cell(1, C::UserName), "Mine");
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&View(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Cell(1, C::UserName), "Mine");
    EXPECT_EQ(Map().m_aControls[1].m_strUserName, "Mine");
    EXPECT_EQ(QApplication::activeWindow(), m_pWindow) << "the table keeps the keyboard";

    // Save of the untitled map asks for its file, as from the main window.
    const std::filesystem::path file = m_console.Folder() / "from-table.ms";
    m_pDialogs->Answer(file.string());
    QTest::keyClick(&View(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - from-table.ms");
    EXPECT_FALSE(Map().m_bModified);

    // F1 opens the manual (or says why it cannot).
    int nOpened = 0;
    platform::SetShellOpenHook(
        [&nOpened](const std::string&, bool)
        {
            ++nOpened;
            return true;
        });
    Activate(*m_pWindow);
    QTest::keyClick(&View(), Qt::Key_F1);
    platform::SetShellOpenHook(nullptr);
    const std::vector<std::string> aBoxes = Texts();
    EXPECT_EQ(nOpened + static_cast<int>(aBoxes.size()), 1);
    if (!aBoxes.empty())
    {
        EXPECT_EQ(aBoxes[0].rfind("The manual cannot be opened", 0), 0u) << aBoxes[0];
    }

    // Ctrl+F brings the main window forward with its find field, as there.
    Activate(*m_pWindow);
    QTest::keyClick(&View(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(BecomesActive(Dlg()));
    EXPECT_EQ(QApplication::focusWidget(), Dlg().FindBar()->Field());
    EXPECT_TRUE(m_pWindow->isVisible());

    // Escape in the table closes the table alone, and the main window has the keyboard again.
    Activate(*m_pWindow);
    QTest::keyClick(&View(), Qt::Key_Escape);
    EXPECT_FALSE(m_pWindow->isVisible());
    EXPECT_FALSE(Dlg().HasEnded());
    EXPECT_TRUE(Dlg().isVisible());
    EXPECT_TRUE(BecomesActive(Dlg()));

    // Ctrl+Q in the table is the main window's close request, save question and all.
    Rename(6, "Six");
    Dlg().MenuItem(kCmdViewAssignments)->trigger();
    Activate(*m_pWindow);
    m_pBoxes->Answer(MessageBoxResult::Cancel);
    QTest::keyClick(&View(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "Do you want to save a copy of your current midi map before exiting ?"});
    EXPECT_FALSE(Dlg().HasEnded());
}

} // namespace
