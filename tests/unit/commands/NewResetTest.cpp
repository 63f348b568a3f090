#include "commands/MapCommands.h"

#include "device/DeviceAccess.h"
#include "editor/MarkerLists.h"
#include "model/MappingRecords.h"
#include "model/ModelTables.h"
#include "model/SorvantineState.h"
#include "platform/ScriptedMessageBox.h"
#include "support/FakeDiscovery.h"
#include "support/MemoryPanelView.h"
#include "support/RecordingWindow.h"
#include "support/ScriptedHooks.h"

#include "support/QuestionsNeedAScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace
{

using platform::MessageBoxButtons;
using platform::MessageBoxRequest;
using platform::MessageBoxResult;
using test_support::CRecordingWindow;

constexpr const char* kFactoryQuestion =
    "The console settings are not the default ones. Would you like to reset all controls?";
constexpr const char* kResetQuestion = "Are you sure you want to reset to factory settings?";
constexpr const char* kSaveQuestion = "Do you want to save a copy of your current midi map?";
constexpr const char* kNoDevices = "No compatible devices were detected.";

// New and Reset over the main window's state, with the window recorded and fake devices.
struct CNewResetRig
{
    CNewResetRig()
    {
        commands.SetSaveCommand([this] { window.m_aCalls.emplace_back("Save"); });
    }

    CSorvantineState all;
    CMapState& state = all.map;
    CFakeDiscovery discovery;
    CDeviceInUse& device = discovery.DeviceInUse();
    CRecordingWindow window{all.map};
    CMemoryPanelView panel;
    CEditor editor{all.map, discovery.DeviceInUse(), window, panel, discovery, window};
    CDeviceChooser chooser{discovery, window};
    CMapCommands commands{all.map, discovery, chooser, editor, window};
};

class NewResetTest : public test_support::CScriptedBoxes, public ::testing::Test
{
protected:
    NewResetTest() { test_support::AnswerMessagesFailQuestions(*m_pBoxes); }

    // Takes the boxes shown so far, and the window calls recorded so far.
    std::vector<MessageBoxRequest> Boxes() { return m_pBoxes->TakeShown(); }
    std::vector<std::string> Calls() { return std::exchange(m_rig.window.m_aCalls, {}); }

    // Gives the control of row nRow of model nModel a user pair with the message status, data1.
    static void SetUser(sim::CSimDriver& driver, int nRow, std::uint32_t nStatus, std::uint32_t nData1)
    {
        const auto nDriverIndex = static_cast<std::uint32_t>(
            GetModelTable(driver.Model()).aDriverIndices[static_cast<std::size_t>(nRow)]);
        sim::DriverControl control = *driver.Control(nDriverIndex);
        const std::uint32_t nMessage = nStatus << 16 | nData1 << 8;
        control.userReleased = {true, nMessage, 3};
        control.userPressed = {true, nMessage | 0x7F, 3};
        ASSERT_TRUE(driver.SetControl(nDriverIndex, control));
    }

    static std::vector<sim::DriverLogEntry> Requests(const sim::CSimDriver& driver, std::uint32_t nCode)
    {
        std::vector<sim::DriverLogEntry> aEntries;
        for (const auto& entry : driver.Log())
        {
            if (entry.kind == sim::DriverLogEntry::Kind::Request && entry.nCode == nCode)
                aEntries.push_back(entry);
        }
        return aEntries;
    }

    static bool AtFactory(const sim::CSimDriver& driver)
    {
        const auto aTable = driver.Table();
        for (std::size_t k = 0; k < aTable.size(); ++k)
        {
            if (aTable[k] != sim::FactoryControl(driver.Model(), static_cast<std::uint32_t>(k)))
                return false;
        }
        return true;
    }

    CNewResetRig m_rig;
    CMapState& m_state = m_rig.state;
    CDeviceInUse& m_device = m_rig.device;
    CFakeDiscovery& m_discovery = m_rig.discovery;
    CRecordingWindow& m_host = m_rig.window;
    CMapCommands& m_commands = m_rig.commands;
};

// The same, for both models.
class NewResetModelTest : public NewResetTest, public ::testing::WithParamInterface<int>
{
};

INSTANTIATE_TEST_SUITE_P(BothModels, NewResetModelTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == 0 ? "Ardo" : "Belvik"; });

