// File > New and File > Reset in the real main window, against a console of the test's own:
// device choice, the factory question, the reset requests, the picture, and screenshots.

#include "app/SorvantineDlg.h"
#include "device/ui/DetectDlg.h"
#include "editor/picture/ControllerPicture.h"
#include "model/MappingChannel.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/ScriptedHooks.h"
#include "support/ShortDeviceIoTimeout.h"
#include "widgets/Label.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace
{

using platform::MessageBoxButtons;
using platform::MessageBoxResult;

constexpr const char* kFactoryQuestion =
    "The console settings are not the default ones. Would you like to reset all controls?";
constexpr const char* kResetQuestion = "Are you sure you want to reset to factory settings?";

class NewResetWindowTest : public test_support::CScriptedBoxes, public testing::Test
{
protected:
    NewResetWindowTest()
    {
        m_pBoxes->SetUnscriptedHandler(
            [](const platform::MessageBoxRequest& request)
            {
                ADD_FAILURE() << "unexpected box: " << request;
                return MessageBoxResult::Cancel;
            });
    }

    // Lines of the console's request log of device n that are reset requests.
    int ResetRequests(int nDevice)
    {
        EXPECT_EQ(m_console.Run("log " + std::to_string(nDevice)), 0);
        std::istringstream lines(m_console.Output());
        int nResets = 0;
        for (std::string strLine; std::getline(lines, strLine);)
            if (strLine.find("  reset control ") != std::string::npos)
                ++nResets;
        return nResets;
    }

    // Chooses line nLine in the device selection dialog the next command opens; records the
    // lines it listed.
    void ChooseLineWhenAsked(int nLine)
    {
        QTimer::singleShot(0,
                           [this, nLine]
                           {
                               auto* pDetect = qobject_cast<CDetectDlg*>(QApplication::activeModalWidget());
                               ASSERT_NE(pDetect, nullptr);
                               auto* pList = pDetect->Item<QListWidget>(kIdcDeviceList);
                               ASSERT_NE(pList, nullptr);
                               m_aListed.clear();
                               if (auto* pLabel = pDetect->Item<CLabel>(kIdcDetectLabel))
                                   m_strPrompt = pLabel->text();
                               for (int i = 0; i < pList->count(); ++i)
                                   m_aListed.push_back(pList->item(i)->text());
                               m_nFirstSelected = pList->currentRow();
                               SaveScreenshot(*pDetect, "device-selection.png");
                               // OK without a selection keeps the dialog open.
                               pList->clearSelection();
                               pList->setCurrentRow(-1);
                               pDetect->OnCommand(kIdOk);
                               m_bStayedOpenWithoutSelection = !pDetect->HasEnded();
                               pList->setCurrentRow(nLine);
                               pDetect->OnCommand(kIdOk);
                           });
    }

    // Writes a user message pair for one driver control number straight into the driver.
    void ChangeConsole(CSorvantineDlg& dlg, int nDriverIndex, std::uint32_t nMessage)
    {
        auto pChannel = OpenMappingChannel(dlg.Device().DeviceInUse().Link(), platform::DeviceIoMode::Edit);
        ASSERT_NE(pChannel, nullptr);
        ASSERT_TRUE(WriteControlMapping(pChannel.get(), static_cast<std::uint32_t>(nDriverIndex), nMessage,
                                        nMessage & 0xFFFF00u));
    }

    // Lets the window take device events until a box has been shown (or 3 s have passed).
    void WaitForBox()
    {
        for (int i = 0; i < 300 && m_pBoxes->Shown().empty(); ++i)
            QTest::qWait(10);
    }

    // Taken as they are: one is taken inside the device selection's own event handling.
    static void SaveScreenshot(QWidget& widget, const QString& strName)
    {
        test_support::SaveScreenshot(widget, strName, test_support::Settle::No);
    }

    CConsoleProcess m_console;
    std::vector<QString> m_aListed;
    QString m_strPrompt;
    bool m_bStayedOpenWithoutSelection = false;
    int m_nFirstSelected = -1; // the line selected when the dialog opened
};

TEST_F(NewResetWindowTest, NewWithOneBelvikBuildsTheMapWithoutQuestions)
{
    ASSERT_TRUE(m_console.Serve("belvik"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.OnCommand(kCmdFileNew);

    EXPECT_TRUE(m_pBoxes->Shown().empty());
    EXPECT_EQ(dlg.windowTitle(), "Sorvantine - Map.ms*");
    EXPECT_EQ(dlg.State().map.m_nModel, 1);
    EXPECT_EQ(dlg.State().map.m_aControls.size(), 186u);
    EXPECT_TRUE(dlg.State().map.m_bMapOpen);
    EXPECT_TRUE(dlg.Device().DeviceInUse().IsAttached());
    for (int nCommand : {kCmdFileLoad, kCmdFileReset, kCmdFileSave, kCmdFileSaveAs, kCmdFilePrint})
        EXPECT_TRUE(dlg.MenuItem(nCommand)->isEnabled()) << nCommand;
    ASSERT_NE(dlg.Picture(), nullptr);
    EXPECT_EQ(dlg.Picture()->BuiltModel(), 1);
    EXPECT_TRUE(dlg.GetDlgItem(kIdcPicture)->isVisible());
    EXPECT_FALSE(dlg.GetDlgItem(kIdcStartPicture)->isVisible());
    // The telling rectangles land at those client pixels of the window.
    EXPECT_EQ(dlg.Picture()->HotSpot(ControlKind::Jog, 1)->geometry(),
              QRect(QPoint(67, 268), QPoint(217, 417)));
    EXPECT_EQ(dlg.Picture()->HotSpot(ControlKind::Fader, 6)->geometry(),
              QRect(QPoint(317, 404), QPoint(418, 463)));
    EXPECT_EQ(dlg.Picture()->HotSpot(ControlKind::Button, 1)->geometry(),
              QRect(QPoint(134, 58), QPoint(170, 80)));

    // A click on a hot spot selects its control.
    dlg.Picture()->HotSpot(ControlKind::Button, 7)->click();
    EXPECT_EQ(dlg.Editor()->Panel().ShownKindText(), "Button");
    EXPECT_EQ(dlg.Editor()->Panel().ShownNumber(), 7);
    EXPECT_EQ(dlg.Picture()->CurrentLook(ControlKind::Button, 7), 2);
    dlg.Picture()->HotSpot(ControlKind::Pot, 8)->click();
    EXPECT_EQ(dlg.Picture()->CurrentLook(ControlKind::Button, 7), 0);
    EXPECT_EQ(dlg.Picture()->CurrentLook(ControlKind::Pot, 8), 2);
    SaveScreenshot(dlg, "window-belvik-selected.png");
}

TEST_F(NewResetWindowTest, NewReadsTheDevicesShiftAndCtrlStateIntoThePicture)
{
    ASSERT_TRUE(m_console.Serve("belvik"));
    ASSERT_EQ(m_console.Run("shift A on"), 0);
    ASSERT_EQ(m_console.Run("ctrl 2"), 0);
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.OnCommand(kCmdFileNew);
    EXPECT_TRUE(dlg.State().map.m_bShiftA);
    EXPECT_FALSE(dlg.State().map.m_bShiftB);
    EXPECT_EQ(dlg.State().map.m_nCtrlState, 2);
    // Ctrl state 2 shows encoder pots 3 and 4 only; shift on deck A shows the second of its pairs.
    for (int nPot = 1; nPot <= 6; ++nPot)
        EXPECT_EQ(dlg.Picture()->IsHotSpotVisible(ControlKind::Pot, nPot), nPot == 3 || nPot == 4) << nPot;
    EXPECT_FALSE(dlg.Picture()->IsHotSpotVisible(ControlKind::Button, 8));
    EXPECT_TRUE(dlg.Picture()->IsHotSpotVisible(ControlKind::Button, 9));
    EXPECT_TRUE(dlg.Picture()->IsHotSpotVisible(ControlKind::Button, 15)); // deck B keeps its first members
    EXPECT_FALSE(dlg.Picture()->IsHotSpotVisible(ControlKind::Button, 16));
    SaveScreenshot(dlg, "window-belvik-shift-a-ctrl-2.png");
}

TEST_F(NewResetWindowTest, NewWithTwoDevicesAsksEveryTimeAndRebuildsOnAModelChange)
{
    ASSERT_TRUE(m_console.Serve("belvik,ardo"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());

    ChooseLineWhenAsked(1);
    dlg.OnCommand(kCmdFileNew);
    ASSERT_EQ(m_aListed.size(), 2u);
    EXPECT_TRUE(m_aListed[0].contains("Belvik"));
    EXPECT_TRUE(m_aListed[1].contains("Ardo"));
    EXPECT_TRUE(m_bStayedOpenWithoutSelection);
    EXPECT_EQ(m_nFirstSelected, 0);
    EXPECT_EQ(m_strPrompt, "Please select the device you want to map:");
    EXPECT_EQ(dlg.State().map.m_nModel, 0);
    EXPECT_EQ(dlg.Picture()->BuiltModel(), 0);
    EXPECT_EQ(dlg.State().map.m_aControls.size(), 93u);
    EXPECT_EQ(dlg.State().map.m_aControls[0].m_strReference, "Push Button 01 - 2");
    EXPECT_EQ(dlg.Picture()->HotSpot(ControlKind::Button, 46), nullptr);
    SaveScreenshot(dlg, "window-ardo-after-new.png");

    m_aListed.clear();
    ChooseLineWhenAsked(0);
    dlg.OnCommand(kCmdFileNew);
    EXPECT_EQ(m_aListed.size(), 2u); // asked again although a device is in use
    EXPECT_EQ(dlg.State().map.m_nModel, 1);
    EXPECT_EQ(dlg.Picture()->BuiltModel(), 1);
    EXPECT_NE(dlg.Picture()->HotSpot(ControlKind::Button, 63), nullptr);
    EXPECT_EQ(dlg.State().map.m_aControls.size(), 186u);
    EXPECT_EQ(dlg.State().map.m_aControls[0].m_strReference, "Push Button 01 - 1");
    EXPECT_TRUE(m_pBoxes->Shown().empty());
}

TEST_F(NewResetWindowTest, CancelInTheDeviceSelectionStopsNew)
{
    ASSERT_TRUE(m_console.Serve("belvik,ardo"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QTimer::singleShot(0,
                       []
                       {
                           auto* pDetect = qobject_cast<CDetectDlg*>(QApplication::activeModalWidget());
                           ASSERT_NE(pDetect, nullptr);
                           pDetect->close(); // the close box cancels
                       });
    dlg.OnCommand(kCmdFileNew);
    EXPECT_EQ(dlg.Device().DeviceInUse().SelectedDevice(), -1);
    EXPECT_FALSE(dlg.State().map.m_bMapOpen);
    EXPECT_TRUE(dlg.State().map.m_aControls.empty());
    EXPECT_FALSE(dlg.MenuItem(kCmdFileReset)->isEnabled());
    EXPECT_TRUE(m_pBoxes->Shown().empty());
}

TEST_F(NewResetWindowTest, NewWithoutADeviceLeavesTheOpenMapAsItWas)
{
    m_pBoxes->Answer(MessageBoxResult::Ok);
    {
        CSorvantineDlg dlg; // no console at all
        ASSERT_TRUE(dlg.Create());
        dlg.OnCommand(kCmdFileNew);
        EXPECT_FALSE(dlg.State().map.m_bMapOpen);
    }
    auto shown = m_pBoxes->TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].strText, "No compatible devices were detected.");
    EXPECT_EQ(shown[0].strCaption, "Sorvantine");

    ASSERT_TRUE(m_console.Serve("ardo"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.OnCommand(kCmdFileNew);
    ASSERT_EQ(dlg.State().map.m_aControls.size(), 93u);
    // Unplugging the only device is reported when its event arrives.
    m_pBoxes->Answer(MessageBoxResult::Ok);
    ASSERT_EQ(m_console.Run("unplug 1"), 0);
    for (int i = 0; i < 300 && m_pBoxes->Shown().empty(); ++i)
        QTest::qWait(10);
    shown = m_pBoxes->TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].strText, "There is no device present.");
    EXPECT_FALSE(dlg.Device().DeviceInUse().IsAttached());

    m_pBoxes->Answer(MessageBoxResult::Ok);
    dlg.OnCommand(kCmdFileNew);
    shown = m_pBoxes->TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].strText, "No compatible devices were detected.");
    EXPECT_EQ(dlg.State().map.m_aControls.size(), 93u);
    EXPECT_EQ(dlg.State().map.m_nModel, 0);
    EXPECT_EQ(dlg.windowTitle(), "Sorvantine - Map.ms*");
    EXPECT_EQ(dlg.Picture()->BuiltModel(), 0);
}

TEST_F(NewResetWindowTest, FactoryQuestionNoListsTheChangedRowsYesResetsEveryControl)
{
    ASSERT_TRUE(m_console.Serve("ardo"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.OnCommand(kCmdFileNew);
    ASSERT_TRUE(m_pBoxes->Shown().empty());

    // Push button 7 (driver number 0) and pot 1 (driver number 50) get user messages.
    ChangeConsole(dlg, 0, 0xB0327Fu);
    ChangeConsole(dlg, 50, 0x90407Fu);
    m_pBoxes->Answer(MessageBoxResult::No);
    dlg.OnCommand(kCmdFileNew);
    auto shown = m_pBoxes->TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].strText, kFactoryQuestion);
    EXPECT_EQ(shown[0].buttons, MessageBoxButtons::YesNo);
    const int nButtonRow = dlg.State().map.RowOfSelection(ControlKind::Button, 7);
    const int nPotRow = dlg.State().map.RowOfSelection(ControlKind::Pot, 1);
    const auto& aModified = dlg.Editor()->Markers().Lists().m_aModified;
    EXPECT_NE(std::find(aModified.begin(), aModified.end(), nButtonRow), aModified.end());
    EXPECT_NE(std::find(aModified.begin(), aModified.end(), nPotRow), aModified.end());
    EXPECT_EQ(aModified.size(), 2u);
    EXPECT_EQ(dlg.Picture()->CurrentLook(ControlKind::Pot, 1), 1); // modified look
    EXPECT_EQ(ResetRequests(1), 0);
    SaveScreenshot(dlg, "window-ardo-modified.png");

    m_pBoxes->Answer(MessageBoxResult::Yes);
    dlg.OnCommand(kCmdFileNew);
    shown = m_pBoxes->TakeShown();
    ASSERT_EQ(shown.size(), 1u); // Reset does not ask again
    EXPECT_EQ(shown[0].strText, kFactoryQuestion);
    EXPECT_EQ(ResetRequests(1), 94);
    EXPECT_TRUE(dlg.Editor()->Markers().Lists().m_aModified.empty());
    EXPECT_EQ(dlg.State().map.m_aControls[static_cast<std::size_t>(nButtonRow)].m_strUserMidi,
              dlg.State().map.m_aControls[static_cast<std::size_t>(nButtonRow)].m_strMidi);
    EXPECT_EQ(dlg.Picture()->CurrentLook(ControlKind::Pot, 1), 0);
}

TEST_F(NewResetWindowTest, ResetAsksWithNoAsTheDefaultAndSendsOneRequestPerDriverControl)
{
    ASSERT_TRUE(m_console.Serve("belvik"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.OnCommand(kCmdFileNew);

    m_pBoxes->Answer(MessageBoxResult::No);
    dlg.OnCommand(kCmdFileReset);
    auto shown = m_pBoxes->TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].strText, kResetQuestion);
    EXPECT_EQ(shown[0].strCaption, "Sorvantine");
    EXPECT_EQ(shown[0].buttons, MessageBoxButtons::YesNo);
    EXPECT_EQ(shown[0].nDefaultButton, 1);
    EXPECT_EQ(ResetRequests(1), 0);

    m_pBoxes->Answer(MessageBoxResult::Yes);
    dlg.OnCommand(kIdcResetAll); // "Reset all" runs the same Reset
    EXPECT_EQ(m_pBoxes->TakeShown().size(), 1u);
    EXPECT_EQ(ResetRequests(1), 186);
    EXPECT_EQ(dlg.State().map.m_aControls.size(), 186u);
    EXPECT_EQ(dlg.windowTitle(), "Sorvantine - Map.ms*");
}

TEST_F(NewResetWindowTest, ResetAfterTheDeviceInUseWasUnpluggedReachesNoOtherDriver)
{
    ASSERT_TRUE(m_console.Serve("belvik,ardo"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ChooseLineWhenAsked(0);
    dlg.OnCommand(kCmdFileNew);
    ASSERT_EQ(dlg.State().map.m_aControls.size(), 186u);
    ASSERT_EQ(m_console.Run("map 2 18 \"90 3c 7f\" \"90 3c 00\""), 0) << m_console.Output();
    ASSERT_EQ(m_console.Run("table 2"), 0);
    const std::string strArdoTable = m_console.Output();

    m_pBoxes->Answer(MessageBoxResult::Ok);
    ASSERT_EQ(m_console.Run("unplug 1"), 0);
    WaitForBox();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"The device you were using has been removed."}));

    m_pBoxes->Answer(MessageBoxResult::Yes); // the reset question
    m_pBoxes->Answer(MessageBoxResult::Ok);
    dlg.OnCommand(kCmdFileReset);

    const auto aShown = Texts();
    ASSERT_EQ(aShown.size(), 2u);
    EXPECT_EQ(aShown[1], "Velmaran Mixdeck Belvik (1) is not connected: nothing was sent to its driver.\n"
                         "Connect it again, or choose File > New to map another controller.");
    EXPECT_EQ(ResetRequests(2), 0);
    ASSERT_EQ(m_console.Run("table 2"), 0);
    EXPECT_EQ(m_console.Output(), strArdoTable);
    EXPECT_EQ(dlg.State().map.m_aControls.size(), 186u);

    // Back again, the device in use is reset and only it.
    m_pBoxes->Answer(MessageBoxResult::Ok);
    ASSERT_EQ(m_console.Run("replug 1"), 0);
    WaitForBox();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"The current device was attached"}));
    m_pBoxes->Answer(MessageBoxResult::Yes);
    dlg.OnCommand(kCmdFileReset);
    EXPECT_EQ(ResetRequests(1), 186);
    EXPECT_EQ(ResetRequests(2), 0);
}

