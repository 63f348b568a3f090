// The property panel in the real main window against a console of the test's own: what a
// selection shows and enables, typing and Apply with the driver's requests, conflicts, Cancel,
// the Dec/Hex views and the keyboard.

#include "app/SorvantineDlg.h"
#include "editor/picture/ControllerPicture.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/ScriptedHooks.h"
#include "widgets/Label.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <functional>

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace
{

using platform::MessageBoxButtons;
using platform::MessageBoxResult;

constexpr int kApply = kIdcApply;

class PanelWindowTest : public test_support::CScriptedBoxes, public testing::Test
{
protected:
    PanelWindowTest()
    {
        m_pBoxes->SetUnscriptedHandler(
            [](const platform::MessageBoxRequest& request)
            {
                ADD_FAILURE() << "unexpected box: " << request;
                return MessageBoxResult::Cancel;
            });
    }

    // A console with one device of the model and a window with its map open.
    void Open(const char* pszModel)
    {
        ASSERT_TRUE(m_console.Serve(pszModel));
        m_pDlg = std::make_unique<CSorvantineDlg>();
        ASSERT_TRUE(m_pDlg->Create());
        m_pDlg->OnCommand(kCmdFileNew);
        ASSERT_TRUE(Dlg().State().map.m_bMapOpen);
    }
    CSorvantineDlg& Dlg() { return *m_pDlg; }
    QLineEdit* Edit(int nId) { return Dlg().Item<QLineEdit>(nId); }
    QString Shown(int nId)
    {
        if (auto* pLabel = Dlg().Item<CLabel>(nId))
            return pLabel->StoredText();
        if (auto* pEdit = Edit(nId))
            return pEdit->text();
        return {};
    }
    bool Enabled(int nId) { return Dlg().GetDlgItem(nId)->isEnabled(); }
    bool Visible(int nId) { return !Dlg().GetDlgItem(nId)->isHidden(); }

    // Replaces a field's text as a user does: select all, type.
    void Type(int nId, const QString& text)
    {
        QLineEdit* pEdit = Edit(nId);
        ASSERT_NE(pEdit, nullptr);
        pEdit->setFocus();
        pEdit->selectAll();
        if (text.isEmpty())
        {
            QTest::keyClick(pEdit, Qt::Key_Delete);
            return;
        }
        // One key press per character, with the character as its text (QTest knows ASCII only).
        for (const QChar c : text)
        {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(pEdit, &press);
        }
    }

    std::string Table(int nDevice = 1)
    {
        EXPECT_EQ(m_console.Run("table " + std::to_string(nDevice)), 0);
        return m_console.Output();
    }
    // The requests in device 1's log (the channel's opens left out).
    std::vector<std::string> LogLines()
    {
        EXPECT_EQ(m_console.Run("log 1"), 0);
        std::istringstream lines(m_console.Output());
        std::vector<std::string> aLines;
        for (std::string strLine; std::getline(lines, strLine);)
            if (strLine.find("open") == std::string::npos)
                aLines.push_back(strLine);
        return aLines;
    }
    std::size_t Writes()
    {
        std::size_t n = 0;
        for (const auto& strLine : LogLines())
            n += strLine.find("write") != std::string::npos ? 1 : 0;
        return n;
    }

    void SaveScreenshot(const QString& strName) { test_support::SaveScreenshot(Dlg(), strName); }

    CConsoleProcess m_console;
    std::unique_ptr<CSorvantineDlg> m_pDlg;
};

TEST_F(PanelWindowTest, ASelectionShowsTheControlAndEnablesByTheTable)
{
    Open("belvik");
    const struct
    {
        int nCommand;
        const char* pszReference;
        bool bNameEnabled;
        bool bValuesEnabled;
        const char* pszFirstCaption;
    } aCases[] = {
        {kIdcButtonHotSpotFirst + 3, "Push Button 04", false, false, "Released:"}, // locked on the Belvik
        {kIdcButtonHotSpotFirst + 1, "Push Button 02", true, true, "Released:"},
        {kIdcFaderHotSpotFirst + 2, "Fader 03", true, false, "Full Down / Left:"},
        {kIdcPotHotSpotFirst + 6, "P07", true, false, "Full ClockWise:"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszReference);
        Dlg().OnCommand(c.nCommand);
        EXPECT_TRUE(Visible(kIdcUserName));
        EXPECT_EQ(Shown(kIdcReferenceText), c.pszReference);
        EXPECT_EQ(Shown(kIdcCaptionFirstValue), c.pszFirstCaption);
        for (int nId : {kIdcUserName, kIdcUserMsgType, kIdcUserData1})
            EXPECT_EQ(Enabled(nId), c.bNameEnabled) << nId;
        for (int nId : {kIdcUserFirstValue, kIdcUserSecondValue})
            EXPECT_EQ(Enabled(nId), c.bValuesEnabled) << nId;
        EXPECT_FALSE(Enabled(kApply));
        // Dec View: the type list and the data field, not the hex message field.
        EXPECT_FALSE(Visible(kIdcUserMidi));
        EXPECT_TRUE(Visible(kIdcUserMsgType));
    }
    SaveScreenshot("panel-belvik-pot-dec.png");
}

TEST_F(PanelWindowTest, ANameLongerThanTheFieldsLimitStaysWhole)
{
    Open("belvik");
    // A name longer than one can type, as a map file edited by hand may bring.
    const std::string strName = "Kill Treble Deck A (left)";
    Dlg().State().map.m_aControls[1].m_strUserName = strName;
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    EXPECT_EQ(Shown(kIdcUserName).toStdString(), strName);
    Type(kIdcUserData1, "119");
    Dlg().OnCommand(kApply);
    EXPECT_TRUE(m_pBoxes->Shown().empty());
    EXPECT_EQ(Dlg().State().map.m_aControls[1].m_strUserName, strName);
    // Typing keeps to the limit.
    Type(kIdcUserName, "A name of more than eighteen");
    EXPECT_EQ(Shown(kIdcUserName).size(), 18);
}

TEST_F(PanelWindowTest, OneTypedCharacterEnablesApplyAndAFillNever)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 3); // Ardo push button 4: not locked
    EXPECT_TRUE(Enabled(kIdcUserFirstValue));
    EXPECT_FALSE(Enabled(kApply));
    for (int nId : {kIdcUserName, kIdcUserData1, kIdcUserFirstValue, kIdcUserSecondValue})
    {
        Dlg().OnCommand(kIdcButtonHotSpotFirst + 2);
        Dlg().OnCommand(kIdcButtonHotSpotFirst + 3);
        ASSERT_FALSE(Enabled(kApply)) << nId;
        QTest::keyClick(Edit(nId), Qt::Key_End);
        QTest::keyClick(Edit(nId), Qt::Key_Backspace);
        EXPECT_TRUE(Enabled(kApply)) << nId;
        EXPECT_TRUE(Enabled(kIdcCancelEdit)) << nId;
    }
}