TEST_P(NewResetModelTest, NewOnAFactoryConsoleAsksNothing)
{
    const int nModel = GetParam();
    m_discovery.Plug(nModel);
    m_state.m_strMapName = "old.ms";

    m_commands.New();

    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(m_host.m_aCalls,
              (std::vector<std::string>{"EnableFileItems", "BuildEditor " + std::to_string(nModel)}));
    EXPECT_EQ(m_rig.panel.At(kIdcControlSelector).aEntries, m_state.SelectorTexts(m_device.Position()));
    EXPECT_EQ(m_host.m_aTitles, (std::vector<std::string>{"Sorvantine - Map.ms*"}));
    EXPECT_EQ(m_state.m_nModel, nModel);
    EXPECT_EQ(m_state.m_nPrevModel, nModel);
    EXPECT_EQ(m_state.m_aControls.size(), GetModelTable(nModel).aRows.size());
    EXPECT_EQ(m_device.Link(), m_discovery.Driver(0).SocketPath());
    EXPECT_TRUE(m_device.IsInterfaceCreated() && m_state.m_bMapOpen && m_device.IsAttached());
    EXPECT_FALSE(m_state.m_bConsoleChanged);
    EXPECT_TRUE(m_state.m_strMapName.empty());
    EXPECT_TRUE(m_rig.editor.Markers().Lists().m_aModified.empty());
    EXPECT_TRUE(Requests(m_discovery.Driver(0), kResetControlMapping).empty());
    EXPECT_TRUE(Requests(m_discovery.Driver(0), kWriteControlMapping).empty());
}

TEST_P(NewResetModelTest, YesToTheFactoryQuestionResetsEveryDriverNumberInOrder)
{
    const int nModel = GetParam();
    m_discovery.Plug(nModel);
    SetUser(m_discovery.Driver(0), 2, 0xB0, 0x55);
    m_pBoxes->Answer(MessageBoxResult::Yes);

    m_commands.New();

    // Only the factory question: Reset's own is skipped.
    const auto aBoxes = Boxes();
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0], (MessageBoxRequest{kFactoryQuestion, "Sorvantine", MessageBoxButtons::YesNo}));

    const auto aResets = Requests(m_discovery.Driver(0), kResetControlMapping);
    ASSERT_EQ(aResets.size(), nModel == 0 ? 94u : 186u);
    for (std::size_t k = 0; k < aResets.size(); ++k)
    {
        const auto n = static_cast<std::uint8_t>(k);
        EXPECT_EQ(aResets[k].aInput, (std::vector<std::uint8_t>{n, 0, 0, 0, 1, 1, 0, 0})) << k;
        EXPECT_TRUE(aResets[k].bSuccess);
    }
    EXPECT_TRUE(AtFactory(m_discovery.Driver(0)));

    // The table was read again after the resets and shows the factory settings.
    const Control& row = m_state.m_aControls.at(2);
    EXPECT_EQ(row.m_strUserMidi, row.m_strMidi);
    EXPECT_EQ(m_state.m_aControls.size(), GetModelTable(nModel).aRows.size());
    EXPECT_FALSE(m_state.m_bConsoleChanged);
    EXPECT_TRUE(m_rig.editor.Markers().Lists().m_aModified.empty());
    EXPECT_TRUE(m_rig.editor.Markers().Lists().m_aConflicts.empty());
    EXPECT_EQ(m_host.m_aTitles.back(), "Sorvantine - Map.ms*");
    EXPECT_TRUE(m_state.m_bMapOpen);
}

TEST_F(NewResetTest, NoToTheFactoryQuestionKeepsTheConsoleAndListsTheChangedRows)
{
    m_discovery.Plug(0);
    // Buttons 2 and 5 share one user message; pot 1 has its own.
    SetUser(m_discovery.Driver(0), 1, 0xB0, 0x55);
    SetUser(m_discovery.Driver(0), 4, 0xB0, 0x55);
    SetUser(m_discovery.Driver(0), 45, 0x91, 0x10);
    const auto aBefore = m_discovery.Driver(0).Table();
    m_pBoxes->Answer(MessageBoxResult::No);

    m_commands.New();

    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(m_discovery.Driver(0).Table(), aBefore);
    EXPECT_TRUE(Requests(m_discovery.Driver(0), kResetControlMapping).empty());
    EXPECT_EQ(m_rig.editor.Markers().Lists().m_aModified, (std::vector<int>{1, 4, 45}));
    EXPECT_EQ(m_rig.editor.Markers().Lists().m_aConflicts, (std::vector<int>{1, 4}));
    EXPECT_EQ(m_host.m_aMarks,
              (std::vector<std::string>{"Conflict Button 2", "Conflict Button 5", "Modified P 1"}));
    EXPECT_FALSE(m_state.m_bConsoleChanged);
    EXPECT_TRUE(m_state.m_bMapOpen);
}

