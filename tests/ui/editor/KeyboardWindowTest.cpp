// The main window with the keyboard alone, against a console of the test's own: where the focus
// is at start and after the commands, the order of Tab, the picture's arrow keys, the find
// field's captions, Enter and Escape, Ctrl+Z, Ctrl+Q, what a screen reader reads for the hot spot
// the arrows stand on, and a whole mapping made with keys only.

#include "app/SorvantineDlg.h"
#include "editor/picture/ControllerPicture.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/ScriptedHooks.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

namespace
{

using platform::MessageBoxResult;

} // namespace

// Names a control in the failure messages.
void PrintTo(const ControlSelection& control, std::ostream* pOut)
{
    *pOut << KindText(control.kind) << " " << control.nNumber;
}

namespace
{

class KeyboardWindowTest : public test_support::CScriptedBoxes, public testing::Test
{
protected:
    KeyboardWindowTest()
    {
        m_pBoxes->SetUnscriptedHandler(
            [](const platform::MessageBoxRequest& request)
            {
                ADD_FAILURE() << "unexpected box: " << request;
                return MessageBoxResult::Cancel;
            });
    }

    // A console with one device of the model and the window shown and active, no map open.
    void Start(const char* pszModel)
    {
        ASSERT_TRUE(m_console.Serve(pszModel));
        m_pDlg = std::make_unique<CSorvantineDlg>();
        ASSERT_TRUE(m_pDlg->Create());
        m_pDlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_pDlg.get()));
    }
    CSorvantineDlg& Dlg() { return *m_pDlg; }
    // Where the keys go.
    QWidget* Focus() { return QApplication::focusWidget(); }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* pFocus = Focus();
        ASSERT_NE(pFocus, nullptr);
        QTest::keyClick(pFocus, key, modifiers);
    }
    void Keys(const char* pszText)
    {
        QWidget* pFocus = Focus();
        ASSERT_NE(pFocus, nullptr);
        QTest::keyClicks(pFocus, pszText);
    }
    QWidget* PictureControl() { return Dlg().Picture()->FocusWidget(); }
    QLineEdit* FindField() { return Dlg().FindBar()->Field(); }
    // The control the panel shows; none before a selection.
    std::optional<ControlSelection> Shown() { return Dlg().Editor()->Panel().ShownControl(); }
    std::string Table()
    {
        EXPECT_EQ(m_console.Run("table 1"), 0);
        return m_console.Output();
    }

    CConsoleProcess m_console;
    std::unique_ptr<CSorvantineDlg> m_pDlg;
};

TEST_F(KeyboardWindowTest, TheWindowItselfHoldsTheFocusAtStartAndAfterNewLoadAndFileDialogs)
{
    auto pDialogs = std::make_shared<platform::CScriptedFileDialogs>();
    platform::CFileDialogPresenterScope dialogScope(pDialogs);
    Start("ardo");
    EXPECT_EQ(Focus(), &Dlg()); // not the find field
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(Dlg().State().map.m_bMapOpen);
    EXPECT_EQ(Focus(), &Dlg());

    // Ctrl+F goes to the find field; Escape empties it and gives the focus back.
    Key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Focus(), FindField());
    Keys("kill");
    Key(Qt::Key_Escape);
    EXPECT_TRUE(FindField()->text().isEmpty());
    EXPECT_EQ(Focus(), &Dlg());
    // From the picture and back to it.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), PictureControl());
    Key(Qt::Key_F, Qt::ControlModifier);
    Key(Qt::Key_Escape);
    EXPECT_EQ(Focus(), PictureControl());

    // After Load and after a file dialog, wherever the focus was.
    Key(Qt::Key_F, Qt::ControlModifier);
    pDialogs->Answer(std::string(SORVANTINE_TEST_DATA) + "/maps/ardo_factory.ms");
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(pDialogs->TakeShown().size(), 1u);
    EXPECT_EQ(Focus(), &Dlg());
    Key(Qt::Key_F, Qt::ControlModifier);
    pDialogs->Cancel();
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(pDialogs->TakeShown().size(), 1u);
    EXPECT_EQ(Focus(), &Dlg());

    // Escape then closes the window as the close box does: nothing changed, nothing asked.
    Key(Qt::Key_Escape);
    EXPECT_TRUE(Dlg().HasEnded());
}

