// The Learn command, the port it opens, the popup's texts and the hand-over from the MIDI
// service's thread, on the scripted MIDI service with a pumped user-interface thread.
#include "learn/LearnController.h"
#include "model/MidiText.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/ScriptedMidiInput.h"
#include "support/ScriptedHooks.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace
{

using platform::MessageBoxButtons;
using platform::MessageBoxResult;
using namespace std::chrono_literals;

// The dialogs as learning drives them: the port dialog answers from a script, the popup keeps
// what it was given.
class CFakeLearnWindows final : public ILearnWindows
{
public:
    int RunLearnDialog(const std::vector<std::string>& aLines, ILearnDialogHost& host) override
    {
        aDialogLines = aLines;
        ++nDialogs;
        return onDialog ? onDialog(host) : -1;
    }
    void CreatePopup(ILearningPopupHost& host) override
    {
        EXPECT_EQ(pPopupHost, nullptr) << "a second popup";
        pPopupHost = &host;
        bHidden = false;
        ++nCreated;
        strMidi.clear();
        strValue.clear();
    }
    void DeletePopup() override
    {
        if (pPopupHost != nullptr)
            ++nDeleted;
        pPopupHost = nullptr;
    }
    void ShowPopupTexts(const std::string& strMidiIn, const std::string& strValueIn) override
    {
        EXPECT_NE(pPopupHost, nullptr);
        strMidi = strMidiIn;
        strValue = strValueIn;
        ++nTextsShown;
    }
    void ShowPopupPressRelease(const std::string& strText) override
    {
        EXPECT_NE(pPopupHost, nullptr);
        strPressRelease = strText;
    }
    void ShowPopupHistory() override
    {
        EXPECT_NE(pPopupHost, nullptr);
        ++nHistoryShown;
    }
    // The popup's close box.
    void ClosePopup()
    {
        ASSERT_NE(pPopupHost, nullptr);
        if (pPopupHost->OnPopupCancel())
            bHidden = true;
    }

    std::function<int(ILearnDialogHost&)> onDialog;
    std::vector<std::string> aDialogLines;
    int nDialogs = 0;
    ILearningPopupHost* pPopupHost = nullptr;
    bool bHidden = false;
    int nCreated = 0;
    int nDeleted = 0;
    int nTextsShown = 0;
    int nHistoryShown = 0;
    std::string strMidi;
    std::string strValue;
    std::string strPressRelease;
};

class LearnControllerTest : public test_support::CScriptedBoxes, public testing::Test
{
protected:
    LearnControllerTest()
    {
        m_pBoxes->SetUnscriptedHandler(
            [](const platform::MessageBoxRequest& request)
            {
                ADD_FAILURE() << "unexpected box: " << request;
                return MessageBoxResult::Cancel;
            });
        m_map.m_bMapOpen = true;
        m_map.m_bDecimalView = false;
        m_map.m_aNoteNames.assign(NoteNames().begin(), NoteNames().end());
    }

    // Learn, choosing line nLine.
    void Learn(int nLine)
    {
        m_windows.onDialog = [nLine](ILearnDialogHost&) { return nLine; };
        m_learn.OnLearn();
    }
    bool Push(unsigned nDevice, std::initializer_list<std::uint8_t> bytes, std::uint32_t nTime = 0)
    {
        const std::vector<std::uint8_t> aBytes(bytes);
        return m_service.Push(nDevice, aBytes, nTime);
    }

    // Device 0's name cannot be read: the lines are "Keys" (device 1) and the console (device 2).
    platform::CScriptedMidiInputs m_service{
        {std::nullopt, "Keys", "sorvantine-console:Velmaran Mixdeck Belvik (1)"}};
    platform::CPumpedUiThread m_ui;
    CMapState m_map;
    CFakeLearnWindows m_windows;
    CLearnController m_learn{m_map, m_service, m_ui, m_windows};
};

TEST_F(LearnControllerTest, WithoutAMapOnlyTheMessageIsShown)
{
    m_map.m_bMapOpen = false;
    m_pBoxes->Answer(MessageBoxResult::Ok);
    m_learn.OnLearn();
    const auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strText, "Please open a map before starting the learning mode");
    EXPECT_EQ(aShown[0].strCaption, "");
    EXPECT_EQ(aShown[0].buttons, MessageBoxButtons::Ok);
    EXPECT_EQ(m_windows.nDialogs, 0);
    EXPECT_TRUE(m_service.Calls().empty());
}