TEST_F(NewResetTest, ResetAsksWithNoAsDefaultAndNoChangesNothing)
{
    m_discovery.Plug(1);
    SetUser(m_discovery.Driver(0), 0, 0xB0, 0x55);
    m_pBoxes->Answer(MessageBoxResult::No);
    m_commands.New();
    Boxes();
    Calls();
    const auto aControls = m_state.m_aControls;
    const auto aModified = m_rig.editor.Markers().Lists().m_aModified;
    const auto aTable = m_discovery.Driver(0).Table();
    m_discovery.Driver(0).ClearLog();

    m_pBoxes->Answer(MessageBoxResult::No);
    m_commands.Reset();

    const auto aBoxes = Boxes();
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0], (MessageBoxRequest{kResetQuestion, "Sorvantine", MessageBoxButtons::YesNo,
                                            platform::MessageBoxIcon::None, 1}));
    EXPECT_TRUE(m_discovery.Driver(0).Log().empty());
    EXPECT_EQ(m_discovery.Driver(0).Table(), aTable);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(m_rig.editor.Markers().Lists().m_aModified, aModified);
    EXPECT_EQ(m_state.m_aControls.size(), aControls.size());
    EXPECT_EQ(m_state.m_aControls[0].m_strUserMidi, "b0 55");

    // Yes resets, empties the lists and leaves the map untitled and unmodified.
    m_state.m_bModified = true;
    m_state.m_strMapName = "mine.ms";
    m_state.m_strMapPath = "/maps/mine.ms";
    m_pBoxes->Answer(MessageBoxResult::Yes);
    m_commands.Reset();
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_TRUE(AtFactory(m_discovery.Driver(0)));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"ResetMarks"}));
    EXPECT_FALSE(m_rig.editor.Panel().HasControl());
    EXPECT_FALSE(m_rig.panel.IsShown(kIdcApply));
    EXPECT_TRUE(m_rig.editor.Markers().Lists().m_aModified.empty());
    EXPECT_EQ(m_state.m_aControls.size(), 186u);
    EXPECT_EQ(m_state.m_aControls[0].m_strUserMidi, m_state.m_aControls[0].m_strMidi);
    EXPECT_FALSE(m_state.m_bModified);
    EXPECT_TRUE(m_state.m_strMapName.empty() && m_state.m_strMapPath.empty());
    EXPECT_EQ(m_host.m_aTitles.back(), "Sorvantine - Map.ms*");
}

TEST_F(NewResetTest, ANewThatOpensNoDeviceLeavesTheOpenMapAsItWas)
{
    const struct
    {
        const char* pszWhat;
        void (*pSetUp)(CFakeDiscovery&, CRecordingWindow&);
        std::vector<std::string> aBoxes;
    } aCases[] = {
        {"no device", [](CFakeDiscovery& d, CRecordingWindow&) { d.UnplugAll(); }, {kNoDevices}},
        {"the device does not open",
         [](CFakeDiscovery& d, CRecordingWindow&)
         {
             d.UnplugAll();
             d.Plug(1, true);
         },
         {}},
        {"no choice among two",
         [](CFakeDiscovery& d, CRecordingWindow& h)
         {
             d.Plug(1);
             h.m_nDeviceLine = -1;
         },
         {}},
    };
    for (const auto& c : aCases)
    {
        CNewResetRig rig;
        CMapState& state = rig.state;
        CFakeDiscovery& discovery = rig.discovery;
        CRecordingWindow& host = rig.window;
        CMapCommands& commands = rig.commands;
        discovery.Plug(0);
        commands.New();
        state.m_bModified = true;
        state.m_strMapName = "mine.ms";
        host.m_aCalls.clear();
        host.m_aTitles.clear();

        c.pSetUp(discovery, host);
        commands.New();

        std::vector<std::string> aShown;
        for (const auto& box : Boxes())
            aShown.push_back(box.strText);
        EXPECT_EQ(aShown, c.aBoxes) << c.pszWhat;
        for (const auto& strCall : host.m_aCalls)
            EXPECT_EQ(strCall, "RunDeviceSelection") << c.pszWhat;
        EXPECT_TRUE(host.m_aTitles.empty()) << c.pszWhat;
        EXPECT_EQ(state.m_nModel, 0) << c.pszWhat;
        EXPECT_EQ(rig.device.DeviceIndex(), 0) << c.pszWhat;
        EXPECT_EQ(state.m_nControlCount, 93) << c.pszWhat;
        EXPECT_EQ(state.m_aControls.size(), 93u) << c.pszWhat;
        EXPECT_TRUE(state.m_bModified) << c.pszWhat;
        EXPECT_EQ(state.m_strMapName, "mine.ms") << c.pszWhat;
    }
}