TEST_F(NewResetWindowTest, TheDeviceInUseIsFollowedWhenADeviceBeforeItIsUnplugged)
{
    ASSERT_TRUE(m_console.Serve("ardo,belvik"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    ChooseLineWhenAsked(1);
    dlg.OnCommand(kCmdFileNew);
    ASSERT_EQ(dlg.State().map.m_nModel, 1);
    ASSERT_EQ(dlg.Device().DeviceInUse().DeviceIndex(), 1);
    EXPECT_EQ(dlg.State().map.m_aControls[0].m_strReference, "Push Button 01 - 2");

    // The Ardo goes: the Belvik is now the first device, and nothing is said.
    ASSERT_EQ(m_console.Run("unplug 1"), 0);
    for (int i = 0; i < 50; ++i)
        QTest::qWait(10);
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());
    EXPECT_EQ(dlg.Device().DeviceInUse().DeviceIndex(), 0);

    // New finds the Belvik alone, with no message about a device it cannot open, and the
    // references and the selector lose their device numbers.
    dlg.OnCommand(kCmdFileNew);
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());
    EXPECT_EQ(dlg.State().map.m_aControls.size(), 186u);
    EXPECT_EQ(dlg.State().map.m_aControls[0].m_strReference, "Push Button 01");
    auto* pSelector = dlg.Item<QComboBox>(kIdcControlSelector);
    ASSERT_NE(pSelector, nullptr);
    EXPECT_EQ(pSelector->itemText(0), "Push Button 01");
    EXPECT_EQ(pSelector->count(), 186);
}

