// View > Assignments in the real main window against a console of the test's own: the window
// beside the main one, its columns and names, sorting, the find field's filter, choosing a row
// with the mouse and the keyboard, and rows that follow Apply, Undo, Load, Reset, the view and
// a touch on the console one by one, without the table being rebuilt.

#include "editor/assignments/AssignmentsWindow.h"
#include "app/SorvantineDlg.h"
#include "editor/AssignmentTable.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/ScriptedHooks.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>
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
    EXPECT_EQ(Dlg().State().panel.m_nViewTab, 3);
    EXPECT_EQ(Dlg().State().panel.m_strCurKind, "LED");
    EXPECT_EQ(Dlg().State().panel.m_nCurNumber, Map().m_nLedCount / 2 + 4);
    test_support::SaveScreenshot(Dlg(), "assignments-chosen-led.png");

    // The keyboard: Enter on a fader's line selects it in the Buttons view.
    View().setFocus();
    View().setCurrentIndex(m_pWindow->Proxy()->index(LineOf(Map().m_nFirstFader + 2), 0));
    QTest::keyClick(&View(), Qt::Key_Return);
    EXPECT_EQ(Dlg().State().panel.m_nViewTab, 1);
    EXPECT_EQ(Dlg().State().panel.m_strCurKind, "Fader");
    EXPECT_EQ(Dlg().State().panel.m_nCurNumber, 3);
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
    const int nPlay = Map().RowOfSelection(play->strKind, play->nNumber);
    ASSERT_EQ(m_console.Run("touch \"PLAY_PAUSE 1\" 127"), 0) << m_console.Output();
    Wait([&] { return View().currentIndex().row() == LineOf(nPlay); });
    EXPECT_EQ(View().currentIndex().row(), LineOf(nPlay));
    EXPECT_EQ(reset.count(), 0) << "the table was never rebuilt";
    EXPECT_EQ(Texts(), std::vector<std::string>{"Are you sure you want to reset to factory settings?"});
}

} // namespace
