// Learning mode in the real main window: the port list, messages from the console's MIDI ports
// in the popup, their copy into the selected control's fields, changing ports, stopping and
// closing the popup.
#include "LearnWindowFixture.h"

#include "widgets/xSkinButton.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include <atomic>
#include <sstream>
#include <thread>

namespace
{

using platform::MessageBoxResult;

class LearnWindowPanelTest : public LearnWindowTest
{
protected:
    QLineEdit* Edit(int nId) { return Dlg().Item<QLineEdit>(nId); }
    // A value field gets the focus, as a click gives it.
    void FocusField(int nId)
    {
        QFocusEvent focus(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(Edit(nId), &focus);
    }
    bool ApplyEnabled() { return Dlg().GetDlgItem(kIdcApply)->isEnabled(); }
    std::string ConsoleOutput(const std::string& strCommand)
    {
        EXPECT_EQ(m_console.Run(strCommand), 0);
        return m_console.Output();
    }
};

TEST_F(LearnWindowTest, LearnWithoutAMapShowsItsMessageAndNoDialog)
{
    Open("belvik", false);
    m_pBoxes->Answer(MessageBoxResult::Ok);
    bool bDialog = false;
    QTimer::singleShot(0,
                       [&bDialog]
                       {
                           if (auto* pDlg = qobject_cast<CLearnDialog*>(QApplication::activeModalWidget()))
                           {
                               bDialog = true;
                               pDlg->OnCommand(kIdCancel);
                           }
                       });
    Dlg().OnCommand(kCmdOptionsLearn);
    QTest::qWait(20);
    EXPECT_FALSE(bDialog);
    const auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strText, "Please open a map before starting the learning mode");
    EXPECT_FALSE(Learning().m_bLearning);
    EXPECT_EQ(Popup(), nullptr);
}

// A control used while no map is open selects nothing.
TEST_F(LearnWindowTest, ALiveEventWithNoMapOpenIsIgnored)
{
    // The device refuses to open, so New binds the library and opens no map.
    m_pBoxes->SetUnscriptedHandler([](const platform::MessageBoxRequest&) { return MessageBoxResult::Ok; });
    Open("belvik:fail-open", false);
    Dlg().OnCommand(kCmdFileNew);
    ASSERT_FALSE(Dlg().State().map.m_bMapOpen);
    ASSERT_FALSE(m_pBoxes->TakeShown().empty());
    const std::uint64_t nDelivered = Dlg().Device().Stats().nDelivered;
    ASSERT_EQ(m_console.Run("touch \"PLAY_PAUSE 1\" 127 --device 1"), 0) << m_console.Output();
    EXPECT_TRUE(WaitFor([&] { return Dlg().Device().Stats().nDelivered > nDelivered; }));
    EXPECT_FALSE(Dlg().Editor()->Panel().HasControl());
    EXPECT_TRUE(Dlg().State().map.m_strLastEvent.empty());
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());
}