TEST_F(PanelWindowTest, ApplyInHexViewWritesBothMessagesAndMarksTheControl)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Dlg().OnCommand(kIdcHexView);
    ASSERT_FALSE(Dlg().State().map.m_bDecimalView);
    EXPECT_TRUE(Visible(kIdcUserMidi));
    EXPECT_EQ(Edit(kIdcUserFirstValue)->maxLength(), 2);

    Type(kIdcUserMidi, "b007");
    Type(kIdcUserFirstValue, "5");
    Type(kIdcUserSecondValue, "7f");
    const std::size_t nWritesBefore = Writes();
    Dlg().OnCommand(kApply);

    EXPECT_TRUE(m_pBoxes->Shown().empty());
    EXPECT_EQ(Shown(kIdcUserMidi), "b0 07"); // the blank was put in before the checks
    EXPECT_EQ(Shown(kIdcUserFirstValue), "05");
    const Control& control = Dlg().State().map.m_aControls[1];
    EXPECT_EQ(control.m_strUserMidi, "b0 07");
    EXPECT_EQ(control.m_strUserReleased, "05");
    EXPECT_EQ(control.m_strUserMsgType, "CC");
    EXPECT_EQ(control.m_strUserData1, "7");
    EXPECT_EQ(Writes(), nWritesBefore + 1);
    EXPECT_NE(Table().find("user b0 07 7f / b0 07 05"), std::string::npos) << Table();
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 2), 1); // modified
    EXPECT_FALSE(Enabled(kApply));
    EXPECT_TRUE(Dlg().State().map.m_bModified);
    SaveScreenshot("panel-ardo-button-hex.png");
}

