// The window against a driver that misbehaves on one control (the console's faults): after Apply,
// Load, Undo, Redo and Reset, every row the window shows is what `sorvantine-console table 1` prints for
// its control, or says that it is unknown where the driver's answers cannot be read; and the
// messages, marks and title that go with a Load whose lines the driver did not all take.

#include "app/SorvantineDlg.h"
#include "editor/picture/ControllerPicture.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "res/Layout.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/DriverFixture.h"
#include "support/MapWindow.h"
#include "support/ScriptedHooks.h"
#include "widgets/Label.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "support/QuestionsNeedAScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using platform::MessageBoxResult;

constexpr int kConflict = static_cast<int>(Look::Conflict);
constexpr int kModified = static_cast<int>(Look::Modified);
constexpr int kPlain = static_cast<int>(Look::Plain);
constexpr const char* kFailed = "Midi mapping failed!";
constexpr const char* kUnknownButton2 =
    "Midi mapping failed!\n\nWhat the driver holds for Push Button 02 could not be read: its mapping is "
    "shown as unknown until it can be read again.";
constexpr const char* kUnreadableButton2 = "The driver returned an invalid MIDI message for Push Button 02.";
constexpr const char* kResetQuestion = "Are you sure you want to reset to factory settings?";

std::string ReadFile(const std::string& strPath)
{
    std::ifstream stream(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// One line of the console's table: the messages of a driver control and its faults.
struct DriverLine
{
    std::string strFactoryPressed, strFactoryReleased;
    std::string strUserPressed, strUserReleased; // "-" for none
    std::string strFaults;

    // The Your Settings a row shows for this line, in Hex View: each value from its user entry
    // when there is one, else from the factory message; the message from the user entries when
    // both are there.
    std::string UserSide() const
    {
        const std::string& strPressed = strUserPressed == "-" ? strFactoryPressed : strUserPressed;
        const std::string& strReleased = strUserReleased == "-" ? strFactoryReleased : strUserReleased;
        const bool bOwnMessage = strUserPressed != "-" && strUserReleased != "-";
        const std::string strMidi = (bOwnMessage ? strUserReleased : strFactoryPressed).substr(0, 5);
        return strMidi + " | " + strReleased.substr(6) + " | " + strPressed.substr(6);
    }
    // Reads of the control carry what no row can show.
    bool Unreadable() const
    {
        return strFaults.find("read-length-5") != std::string::npos ||
               strFaults.find("bad-status") != std::string::npos;
    }
};

std::map<int, DriverLine> ParseTable(const std::string& strTable)
{
    static const std::regex line(
        R"(^(\d+)  factory (.{8}) / (.{8})  user (-|.{8}) / (-|.{8})(?:  fault (.*))?$)");
    std::map<int, DriverLine> aLines;
    std::istringstream stream(strTable);
    for (std::string strLine; std::getline(stream, strLine);)
    {
        std::smatch match;
        if (std::regex_match(strLine, match, line))
            aLines[std::stoi(match[1])] = {match[2], match[3], match[4], match[5], match[6]};
    }
    return aLines;
}

enum class Command
{
    Apply,
    Load,
    Undo,
    Redo,
    Reset,
};

class DriverFaultsWindowTest : public test_support::CScriptedHooks, public testing::Test
{
protected:
    DriverFaultsWindowTest()
    {
        test_support::AnswerMessagesFailQuestions(*m_pBoxes);
        test_support::FailUnscriptedFileDialogs(*m_pDialogs);
    }

    // A Belvik console and the window with its map open in Hex View.
    void Open()
    {
        test_support::OpenMapWindow(m_console, "belvik", m_pDlg);
        ASSERT_TRUE(m_pDlg);
        Dlg().OnCommand(kIdcButtonHotSpotFirst);
        Dlg().OnCommand(kIdcHexView);
        ASSERT_FALSE(Map().m_bDecimalView);
    }
    CSorvantineDlg& Dlg() { return *m_pDlg; }
    const CMapState& Map() { return m_pDlg->State().map; }
    int DriverNumber(int nRow) { return Map().m_aControls[static_cast<std::size_t>(nRow)].m_nDriverIndex; }

    void Fault(int nRow, const std::string& strFault)
    {
        ASSERT_EQ(m_console.Run("fault 1 " + std::to_string(DriverNumber(nRow)) + " " + strFault), 0)
            << m_console.Output();
    }
    void Type(int nId, const std::string& strText)
    {
        auto* pEdit = Dlg().Item<QLineEdit>(nId);
        ASSERT_NE(pEdit, nullptr);
        pEdit->setFocus();
        pEdit->selectAll();
        QTest::keyClicks(pEdit, QString::fromStdString(strText));
    }
    // Gives push button nNumber a message and applies.
    void ApplyMessage(int nNumber, const std::string& strMidi)
    {
        Dlg().OnCommand(kIdcButtonHotSpotFirst + nNumber - 1);
        Type(kIdcUserMidi, strMidi);
        Dlg().OnCommand(kIdcApply);
    }
    // A Belvik map whose lines give push buttons 2, 3 and 4 messages of their own.
    std::string ChangingMap()
    {
        std::string strMap = "Velmaran Device Name: Mixdeck Belvik\r\n";
        for (int nRow = 1; nRow <= 3; ++nRow)
            strMap += std::to_string(DriverNumber(nRow)) + " | Button | Loaded " + std::to_string(nRow) +
                      " | b2 0" + std::to_string(nRow) + " | 05 | 70 |\r\n";
        return strMap;
    }
    void Load(const std::string& strBytes, const std::string& strName)
    {
        std::ofstream(m_folder.File(strName), std::ios::binary) << strBytes;
        m_pDialogs->Answer(m_folder.File(strName));
        Dlg().OnCommand(kCmdFileLoad);
    }
    std::string UserHeader()
    {
        auto* pLabel = Dlg().Item<CLabel>(kIdcHeaderUser);
        return pLabel ? pLabel->StoredText().toStdString() : std::string();
    }
    std::string Table()
    {
        EXPECT_EQ(m_console.Run("table 1"), 0);
        return m_console.Output();
    }

    // Every row against its control's line of the driver's table, and the panel against its row.
    void ExpectRowsAsTheDriverHoldsThem()
    {
        const auto aLines = ParseTable(Table());
        ASSERT_FALSE(aLines.empty());
        for (const Control& control : Map().m_aControls)
        {
            SCOPED_TRACE(control.m_strReference);
            const auto line = aLines.find(control.m_nDriverIndex);
            ASSERT_NE(line, aLines.end());
            EXPECT_EQ(control.m_bMappingUnknown, line->second.Unreadable());
            if (control.m_bMappingUnknown)
                EXPECT_EQ(control.m_strUserMidi + control.m_strUserReleased + control.m_strUserPressed, "");
            else
                EXPECT_EQ(control.m_strUserMidi + " | " + control.m_strUserReleased + " | " +
                              control.m_strUserPressed,
                          line->second.UserSide());
        }
        const CPropertyPanel& panel = Dlg().Editor()->Panel();
        if (!panel.HasControl() || Dlg().GetDlgItem(kIdcUserMidi)->isHidden())
            return;
        const Control& shown =
            Map().m_aControls[static_cast<std::size_t>(Map().RowOfSelection(*panel.ShownControl()))];
        EXPECT_EQ(Dlg().Item<QLineEdit>(kIdcUserMidi)->text().toStdString(), shown.m_strUserMidi);
        EXPECT_EQ(Dlg().Item<QLineEdit>(kIdcUserFirstValue)->text().toStdString(), shown.m_strUserReleased);
        EXPECT_EQ(Dlg().Item<QLineEdit>(kIdcUserSecondValue)->text().toStdString(), shown.m_strUserPressed);
    }

    CConsoleProcess m_console;
    CTempFolder m_folder;
    std::unique_ptr<CSorvantineDlg> m_pDlg;
};

TEST_F(DriverFaultsWindowTest, EveryRowShowsWhatTheDriverHoldsAfterAFault)
{
    const struct
    {
        Command command;
        const char* pszFault; // on push button 2 (row 1)
        std::vector<std::string> aBoxes;
        bool bEmptied; // the table could not be read: the editor shows no row
    } aCases[] = {
        {Command::Apply, "write-fails", {kFailed}, false},
        {Command::Apply, "read-length-5", {kUnknownButton2}, false},
        {Command::Apply, "bad-status", {kUnknownButton2}, false},
        {Command::Load,
         "write-fails",
         {"The map was loaded, but 1 of 3 lines of faults.ms could not be written into the driver: Push "
          "Button 02.\n\nThose controls show what the driver holds."},
         false},
        {Command::Load, "read-length-5", {kUnreadableButton2}, true},
        {Command::Load, "bad-status", {kUnreadableButton2}, true},
        {Command::Undo, "write-fails", {kFailed}, false},
        {Command::Undo, "read-length-5", {kUnknownButton2}, false},
        {Command::Undo, "bad-status", {kUnknownButton2}, false},
        {Command::Redo, "write-fails", {kFailed}, false},
        {Command::Redo, "read-length-5", {kUnknownButton2}, false},
        {Command::Redo, "bad-status", {kUnknownButton2}, false},
        {Command::Reset, "write-fails", {kResetQuestion}, false},
        {Command::Reset, "read-length-5", {kResetQuestion, kUnreadableButton2}, true},
        {Command::Reset, "bad-status", {kResetQuestion, kUnreadableButton2}, true},
    };
    const char* const aCommands[] = {"Apply", "Load", "Undo", "Redo", "Reset"};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::string(aCommands[static_cast<int>(c.command)]) + " with " + c.pszFault);
        m_pDlg.reset();
        m_console.Run("stop");
        Open();
        switch (c.command)
        {
        case Command::Apply:
            Fault(1, c.pszFault);
            ApplyMessage(2, "b1 07");
            break;
        case Command::Load:
            Fault(1, c.pszFault);
            Load(ChangingMap(), "faults.ms");
            break;
        case Command::Undo:
            ApplyMessage(2, "b1 07");
            ApplyMessage(2, "b1 08");
            Fault(1, c.pszFault);
            Dlg().MenuItem(kCmdEditUndo)->trigger();
            break;
        case Command::Redo:
            ApplyMessage(2, "b1 07");
            Dlg().MenuItem(kCmdEditUndo)->trigger();
            Fault(1, c.pszFault);
            Dlg().MenuItem(kCmdEditRedo)->trigger();
            break;
        case Command::Reset:
            ApplyMessage(2, "b1 07");
            Fault(1, c.pszFault);
            m_pBoxes->Answer(MessageBoxResult::Yes);
            Dlg().OnCommand(kCmdFileReset);
            break;
        }
        EXPECT_EQ(Texts(), c.aBoxes);
        EXPECT_EQ(Map().m_aControls.empty(), c.bEmptied);
        ExpectRowsAsTheDriverHoldsThem();
    }
}

