// File > Save, Save As and Load in the real main window against a console of the test's own,
// with the file dialogs and boxes answered through the platform's hooks: the bytes saved, the
// driver's table after a load, the marks, the line rules and the stops.

#include "app/SorvantineDlg.h"
#include "editor/picture/ControllerPicture.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "res/Layout.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/MapWindow.h"
#include "support/ScriptedHooks.h"
#include "support/TempFolder.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include "support/QuestionsNeedAScript.h"
#include "support/ShortDeviceIoTimeout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using platform::MessageBoxRequest;
using platform::MessageBoxResult;

constexpr const char* kStopMessage = "An invalid argument was encountered.";
constexpr int kPlain = static_cast<int>(Look::Plain);
constexpr int kModified = static_cast<int>(Look::Modified);
constexpr int kConflict = static_cast<int>(Look::Conflict);

std::string ReadFile(const std::string& strPath)
{
    std::ifstream stream(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string ReadData(const std::string& strName)
{
    return ReadFile(std::string(SORVANTINE_TEST_DATA) + "/maps/" + strName);
}

std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> aLines;
    std::istringstream stream(strText);
    for (std::string strLine; std::getline(stream, strLine);)
        aLines.push_back(strLine);
    return aLines;
}

class MapFilesWindowTest : public test_support::CScriptedHooks, public testing::Test
{
protected:
    MapFilesWindowTest()
    {
        test_support::AnswerMessagesFailQuestions(*m_pBoxes);
        test_support::FailUnscriptedFileDialogs(*m_pDialogs);
    }

    // A console with one device of the model and a window with its map open.
    void Open(CConsoleProcess& console, const char* pszModel)
    {
        test_support::OpenMapWindow(console, pszModel, m_pDlg);
    }
    CSorvantineDlg& Dlg() { return *m_pDlg; }
    const CMapState& Map() { return m_pDlg->State().map; }

    // Save As to a file of the test's folder; returns the bytes written.
    std::string SaveAs(const std::string& strName)
    {
        m_pDialogs->Answer(m_folder.File(strName));
        Dlg().OnCommand(kCmdFileSaveAs);
        return ReadFile(m_folder.File(strName));
    }
    // Load of a file holding strBytes.
    void Load(const std::string& strBytes, const std::string& strName = "load.ms")
    {
        std::ofstream(m_folder.File(strName), std::ios::binary) << strBytes;
        m_pDialogs->Answer(m_folder.File(strName));
        Dlg().OnCommand(kCmdFileLoad);
    }

    // Replaces a field's text as a user does, then applies.
    void Type(int nId, const char* pszText)
    {
        auto* pEdit = Dlg().Item<QLineEdit>(nId);
        ASSERT_NE(pEdit, nullptr);
        pEdit->setFocus();
        pEdit->selectAll();
        QTest::keyClicks(pEdit, pszText);
    }

    std::string Table(CConsoleProcess& console)
    {
        EXPECT_EQ(console.Run("table 1"), 0);
        return console.Output();
    }
    // The write requests device 1's driver served.
    std::vector<std::string> Writes(CConsoleProcess& console)
    {
        EXPECT_EQ(console.Run("log 1"), 0);
        std::vector<std::string> aWrites;
        for (const std::string& strLine : Lines(console.Output()))
            if (strLine.find("  write ") != std::string::npos)
                aWrites.push_back(strLine.substr(strLine.find("write")));
        return aWrites;
    }
    // The line of driver control number n in a table the console printed.
    static std::string TableLine(const std::string& strTable, int nDriverIndex)
    {
        for (const std::string& strLine : Lines(strTable))
            if (strLine.rfind(std::to_string(nDriverIndex) + "  ", 0) == 0)
                return strLine;
        return {};
    }
    // Keeps a picture of the window in the artifacts folder, when the run names one.
    void SaveScreenshot(const QString& strName) { test_support::SaveScreenshot(Dlg(), strName); }
    // The rows of a marker list, once each.
    static std::set<int> Rows(const std::vector<int>& aRows) { return {aRows.begin(), aRows.end()}; }

    CConsoleProcess m_console;
    CTempFolder m_folder;
    std::unique_ptr<CSorvantineDlg> m_pDlg;
};

TEST_F(MapFilesWindowTest, SaveWritesEachModelsTableAsTheExpectedFile)
{
    const struct
    {
        const char* pszModel;
        const char* pszExpected;
        const char* pszHeader;
        std::size_t nLines;
        int nJogDriverIndex;
    } aCases[] = {
        {"ardo", "ardo_factory.ms", "Velmaran Device Name: Mixdeck Ardo", 94, 46},
        {"belvik", "belvik_factory.ms", "Velmaran Device Name: Mixdeck Belvik", 187, 47},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszModel);
        CConsoleProcess console;
        Open(console, c.pszModel);
        const std::string strName = std::string(c.pszModel) + ".ms";
        m_pDialogs->Answer(m_folder.File(c.pszModel)); // the dialog adds the extension
        Dlg().OnCommand(kCmdFileSave);                 // untitled: Save asks for a name
        ASSERT_EQ(m_pDialogs->TakeShown().size(), 1u);

        const std::string strBytes = ReadFile(m_folder.File(strName));
        EXPECT_EQ(strBytes, ReadData(c.pszExpected));
        const auto aLines = Lines(strBytes);
        ASSERT_EQ(aLines.size(), c.nLines);
        EXPECT_EQ(aLines[0], std::string(c.pszHeader) + "\r");
        EXPECT_EQ(std::count(strBytes.begin(), strBytes.end(), '\n'), static_cast<long>(c.nLines));
        EXPECT_EQ(strBytes.find("\n\r"), std::string::npos);
        for (const std::string& strLine : aLines)
        {
            const bool bJog = strLine.find(" | J | ") != std::string::npos;
            EXPECT_EQ(std::count(strLine.begin(), strLine.end(), '|'), strLine == aLines[0] ? 0
                                                                       : bJog               ? 8
                                                                                            : 6)
                << strLine;
        }
        EXPECT_NE(strBytes.find(std::to_string(c.nJogDriverIndex) + " | J | "), std::string::npos);
        EXPECT_EQ(Dlg().windowTitle().toStdString(), "Sorvantine - " + strName);
        EXPECT_EQ(Map().m_strMapName, strName);
        EXPECT_EQ(Map().m_strMapPath, m_folder.File(strName));
        EXPECT_FALSE(Map().m_bModified);
        EXPECT_TRUE(Texts().empty());
        m_pDlg.reset();
    }
}