TEST_F(PanelWindowTest, InvalidTextsAreRefusedWithTheirMessageAndFocus)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Dlg().OnCommand(kIdcHexView);
    const struct
    {
        int nField;
        const char* pszText;
        const char* pszMessage;
        int nFocus;
    } aCases[] = {
        {kIdcUserMidi, "b0", "The Midi field is invalid!", kIdcUserMidi},
        {kIdcUserMidi, "b0070", "The Midi field is invalid!", kIdcUserMidi},
        {kIdcUserMidi, "", "The Midi field is empty!", kIdcUserMidi},
        {kIdcUserMidi, "7f 10", "The Midi field is invalid!", kIdcUserMidi},
        {kIdcUserMidi, "90 80", "The Midi field is invalid!", kIdcUserMidi},
        {kIdcUserName, "", "The Name field is empty!", kIdcUserName},
        {kIdcUserName, "Deck|A",
         "The Name field cannot hold the character \"|\": map files use it to separate "
         "their fields.",
         kIdcUserName},
        {kIdcUserFirstValue, "", "Empty value!", kIdcUserFirstValue},
        {kIdcUserFirstValue, "g0", "Not a valid hex number!", kIdcUserFirstValue},
        {kIdcUserSecondValue, "80", "Value must be between 00 and 7F!", kIdcUserSecondValue},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszText);
        Dlg().OnCommand(kIdcCancelEdit);
        Type(c.nField, QString::fromLatin1(c.pszText));
        m_pBoxes->Answer(MessageBoxResult::Ok);
        const std::size_t nWrites = Writes();
        Dlg().OnCommand(kApply);
        const auto aShown = m_pBoxes->TakeShown();
        ASSERT_EQ(aShown.size(), 1u);
        EXPECT_EQ(aShown[0].strText, c.pszMessage);
        EXPECT_EQ(aShown[0].strCaption, "");
        EXPECT_EQ(Dlg().focusWidget(), Dlg().GetDlgItem(c.nFocus));
        EXPECT_TRUE(Enabled(kApply)); // the user can correct and apply again
        EXPECT_EQ(Writes(), nWrites);
    }
}

TEST_F(PanelWindowTest, OnlyAChangedNameSendsNothing)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 4);
    const std::size_t nLines = LogLines().size();
    Type(kIdcUserName, "Cue A");
    Dlg().OnCommand(kApply);
    EXPECT_TRUE(m_pBoxes->Shown().empty());
    EXPECT_EQ(LogLines().size(), nLines);
    EXPECT_EQ(Dlg().State().map.m_aControls[4].m_strUserName, "Cue A");
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 5), 1);
}

TEST_F(PanelWindowTest, AFailedWriteSaysSoAndRestoresThePanel)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    const Control before = Dlg().State().map.m_aControls[1];
    ASSERT_EQ(m_console.Run("fault 1 " + std::to_string(before.m_nDriverIndex) + " write-fails"), 0)
        << m_console.Output();
    Type(kIdcUserData1, "70");
    m_pBoxes->Answer(MessageBoxResult::Ok);
    Dlg().OnCommand(kApply);
    const auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strText, "Midi mapping failed!");
    EXPECT_EQ(aShown[0].strCaption, "Sorvantine");
    EXPECT_EQ(Shown(kIdcUserData1).toStdString(), before.m_strUserData1);
    EXPECT_EQ(Dlg().State().map.m_aControls[1].m_strUserMidi, before.m_strUserMidi);
    EXPECT_FALSE(Enabled(kApply));
    EXPECT_TRUE(Dlg().State().map.m_bModified);
}

TEST_F(PanelWindowTest, AConflictAsksAndCancelWritesNothingWhileOkListsBoth)
{
    Open("ardo");
    const std::string strTaken = Dlg().State().map.m_aControls[6].m_strUserData1; // button 7's note
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 7);                                  // button 8
    auto* pTypes = Dlg().Item<QComboBox>(kIdcUserMsgType);
    pTypes->setCurrentIndex(
        pTypes->findText(QString::fromStdString(Dlg().State().map.m_aControls[6].m_strUserMsgType)));
    Type(kIdcUserData1, QString::fromStdString(strTaken));
    // Button 8 keeps its channel, so the two collide only because the Ardo has both on one.
    const auto channel = [this](int nRow)
    { return Dlg().State().map.m_aControls[static_cast<std::size_t>(nRow)].m_strUserMidi.substr(1, 1); };
    ASSERT_EQ(channel(6), channel(7));
    const std::size_t nWrites = Writes();

    m_pBoxes->Answer(MessageBoxResult::Cancel);
    Dlg().OnCommand(kApply);
    auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strCaption, "Midi Mapping Conflict");
    EXPECT_EQ(aShown[0].buttons, MessageBoxButtons::OkCancel);
    EXPECT_EQ(Writes(), nWrites);
    EXPECT_TRUE(Dlg().Editor()->Markers().Lists().m_aConflicts.empty());
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 7), 0);
    EXPECT_TRUE(Enabled(kApply));

    m_pBoxes->Answer(MessageBoxResult::Ok);
    Dlg().OnCommand(kApply);
    EXPECT_EQ(m_pBoxes->TakeShown().size(), 1u);
    EXPECT_EQ(Writes(), nWrites + 1);
    EXPECT_EQ(Dlg().Editor()->Markers().Lists().m_aConflicts, (std::vector<int>{6, 7}));
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 7), 3);
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 8), 3);
}