TEST_F(DriverFaultsWindowTest, ALoadGoesOnPastLinesTheDriverRefusesAndMarksTheMapChanged)
{
    Open();
    Fault(2, "write-fails");
    Load(ChangingMap(), "faults.ms");
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "The map was loaded, but 1 of 3 lines of faults.ms could not be written into the "
                           "driver: Push Button 03.\n\nThose controls show what the driver holds."}));
    EXPECT_EQ(Dlg().windowTitle().toStdString(), "Sorvantine - faults.ms*");
    EXPECT_TRUE(Map().m_bModified);
    EXPECT_EQ(Map().m_strMapName, "faults.ms");
    // The lines around the refused one were written; the refused row keeps the driver's mapping
    // and only the name the file gave it, which the driver does not hold.
    const auto aLines = ParseTable(Table());
    EXPECT_EQ(aLines.at(DriverNumber(1)).strUserPressed, "b2 01 70");
    EXPECT_EQ(aLines.at(DriverNumber(2)).strUserPressed, "-");
    EXPECT_EQ(aLines.at(DriverNumber(3)).strUserPressed, "b2 03 70");
    EXPECT_EQ(Map().m_aControls[2].m_strUserMidi, Map().m_aControls[2].m_strMidi);
    EXPECT_EQ(Map().m_aControls[2].m_strUserName, "Loaded 2");
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 2), kModified);
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 3), kModified); // by its name
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 4), kModified);
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 5), kPlain);

    // Saved again, the map holds what the driver holds.
    m_pDialogs->Answer(m_folder.File("saved.ms"));
    Dlg().OnCommand(kCmdFileSaveAs);
    const std::string strSaved = ReadFile(m_folder.File("saved.ms"));
    EXPECT_NE(strSaved.find(std::to_string(DriverNumber(2)) + " | Button | Loaded 2 | " +
                            Map().m_aControls[2].m_strMidi + " | 00 | 7f |"),
              std::string::npos)
        << strSaved;
}