TEST_F(MapFilesWindowTest, DecViewAndHexViewSaveTheSameBytes)
{
    Open(m_console, "ardo");
    // Button 2 gets the values 5 and 100, which Dec View holds as "05" and "100" and Hex View as
    // "05" and "64"; pot 1 gets a name.
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Type(kIdcUserFirstValue, "5");
    Type(kIdcUserSecondValue, "100");
    Dlg().OnCommand(kIdcApply);
    Dlg().OnCommand(kIdcPotHotSpotFirst);
    Type(kIdcUserName, "Gain Mine");
    Dlg().OnCommand(kIdcApply);
    ASSERT_TRUE(Texts().empty());
    ASSERT_EQ(Map().m_aControls[1].m_strUserReleased, "05");

    const std::string strDecimal = SaveAs("dec.ms");
    Dlg().OnCommand(kIdcHexView);
    ASSERT_FALSE(Map().m_bDecimalView);
    const std::string strHex = SaveAs("hex.ms");
    EXPECT_EQ(strDecimal, strHex);
    EXPECT_NE(strHex.find("13 | Button | Kill Treble DA | 90 0d | 05 | 64 |\r\n"), std::string::npos);
    EXPECT_NE(strHex.find("50 | P | Gain Mine | b0 32 | 7f | 00 |\r\n"), std::string::npos);
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - hex.ms");
}