TEST_F(PanelWindowTest, DecAndHexSwitchEveryValueAndKeepApplysState)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    const Control& control = Dlg().State().map.m_aControls[1];
    ASSERT_EQ(control.m_strUserPressed, "127");
    EXPECT_EQ(Edit(kIdcUserFirstValue)->maxLength(), 3);

    Dlg().OnCommand(kIdcHexView);
    EXPECT_EQ(control.m_strUserPressed, "7f");
    EXPECT_EQ(Dlg().State().map.m_aControls[0].m_strPressed, "7f");
    EXPECT_EQ(Shown(kIdcUserSecondValue), "7f");
    EXPECT_EQ(Shown(kIdcFactorySecondValue), "7f");
    EXPECT_EQ(Edit(kIdcUserSecondValue)->maxLength(), 2);
    EXPECT_FALSE(Enabled(kApply));

    Type(kIdcUserFirstValue, "05");
    ASSERT_TRUE(Enabled(kApply));
    Dlg().OnCommand(kIdcDecView);
    EXPECT_EQ(control.m_strUserPressed, "127");
    EXPECT_EQ(Shown(kIdcUserFirstValue), "05");
    EXPECT_TRUE(Enabled(kApply));
    EXPECT_EQ(Edit(kIdcUserFirstValue)->maxLength(), 3);

    // A field that is not valid keeps the view.
    Dlg().OnCommand(kIdcCancelEdit);
    Dlg().OnCommand(kIdcHexView);
    Type(kIdcUserName, "");
    m_pBoxes->Answer(MessageBoxResult::Ok);
    Dlg().OnCommand(kIdcDecView);
    EXPECT_EQ(m_pBoxes->TakeShown().size(), 1u);
    EXPECT_FALSE(Dlg().State().map.m_bDecimalView);
    EXPECT_EQ(control.m_strUserPressed, "7f");
}

TEST_F(PanelWindowTest, CancelPutsBackTheRecordsTexts)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    const Control& control = Dlg().State().map.m_aControls[1];
    Type(kIdcUserName, "Something else");
    Type(kIdcUserSecondValue, "12");
    Dlg().OnCommand(kIdcCancelEdit);
    EXPECT_EQ(Shown(kIdcUserName).toStdString(), control.m_strUserName);
    EXPECT_EQ(Shown(kIdcUserSecondValue).toStdString(), control.m_strUserPressed);
    EXPECT_FALSE(Enabled(kApply));
    EXPECT_FALSE(Enabled(kIdcCancelEdit));
}

TEST_F(PanelWindowTest, TheSelectorFindsStatesPotsAndLeds)
{
    Open("belvik");
    auto* pSelector = Dlg().Item<QComboBox>(kIdcControlSelector);
    ASSERT_NE(pSelector, nullptr);
    const auto choose = [&](const char* pszEntry)
    {
        const int nIndex = pSelector->findText(QString::fromLatin1(pszEntry));
        ASSERT_GE(nIndex, 0) << pszEntry;
        pSelector->setCurrentIndex(nIndex);
        emit pSelector->activated(nIndex);
    };
    choose("State 03");
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "Button");
    EXPECT_EQ(Dlg().Editor()->Panel().ShownNumber(), 61);
    choose("LED 30");
    EXPECT_EQ(Dlg().Editor()->Panel().ViewTab(), 2);
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "LED");
    EXPECT_TRUE(Shown(kIdcReferenceText).contains("LED 30"));
    choose("LED 50");
    EXPECT_EQ(Dlg().Editor()->Panel().ViewTab(), 3);
    EXPECT_TRUE(Shown(kIdcReferenceText).contains("LED 50"));
    choose("P05");
    EXPECT_EQ(Dlg().Editor()->Panel().ViewTab(), 1);
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "P");
    EXPECT_EQ(Dlg().Editor()->Panel().ShownNumber(), 5);
}