TEST_F(NewResetTest, ASecondNewRebuildsTheEditorOnlyWhenTheModelChanges)
{
    m_discovery.Plug(0);
    m_commands.New();
    Calls();

    // Same model: the marks are reset, the editor stays.
    m_state.m_bModified = true;
    m_pBoxes->Answer(MessageBoxResult::Yes);
    m_commands.New();
    EXPECT_EQ(Boxes(),
              (std::vector<MessageBoxRequest>{{kSaveQuestion, "Sorvantine", MessageBoxButtons::YesNo}}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Save", "ResetMarks"}));
    EXPECT_EQ(m_rig.panel.ListCount(kIdcControlSelector), 93);
    EXPECT_FALSE(m_state.m_bModified);
    EXPECT_EQ(m_state.m_aControls.size(), 93u);

    // Another model: the old hot spots go and the editor is built for the new one.
    m_discovery.UnplugAll();
    m_discovery.Plug(1);
    m_commands.New();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DestroyHotSpots", "BuildEditor 1"}));
    EXPECT_EQ(m_rig.panel.ListCount(kIdcControlSelector), 186);
    EXPECT_EQ(m_state.m_nModel, 1);
    EXPECT_EQ(m_state.m_nControlCount, 186);
    EXPECT_EQ(m_state.m_aControls.size(), 186u);
    EXPECT_EQ(m_state.m_aLedButtons.size(), GetModelTable(1).aLedButtons.size());
    EXPECT_EQ(m_device.Link(), m_discovery.Driver(0).SocketPath());
}

TEST_F(NewResetTest, TheChosenLineOpensItsEnumerationIndex)
{
    // The first device cannot be opened, so the dialog's lines are devices 1 and 2.
    m_discovery.Plug(0, true);
    m_discovery.Plug(0);
    m_discovery.Plug(1);
    m_host.m_nDeviceLine = 1;

    m_commands.New();

    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(m_device.SelectedDevice(), 2);
    EXPECT_EQ(m_device.DeviceIndex(), 2);
    EXPECT_EQ(m_discovery.m_aOpened.back(), 2);
    EXPECT_EQ(m_state.m_nModel, 1);
    EXPECT_EQ(m_state.m_aControls.size(), 186u);
    EXPECT_EQ(m_state.m_aControls[0].m_strReference, "Push Button 01 - 3");
    EXPECT_FALSE(m_discovery.Driver(2).Log().empty());
    EXPECT_TRUE(m_discovery.Driver(1).Log().empty());
}

TEST_F(NewResetTest, ChooseDeviceReportsNoneAndOneWithoutTheDialog)
{
    m_device.SetSelectedDevice(4); // left from an earlier choice
    m_rig.chooser.ChooseDevice({-1, -1, -1, 4});
    EXPECT_EQ(Boxes(), (std::vector<MessageBoxRequest>{{kNoDevices, ""}}));
    EXPECT_EQ(m_device.SelectedDevice(), -1);

    m_discovery.Plug(1);
    const DeviceChoice one = m_rig.chooser.ChooseDevice({});
    EXPECT_EQ(Boxes(), (std::vector<MessageBoxRequest>{{"One compatible device was detected.", ""}}));
    EXPECT_EQ(m_device.SelectedDevice(), 0);
    EXPECT_EQ(one.nSelected, 0);
    EXPECT_EQ(one.nModel, 1);
    EXPECT_EQ(one.nPrevModel, -1);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(NewResetTest, ABindingFailureEndsNewWithTheNoDeviceMessage)
{
    m_discovery.Plug(0);
    m_discovery.m_bBindFails = true;
    m_commands.New();
    EXPECT_EQ(Boxes(), (std::vector<MessageBoxRequest>{{kNoDevices, "Sorvantine"}}));
    EXPECT_FALSE(m_device.IsInterfaceCreated());
    EXPECT_TRUE(m_discovery.m_aOpened.empty());
    EXPECT_FALSE(m_state.m_bMapOpen);
}

TEST_F(NewResetTest, ATableThatCannotBeReadIsShownAndLeavesTheEditorEmpty)
{
    const struct
    {
        const char* pszWhat;
        void (*pInject)(sim::CSimDriver&, std::uint32_t);
    } aCases[] = {
        {"a message the driver should never hold", [](sim::CSimDriver& d, std::uint32_t n)
         { d.InjectMessage(n, sim::DriverSlot::FactoryPressed, 0x12345); }},
        {"a user entry longer than 4 bytes",
         [](sim::CSimDriver& d, std::uint32_t n) { d.InjectUserLength(n, 5); }},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        CNewResetRig rig;
        rig.discovery.Plug(0);
        const auto nDriverIndex = static_cast<std::uint32_t>(GetModelTable(0).aDriverIndices[3]);
        c.pInject(rig.discovery.Driver(0), nDriverIndex);

        rig.commands.New();

        EXPECT_EQ(Boxes(),
                  (std::vector<MessageBoxRequest>{
                      {"The driver returned an invalid MIDI message for Push Button 04.", "Sorvantine"}}));
        // No part of a table stays behind, and no editor is built over it.
        EXPECT_TRUE(rig.state.m_aControls.empty());
        EXPECT_TRUE(rig.state.m_aDriverIndices.empty());
        EXPECT_FALSE(rig.state.m_bMapOpen);
        EXPECT_EQ(rig.window.m_aTitles.back(), "Sorvantine");
        EXPECT_EQ(std::count(rig.window.m_aCalls.begin(), rig.window.m_aCalls.end(), "BuildEditor 0"), 0);
        EXPECT_EQ(rig.window.m_aCalls.back(), "ShowStartPicture");

        // A later New on a console that answers well builds the whole map.
        rig.discovery.Driver(0).ClearFaults();
        rig.commands.New();
        EXPECT_EQ(rig.state.m_aControls.size(), 93u);
        EXPECT_TRUE(rig.state.m_bMapOpen);
    }
}

TEST_F(NewResetTest, ResetWhileTheDeviceInUseIsAwaySendsNothing)
{
    // Two devices: the Belvik is mapped, then it goes, and the Ardo stays.
    m_discovery.Plug(1);
    m_discovery.Plug(0);
    m_host.m_nDeviceLine = 0;
    m_commands.New();
    ASSERT_EQ(m_state.m_aControls.size(), 186u);
    Boxes();
    const auto aArdoTable = m_discovery.Driver(1).Table();
    m_discovery.Driver(1).ClearLog();
    m_device.SetAttached(false); // as the device event of its removal leaves it

    m_pBoxes->Answer(MessageBoxResult::Yes);
    m_commands.Reset();

    const auto aBoxes = Boxes();
    ASSERT_EQ(aBoxes.size(), 2u);
    EXPECT_EQ(aBoxes[1].strText,
              "Velmaran Mixdeck Belvik (1) is not connected: nothing was sent to its driver.\n"
              "Connect it again, or choose File > New to map another controller.");
    EXPECT_EQ(aBoxes[1].strCaption, "Sorvantine");
    EXPECT_TRUE(m_discovery.Driver(1).Log().empty());
    EXPECT_EQ(m_discovery.Driver(1).Table(), aArdoTable);
    EXPECT_EQ(m_state.m_aControls.size(), 186u);
}

TEST_F(NewResetTest, ADriverThatGoesAwayStopsResetAtOnceAndSaysSo)
{
    m_discovery.Plug(1);
    m_commands.New();
    Boxes();
    Calls();
    m_discovery.Driver(0).Stop();

    m_pBoxes->Answer(MessageBoxResult::Yes);
    m_commands.Reset();

    const auto aBoxes = Boxes();
    ASSERT_EQ(aBoxes.size(), 2u);
    EXPECT_EQ(aBoxes[1].strText,
              "The driver of Velmaran Mixdeck Belvik (1) could not be reached: the factory "
              "settings were restored for 0 of 186 controls.");
    // The table shown would no longer be what the driver holds.
    EXPECT_TRUE(m_state.m_aControls.empty());
    EXPECT_FALSE(m_state.m_bMapOpen);
    EXPECT_EQ(m_host.m_aTitles.back(), "Sorvantine");
}

} // namespace