TEST_F(DriverFaultsWindowTest, ARowThatCannotBeReadSaysSoUntilItIsAppliedAgain)
{
    Open();
    Fault(1, "read-length-5");
    ApplyMessage(2, "b1 07");
    ASSERT_EQ(Texts(), (std::vector<std::string>{kUnknownButton2}));
    const Control& row = Map().m_aControls[1];
    ASSERT_TRUE(row.m_bMappingUnknown);
    EXPECT_EQ(UserHeader(), "Your Settings (unknown)");
    EXPECT_EQ(Dlg().Item<QLineEdit>(kIdcUserMidi)->text(), "");
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 2), kModified);
    // The driver took the write: the change can be undone.
    EXPECT_TRUE(Dlg().MenuItem(kCmdEditUndo)->isEnabled());
    test_support::SaveScreenshot(Dlg(), "window-belvik-unknown-row.png");

    // Its values stay empty through a switch of the views, which another control shown allows.
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 4);
    Dlg().OnCommand(kIdcDecView);
    ASSERT_TRUE(Map().m_bDecimalView);
    EXPECT_EQ(row.m_strUserReleased + row.m_strUserPressed, "");
    EXPECT_EQ(row.m_strPressed, "127");
    Dlg().OnCommand(kIdcHexView);
    EXPECT_EQ(row.m_strUserReleased + row.m_strUserPressed, "");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    EXPECT_EQ(UserHeader(), "Your Settings (unknown)");

    // A map cannot hold a row that says nothing.
    m_pDialogs->Answer(m_folder.File("unknown.ms"));
    Dlg().OnCommand(kCmdFileSaveAs);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{
                  "Push Button 02 cannot be saved: what the driver holds for it is unknown. Apply its "
                  "settings again, or read the controller again with File > New.\nThe map was not "
                  "saved."}));
    EXPECT_EQ(ReadFile(m_folder.File("unknown.ms")), "");

    // Once the driver answers in full, Apply shows what it holds again.
    Fault(1, "none");
    Type(kIdcUserFirstValue, "05");
    Type(kIdcUserSecondValue, "70");
    ApplyMessage(2, "b1 09");
    EXPECT_TRUE(Texts().empty());
    EXPECT_FALSE(row.m_bMappingUnknown);
    EXPECT_EQ(row.m_strUserMidi, "b1 09");
    EXPECT_EQ(UserHeader(), "Your Settings");
    ExpectRowsAsTheDriverHoldsThem();
}