TEST_F(PanelWindowTest, AButtonInTheLedsViewSelectsItsLamp)
{
    Open("ardo");
    Dlg().OnCommand(kIdcViewTabLeds);
    const auto& aOwners = Dlg().State().map.m_aLedButtons;
    ASSERT_FALSE(aOwners.empty());
    const int nButton = aOwners[0];
    Dlg().OnCommand(kIdcButtonHotSpotFirst + nButton - 1);
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "LED");
    EXPECT_EQ(Dlg().Editor()->Panel().ShownNumber(), 1);
    EXPECT_EQ(Shown(kIdcCaptionFirstValue), "Off:");
    SaveScreenshot("panel-ardo-led-dec.png");
    // A pot does nothing in this view.
    Dlg().OnCommand(kIdcPotHotSpotFirst);
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "LED");
}

TEST_F(PanelWindowTest, TheJogWheelShowsItsClockwiseRows)
{
    Open("belvik");
    Dlg().OnCommand(kIdcJogHotSpotFirst);
    EXPECT_TRUE(Visible(kIdcUserCwSlow));
    EXPECT_TRUE(Visible(kIdcPanelJogPicture));
    EXPECT_FALSE(Visible(kIdcPanelPicture));
    EXPECT_EQ(Shown(kIdcCaptionCwSlow), "Clockwise Slow:");
    SaveScreenshot("panel-belvik-jog-dec.png");
    Dlg().OnCommand(kIdcHexView);
    SaveScreenshot("panel-belvik-jog-hex.png");
}

TEST_F(PanelWindowTest, ConflictGroupsOfTwoAndThreeAndAnLedBesideAButton)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst);
    Dlg().OnCommand(kIdcHexView);
    const auto apply = [&](int nCommand, const char* pszMidi, std::optional<MessageBoxResult> answer)
    {
        Dlg().OnCommand(nCommand);
        Type(kIdcUserMidi, QString::fromLatin1(pszMidi));
        if (answer)
            m_pBoxes->Answer(*answer);
        Dlg().OnCommand(kApply);
        const auto aShown = m_pBoxes->TakeShown();
        EXPECT_EQ(aShown.size(), answer ? 1u : 0u) << pszMidi;
    };
    const auto& markers = Dlg().Editor()->Markers().Lists();
    apply(kIdcButtonHotSpotFirst + 1, "b0 50", std::nullopt);
    apply(kIdcButtonHotSpotFirst + 2, "b0 50", MessageBoxResult::Ok); // button 3 joins button 2
    EXPECT_EQ(markers.m_aConflicts, (std::vector<int>{1, 2}));
    apply(kIdcButtonHotSpotFirst + 3, "b0 50", MessageBoxResult::Ok); // and button 4: a group of three
    EXPECT_EQ(markers.m_aConflicts, (std::vector<int>{1, 2, 3}));

    // One of three leaves: the other two stay in conflict.
    apply(kIdcButtonHotSpotFirst + 3, "b0 51", std::nullopt);
    EXPECT_EQ(markers.m_aConflicts, (std::vector<int>{1, 2}));
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 3), 3);
    // One of two leaves: the partner is alone and goes back to its modified look.
    apply(kIdcButtonHotSpotFirst + 2, "b0 52", std::nullopt);
    EXPECT_TRUE(markers.m_aConflicts.empty());
    EXPECT_EQ(Dlg().Picture()->CurrentLook(ControlKind::Button, 2), 1);

    // An LED may share a button's message: another family, no question.
    Dlg().OnCommand(kIdcViewTabLeds);
    Dlg().OnCommand(kIdcButtonHotSpotFirst + Dlg().State().map.m_aLedButtons[0] - 1);
    ASSERT_EQ(Dlg().Editor()->Panel().ShownKindText(), "LED");
    Type(kIdcUserMidi, "b0 50");
    Dlg().OnCommand(kApply);
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());
    EXPECT_TRUE(markers.m_aConflicts.empty());
}

TEST_F(PanelWindowTest, ApplyInDecViewComposesTheMessageFromTypeAndData)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    const Control& control = Dlg().State().map.m_aControls[1];
    const std::string strChannel = control.m_strUserMidi.substr(1, 1);
    auto* pTypes = Dlg().Item<QComboBox>(kIdcUserMsgType);
    pTypes->setCurrentIndex(pTypes->findText("Note On"));
    emit pTypes->activated(pTypes->currentIndex());
    Type(kIdcUserData1, "60");
    Type(kIdcUserFirstValue, "5");
    Dlg().OnCommand(kApply);
    EXPECT_TRUE(m_pBoxes->Shown().empty());
    EXPECT_EQ(control.m_strUserMidi, "9" + strChannel + " 3c");
    EXPECT_EQ(control.m_strUserData1, "C4");
    EXPECT_EQ(control.m_strUserReleased, "05");
    EXPECT_EQ(Shown(kIdcUserData1), "C4");

    // A note type with a text that is neither a note nor digits is refused.
    Type(kIdcUserData1, "X9");
    m_pBoxes->Answer(MessageBoxResult::Ok);
    Dlg().OnCommand(kApply);
    EXPECT_EQ(m_pBoxes->TakeShown().at(0).strText, "Incorrect note format!");
}