TEST_F(MapFilesWindowTest, SaveResetLoadRestoresTheDriversTableAndTheMarks)
{
    Open(m_console, "belvik");
    // Button 2 gets a new message and values; button 3 the same message (a conflict, applied
    // anyway); pot 1 a name.
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Dlg().OnCommand(kIdcHexView);
    ASSERT_FALSE(Map().m_bDecimalView);
    Type(kIdcUserMidi, "b107");
    Type(kIdcUserFirstValue, "05");
    Type(kIdcUserSecondValue, "70");
    Dlg().OnCommand(kIdcApply);
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 2);
    Type(kIdcUserMidi, "b107");
    m_pBoxes->Answer(MessageBoxResult::Ok);
    Dlg().OnCommand(kIdcApply);
    Dlg().OnCommand(kIdcPotHotSpotFirst);
    Type(kIdcUserName, "Gain Mine");
    Dlg().OnCommand(kIdcApply);
    ASSERT_EQ(Texts().size(), 1u); // the conflict question
    const std::string strEdited = Table(m_console);
    const auto aModified = Rows(Dlg().Editor()->Markers().Lists().m_aModified);
    const auto aConflicts = Rows(Dlg().Editor()->Markers().Lists().m_aConflicts);
    ASSERT_EQ(aConflicts, (std::set<int>{1, 2}));
    const std::string strSaved = SaveAs("round.ms");

    m_pBoxes->Answer(MessageBoxResult::Yes);
    Dlg().OnCommand(kCmdFileReset);
    Texts();
    ASSERT_NE(Table(m_console), strEdited);
    ASSERT_EQ(Dlg().windowTitle(), "Sorvantine - Map.ms*");

    Load(strSaved, "round.ms");
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Table(m_console), strEdited);
    EXPECT_EQ(Rows(Dlg().Editor()->Markers().Lists().m_aModified), aModified);
    EXPECT_EQ(Rows(Dlg().Editor()->Markers().Lists().m_aConflicts), aConflicts);
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 2), kConflict);
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 3), kConflict);
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Pot, 1), kModified);
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 6), kPlain);
    EXPECT_EQ(Map().m_aControls[1].m_strUserReleased, "05");
    EXPECT_EQ(
        Map().m_aControls[static_cast<std::size_t>(Map().RowOfSelection(ControlKind::Pot, 1))].m_strUserName,
        "Gain Mine");
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - round.ms");
    EXPECT_EQ(Map().m_strMapPath, m_folder.File("round.ms"));
    EXPECT_FALSE(Map().m_bModified);
    SaveScreenshot("window-belvik-loaded.png");
    EXPECT_EQ(SaveAs("again.ms"), strSaved);
}

TEST_F(MapFilesWindowTest, AMapOfTheOtherModelIsRefusedAndNothingIsWritten)
{
    const struct
    {
        const char* pszDevice;
        const char* pszMap;
        const char* pszMessage;
    } aCases[] = {
        {"belvik", "ardo_factory.ms", "Load failed.\n\nYou are trying to load a Ardo map on a Belvik device"},
        {"ardo", "belvik_factory.ms", "Load failed.\n\nYou are trying to load a Belvik map on a Ardo device"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszDevice);
        CConsoleProcess console;
        Open(console, c.pszDevice);
        const std::string strTable = Table(console);
        const int nModel = Map().m_nModel;
        Load(ReadData(c.pszMap));
        const auto aShown = m_pBoxes->TakeShown();
        ASSERT_EQ(aShown.size(), 1u);
        EXPECT_EQ(aShown[0], (MessageBoxRequest{c.pszMessage, "Sorvantine"}));
        EXPECT_TRUE(Writes(console).empty());
        EXPECT_EQ(Table(console), strTable);
        EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - Map.ms*");
        EXPECT_EQ(Map().m_nModel, nModel);
        EXPECT_TRUE(Map().m_strMapName.empty());
        m_pDlg.reset();
    }
}

TEST_F(MapFilesWindowTest, LoadFollowsTheLineRules)
{
    Open(m_console, "ardo");
    ASSERT_TRUE(Map().m_bDecimalView);
    const std::string strLong = "37 | Button | Long Line | 91 25 | 00 | 7f |";
    Load("A header that names no model\r\n"
         "18 |  Button  |   Padded Name   |  91 12  | 00 | 7f |\r\n"
         "13 | Button | Short | 91 0d |\r\n"                             // 29 characters: skipped
             + strLong + std::string(270 - strLong.size(), ' ') + "\r\n" // in two pieces, the second short
             + "45 | Button | No Such Row | 91 2d | 00 | 7f |\r\n"
               "22 | Button | Shared One | 92 40 | 00 | 7f |\r\n"
               "16 | Button | Shared Two | 92 40 | 00 | 7f |\r\n"
               "46 | J | Jog Wheel DA | b0 2e | 7f | 41 | 01 | 3f |\r\n"
               "-18 | Button | Signed Number | 91 00 | 00 | 7f |\r\n" // no row, not driver number 0
               "Keypad | Button | A Word | 91 01 | 00 | 7f |\r\n",
         "rules.ms");
    EXPECT_TRUE(Texts().empty());

    const std::string strTable = Table(m_console);
    EXPECT_NE(TableLine(strTable, 18).find("user 91 12 7f / 91 12 00"), std::string::npos) << strTable;
    EXPECT_NE(TableLine(strTable, 13).find("user - / -"), std::string::npos) << strTable;
    EXPECT_NE(TableLine(strTable, 37).find("user 91 25 7f / 91 25 00"), std::string::npos) << strTable;
    EXPECT_NE(TableLine(strTable, 45).find("user - / -"), std::string::npos) << strTable;
    EXPECT_NE(TableLine(strTable, 22).find("user 92 40 7f / 92 40 00"), std::string::npos) << strTable;
    EXPECT_NE(TableLine(strTable, 16).find("user 92 40 7f / 92 40 00"), std::string::npos) << strTable;
    EXPECT_NE(TableLine(strTable, 0).find("user - / -"), std::string::npos) << strTable;
    EXPECT_EQ(Writes(m_console).size(), 4u);

    const auto& aControls = Map().m_aControls;
    EXPECT_EQ(aControls[0].m_strUserName, "Padded Name");
    EXPECT_EQ(aControls[0].m_strUserMidi, "91 12");
    EXPECT_EQ(aControls[0].m_strUserData1, "F#0");
    EXPECT_EQ(aControls[1].m_strUserName, "Kill Treble DA");
    EXPECT_EQ(aControls[2].m_strUserName, "Long Line");
    EXPECT_EQ(Rows(Dlg().Editor()->Markers().Lists().m_aConflicts), (std::set<int>{3, 4}));
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 4), kConflict);
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 5), kConflict);
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 1), kModified);
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - rules.ms");

    // Dec View holds the jog's clockwise values in decimal; the file holds them in hex again.
    EXPECT_EQ(aControls[61].m_strUserCwSlow, "01");
    EXPECT_EQ(aControls[61].m_strUserCwFast, "63");
    const std::string strSaved = SaveAs("saved.ms");
    EXPECT_NE(strSaved.find("46 | J | Jog Wheel DA | b0 2e | 7f | 41 | 01 | 3f |\r\n"), std::string::npos);
    EXPECT_NE(strSaved.find("18 | Button | Padded Name | 91 12 | 00 | 7f |\r\n"), std::string::npos);
}

