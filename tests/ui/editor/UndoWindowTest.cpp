// Edit > Undo and Redo in the real main window against a console of the test's own: Apply,
// Load and Reset taken back and done again, the driver's table, the records, the lists, the
// marks and the title at each step, and an undo whose write the driver refuses.

#include "app/SorvantineDlg.h"
#include "editor/picture/ControllerPicture.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "res/Layout.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/ScriptedHooks.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>

#include "support/QuestionsNeedAScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

namespace
{

using platform::MessageBoxButtons;
using platform::MessageBoxRequest;
using platform::MessageBoxResult;

constexpr int kPlain = static_cast<int>(Look::Plain);
constexpr int kModified = static_cast<int>(Look::Modified);
constexpr int kConflict = static_cast<int>(Look::Conflict);

std::string ReadFile(const std::string& strPath)
{
    std::ifstream stream(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The Belvik's factory map with the first value of its first nChanges button lines raised to 05.
std::string MapWithChanges(int nChanges)
{
    std::istringstream lines(ReadFile(std::string(SORVANTINE_TEST_DATA) + "/maps/belvik_factory.ms"));
    std::string strMap;
    int nChanged = 0;
    for (std::string strLine; std::getline(lines, strLine);)
    {
        const std::size_t nAt = strLine.find(" | 00 | 7f |");
        if (nAt != std::string::npos && nChanged < nChanges)
        {
            strLine.replace(nAt, 6, " | 05 |");
            ++nChanged;
        }
        strMap += strLine + "\n";
    }
    EXPECT_EQ(nChanged, nChanges);
    return strMap;
}

class UndoWindowTest : public test_support::CScriptedHooks, public testing::Test
{
protected:
    UndoWindowTest() { test_support::AnswerMessagesFailQuestions(*m_pBoxes); }

    void Open()
    {
        ASSERT_TRUE(m_console.Serve("belvik"));
        m_pDlg = std::make_unique<CSorvantineDlg>();
        ASSERT_TRUE(m_pDlg->Create());
        m_pDlg->OnCommand(kCmdFileNew);
        ASSERT_TRUE(Map().m_bMapOpen);
    }
    CSorvantineDlg& Dlg() { return *m_pDlg; }
    const CMapState& Map() { return m_pDlg->State().map; }
    std::set<int> Modified() { return {Lists().m_aModified.begin(), Lists().m_aModified.end()}; }
    std::set<int> Conflicts() { return {Lists().m_aConflicts.begin(), Lists().m_aConflicts.end()}; }
    const MarkerState& Lists() { return m_pDlg->Editor()->Markers().Lists(); }
    int LookOfButton(int nNumber) { return Dlg().Picture()->CurrentLook(ControlKind::Button, nNumber); }

    std::string Table()
    {
        EXPECT_EQ(m_console.Run("table 1"), 0);
        return m_console.Output();
    }
    void Load(const std::string& strBytes, const std::string& strName)
    {
        const std::string strPath = (m_console.Folder() / strName).string();
        std::ofstream(strPath, std::ios::binary) << strBytes;
        m_pDialogs->Answer(strPath);
        Dlg().OnCommand(kCmdFileLoad);
    }
    // Gives push button nNumber the data-1 text in the Dec View and applies.
    void ApplyData1(int nNumber, const char* pszData1)
    {
        Dlg().OnCommand(kIdcButtonHotSpotFirst + nNumber - 1);
        auto* pEdit = Dlg().Item<QLineEdit>(kIdcUserData1);
        ASSERT_NE(pEdit, nullptr);
        pEdit->setFocus();
        pEdit->selectAll();
        QTest::keyClicks(pEdit, pszData1);
        Dlg().OnCommand(kIdcApply);
    }
    // Undo and Redo through the Edit menu's items.
    void Undo() { Dlg().MenuItem(kCmdEditUndo)->trigger(); }
    void Redo() { Dlg().MenuItem(kCmdEditRedo)->trigger(); }
    // The Edit menu's two items as the user sees them: their texts, greyed out or not.
    std::string EditItems()
    {
        std::string strItems;
        for (int nCommand : {kCmdEditUndo, kCmdEditRedo})
        {
            const QAction* pItem = Dlg().MenuItem(nCommand);
            strItems += (strItems.empty() ? "" : ", ") + pItem->text().toStdString() +
                        (pItem->isEnabled() ? "" : " (greyed)");
        }
        return strItems;
    }

    CConsoleProcess m_console;
    std::unique_ptr<CSorvantineDlg> m_pDlg;
};

TEST_F(UndoWindowTest, TheEditMenuSitsBetweenFileAndViewWithItsKeys)
{
    Open();
    QStringList titles;
    for (QAction* pMenu : Dlg().findChild<QMenuBar*>()->actions())
        titles << pMenu->text();
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&View", "&Options", "&Help"}));
    EXPECT_EQ(Dlg().MenuItem(kCmdEditUndo)->text(), "Undo");
    // Nothing to take back yet.
    EXPECT_FALSE(Dlg().MenuItem(kCmdEditUndo)->isEnabled());
    EXPECT_FALSE(Dlg().MenuItem(kCmdEditRedo)->isEnabled());
    EXPECT_EQ(Dlg().MenuItem(kCmdEditUndo)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Dlg().MenuItem(kCmdEditRedo)->text(), "Redo");
    EXPECT_EQ(Dlg().MenuItem(kCmdEditRedo)->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    EXPECT_EQ(Dlg().MenuItem(kCmdFileNew)->text(), "New");
}

TEST_F(UndoWindowTest, ApplyIsUndoneAndRedoneInTheDriverAndTheWindow)
{
    Open();
    const std::string strBefore = Table();
    const Control before = Map().m_aControls[1];
    ApplyData1(2, "70");
    const std::string strAfter = Table();
    ASSERT_NE(strAfter, strBefore);
    ASSERT_EQ(Modified(), (std::set<int>{1}));
    const Control after = Map().m_aControls[1];
    EXPECT_EQ(EditItems(), "Undo Apply B02, Redo (greyed)");

    Undo();
    EXPECT_EQ(EditItems(), "Undo (greyed), Redo Apply B02");
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Table(), strBefore); // the row's user pair is gone again, not rewritten as factory
    EXPECT_EQ(Map().m_aControls[1].m_strUserData1, before.m_strUserData1);
    EXPECT_EQ(Map().m_aControls[1].m_strUserMidi, before.m_strUserMidi);
    EXPECT_TRUE(Modified().empty());
    EXPECT_EQ(Dlg().Item<QLineEdit>(kIdcUserData1)->text().toStdString(), before.m_strUserData1);
    EXPECT_FALSE(Map().m_bModified);

    Redo();
    EXPECT_EQ(EditItems(), "Undo Apply B02, Redo (greyed)");
    EXPECT_EQ(Table(), strAfter);
    EXPECT_EQ(Map().m_aControls[1].m_strUserMidi, after.m_strUserMidi);
    EXPECT_EQ(Modified(), (std::set<int>{1}));
    EXPECT_TRUE(Map().m_bModified);
    // Nothing more to redo.
    Redo();
    EXPECT_EQ(Table(), strAfter);
}

TEST_F(UndoWindowTest, TheUndoKeysInAFieldUndoTheLastApplyUnlessAnEditIsPending)
{
    Open();
    Dlg().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dlg()));
    const std::string strBefore = Table();
    const Control before = Map().m_aControls[1];
    ApplyData1(2, "70"); // the focus stays in the field, as after Enter
    const std::string strAfter = Table();
    const std::string strAppliedData1 = Map().m_aControls[1].m_strUserData1;
    ASSERT_NE(strAfter, strBefore);
    auto* pEdit = Dlg().Item<QLineEdit>(kIdcUserData1);
    ASSERT_TRUE(pEdit->hasFocus());

    // Typed but not applied: the keys leave the driver and the typing alone.
    pEdit->selectAll();
    QTest::keyClicks(pEdit, "71");
    ASSERT_TRUE(Dlg().GetDlgItem(kIdcApply)->isEnabled());
    QTest::keyClick(pEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table(), strAfter);
    EXPECT_EQ(pEdit->text(), "71");

    // Once the edit is cancelled, Ctrl+Z takes the Apply back and Ctrl+Y redoes it.
    QTest::keyClick(pEdit, Qt::Key_Escape);
    ASSERT_FALSE(Dlg().GetDlgItem(kIdcApply)->isEnabled());
    QTest::keyClick(pEdit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table(), strBefore);
    EXPECT_EQ(pEdit->text().toStdString(), before.m_strUserData1);
    QTest::keyClick(pEdit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Table(), strAfter);
    EXPECT_EQ(pEdit->text().toStdString(), strAppliedData1);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(UndoWindowTest, ALoadOfTwentyChangesIsOneStep)
{
    Open();
    const std::string strFactory = Table();
    Load(MapWithChanges(20), "twenty.ms");
    ASSERT_TRUE(Texts().empty());
    const std::string strLoaded = Table();
    const auto loadedModified = Modified();
    ASSERT_EQ(loadedModified.size(), 20u);
    ASSERT_EQ(Dlg().windowTitle(), "Sorvantine - twenty.ms");
    const auto nFirst = static_cast<std::size_t>(*loadedModified.begin());
    const Control loaded = Map().m_aControls[nFirst];

    // An Apply on top shows the title's mark; its undo takes the mark away again.
    EXPECT_EQ(EditItems(), "Undo Load twenty.ms, Redo (greyed)");
    ApplyData1(10, "60"); // a controller message's number: no conflict
    ASSERT_EQ(Dlg().windowTitle(), "Sorvantine - twenty.ms*");
    const std::string strApplied = Table();
    Undo();
    EXPECT_EQ(EditItems(), "Undo Load twenty.ms, Redo Apply B10");
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - twenty.ms");
    EXPECT_EQ(Table(), strLoaded);

    Undo();
    EXPECT_EQ(Table(), strFactory);
    EXPECT_TRUE(Modified().empty());
    EXPECT_EQ(Map().m_aControls[nFirst].m_strUserReleased, Map().m_aControls[nFirst].m_strReleased);
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - Map.ms*");

    Redo();
    EXPECT_EQ(Table(), strLoaded);
    EXPECT_EQ(Modified(), loadedModified);
    test_support::SaveScreenshot(Dlg(), "window-redo-load.png");
    EXPECT_EQ(Map().m_aControls[nFirst].m_strUserReleased, loaded.m_strUserReleased);
    EXPECT_NE(loaded.m_strUserReleased, loaded.m_strReleased);
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - twenty.ms");
    Redo();
    EXPECT_EQ(Table(), strApplied);
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - twenty.ms*");
}

TEST_F(UndoWindowTest, ResetIsUndoneWithItsConflictsAndMarks)
{
    Open();
    ApplyData1(2, "70");
    m_pBoxes->Answer(MessageBoxResult::Ok); // the conflict question
    ApplyData1(3, "70");
    ASSERT_EQ(Conflicts(), (std::set<int>{1, 2}));
    const std::string strEdited = Table();
    const auto edited = Modified();

    m_pBoxes->Answer(MessageBoxResult::Yes);
    Dlg().OnCommand(kIdcResetAll);
    EXPECT_EQ(EditItems(), "Undo Reset, Redo (greyed)");
    const std::string strFactory = Table();
    ASSERT_NE(strFactory, strEdited);
    ASSERT_TRUE(Conflicts().empty());
    Texts();

    Undo();
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Table(), strEdited);
    EXPECT_EQ(Conflicts(), (std::set<int>{1, 2}));
    EXPECT_EQ(Modified(), edited);
    EXPECT_EQ(LookOfButton(2), kConflict);
    EXPECT_EQ(LookOfButton(3), kConflict);
    EXPECT_EQ(Map().m_aControls[2].m_strUserMidi, Map().m_aControls[1].m_strUserMidi);

    Redo();
    EXPECT_EQ(Table(), strFactory);
    EXPECT_TRUE(Conflicts().empty());
    EXPECT_EQ(LookOfButton(2), kPlain);
    EXPECT_EQ(LookOfButton(3), kPlain);

    // New starts again: there is nothing to undo.
    Dlg().OnCommand(kCmdFileNew);
    EXPECT_EQ(EditItems(), "Undo (greyed), Redo (greyed)");
    Texts();
    Undo();
    EXPECT_EQ(Table(), strFactory);
}

TEST_F(UndoWindowTest, AnUndoWhoseWriteFailsLeavesTheDriverAndTheRecordsAlike)
{
    Open();
    const std::string strFactory = Table();
    ApplyData1(2, "60");
    ApplyData1(3, "61");
    ApplyData1(6, "62");
    const std::string strEdited = Table();
    m_pBoxes->Answer(MessageBoxResult::Yes);
    Dlg().OnCommand(kIdcResetAll);
    Texts();

    // Undoing the Reset writes rows 1, 2 and 5 back in row order; row 2's write fails.
    const int nFailing = Map().m_aControls[2].m_nDriverIndex;
    ASSERT_EQ(m_console.Run("fault 1 " + std::to_string(nFailing) + " write-fails"), 0) << m_console.Output();
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    ASSERT_FALSE(Dlg().GetDlgItem(kIdcUserName)->isHidden());
    Undo();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Midi mapping failed!"}));
    // The lists were worked out again from the records; the control shown stays, with its row.
    EXPECT_FALSE(Dlg().GetDlgItem(kIdcUserName)->isHidden());
    EXPECT_EQ(Dlg().Item<QLineEdit>(kIdcUserData1)->text().toStdString(),
              Map().m_aControls[1].m_strUserData1);
    std::istringstream lines(Table());
    int nUserPairs = 0;
    for (std::string strLine; std::getline(lines, strLine);)
        nUserPairs += strLine.find("user - / -") == std::string::npos ? 1 : 0;
    EXPECT_EQ(nUserPairs, 1) << "row 1 only";
    EXPECT_NE(Map().m_aControls[1].m_strUserMidi, Map().m_aControls[1].m_strMidi);
    EXPECT_EQ(Map().m_aControls[2].m_strUserMidi, Map().m_aControls[2].m_strMidi);
    EXPECT_EQ(Map().m_aControls[5].m_strUserMidi, Map().m_aControls[5].m_strMidi);
    EXPECT_EQ(Modified(), (std::set<int>{1}));
    EXPECT_EQ(LookOfButton(2), kModified);
    EXPECT_EQ(LookOfButton(3), kPlain);
    EXPECT_TRUE(Map().m_bModified);

    // Once the driver takes writes again, the rest of the step undoes, and both parts redo.
    ASSERT_EQ(m_console.Run("fault 1 " + std::to_string(nFailing) + " none"), 0) << m_console.Output();
    Undo();
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Table(), strEdited);
    EXPECT_EQ(Modified(), (std::set<int>{1, 2, 5}));
    Redo();
    Redo();
    EXPECT_EQ(Table(), strFactory);
    EXPECT_TRUE(Modified().empty());
    Undo();
    Undo();
    EXPECT_EQ(Table(), strEdited);
}

} // namespace