// The line chosen opens the device it was listed for, not the device of its position.
TEST_F(LearnControllerTest, TheChosenLineOpensItsOwnDeviceAndShowsThePopup)
{
    Learn(1);
    EXPECT_EQ(m_windows.aDialogLines,
              (std::vector<std::string>{"Keys", "sorvantine-console:Velmaran Mixdeck Belvik (1) MIDI"}));
    EXPECT_EQ(m_service.Calls(), (std::vector<std::string>{"open 2", "start 2"}));
    EXPECT_TRUE(m_learn.Learning().m_bLearning);
    EXPECT_TRUE(m_learn.Learning().m_bHasPopup);
    EXPECT_EQ(m_windows.nCreated, 1);
    EXPECT_FALSE(m_learn.Learning().m_bLearnPending);
}

TEST_F(LearnControllerTest, AMessageSetsTheTextsInTheViewOfThePanelAndThePendingFlag)
{
    Learn(0);
    ASSERT_TRUE(Push(1, {0x92, 0x3C, 0x64}));
    // Nothing on the MIDI thread touches the state: the texts wait for the user-interface thread.
    EXPECT_TRUE(m_learn.Learning().m_strMidiText.empty());
    EXPECT_FALSE(m_learn.Learning().m_bLearnPending);
    m_ui.Pump();
    EXPECT_EQ(m_learn.Learning().m_strMidiText, "92 3C");
    EXPECT_EQ(m_learn.Learning().m_strValueText, "64");
    EXPECT_EQ(m_windows.strMidi, "92 3C");
    EXPECT_EQ(m_windows.strValue, "64");
    EXPECT_TRUE(m_learn.Learning().m_bLearnPending);

    m_map.m_bDecimalView = true;
    m_learn.TakeLearntMessage();
    ASSERT_TRUE(Push(1, {0x92, 0x3C, 0x05}));
    m_ui.Pump();
    EXPECT_EQ(m_windows.strMidi, "Note On C4");
    EXPECT_EQ(m_windows.strValue, "05");
    EXPECT_TRUE(m_learn.Learning().m_bLearnPending);
}

// A flood posts one call at a time; the call shows the newest message.
TEST_F(LearnControllerTest, AFloodIsShownOnceWithItsLastMessage)
{
    Learn(0);
    for (std::uint8_t n = 0; n < 100; ++n)
        ASSERT_TRUE(Push(1, {0xB0, 0x07, n}));
    EXPECT_EQ(m_ui.Pump(), 1u);
    EXPECT_EQ(m_windows.nTextsShown, 1);
    EXPECT_EQ(m_windows.strValue, "63");
    ASSERT_TRUE(Push(1, {0xB0, 0x07, 0x01}));
    EXPECT_EQ(m_ui.Pump(), 1u);
    EXPECT_EQ(m_windows.strValue, "01");
}

// Messages from a thread that streams them while the user-interface thread takes them: the last
// one sent is the one shown.
TEST_F(LearnControllerTest, MessagesStreamingInEndWithTheLastOneShown)
{
    Learn(0);
    std::atomic<bool> bDone{false};
    std::thread sender(
        [this, &bDone]
        {
            for (int i = 0; i < 2000; ++i)
                Push(1, {0x90, static_cast<std::uint8_t>(i % 128), static_cast<std::uint8_t>(i / 128 % 128)});
            Push(1, {0x81, 0x10, 0x7E});
            bDone = true;
        });
    EXPECT_TRUE(m_ui.PumpUntil([&] { return bDone && m_windows.strMidi == "81 10"; }, 20s));
    sender.join();
    m_ui.Pump();
    EXPECT_EQ(m_windows.strMidi, "81 10");
    EXPECT_EQ(m_windows.strValue, "7E");
}