TEST_F(MapFilesWindowTest, ALineThatCannotBeLoadedStopsTheLoadThere)
{
    Open(m_console, "ardo");
    const struct
    {
        const char* pszWhat;
        const char* pszLine;
    } aCases[] = {
        {"a line that runs out of fields", "13 | Button | Runs Out Of Fields Here |"},
        {"a message that is no message", "13 | Button | Bad Message | 9z 0d | 00 | 7f |"},
        {"a value the driver cannot hold", "13 | Button | Bad Value | 90 0d | 80 | 7f |"},
        {"a message text that is too short", "13 | Button | Too Short Message | 90 | 00 | 7f |"},
    };
    int nCase = 0;
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        const std::string strFirst = "93 4" + std::to_string(nCase++);
        Load("Velmaran Device Name: Mixdeck Ardo\r\n"
             "18 | Button | Applied | " +
             strFirst + " | 00 | 7f |\r\n" + c.pszLine +
             "\r\n"
             "37 | Button | Never | 93 25 | 00 | 7f |\r\n");
        const auto aShown = m_pBoxes->TakeShown();
        ASSERT_EQ(aShown.size(), 1u);
        EXPECT_EQ(aShown[0], (MessageBoxRequest{kStopMessage, "Sorvantine", MessageBoxButtons::Ok,
                                                MessageBoxIcon::Error}));
        const std::string strTable = Table(m_console);
        EXPECT_NE(TableLine(strTable, 18).find("user " + strFirst + " 7f"), std::string::npos) << strTable;
        EXPECT_NE(TableLine(strTable, 13).find("user - / -"), std::string::npos) << strTable;
        EXPECT_NE(TableLine(strTable, 37).find("user - / -"), std::string::npos) << strTable;
        EXPECT_EQ(Map().m_aControls[0].m_strUserName, "Applied");
        EXPECT_EQ(Map().m_aControls[1].m_strUserName, "Kill Treble DA");
        // The map stays untitled, and the lines applied make it modified.
        EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - Map.ms*");
        EXPECT_TRUE(Map().m_strMapName.empty() && Map().m_strMapPath.empty());
        EXPECT_TRUE(Map().m_bModified);
        EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 1), kModified);
    }
}