TEST_F(KeyboardWindowTest, UndoAndRedoKeysReachTheEditMenuWhereverTheFocusIs)
{
    Start("ardo");
    Key(Qt::Key_N, Qt::ControlModifier);
    const std::string strFactory = Table();
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    auto* pReleased = Dlg().Item<QLineEdit>(kIdcUserFirstValue);
    pReleased->setFocus();
    pReleased->selectAll();
    QTest::keyClicks(pReleased, "5");
    Key(Qt::Key_Return); // Apply
    const std::string strApplied = Table();
    ASSERT_NE(strApplied, strFactory);

    // In the find field, the picture and the window itself alike.
    Key(Qt::Key_F, Qt::ControlModifier);
    Keys("k");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table(), strFactory);
    EXPECT_EQ(FindField()->text(), "k"); // the field's own typing stays
    PictureControl()->setFocus();
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Table(), strApplied);
    Dlg().setFocus();
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table(), strFactory);
}

TEST_F(KeyboardWindowTest, TabGoesThroughTheWindowInOneOrderWithAMarkOnEachControl)
{
    Start("belvik");
    Key(Qt::Key_N, Qt::ControlModifier);
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1); // push button 2: every field takes input
    Dlg().setFocus();
    CControllerPicture& picture = *Dlg().Picture();
    const std::pair<QWidget*, const char*> aOrder[] = {
        {PictureControl(), "picture"},
        {Dlg().GetDlgItem(kIdcControlSelector), "selector"},
        {Dlg().GetDlgItem(kIdcUserName), "name"},
        {Dlg().GetDlgItem(kIdcUserMsgType), "message type"},
        {Dlg().GetDlgItem(kIdcUserData1), "data"},
        {Dlg().GetDlgItem(kIdcUserFirstValue), "released"},
        {Dlg().GetDlgItem(kIdcUserSecondValue), "pressed"},
        {Dlg().GetDlgItem(kIdcDecView), "dec-view"}, // Apply and Cancel are disabled
        {Dlg().GetDlgItem(kIdcHexView), "hex-view"},
        {Dlg().GetDlgItem(kIdcResetAll), "reset-all"},
        {picture.ViewTab(1), "tab-buttons"},
        {picture.ViewTab(2), "tab-leds"},
        {picture.ViewTab(3), "tab-blinking"},
        {FindField(), "find"},
        {Dlg().FindBar()->ModifiedToggle(), "modified"},
        {Dlg().FindBar()->ConflictsToggle(), "conflicts"},
        {PictureControl(), "picture again"},
    };
    for (const auto& [pExpected, pszName] : aOrder)
    {
        Key(Qt::Key_Tab);
        EXPECT_EQ(Focus(), pExpected) << pszName;
        if (std::string(pszName) == "dec-view" || std::string(pszName) == "tab-leds" ||
            std::string(pszName) == "picture")
            test_support::SaveScreenshot(Dlg(), QStringLiteral("keyboard-focus-%1.png").arg(pszName));
    }
    Key(Qt::Key_Backtab);
    EXPECT_EQ(Focus(), Dlg().FindBar()->ConflictsToggle());

    // With an edit pending, Apply and Cancel come right after the fields.
    Dlg().GetDlgItem(kIdcUserSecondValue)->setFocus();
    Key(Qt::Key_Backspace);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Dlg().GetDlgItem(kIdcApply));
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Dlg().GetDlgItem(kIdcCancelEdit));
    // Enter on a button presses it: Cancel puts the record back and disables itself.
    Key(Qt::Key_Return);
    EXPECT_FALSE(Dlg().GetDlgItem(kIdcApply)->isEnabled());
    EXPECT_FALSE(Dlg().HasEnded());

    // The control selector keeps the focus when its choice switches the view (the panel hides
    // and shows again meanwhile).
    auto* pSelector = Dlg().Item<QComboBox>(kIdcControlSelector);
    pSelector->setFocus();
    pSelector->setCurrentIndex(Dlg().State().map.m_nFirstLed - 1);
    Key(Qt::Key_Down);
    QCoreApplication::processEvents();
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "LED");
    EXPECT_EQ(Focus(), pSelector);
}