TEST_F(LearnWindowTest, ThePortDialogListsTheConsolesPortsAndStartsLearning)
{
    Open("belvik,ardo");
    LearnWith(
        [](CLearnDialog& dlg)
        {
            EXPECT_EQ(dlg.windowTitle(), "Sorvantine");
            EXPECT_EQ(dlg.Item<CLabel>(kIdcLearnLabel)->StoredText(),
                      "Please select the MIDI device you want\nto use as source from the list below :");
            EXPECT_EQ(dlg.Item<CxSkinButton>(kIdOk)->text(), "Start Learning");
            EXPECT_TRUE(dlg.GetDlgItem(kIdCancel)->isHidden());
            EXPECT_TRUE(dlg.GetDlgItem(kIdcLearnStatus)->isHidden());
            // Laid out from the template at 96 dpi: 201 x 118 dialog units.
            EXPECT_EQ(dlg.size(), dlg.TemplateSize());
            EXPECT_EQ(dlg.TemplateSize(), QSize(dlg.Units().X(201), dlg.Units().Y(118)));
            // The first line is chosen from the start; OK with no line chosen does nothing.
            auto* pList = dlg.Item<QListWidget>(kIdcLearnPortList);
            EXPECT_EQ(pList->currentRow(), 0);
            EXPECT_EQ(pList->selectedItems().size(), 1);
            SaveScreenshot(dlg, "learn-port-list.png");
            pList->clearSelection();
            dlg.OnCommand(kIdOk);
            EXPECT_FALSE(dlg.HasEnded());
            pList->setCurrentRow(0);
            // Enter in the list starts learning with the line chosen.
            QTest::keyClick(pList, Qt::Key_Return);
            EXPECT_EQ(dlg.Result(), 0);
        });
    EXPECT_EQ(m_aListed, (std::vector<std::string>{kBelvikPort, kArdoPort}));
    EXPECT_TRUE(Learning().m_bLearning);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Popup()->isVisible());
    EXPECT_EQ(Popup()->windowTitle(), "Message received");
    EXPECT_EQ(PopupText(kIdcLearnLabel), "Message received");
    EXPECT_EQ(PopupText(kIdcLearningHint),
              "Select one of the controls on the controller, then click the field you want to map.");
    EXPECT_TRUE(PopupShows("", ""));
}

// Note On, channel 3, note 60, velocity 100 in Hex View: "92 3C" and "64", which a selection and
// a focus copy into the fields, and Apply writes into the driver.
TEST_F(LearnWindowPanelTest, HexViewShowsTheBytesAndApplyWritesThem)
{
    Open("belvik");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Dlg().OnCommand(kIdcHexView);
    ASSERT_FALSE(Dlg().State().map.m_bDecimalView);
    Learn(kBelvikPort);
    Midi(1, "92 3c 64");
    ASSERT_TRUE(WaitFor([this] { return PopupShows("92 3C", "64"); }))
        << PopupText(kIdcLearningMidi).toStdString();
    EXPECT_TRUE(Learning().m_bLearnPending);
    EXPECT_FALSE(ApplyEnabled());

    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1); // the control shown: only the learnt message goes in
    EXPECT_EQ(Edit(kIdcUserMidi)->text(), "92 3c");
    EXPECT_FALSE(Learning().m_bLearnPending);
    EXPECT_TRUE(ApplyEnabled());
    FocusField(kIdcUserFirstValue);
    EXPECT_EQ(Edit(kIdcUserFirstValue)->text(), "64");

    const std::string strLogBefore = ConsoleOutput("log 1");
    Dlg().OnCommand(kIdcApply);
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());
    EXPECT_GT(ConsoleOutput("log 1").size(), strLogBefore.size());
    EXPECT_NE(ConsoleOutput("log 1").find("write control"), std::string::npos);
    EXPECT_NE(ConsoleOutput("table 1").find("/ 92 3c 64"), std::string::npos) << m_console.Output();
}

// Dec View: the type with the note name of 60 and the value in decimal, "05" below 10; the
// real-time byte and a system exclusive message change nothing.
TEST_F(LearnWindowPanelTest, DecViewShowsTheTypeNoteAndDecimalValue)
{
    Open("belvik");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    ASSERT_TRUE(Dlg().State().map.m_bDecimalView);
    Learn(kBelvikPort);
    const QString note60 = QString::fromStdString(Dlg().State().map.m_aNoteNames.at(60));
    Midi(1, "92 3c 64");
    ASSERT_TRUE(WaitFor([&] { return PopupShows("Note On " + note60, "100"); }))
        << PopupText(kIdcLearningMidi).toStdString();
    SaveScreenshot(*Popup(), "learn-message-received.png");

    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    auto* pType = Dlg().Item<QComboBox>(kIdcUserMsgType);
    EXPECT_EQ(pType->currentText(), "Note On");
    EXPECT_EQ(Edit(kIdcUserData1)->text(), note60);
    FocusField(kIdcUserSecondValue);
    EXPECT_EQ(Edit(kIdcUserSecondValue)->text(), "100");
    EXPECT_TRUE(ApplyEnabled());

    Midi(1, "92 3c 05");
    ASSERT_TRUE(WaitFor([&] { return PopupShows("Note On " + note60, "05"); }));
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    ASSERT_FALSE(Learning().m_bLearnPending);

    Midi(1, "f8");
    Midi(1, "f0 7e 7f 06 01 f7");
    QTest::qWait(200);
    EXPECT_TRUE(PopupShows("Note On " + note60, "05"));
    EXPECT_FALSE(Learning().m_bLearnPending);
    Midi(1, "b0 07 7f"); // the port still plays
    EXPECT_TRUE(WaitFor([&] { return PopupShows("CC 7", "127"); }));
}