TEST_F(NewResetWindowTest, AControlTheDriverReportsTooLongLeavesNoHalfTable)
{
    ASSERT_TRUE(m_console.Serve("ardo"));
    ASSERT_EQ(m_console.Run("fault 1 22 read-length-5"), 0) << m_console.Output();
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    m_pBoxes->Answer(MessageBoxResult::Ok);
    dlg.OnCommand(kCmdFileNew);
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"The driver returned an invalid MIDI message for Push Button 04."}));
    EXPECT_TRUE(dlg.State().map.m_aControls.empty());
    EXPECT_FALSE(dlg.State().map.m_bMapOpen);
    EXPECT_EQ(dlg.windowTitle(), "Sorvantine");
    EXPECT_FALSE(dlg.Picture()->IsBuilt());

    ASSERT_EQ(m_console.Run("fault 1 22 none"), 0);
    dlg.OnCommand(kCmdFileNew);
    EXPECT_EQ(dlg.State().map.m_aControls.size(), 93u);
    EXPECT_TRUE(dlg.Picture()->IsBuilt());
}

using Clock = std::chrono::steady_clock;

TEST_F(NewResetWindowTest, ADriverThatNeverAnswersStopsNewAndResetWithinSeconds)
{
    const CShortDeviceIoTimeout shortWait;
    ASSERT_TRUE(m_console.Serve("belvik"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.OnCommand(kCmdFileNew);
    ASSERT_EQ(dlg.State().map.m_aControls.size(), 186u);
    ASSERT_EQ(m_console.Run("fault 1 hang"), 0) << m_console.Output();

    m_pBoxes->Answer(MessageBoxResult::Yes);
    m_pBoxes->Answer(MessageBoxResult::Ok);
    auto start = Clock::now();
    dlg.OnCommand(kCmdFileReset);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
    auto aShown = Texts();
    ASSERT_EQ(aShown.size(), 2u);
    EXPECT_EQ(aShown[1],
              "The driver of Velmaran Mixdeck Belvik (1) could not be reached: the factory settings "
              "were restored for 0 of 186 controls.");
    EXPECT_TRUE(dlg.State().map.m_aControls.empty());
    EXPECT_EQ(dlg.windowTitle(), "Sorvantine");

    // New against the same silent driver: the table build stops at its first control.
    m_pBoxes->Answer(MessageBoxResult::Ok);
    start = Clock::now();
    dlg.OnCommand(kCmdFileNew);
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(4));
    EXPECT_EQ(Texts(),
              (std::vector<std::string>{"The driver of Velmaran Mixdeck Belvik (1) could not be "
                                        "reached: the mapping of Push Button 01 could not be read."}));
    EXPECT_FALSE(dlg.State().map.m_bMapOpen);

    // Nothing was sent after the stops, and the driver answers again once it is itself.
    ASSERT_EQ(m_console.Run("fault 1 none"), 0);
    EXPECT_EQ(ResetRequests(1), 0);
    dlg.OnCommand(kCmdFileNew);
    EXPECT_EQ(dlg.State().map.m_aControls.size(), 186u);
}

TEST_F(NewResetWindowTest, ADeviceUnpluggedDuringTheBuildIsReportedOnceAsUnreachable)
{
    ASSERT_TRUE(m_console.Serve("ardo"));
    // Control 30's read takes long enough for the device to go in the middle of the build.
    ASSERT_EQ(m_console.Run("fault 1 30 slow 1500"), 0) << m_console.Output();
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    std::thread unplug(
        [this]
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            CConsoleProcess::RunIn(m_console.Folder(), m_console.BinDir(), "unplug 1");
        });
    m_pBoxes->Answer(MessageBoxResult::Ok);
    dlg.OnCommand(kCmdFileNew);
    unplug.join();
    for (int i = 0; i < 50; ++i)
        QTest::qWait(10); // the device events that the build held back
    const auto aShown = Texts();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_NE(aShown[0].find("could not be reached"), std::string::npos) << aShown[0];
    EXPECT_NE(aShown[0].find("The device is no longer connected."), std::string::npos) << aShown[0];
    EXPECT_EQ(aShown[0].find("invalid MIDI message"), std::string::npos) << aShown[0];
    EXPECT_TRUE(dlg.State().map.m_aControls.empty());
    EXPECT_FALSE(dlg.Device().DeviceInUse().IsAttached());
}

TEST_F(NewResetWindowTest, TheDeviceSelectionAnswersTheKeyboard)
{
    ASSERT_TRUE(m_console.Serve("belvik,ardo"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QTimer::singleShot(0,
                       []
                       {
                           auto* pDetect = qobject_cast<CDetectDlg*>(QApplication::activeModalWidget());
                           ASSERT_NE(pDetect, nullptr);
                           auto* pList = pDetect->Item<QListWidget>(kIdcDeviceList);
                           ASSERT_NE(pList, nullptr);
                           QTest::keyClick(pList, Qt::Key_Down);
                           QTest::keyClick(pList, Qt::Key_Return);
                       });
    dlg.OnCommand(kCmdFileNew);
    EXPECT_EQ(dlg.State().map.m_nModel, 0); // the second line, the Ardo
    EXPECT_EQ(dlg.State().map.m_aControls.size(), 93u);
}

} // namespace