TEST_F(KeyboardWindowTest, ArrowKeysMoveTheMarkBetweenTheHotSpotsOfTheViewShownAndSpaceSelects)
{
    Start("belvik");
    Key(Qt::Key_N, Qt::ControlModifier);
    CControllerPicture& picture = *Dlg().Picture();
    Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), PictureControl());
    ASSERT_TRUE(picture.KeyboardMark());

    // From B12 each way, to the hot spot next to it on the picture.
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 11);
    PictureControl()->setFocus();
    const ControlSelection b12{ControlKind::Button, 12};
    ASSERT_EQ(picture.KeyboardMark(), b12);
    EXPECT_TRUE(picture.HotSpot(ControlKind::Button, 12)->HasFocusMark());
    test_support::SaveScreenshot(Dlg(), "keyboard-picture-mark.png");
    // The exported picture has no frame in it, and the frame stays on screen.
    const PicturePixels marked = picture.RenderPictureArea(400, 300);
    EXPECT_TRUE(picture.HotSpot(ControlKind::Button, 12)->HasFocusMark());
    Dlg().setFocus();
    EXPECT_FALSE(picture.HotSpot(ControlKind::Button, 12)->HasFocusMark()); // shown only while focused
    EXPECT_EQ(picture.RenderPictureArea(400, 300).aPixels, marked.aPixels);
    PictureControl()->setFocus();
    const struct
    {
        Qt::Key key;
        ControlSelection expected;
    } aMoves[] = {
        {Qt::Key_Up, {ControlKind::Button, 2}},
        {Qt::Key_Down, {ControlKind::Button, 34}},
        {Qt::Key_Right, {ControlKind::Pot, 14}},
        {Qt::Key_Left, {ControlKind::Button, 10}},
    };
    for (const auto& move : aMoves)
    {
        // A selection puts the mark on the control selected.
        Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
        Dlg().OnCommand(kIdcButtonHotSpotFirst + 11);
        PictureControl()->setFocus();
        Key(move.key);
        EXPECT_EQ(picture.KeyboardMark(), move.expected)
            << KindText(move.expected.kind) << move.expected.nNumber;
        EXPECT_EQ(Shown(), b12); // moving the mark selects nothing
    }
    // Space and Enter select as a click does.
    Key(Qt::Key_Space);
    EXPECT_EQ(Shown(), (ControlSelection{ControlKind::Button, 10}));
    Key(Qt::Key_Right);
    Key(Qt::Key_Return);
    EXPECT_EQ(Shown(), b12);
    EXPECT_FALSE(Dlg().HasEnded());

    // In the LEDs view the mark stays on the buttons that carry a lamp of its half, and Enter
    // selects that lamp.
    Dlg().OnCommand(kIdcViewTabLeds);
    PictureControl()->setFocus();
    const std::vector<int>& aLedButtons = Dlg().State().map.m_aLedButtons;
    const std::vector<int> aSteady(aLedButtons.begin(), aLedButtons.begin() + aLedButtons.size() / 2);
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down,
                        Qt::Key_Right, Qt::Key_Up})
    {
        Key(key);
        const auto mark = picture.KeyboardMark();
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->kind, ControlKind::Button);
        EXPECT_NE(std::find(aSteady.begin(), aSteady.end(), mark->nNumber), aSteady.end()) << mark->nNumber;
    }
    Key(Qt::Key_Return);
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "LED");

    // A click on a hot spot gives the picture the focus.
    Dlg().FindBar()->FocusField();
    picture.HotSpot(ControlKind::Button, 2)->click();
    EXPECT_EQ(Focus(), PictureControl());
}

TEST_F(KeyboardWindowTest, AScreenReaderNamesTheHotSpotTheArrowKeysStandOnByCaptionAndName)
{
    Start("belvik");
    Key(Qt::Key_N, Qt::ControlModifier);
    CControllerPicture& picture = *Dlg().Picture();
    const auto spoken = [](QObject* pObject, QAccessible::Text eText)
    {
        QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pObject);
        return pInterface != nullptr ? pInterface->text(eText).toStdString() : std::string("no interface");
    };
    // The user's name, once given, is the one said.
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    auto* pName = Dlg().Item<QLineEdit>(kIdcUserName);
    ASSERT_NE(pName, nullptr);
    pName->setFocus();
    pName->selectAll();
    QTest::keyClicks(pName, "Treble cut");
    Dlg().OnCommand(kIdcApply);

    Dlg().OnCommand(kIdcButtonHotSpotFirst + 11);
    PictureControl()->setFocus();
    EXPECT_EQ(spoken(PictureControl(), QAccessible::Name), "Controller picture");
    EXPECT_EQ(spoken(PictureControl(), QAccessible::Description), "B12 Kill Medium DA");
    EXPECT_EQ(spoken(picture.HotSpot(ControlKind::Button, 12), QAccessible::Name), "B12 Kill Medium DA");
    const struct
    {
        Qt::Key key;
        const char* pszSpoken;
    } aMoves[] = {
        {Qt::Key_Down, "B34 Kill Bass DA"}, {Qt::Key_Up, "B12 Kill Medium DA"},
        {Qt::Key_Up, "B02 Treble cut"},     {Qt::Key_Down, "B12 Kill Medium DA"},
        {Qt::Key_Left, "B10 Keypad 4"},
    };
    for (const auto& move : aMoves)
    {
        Key(move.key);
        ASSERT_TRUE(picture.KeyboardMark());
        CHotSpotButton* pMarked =
            picture.HotSpot(picture.KeyboardMark()->kind, picture.KeyboardMark()->nNumber);
        ASSERT_NE(pMarked, nullptr);
        EXPECT_EQ(spoken(pMarked, QAccessible::Name), move.pszSpoken);
        EXPECT_EQ(spoken(PictureControl(), QAccessible::Description), move.pszSpoken);
    }
    EXPECT_EQ(Shown(), (ControlSelection{ControlKind::Button, 12})); // the arrows select nothing
}