// The monitor below the popup's texts while the console's port streams: a note, a run of one
// controller folded into a line with its count, a note on channel 2, newest first with rising
// times; the filter narrows the lines; double-clicking the oldest line learns its message, which
// selecting a control copies into its fields.
TEST_F(LearnWindowPanelTest, TheMonitorFoldsARunFiltersAndLearnsAnOlderLine)
{
    Open("belvik");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Dlg().OnCommand(kIdcHexView);
    Learn(kBelvikPort);
    ASSERT_NE(Popup(), nullptr);
    CLearningDlg& popup = *Popup();
    QListWidget* pList = popup.HistoryList();
    ASSERT_NE(pList, nullptr);
    // The template's area is unchanged; the monitor lies below it.
    EXPECT_EQ(popup.Client()->geometry(), QRect(QPoint(0, 0), popup.TemplateSize()));
    EXPECT_GE(pList->mapTo(&popup, QPoint(0, 0)).y(), popup.TemplateSize().height());

    const auto lines = [pList]
    {
        std::vector<std::string> aLines;
        for (int i = 0; i < pList->count(); ++i)
            aLines.push_back(pList->item(i)->text().toStdString());
        return aLines;
    };
    Midi(1, "90 24 7f");
    ASSERT_TRUE(WaitFor([&] { return pList->count() == 1; }));
    // The run is sent from a thread of its own while this thread lets the window take the
    // messages; sent from here, they would all wait for one turn and fold into the last.
    int nRunResult = -1;
    std::atomic<bool> bRunSent{false};
    std::thread run(
        [&]
        {
            nRunResult = m_console.Run("midi 1 \"b0 07 40\" --repeat 100 --over 400");
            bRunSent = true;
        });
    WaitFor([&] { return bRunSent.load(); });
    run.join();
    ASSERT_EQ(nRunResult, 0) << m_console.Output();
    Midi(1, "91 30 40");
    ASSERT_TRUE(WaitFor([&] { return pList->count() == 3 && PopupShows("91 30", "40"); }))
        << testing::PrintToString(lines());
    std::vector<std::string> aLines = lines();
    EXPECT_NE(aLines[0].find(" ms  91 30 40  Note On C3 64"), std::string::npos) << aLines[0];
    EXPECT_NE(aLines[1].find(" ms  B0 07 40  CC 7 64  x"), std::string::npos) << aLines[1];
    EXPECT_NE(aLines[2].find(" ms  90 24 7F  Note On C2 127"), std::string::npos) << aLines[2];
    const auto time = [](const std::string& strLine) { return std::stoul(strLine); };
    EXPECT_GE(time(aLines[0]), time(aLines[1]));
    EXPECT_GE(time(aLines[1]), time(aLines[2]) + 300); // the run lasted 400 ms
    SaveScreenshot(popup, "learn-monitor.png");

    popup.KindFilter()->setCurrentIndex(2); // controllers
    EXPECT_EQ(lines(), std::vector<std::string>{aLines[1]});
    popup.KindFilter()->setCurrentIndex(0);
    popup.ChannelFilter()->setCurrentIndex(2); // channel 2
    EXPECT_EQ(lines(), std::vector<std::string>{aLines[0]});
    popup.ChannelFilter()->setCurrentIndex(0);
    ASSERT_EQ(lines(), aLines);

    const QRect oldest = pList->visualItemRect(pList->item(2));
    // A click, then the double-click event the system makes of a second one.
    QTest::mouseClick(pList->viewport(), Qt::LeftButton, {}, oldest.center());
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(oldest.center()),
                            pList->viewport()->mapToGlobal(QPointF(oldest.center())), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pList->viewport(), &doubleClick);
    EXPECT_TRUE(PopupShows("90 24", "7F"));
    EXPECT_TRUE(Learning().m_bLearnPending);
    EXPECT_EQ(lines(), aLines); // learnt, not received: no line of its own
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    EXPECT_EQ(Edit(kIdcUserMidi)->text(), "90 24");
    FocusField(kIdcUserFirstValue);
    EXPECT_EQ(Edit(kIdcUserFirstValue)->text(), "7f");
    EXPECT_TRUE(ApplyEnabled());
}