// Dec View: choosing a type turns the data field between a number and a note name where it can.
TEST_F(PanelWindowTest, ChoosingAMessageTypeTurnsTheDataFieldIntoANoteNameOrANumber)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    auto* pTypes = Dlg().Item<QComboBox>(kIdcUserMsgType);
    const struct
    {
        const char* pszType;
        const char* pszData;
        const char* pszShown;
    } aCases[] = {
        {"Note On", "60", "C4"}, {"Note Off", "0060", "C4"}, {"Polyphonic Aftertouch", "00127", "G9"},
        {"Note On", "", "C-1"},  {"Note On", "128", "128"},  {"Note On", "00200", "00200"},
        {"CC", "C4", "60"},      {"CC", "200", "200"},       {"Program Change", "X9", "X9"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszType) + " with " + c.pszData);
        pTypes->setCurrentIndex(pTypes->findText("CC"));
        Type(kIdcUserData1, c.pszData);
        pTypes->setCurrentIndex(pTypes->findText(c.pszType));
        emit pTypes->activated(pTypes->currentIndex());
        EXPECT_EQ(Shown(kIdcUserData1), c.pszShown);
    }
}

TEST_F(PanelWindowTest, ANameWithACharacterAMapFileCannotHoldIsRefused)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Type(kIdcUserName, QString::fromUtf8("Deck \u2192 A"));
    m_pBoxes->Answer(MessageBoxResult::Ok);
    Dlg().OnCommand(kApply);
    const auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strText, "The Name field holds a character that a map file cannot store (U+2192).");
    EXPECT_EQ(Dlg().focusWidget(), Dlg().GetDlgItem(kIdcUserName));
    // The en dash and the e acute are Windows-1252 and are kept as its bytes.
    Type(kIdcUserName, QString::fromUtf8("Cr\u00e8me \u2013 A"));
    Dlg().OnCommand(kApply);
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());
    EXPECT_EQ(Dlg().State().map.m_aControls[1].m_strUserName, "Cr\xe8me \x96 A");
}

TEST_F(PanelWindowTest, ResetAllAsksAndRestoresTheFactorySettings)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Dlg().OnCommand(kIdcHexView);
    Type(kIdcUserMidi, "b0 44");
    Dlg().OnCommand(kApply);
    ASSERT_NE(Table().find("user b0 44"), std::string::npos);

    m_pBoxes->Answer(MessageBoxResult::No);
    Dlg().OnCommand(kIdcResetAll);
    EXPECT_EQ(m_pBoxes->TakeShown().at(0).strText, "Are you sure you want to reset to factory settings?");
    EXPECT_NE(Table().find("user b0 44"), std::string::npos);

    m_pBoxes->Answer(MessageBoxResult::Yes);
    Dlg().OnCommand(kIdcResetAll);
    EXPECT_EQ(m_pBoxes->TakeShown().size(), 1u);
    EXPECT_EQ(Table().find("user b0 44"), std::string::npos);
    EXPECT_TRUE(Dlg().Editor()->Markers().Lists().m_aModified.empty());
    EXPECT_FALSE(Visible(kIdcUserName)); // the panel is hidden
}

TEST_F(PanelWindowTest, TouchingAControlOnTheConsoleSelectsItAndTheLayersFollow)
{
    Open("belvik");
    const auto wait = [this](const std::function<bool()>& done)
    {
        for (int i = 0; i < 300 && !done(); ++i)
            QTest::qWait(10);
    };
    ASSERT_EQ(m_console.Run("touch \"PLAY_PAUSE 1\" 127"), 0) << m_console.Output();
    wait([this] { return Dlg().Editor()->Panel().HasControl(); });
    const auto play = Dlg().State().map.FindRowByDriverName("PLAY_PAUSE 1");
    ASSERT_TRUE(play);
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), KindText(play->kind));
    EXPECT_EQ(Dlg().Editor()->Panel().ShownNumber(), play->nNumber);
    EXPECT_TRUE(Visible(kIdcUserName));

    ASSERT_EQ(m_console.Run("shift A on"), 0);
    wait([this] { return Dlg().State().map.m_bShiftA; });
    EXPECT_TRUE(Dlg().State().map.m_bShiftA);
    EXPECT_TRUE(Dlg().Picture()->IsHotSpotVisible(ControlKind::Button, 9)); // deck A's shift member
    ASSERT_EQ(m_console.Run("ctrl 3"), 0);
    wait([this] { return Dlg().State().map.m_nCtrlState == 3; });
    EXPECT_EQ(Dlg().State().map.m_nCtrlState, 3);
    EXPECT_TRUE(Dlg().Picture()->IsHotSpotVisible(ControlKind::Pot, 5));
    EXPECT_FALSE(Dlg().Picture()->IsHotSpotVisible(ControlKind::Pot, 1));
}