// Messages that arrive while the user-interface thread is busy wait in the queue, each taken
// into the monitor in order; what finds the queue full is counted in a line of its own, and the
// popup still ends on the newest message received.
TEST_F(LearnControllerTest, EveryMessageReachesTheMonitorAndWhatIsNotShownIsCounted)
{
    const auto entries = [this]
    {
        return std::vector<MidiHistoryEntry>(m_learn.History().Entries().begin(),
                                             m_learn.History().Entries().end());
    };
    Learn(0);
    for (std::uint8_t n = 0; n < 5; ++n)
        ASSERT_TRUE(Push(1, {0x90, static_cast<std::uint8_t>(0x24 + n), 0x7F}));
    EXPECT_EQ(m_ui.Pump(), 1u);
    EXPECT_EQ(entries(), (std::vector<MidiHistoryEntry>{{0x90, 0x28, 0x7F, 0, 1},
                                                        {0x90, 0x27, 0x7F, 0, 1},
                                                        {0x90, 0x26, 0x7F, 0, 1},
                                                        {0x90, 0x25, 0x7F, 0, 1},
                                                        {0x90, 0x24, 0x7F, 0, 1}}));
    EXPECT_EQ(m_windows.nTextsShown, 1);
    EXPECT_EQ(m_windows.strMidi, "90 28");

    const std::uint32_t nFlood = CMidiInbox::kCapacity + 1000;
    for (std::uint32_t n = 0; n < nFlood; ++n)
        ASSERT_TRUE(Push(1, {0xB0, 0x07, 0x01}));
    ASSERT_TRUE(Push(1, {0xB1, 0x08, 0x02}));
    EXPECT_EQ(m_ui.Pump(), 1u);
    const std::vector<MidiHistoryEntry> aEntries = entries();
    ASSERT_EQ(aEntries.size(), 7u);
    EXPECT_EQ(aEntries[1], (MidiHistoryEntry{0xB0, 0x07, 0x01, 0, CMidiInbox::kCapacity}));
    EXPECT_EQ(aEntries[0], (MidiHistoryEntry{0, 0, 0, 0, nFlood + 1 - CMidiInbox::kCapacity, true}));
    EXPECT_EQ(m_learn.HistoryLineText(aEntries[0]), "0 ms  1001 messages not shown");
    EXPECT_EQ(m_windows.strMidi, "B1 08");
    EXPECT_EQ(m_windows.strValue, "02");
    // A line of messages not shown is nothing to learn.
    m_learn.TakeLearntMessage();
    m_learn.OnHistoryLineChosen(aEntries[0]);
    EXPECT_FALSE(m_learn.Learning().m_bLearnPending);
}

// A press and its release within the time are learnt as the press's message with both values;
// the popup's texts stay those of the last message, and its line says where each value goes.
// Any other message learnt afterwards is a single one again.
TEST_F(LearnControllerTest, APressAndItsReleaseAreLearntWithBothValues)
{
    Learn(0);
    ASSERT_TRUE(Push(1, {0x90, 0x24, 0x7F}, 1000));
    m_ui.Pump();
    EXPECT_EQ(m_learn.Learning().m_strPressMidiText, "");
    EXPECT_EQ(m_windows.strPressRelease, "");
    ASSERT_TRUE(Push(1, {0x80, 0x24, 0x00}, 1180));
    m_ui.Pump();
    EXPECT_EQ(m_windows.strMidi, "80 24");
    EXPECT_EQ(m_windows.strValue, "00");
    EXPECT_EQ(m_learn.Learning().m_strMidiText, "80 24");
    EXPECT_EQ(m_learn.Learning().m_strPressMidiText, "90 24");
    EXPECT_EQ(m_learn.Learning().m_strPressedText, "7F");
    EXPECT_EQ(m_learn.Learning().m_strReleasedText, "00");
    EXPECT_EQ(m_windows.strPressRelease, "Press and release of 90 24: Pressed 7F, Released 00");
    EXPECT_TRUE(m_learn.Learning().m_bLearnPending);

    ASSERT_TRUE(Push(1, {0xB0, 0x07, 0x10}, 1200));
    m_ui.Pump();
    EXPECT_EQ(m_learn.Learning().m_strPressMidiText, "");
    EXPECT_EQ(m_windows.strPressRelease, "");

    // In Dec View, a controller at its maximum and then 0, taken in one call.
    m_map.m_bDecimalView = true;
    ASSERT_TRUE(Push(1, {0xB2, 0x10, 0x7F}, 1300));
    ASSERT_TRUE(Push(1, {0xB2, 0x10, 0x00}, 1400));
    m_ui.Pump();
    EXPECT_EQ(m_windows.strMidi, "CC 16");
    EXPECT_EQ(m_windows.strValue, "00");
    EXPECT_EQ(m_windows.strPressRelease, "Press and release of CC 16: Pressed 127, Released 00");

    // Released too late: the release alone.
    ASSERT_TRUE(Push(1, {0x91, 0x30, 0x64}, 2000));
    ASSERT_TRUE(Push(1, {0x91, 0x30, 0x00}, 2000 + CPressTracker::kReleaseWithinMs + 1));
    m_ui.Pump();
    EXPECT_EQ(m_windows.strValue, "00");
    EXPECT_EQ(m_learn.Learning().m_strPressMidiText, "");
    EXPECT_EQ(m_windows.strPressRelease, "");
}