TEST_F(MapFilesWindowTest, AFileWithNoControlOfTheModelLoadsNothingAndSaysSo)
{
    Open(m_console, "belvik");
    const std::string strMap = SaveAs("mine.ms");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Type(kIdcUserName, "Kept Name");
    Dlg().OnCommand(kIdcApply);
    ASSERT_EQ(Dlg().windowTitle().toStdString(), "Sorvantine - mine.ms*");
    const std::string strTable = Table(m_console);
    EXPECT_EQ(m_console.Run("log 1 --clear"), 0);

    // The same map in UTF-16: every line reads as a short piece.
    std::string strUtf16 = "\xFF\xFE";
    for (char c : strMap)
        strUtf16 += std::string{c, '\0'};
    const std::string strHeader = "Velmaran Device Name: Mixdeck Belvik\r\n";
    const struct
    {
        const char* pszWhat;
        std::string strBytes;
    } aCases[] = {
        {"an empty file", ""},
        {"a header only", strHeader},
        {"no header: the first line is taken as one", strMap.substr(strMap.find('\n') + 1, 60)},
        {"another header", "Velmaran Device Name: Mixdeck Other\r\nnothing here\r\n"},
        {"UTF-16", strUtf16},
        {"driver numbers the model does not have",
         strHeader + "186 | Button | Past The Last | 90 3c | 00 | 7f |\r\n-1 | Button | Signed | 90 3c | 00 "
                     "| 7f |\r\n"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        Load(c.strBytes, "empty.ms");
        EXPECT_EQ(Texts(), (std::vector<std::string>{
                               "empty.ms holds no control of a Mixdeck Belvik map: nothing was loaded."}));
        EXPECT_EQ(Dlg().windowTitle().toStdString(), "Sorvantine - mine.ms*");
        EXPECT_TRUE(Map().m_bModified);
        EXPECT_EQ(Map().m_strMapName, "mine.ms");
        EXPECT_EQ(Map().m_aControls[1].m_strUserName, "Kept Name");
        EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 2), kModified);
    }
    EXPECT_TRUE(Writes(m_console).empty());
    EXPECT_EQ(Table(m_console), strTable);
}

TEST_F(MapFilesWindowTest, ALoadThatStopsHavingChangedNothingKeepsTheModifiedMark)
{
    Open(m_console, "ardo");
    const std::string strMap = SaveAs("same.ms");
    const auto aLines = Lines(strMap);
    const std::string strHeader = aLines[0] + "\n";
    const std::string strBad = "13 | Button | Bad Message | 9z 0d | 00 | 7f |\r\n";
    const struct
    {
        const char* pszWhat;
        std::string strBytes;
    } aCases[] = {
        {"a line the table holds already, then a stop", strHeader + aLines[1] + "\n" + strBad},
        {"a stop first", strHeader + strBad + aLines[1] + "\n"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        Load(c.strBytes);
        EXPECT_EQ(Texts(), (std::vector<std::string>{kStopMessage}));
        EXPECT_EQ(Dlg().windowTitle().toStdString(), "Sorvantine - same.ms");
        EXPECT_FALSE(Map().m_bModified);
    }
    EXPECT_TRUE(Writes(m_console).empty());
}

TEST_F(MapFilesWindowTest, ADriverThatNeverAnswersStopsTheLoadWithOneMessage)
{
    const CShortDeviceIoTimeout shortWait;
    Open(m_console, "belvik");
    const std::string strMap = SaveAs("kept.ms");
    ASSERT_EQ(m_console.Run("fault 1 hang"), 0) << m_console.Output();

    m_pBoxes->Answer(MessageBoxResult::Ok);
    const auto start = std::chrono::steady_clock::now();
    Load(strMap, "kept.ms");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"The driver of Velmaran Mixdeck Belvik (1) could not be reached: "
                                        "the mapping of Push Button 01 could not be read."}));
    EXPECT_TRUE(Map().m_aControls.empty());
    EXPECT_FALSE(Map().m_bMapOpen);
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine");
    EXPECT_FALSE(Dlg().Picture()->IsBuilt());

    ASSERT_EQ(m_console.Run("fault 1 none"), 0);
    EXPECT_TRUE(Writes(m_console).empty());
    // Once the driver answers again the same file loads.
    Load(strMap, "kept.ms");
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(Map().m_aControls.size(), 186u);
    EXPECT_EQ(Dlg().windowTitle(), "Sorvantine - kept.ms");
}

TEST_F(MapFilesWindowTest, TheCloseQuestionSavesThroughSave)
{
    Open(m_console, "ardo");
    SaveAs("closing.ms");
    Dlg().OnCommand(kIdcButtonHotSpotFirst);
    Type(kIdcUserName, "Renamed");
    Dlg().OnCommand(kIdcApply);
    ASSERT_EQ(Dlg().windowTitle(), "Sorvantine - closing.ms*");

    m_pBoxes->Answer(MessageBoxResult::Yes);
    Dlg().close();
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Do you want to save a copy of your current midi map before exiting ?"}));
    EXPECT_TRUE(m_pDialogs->Shown().size() == 1u); // only the first Save As asked for a file
    EXPECT_NE(ReadFile(m_folder.File("closing.ms")).find("18 | Button | Renamed | 90 12 | 00 | 7f |\r\n"),
              std::string::npos);
}

} // namespace