// A control the find field's matches leave out, touched on the device or clicked in the
// picture, joins the filtered selector in its row's place, so that the box shows it.
TEST_F(PanelWindowTest, ASelectedControlTheFindLeavesOutIsShownInTheSelector)
{
    Open("belvik");
    auto* pSelector = Dlg().Item<QComboBox>(kIdcControlSelector);
    ASSERT_NE(pSelector, nullptr);
    QTest::keyClicks(Dlg().FindBar()->Field(), "B12");
    ASSERT_EQ(pSelector->count(), 1);
    ASSERT_EQ(pSelector->itemText(0), "Push Button 12");

    ASSERT_EQ(m_console.Run("touch \"KILL TREBLE 1\" 127"), 0) << m_console.Output();
    for (int i = 0; i < 300 && !Dlg().Editor()->Panel().HasControl(); ++i)
        QTest::qWait(10);
    ASSERT_EQ(Dlg().Editor()->Panel().ShownNumber(), 3);
    EXPECT_EQ(pSelector->currentText(), "Push Button 03");
    EXPECT_EQ(pSelector->count(), 2);
    EXPECT_EQ(pSelector->itemText(1), "Push Button 12");

    Dlg().OnCommand(kIdcFaderHotSpotFirst + 2); // fader 3, below every button row
    EXPECT_EQ(pSelector->currentText(), "Fader03");
    EXPECT_EQ(pSelector->itemText(pSelector->count() - 1), "Fader03");
    // The matches come back as they were once the find changes; the control stays shown.
    QTest::keyClick(Dlg().FindBar()->Field(), Qt::Key_Backspace);
    EXPECT_EQ(pSelector->currentText(), "Fader03");
    Dlg().FindBar()->Field()->clear();
    EXPECT_EQ(pSelector->count(), 186);
    EXPECT_EQ(pSelector->currentText(), "Fader03");
}

// The panel of each kind in both views, kept to be looked at beside the picture.
TEST_F(PanelWindowTest, ScreenshotsOfEveryKindInBothViews)
{
    Open("belvik");
    const struct
    {
        const char* pszName;
        int nTab;
        int nCommand;
    } aShots[] = {
        {"button", kIdcViewTabButtons, kIdcButtonHotSpotFirst + 1},
        {"pot", kIdcViewTabButtons, kIdcPotHotSpotFirst + 6},
        {"jog", kIdcViewTabButtons, kIdcJogHotSpotFirst},
        {"led", kIdcViewTabLeds, kIdcButtonHotSpotFirst + Dlg().State().map.m_aLedButtons[0] - 1},
    };
    for (const bool bHex : {false, true})
        for (const auto& shot : aShots)
        {
            Dlg().OnCommand(shot.nTab);
            Dlg().OnCommand(shot.nCommand);
            ASSERT_TRUE(Dlg().Editor()->Panel().HasControl()) << shot.pszName;
            Dlg().OnCommand(bHex ? kIdcHexView : kIdcDecView);
            EXPECT_EQ(Dlg().State().map.m_bDecimalView, !bHex);
            EXPECT_EQ(Visible(kIdcUserMidi), bHex) << shot.pszName;
            SaveScreenshot(QStringLiteral("panel-belvik-%1-%2.png").arg(shot.pszName, bHex ? "hex" : "dec"));
        }
}