TEST_F(LearnControllerTest, APortThatCannotOpenLeavesTheStateWithNoPort)
{
    m_service.FailNextOpen(platform::MidiInputStatus::Unavailable);
    m_pBoxes->Answer(MessageBoxResult::Ok);
    Learn(0);
    const auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strText, "Can't open the device.The device may be in use");
    EXPECT_EQ(aShown[0].strCaption, "Sorvantine");
    EXPECT_FALSE(m_learn.Learning().m_bLearning);
    EXPECT_EQ(m_windows.nCreated, 0);
    EXPECT_FALSE(m_learn.IsPortOpen());

    // While learning, a failed swap closes the old port and keeps the popup.
    Learn(0);
    ASSERT_TRUE(m_learn.Learning().m_bLearning);
    m_service.FailNextOpen(platform::MidiInputStatus::BadDevice);
    m_pBoxes->Answer(MessageBoxResult::Ok);
    Learn(1);
    EXPECT_EQ(m_pBoxes->TakeShown().size(), 1u);
    EXPECT_FALSE(m_service.IsOpen(1));
    EXPECT_FALSE(m_learn.IsPortOpen());
    EXPECT_TRUE(m_learn.Learning().m_bLearning);
    EXPECT_EQ(m_windows.nCreated, 1);
}

TEST_F(LearnControllerTest, CancellingTheDialogChangesNothing)
{
    Learn(0);
    Learn(-1);
    EXPECT_EQ(m_service.Calls(), (std::vector<std::string>{"open 1", "start 1"}));
    EXPECT_TRUE(m_learn.Learning().m_bLearning);
    EXPECT_TRUE(m_service.IsOpen(1));
}

// Another port while learning: the old one is reset and closed, the popup stays with its texts,
// and a message of the old port still on its way is dropped.
TEST_F(LearnControllerTest, AnotherPortWhileLearningKeepsThePopup)
{
    Learn(0);
    ASSERT_TRUE(Push(1, {0x90, 0x01, 0x02}));
    m_ui.Pump();
    ASSERT_TRUE(Push(1, {0x90, 0x03, 0x04})); // posted, not yet run
    Learn(1);
    m_ui.Pump();
    EXPECT_EQ(m_service.Calls(),
              (std::vector<std::string>{"open 1", "start 1", "reset 1", "close 1", "open 2", "start 2"}));
    EXPECT_EQ(m_windows.nCreated, 1);
    EXPECT_EQ(m_windows.nDeleted, 0);
    EXPECT_EQ(m_windows.strMidi, "90 01");
    EXPECT_FALSE(Push(1, {0x90, 0x05, 0x06}));
    ASSERT_TRUE(Push(2, {0x90, 0x07, 0x08}));
    m_ui.Pump();
    EXPECT_EQ(m_windows.strMidi, "90 07");
}

TEST_F(LearnControllerTest, ClosingThePopupAsksAndYesEndsLearning)
{
    Learn(0);
    m_pBoxes->Answer(MessageBoxResult::No);
    m_windows.ClosePopup();
    auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_EQ(aShown[0].strText, "Are you sure you want to quit learning mode ?");
    EXPECT_EQ(aShown[0].strCaption, "Sorvantine");
    EXPECT_EQ(aShown[0].buttons, MessageBoxButtons::YesNo);
    EXPECT_FALSE(m_windows.bHidden);
    EXPECT_TRUE(m_learn.Learning().m_bLearning);
    EXPECT_TRUE(Push(1, {0x90, 0x01, 0x02}));
    m_ui.Pump();
    EXPECT_EQ(m_windows.strMidi, "90 01");

    ASSERT_TRUE(Push(1, {0x90, 0x03, 0x04})); // on its way when the popup closes
    m_pBoxes->Answer(MessageBoxResult::Yes);
    m_windows.ClosePopup();
    m_ui.Pump();
    EXPECT_TRUE(m_windows.bHidden);
    EXPECT_FALSE(m_learn.Learning().m_bLearning);
    EXPECT_TRUE(m_learn.Learning().m_bLearningDlgClosed);
    EXPECT_FALSE(m_service.IsOpen(1));
    EXPECT_FALSE(Push(1, {0x90, 0x05, 0x06}));
    EXPECT_EQ(m_windows.strMidi, "90 01");

    // The next Learn deletes the hidden popup and makes a new one with empty texts.
    Learn(0);
    EXPECT_FALSE(m_learn.Learning().m_bLearningDlgClosed);
    EXPECT_EQ(m_windows.nDeleted, 1);
    EXPECT_EQ(m_windows.nCreated, 2);
    EXPECT_TRUE(m_learn.Learning().m_strMidiText.empty());
    EXPECT_FALSE(m_learn.Learning().m_bLearnPending);
    EXPECT_TRUE(m_learn.Learning().m_bLearning);
}