TEST_F(DriverFaultsWindowTest, AConflictStaysMarkedWhenTheDriverRefusesTheMessageThatEndsIt)
{
    Open();
    ApplyMessage(2, "b1 07");
    m_pBoxes->Answer(MessageBoxResult::Ok); // applied anyway
    ApplyMessage(3, "b1 07");
    ASSERT_EQ(Texts().size(), 1u);
    const auto& conflicts = Dlg().Editor()->Markers().Lists().m_aConflicts;
    ASSERT_EQ(std::set<int>(conflicts.begin(), conflicts.end()), (std::set<int>{1, 2}));

    // Button 3 is to leave the group, but the driver keeps its shared message.
    Fault(2, "write-fails");
    ApplyMessage(3, "b1 08");
    EXPECT_EQ(Texts(), (std::vector<std::string>{kFailed}));
    EXPECT_EQ(Map().m_aControls[2].m_strUserMidi, "b1 07");
    EXPECT_EQ(std::set<int>(conflicts.begin(), conflicts.end()), (std::set<int>{1, 2}));
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 2), kConflict);
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 3), kConflict);
    ExpectRowsAsTheDriverHoldsThem();

    // Once its message is unknown, it shares it with nobody.
    Fault(2, "none");
    Fault(2, "read-length-5");
    ApplyMessage(3, "b1 09");
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_TRUE(conflicts.empty());
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 2), kModified);
    ExpectRowsAsTheDriverHoldsThem();
}

} // namespace