TEST_F(KeyboardWindowTest, FindKnowsTheCaptionsAndEnterGoesToTheFirstFieldThatTakesInput)
{
    Start("belvik");
    Key(Qt::Key_N, Qt::ControlModifier);
    const struct
    {
        const char* pszText;
        ControlSelection expected;
        int nFocus; // 0: the picture
    } aCases[] = {
        {"B12", {ControlKind::Button, 12}, kIdcUserName},
        {"s03", {ControlKind::Button, 61}, kIdcUserName},
        {"P03", {ControlKind::Pot, 3}, kIdcUserName},
        {"F06", {ControlKind::Fader, 6}, kIdcUserName},
        {"J01", {ControlKind::Jog, 1}, kIdcUserName},
        {"B04", {ControlKind::Button, 4}, 0}, // locked: no field takes input
    };
    for (const auto& c : aCases)
    {
        Dlg().setFocus();
        Key(Qt::Key_F, Qt::ControlModifier);
        Keys(c.pszText);
        Key(Qt::Key_Return);
        EXPECT_EQ(Shown(), c.expected) << c.pszText;
        EXPECT_EQ(Focus(), c.nFocus != 0 ? Dlg().GetDlgItem(c.nFocus) : PictureControl()) << c.pszText;
    }
    // An LED by its number, in its view.
    Key(Qt::Key_F, Qt::ControlModifier);
    Keys("led 5");
    Key(Qt::Key_Return);
    ASSERT_EQ(Dlg().Editor()->Panel().ShownKindText(), "LED");
    const int nRow =
        Dlg().State().map.RowOfSelection(ControlKind::Led, Dlg().Editor()->Panel().ShownNumber());
    EXPECT_EQ(Dlg().State().map.m_aControls[static_cast<std::size_t>(nRow)].m_strReference, "LED 05");
}

TEST_F(KeyboardWindowTest, CtrlQClosesAsTheCloseBoxDoesWithTheSaveQuestion)
{
    Start("ardo");
    Key(Qt::Key_N, Qt::ControlModifier);
    Dlg().State().map.m_bModified = true;
    // Even from a field with an edit pending, where Escape cancels the edit.
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Dlg().GetDlgItem(kIdcUserName)->setFocus();
    Keys("x");
    m_pBoxes->Answer(MessageBoxResult::Cancel);
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(Dlg().HasEnded());
    auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strText, "Do you want to save a copy of your current midi map before exiting ?");
    m_pBoxes->Answer(MessageBoxResult::No);
    Key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(Dlg().HasEnded());
    EXPECT_EQ(m_pBoxes->TakeShown().size(), 1u);
}

TEST_F(KeyboardWindowTest, AWholeMappingWithKeysOnly)
{
    auto pDialogs = std::make_shared<platform::CScriptedFileDialogs>();
    platform::CFileDialogPresenterScope dialogScope(pDialogs);
    Start("belvik");
    Key(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(Dlg().State().map.m_bMapOpen);
    const std::string strFactory = Table();

    // Select B12 through the find field, then Tab to its released value.
    Key(Qt::Key_F, Qt::ControlModifier);
    Keys("B12");
    Key(Qt::Key_Return);
    ASSERT_EQ(Shown(), (ControlSelection{ControlKind::Button, 12}));
    for (int i = 0; i < 3; ++i)
        Key(Qt::Key_Tab);
    ASSERT_EQ(Focus(), Dlg().GetDlgItem(kIdcUserFirstValue));
    Keys("5"); // the whole text was selected by Tab
    Key(Qt::Key_Return);
    const int nRow = Dlg().State().map.RowOfSelection(ControlKind::Button, 12);
    const Control& control = Dlg().State().map.m_aControls[static_cast<std::size_t>(nRow)];
    EXPECT_EQ(control.m_strUserReleased, "05");
    const std::string strApplied = Table();
    EXPECT_NE(strApplied, strFactory);

    // Undo, then Save As.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Table(), strFactory);
    EXPECT_EQ(control.m_strUserReleased, "00");
    const std::filesystem::path file = m_console.Folder() / "keys.ms";
    pDialogs->Answer(file.string());
    Key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file, std::ios::binary);
    const std::string strSaved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(strSaved.rfind("Velmaran Device Name: Mixdeck Belvik", 0), 0u);
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - keys.ms");
    EXPECT_EQ(Focus(), &Dlg());
    test_support::SaveScreenshot(Dlg(), "keyboard-mapping-done.png");
}

} // namespace