// "Stop Learning" in the port dialog: the port closes and the popup goes; the dialog stays
// and may start learning again on the line chosen then.
TEST_F(LearnControllerTest, StopLearningInTheDialogDeletesThePopupAndMayStartAgain)
{
    Learn(0);
    ASSERT_TRUE(Push(1, {0x90, 0x01, 0x02}));
    m_ui.Pump();
    m_windows.onDialog = [](ILearnDialogHost& host)
    {
        EXPECT_TRUE(host.IsLearning());
        host.StopLearning(true);
        EXPECT_FALSE(host.IsLearning());
        return 1;
    };
    m_learn.OnLearn();
    EXPECT_EQ(m_windows.nDeleted, 1);
    EXPECT_EQ(m_windows.nCreated, 2);
    EXPECT_TRUE(m_learn.Learning().m_strMidiText.empty());
    EXPECT_TRUE(m_learn.Learning().m_bLearning);
    EXPECT_EQ(m_service.Calls(),
              (std::vector<std::string>{"open 1", "start 1", "reset 1", "close 1", "open 2", "start 2"}));
}

// Each message taken goes into the monitor's history, which another port keeps and a new popup
// starts anew; a line chosen there becomes the learnt message without a line of its own.
TEST_F(LearnControllerTest, TheMonitorRecordsTheMessagesAndAChosenLineIsLearnt)
{
    const auto statuses = [this]
    {
        std::vector<int> aStatuses;
        for (const MidiHistoryEntry& entry : m_learn.History().Entries())
            aStatuses.push_back(entry.nStatus);
        return aStatuses;
    };
    Learn(0);
    ASSERT_TRUE(Push(1, {0x90, 0x24, 0x7F}));
    m_ui.Pump();
    ASSERT_TRUE(Push(1, {0xB1, 0x07, 0x10}));
    m_ui.Pump();
    Learn(1);
    ASSERT_TRUE(Push(2, {0x82, 0x24, 0x00}));
    m_ui.Pump();
    EXPECT_EQ(statuses(), (std::vector<int>{0x82, 0xB1, 0x90}));
    EXPECT_EQ(m_windows.nHistoryShown, 3);
    EXPECT_EQ(m_learn.HistoryLineText(m_learn.History().Entries().back()), "0 ms  90 24 7F  Note On C2 127");

    m_learn.TakeLearntMessage();
    m_learn.OnHistoryLineChosen(m_learn.History().Entries().back());
    EXPECT_EQ(m_windows.strMidi, "90 24");
    EXPECT_EQ(m_windows.strValue, "7F");
    EXPECT_EQ(m_learn.Learning().m_strMidiText, "90 24");
    EXPECT_TRUE(m_learn.Learning().m_bLearnPending);
    EXPECT_EQ(m_learn.History().Entries().size(), 3u);

    m_windows.onDialog = [](ILearnDialogHost& host)
    {
        host.StopLearning(true);
        return 1;
    };
    m_learn.OnLearn();
    EXPECT_TRUE(m_learn.History().Entries().empty());
}

TEST_F(LearnControllerTest, AViewSwitchShowsTheEmptiedTexts)
{
    Learn(0);
    ASSERT_TRUE(Push(1, {0x90, 0x01, 0x02}));
    m_ui.Pump();
    m_learn.ClearLearntTexts();
    EXPECT_TRUE(m_learn.Learning().m_strMidiText.empty());
    EXPECT_EQ(m_windows.strMidi, "");
    EXPECT_EQ(m_windows.strValue, "");
}

// A controller destroyed with messages on their way closes its port; the calls find nothing.
TEST(LearnControllerLifetime, CallsAfterTheControllerHasGoneDoNothing)
{
    platform::CScriptedMidiInputs service({"Keys"});
    platform::CPumpedUiThread ui;
    CMapState map;
    map.m_bMapOpen = true;
    CFakeLearnWindows windows;
    windows.onDialog = [](ILearnDialogHost&) { return 0; };
    {
        CLearnController learn(map, service, ui, windows);
        learn.OnLearn();
        const std::uint8_t aBytes[] = {0x90, 0x01, 0x02};
        ASSERT_TRUE(service.Push(0, aBytes));
    }
    EXPECT_FALSE(service.IsOpen(0));
    EXPECT_EQ(ui.Pump(), 1u);
    EXPECT_EQ(windows.nTextsShown, 0);
}

} // namespace