// A button pressed and released: the monitor shows both messages, the popup the release and a
// line saying where each value goes; selecting the control fills its message with both values,
// and each value field keeps its own value when it gets the focus. Apply writes the pair.
TEST_F(LearnWindowPanelTest, APressAndItsReleaseFillBothValues)
{
    Open("belvik");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    Dlg().OnCommand(kIdcHexView);
    Learn(kBelvikPort);
    ASSERT_NE(Popup(), nullptr);
    Midi(1, "9f 70 7f");
    Midi(1, "9f 70 00");
    ASSERT_TRUE(WaitFor([this] { return PopupShows("9F 70", "00"); }));
    const QListWidget* pList = Popup()->HistoryList();
    ASSERT_TRUE(WaitFor([&] { return pList->count() == 2; }));
    EXPECT_NE(pList->item(0)->text().toStdString().find(" ms  9F 70 00  "), std::string::npos);
    EXPECT_NE(pList->item(1)->text().toStdString().find(" ms  9F 70 7F  "), std::string::npos);
    EXPECT_EQ(Popup()->PressReleaseLine()->text(), "Press and release of 9F 70: Pressed 7F, Released 00");
    SaveScreenshot(*Popup(), "learn-press-release.png");

    Dlg().OnCommand(kIdcButtonHotSpotFirst + 1);
    EXPECT_EQ(Edit(kIdcUserMidi)->text(), "9f 70");
    EXPECT_EQ(Edit(kIdcUserFirstValue)->text(), "00");
    EXPECT_EQ(Edit(kIdcUserSecondValue)->text(), "7f");
    FocusField(kIdcUserSecondValue);
    FocusField(kIdcUserFirstValue);
    EXPECT_EQ(Edit(kIdcUserFirstValue)->text(), "00");
    EXPECT_EQ(Edit(kIdcUserSecondValue)->text(), "7f");
    ASSERT_TRUE(ApplyEnabled());
    Dlg().OnCommand(kIdcApply);
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());
    EXPECT_NE(ConsoleOutput("table 1").find("user 9f 70 7f / 9f 70 00"), std::string::npos)
        << m_console.Output();

    // A single message afterwards is learnt as the popup shows it, and the line is blank again.
    Midi(1, "bf 70 40");
    ASSERT_TRUE(WaitFor([this] { return PopupShows("BF 70", "40"); }));
    EXPECT_EQ(Popup()->PressReleaseLine()->text(), "");
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 2);
    EXPECT_EQ(Edit(kIdcUserMidi)->text(), "bf 70");
    FocusField(kIdcUserSecondValue);
    EXPECT_EQ(Edit(kIdcUserSecondValue)->text(), "40");
}