TEST_F(PanelWindowTest, TheFindFieldFiltersTheSelectorOutlinesAndSelects)
{
    Open("belvik");
    auto* pSelector = Dlg().Item<QComboBox>(kIdcControlSelector);
    ASSERT_EQ(pSelector->count(), 186);
    CFindBar* pFind = Dlg().FindBar();
    ASSERT_NE(pFind, nullptr);

    // By reference: the selector lists the matches, the picture outlines those in view.
    QTest::keyClicks(pFind->Field(), "fader");
    EXPECT_EQ(pSelector->count(), 6);
    SaveScreenshot("window-find-fader.png");
    EXPECT_TRUE(Dlg().Picture()->IsFound(ControlKind::Fader, 3));
    EXPECT_FALSE(Dlg().Picture()->IsFound(ControlKind::Button, 1));

    // The field's clear button, there once it holds text, empties it.
    auto* pClear = pFind->Field()->findChild<QToolButton*>();
    ASSERT_NE(pClear, nullptr);
    pClear->click();
    EXPECT_TRUE(pFind->Field()->text().isEmpty());
    EXPECT_EQ(pSelector->count(), 186);

    // By a user name, once applied; Enter selects the first match.
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Type(kIdcUserName, "Wobble");
    Dlg().OnCommand(kApply);
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 6);
    QTest::keyClicks(pFind->Field(), "WOBB");
    // The match, and push button 7, selected, which the box keeps showing.
    EXPECT_EQ(pSelector->count(), 2);
    EXPECT_EQ(pSelector->itemText(0), "Push Button 02");
    EXPECT_EQ(pSelector->currentText(), "Push Button 07");
    QTest::keyClick(pFind->Field(), Qt::Key_Return);
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "Button");
    EXPECT_EQ(Dlg().Editor()->Panel().ShownNumber(), 2);

    // By message, in both notations, and an LED switches to its view.
    const Control& led =
        Dlg().State().map.m_aControls[static_cast<std::size_t>(Dlg().State().map.m_nFirstLed)];
    pFind->Field()->setText(QString::fromStdString(led.m_strReference));
    QTest::keyClick(pFind->Field(), Qt::Key_Return);
    EXPECT_EQ(Dlg().Editor()->Panel().ShownKindText(), "LED");
    EXPECT_NE(Dlg().Editor()->Panel().ViewTab(), 1);

    // The toggles: only the one modified control.
    pFind->Field()->clear();
    pFind->ModifiedToggle()->setChecked(true);
    EXPECT_EQ(pSelector->count(), 2); // the modified push button 2 and the LED selected
    EXPECT_EQ(pSelector->itemText(0), "Push Button 02");
    pFind->ModifiedToggle()->setChecked(false);
    EXPECT_EQ(pSelector->count(), 186); // an empty find is no find
    EXPECT_FALSE(Dlg().Picture()->IsFound(ControlKind::Fader, 3));
}

TEST_F(PanelWindowTest, TheKeyboardMovesAppliesAndCancels)
{
    Open("ardo");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Edit(kIdcUserName)->setFocus();
    QTest::keyClick(Edit(kIdcUserName), Qt::Key_Backspace); // Apply and Cancel join the chain
    const int aOrder[] = {kIdcUserMsgType, kIdcUserData1,  kIdcUserFirstValue, kIdcUserSecondValue,
                          kIdcApply,       kIdcCancelEdit, kIdcDecView};
    for (int nId : aOrder)
    {
        QTest::keyClick(Dlg().focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(Dlg().focusWidget(), Dlg().GetDlgItem(nId)) << nId;
    }

    // Escape in a field puts the record back; the window stays.
    Edit(kIdcUserName)->setFocus();
    QTest::keyClick(Edit(kIdcUserName), Qt::Key_Escape);
    EXPECT_FALSE(Enabled(kApply));
    EXPECT_EQ(Shown(kIdcUserName).toStdString(), Dlg().State().map.m_aControls[1].m_strUserName);
    EXPECT_TRUE(Dlg().isVisible());

    // Enter in a field applies.
    Type(kIdcUserName, "Kill");
    QTest::keyClick(Edit(kIdcUserName), Qt::Key_Return);
    EXPECT_EQ(Dlg().State().map.m_aControls[1].m_strUserName, "Kill");
    EXPECT_FALSE(Enabled(kApply));
    EXPECT_TRUE(Dlg().isVisible());
}

TEST_F(PanelWindowTest, TheMenusOpenFromTheKeyboard)
{
    Open("ardo");
    Dlg().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dlg()));
    QTest::keyClick(&Dlg(), Qt::Key_F, Qt::AltModifier);
    QWidget* pPopup = QApplication::activePopupWidget();
    ASSERT_NE(pPopup, nullptr);
    pPopup->close();
    EXPECT_EQ(Dlg().MenuItem(kCmdFileSave)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(Dlg().MenuItem(kCmdFileSaveAs)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(Dlg().MenuItem(kCmdFileLoad)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(Dlg().MenuItem(kCmdFileNew)->text(), "New"); // the item texts stay as they are
}

} // namespace