TEST_F(LearnWindowTest, AnotherPortWhileLearningKeepsThePopup)
{
    Open("belvik,ardo");
    Learn(kBelvikPort);
    CLearningDlg* pPopup = Popup();
    ASSERT_NE(pPopup, nullptr);
    Midi(1, "90 01 01");
    ASSERT_TRUE(WaitFor([this] { return PopupShows("Note On C#-1", "01"); }));

    LearnWith(
        [](CLearnDialog& dlg)
        {
            EXPECT_EQ(dlg.Item<CxSkinButton>(kIdOk)->text(), "Stop Learning");
            dlg.EndDialog(1); // the Ardo's line, as a double click would choose it
        });
    EXPECT_EQ(Popup(), pPopup);
    EXPECT_TRUE(pPopup->isVisible());
    EXPECT_TRUE(Learning().m_bLearning);
    EXPECT_TRUE(PopupShows("Note On C#-1", "01"));
    Midi(1, "90 02 02");
    Midi(2, "b1 03 03");
    ASSERT_TRUE(WaitFor([this] { return PopupShows("CC 3", "03"); }));
    QTest::qWait(100);
    EXPECT_TRUE(PopupShows("CC 3", "03"));
}

// The close box asks; No keeps learning, Yes hides the popup and no message arrives after it.
TEST_F(LearnWindowTest, ClosingThePopupAsksAndYesStopsTheMessages)
{
    Open("belvik");
    Learn(kBelvikPort);
    ASSERT_NE(Popup(), nullptr);
    m_pBoxes->Answer(MessageBoxResult::No);
    Popup()->close();
    auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strText, "Are you sure you want to quit learning mode ?");
    EXPECT_EQ(aShown[0].strCaption, "Sorvantine");
    EXPECT_EQ(aShown[0].buttons, platform::MessageBoxButtons::YesNo);
    EXPECT_TRUE(Popup()->isVisible());
    Midi(1, "90 01 01");
    ASSERT_TRUE(WaitFor([this] { return PopupShows("Note On C#-1", "01"); }));

    m_pBoxes->Answer(MessageBoxResult::Yes);
    QTest::keyClick(Popup(), Qt::Key_Escape);
    EXPECT_EQ(m_pBoxes->TakeShown().size(), 1u);
    EXPECT_FALSE(Popup()->isVisible());
    EXPECT_FALSE(Learning().m_bLearning);
    EXPECT_TRUE(Learning().m_bLearningDlgClosed);
    Midi(1, "90 02 02");
    QTest::qWait(200);
    EXPECT_TRUE(PopupShows("Note On C#-1", "01"));

    // The next Learn replaces the hidden popup by a new, empty one.
    Learn(kBelvikPort);
    ASSERT_NE(Popup(), nullptr);
    EXPECT_TRUE(Popup()->isVisible());
    EXPECT_TRUE(PopupShows("", ""));
    EXPECT_TRUE(Learning().m_bLearning);
}

// "Stop Learning" closes the port and deletes the popup; the dialog stays open, reading "Start
// Learning" again.
TEST_F(LearnWindowTest, StopLearningInThePortDialogEndsLearningAndKeepsTheDialog)
{
    Open("belvik");
    Learn(kBelvikPort);
    ASSERT_NE(Popup(), nullptr);
    bool bStayed = false;
    QString status;
    QString button;
    LearnWith(
        [&](CLearnDialog& dlg)
        {
            dlg.OnCommand(kIdOk);
            bStayed = !dlg.HasEnded();
            status = dlg.Item<CLabel>(kIdcLearnStatus)->StoredText();
            button = dlg.Item<CxSkinButton>(kIdOk)->text();
            dlg.OnCommand(kIdCancel);
            EXPECT_EQ(dlg.Result(), -1);
        });
    EXPECT_TRUE(bStayed);
    EXPECT_EQ(status, "Start learning mode");
    EXPECT_EQ(button, "Start Learning");
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(Learning().m_bLearning);
    EXPECT_TRUE(Learning().m_strMidiText.empty());
}

} // namespace
