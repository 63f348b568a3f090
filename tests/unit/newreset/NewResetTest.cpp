#include "files/NewReset.h"

#include "device/DeviceAccess.h"
#include "editor/MarkerLists.h"
#include "model/MappingRecords.h"
#include "model/ModelTables.h"
#include "platform/ScriptedMessageBox.h"
#include "unit/channel/DriverFixture.h"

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

constexpr const char* kFactoryQuestion =
    "The console settings are not the default ones. Would you like to reset all controls?";
constexpr const char* kResetQuestion = "Are you sure you want to reset to factory settings?";
constexpr const char* kSaveQuestion = "Do you want to save a copy of your current midi map?";
constexpr const char* kNoDevices = "No compatible devices were detected.";

// The compatible devices connected, each with its own simulated driver; behaves as the device
// access does for the main window (enumeration, opening, the open device's link property).
class CFakeDiscovery final : public IDeviceDiscovery, public IDevicePropertySource
{
public:
    explicit CFakeDiscovery(CMapState& state) : m_state(state) {}

    // Connects a device; returns its position (enumeration index).
    int Plug(int nModel, bool bOpenFails = false)
    {
        m_aDevices.push_back({std::make_unique<CDriverHost>(nModel), bOpenFails});
        return static_cast<int>(m_aDevices.size()) - 1;
    }
    void UnplugAll() { m_aDevices.clear(); }
    sim::CSimDriver& Driver(int nIndex)
    {
        return m_aDevices[static_cast<std::size_t>(nIndex)].pHost->Driver();
    }

    bool m_bBindFails = false;
    int m_nOpen = -1;
    std::string m_strLink;
    std::vector<int> m_aOpened;
    bool m_bInterfaceCreated = false;
    int m_nSelectedDevice = -1;
    bool m_bMapOpen = false;
    bool m_bDeviceAttached = false;

    bool BindDJApi() override { return !m_bBindFails; }

    int EnumerateDevices(bool bStoreInSelected, bool, int) override
    {
        if (m_aDevices.empty())
        {
            m_state.m_nDeviceIndex = -1;
            return 0;
        }
        m_aNames.clear();
        m_aIndices.clear();
        for (std::size_t i = 0; i < m_aDevices.size(); ++i)
        {
            if (m_aDevices[i].bOpenFails)
                continue;
            m_aNames.emplace_back(m_aDevices[i].pHost->Driver().Model() == 0 ? kArdoModelName
                                                                             : kBelvikModelName);
            m_aIndices.push_back(static_cast<int>(i));
        }
        const int nFound = static_cast<int>(m_aDevices.size());
        if (nFound == 1)
        {
            (bStoreInSelected ? m_nSelectedDevice : m_state.m_nDeviceIndex) = nFound - 1;
            m_state.m_nPrevModel = m_state.m_nModel;
            if (!m_aNames.empty())
                m_state.m_nModel = ModelOfName(m_aNames.front());
        }
        return nFound;
    }

    bool OpenDevice(int nIndex) override
    {
        m_aOpened.push_back(nIndex);
        const bool bOpens = nIndex >= 0 && static_cast<std::size_t>(nIndex) < m_aDevices.size() &&
                            !m_aDevices[static_cast<std::size_t>(nIndex)].bOpenFails;
        m_nOpen = bOpens ? nIndex : -1;
        return bOpens;
    }

    void ReadSymbolicLink() override { m_strLink = m_nOpen >= 0 ? Driver(m_nOpen).SocketPath() : ""; }

    int EnumerationIndexOfLine(int nLine) const override
    {
        return nLine >= 0 && static_cast<std::size_t>(nLine) < m_aIndices.size()
                   ? m_aIndices[static_cast<std::size_t>(nLine)]
                   : -1;
    }
    const std::vector<std::string>& DeviceNames() const override { return m_aNames; }
    IDevicePropertySource& Properties() override { return *this; }
    bool& InterfaceCreated() override { return m_bInterfaceCreated; }
    int& SelectedDevice() override { return m_nSelectedDevice; }
    bool& MapOpen() override { return m_bMapOpen; }
    bool& DeviceAttached() override { return m_bDeviceAttached; }

    int GetPropertyValue(std::uint16_t nId, std::uint16_t nIndex, std::span<std::uint8_t> buffer,
                         std::uint32_t& nSize) override
    {
        if (m_nOpen < 0)
            return 1;
        return CLinkProperty(Driver(m_nOpen).SocketPath()).GetPropertyValue(nId, nIndex, buffer, nSize);
    }

private:
    struct Device
    {
        std::unique_ptr<CDriverHost> pHost;
        bool bOpenFails = false;
    };

    CMapState& m_state;
    std::vector<Device> m_aDevices;
    std::vector<std::string> m_aNames;
    std::vector<int> m_aIndices;
};

// The main window as New and Reset see it: records the window operations in order and keeps
// real marker lists over the map state.
class CFakeHost final : public IMapHost, public IMarkPainter
{
    // First: the marker lists below are bound to it.
    CMapState& m_state;

public:
    explicit CFakeHost(CMapState& state) : m_state(state) {}

    std::vector<std::string> m_aCalls;
    std::vector<std::string> m_aMarks;
    std::vector<std::string> m_aTitles;
    int m_nDeviceLine = -1; // the dialog's answer
    PanelSelection m_selection;
    CMarkerLists m_lists{m_state, m_selection, *this};

    void Save() override { m_aCalls.emplace_back("Save"); }
    void SetTitle(const std::string& strTitle) override { m_aTitles.push_back(strTitle); }
    void EnableFileItems() override { m_aCalls.emplace_back("EnableFileItems"); }
    void ClearSelection() override
    {
        m_aCalls.emplace_back("ClearSelection");
        m_selection.Clear();
    }
    void HidePanel() override { m_aCalls.emplace_back("HidePanel"); }
    void EmptyControlSelector() override { m_aCalls.emplace_back("EmptyControlSelector"); }
    void BuildEditor() override
    {
        m_aCalls.emplace_back("BuildEditor " + std::to_string(m_state.m_nModel));
        m_state.m_nPrevModel = m_state.m_nModel;
        m_selection.m_nViewTab = 1;
    }
    void DestroyHotSpots() override { m_aCalls.emplace_back("DestroyHotSpots"); }
    void ResetMarks() override { m_aCalls.emplace_back("ResetMarks"); }
    void ClearMarkerLists() override
    {
        m_aCalls.emplace_back("ClearMarkerLists");
        m_lists.Clear();
    }
    void RecomputeMarkers() override
    {
        m_aCalls.emplace_back("RecomputeMarkers");
        m_lists.RecomputeMarkers();
    }
    int RunDeviceSelection() override
    {
        m_aCalls.emplace_back("RunDeviceSelection");
        return m_nDeviceLine;
    }

    void MarkNormal(const std::string& strKind, int nNumber) override { Mark("Normal", strKind, nNumber); }
    void MarkModified(const std::string& strKind, int nNumber) override
    {
        Mark("Modified", strKind, nNumber);
    }
    void MarkSelected(const std::string& strKind, int nNumber) override
    {
        Mark("Selected", strKind, nNumber);
    }
    void MarkConflict(const std::string& strKind, int nNumber) override
    {
        Mark("Conflict", strKind, nNumber);
    }
    void MarkConflictPrompt(const std::string& strKind, int nNumber) override
    {
        Mark("Prompt", strKind, nNumber);
    }

private:
    void Mark(const char* pszLook, const std::string& strKind, int nNumber)
    {
        m_aMarks.push_back(std::string(pszLook) + " " + strKind + " " + std::to_string(nNumber));
    }
};

class NewResetTest : public ::testing::Test
{
protected:
    NewResetTest()
    {
        m_pBoxes->SetUnscriptedHandler(
            [](const MessageBoxRequest& request)
            {
                // Information boxes need no script; every question does.
                if (request.buttons != MessageBoxButtons::Ok)
                    ADD_FAILURE() << "unexpected question: " << request.strText;
                return platform::DefaultAnswer(request.buttons, request.nDefaultButton);
            });
    }

    // Takes the boxes shown so far, and the window calls recorded so far.
    std::vector<MessageBoxRequest> Boxes() { return m_pBoxes->TakeShown(); }
    std::vector<std::string> Calls() { return std::exchange(m_host.m_aCalls, {}); }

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

    std::shared_ptr<platform::CScriptedMessageBoxes> m_pBoxes =
        std::make_shared<platform::CScriptedMessageBoxes>();
    platform::CMessageBoxPresenterScope m_boxScope{m_pBoxes};
    CMapState m_state;
    CFakeDiscovery m_discovery{m_state};
    CFakeHost m_host{m_state};
    CMapCommands m_commands{m_state, m_discovery, m_host};
};

TEST_F(NewResetTest, NewOnAFactoryConsoleAsksNothing)
{
    for (const int nModel : {0, 1})
    {
        CMapState state;
        CFakeDiscovery discovery{state};
        CFakeHost host{state};
        CMapCommands commands{state, discovery, host};
        discovery.Plug(nModel);
        state.m_strMapName = "old.ms";

        commands.New();

        EXPECT_TRUE(Boxes().empty()) << nModel;
        EXPECT_EQ(host.m_aCalls,
                  (std::vector<std::string>{"EnableFileItems", "BuildEditor " + std::to_string(nModel)}));
        EXPECT_EQ(host.m_aTitles, (std::vector<std::string>{"Sorvantine - Map.ms*"}));
        EXPECT_EQ(state.m_nModel, nModel);
        EXPECT_EQ(state.m_aControls.size(), GetModelTable(nModel).aRows.size());
        EXPECT_EQ(discovery.m_strLink, discovery.Driver(0).SocketPath());
        EXPECT_TRUE(discovery.m_bInterfaceCreated && discovery.m_bMapOpen && discovery.m_bDeviceAttached);
        EXPECT_FALSE(state.m_bConsoleChanged);
        EXPECT_TRUE(state.m_strMapName.empty());
        EXPECT_TRUE(host.m_lists.m_aModified.empty());
        EXPECT_TRUE(Requests(discovery.Driver(0), kResetControlMapping).empty());
        EXPECT_TRUE(Requests(discovery.Driver(0), kWriteControlMapping).empty());
    }
}

TEST_F(NewResetTest, YesToTheFactoryQuestionResetsEveryDriverNumberInOrder)
{
    for (const int nModel : {0, 1})
    {
        CMapState state;
        CFakeDiscovery discovery{state};
        CFakeHost host{state};
        CMapCommands commands{state, discovery, host};
        discovery.Plug(nModel);
        SetUser(discovery.Driver(0), 2, 0xB0, 0x55);
        m_pBoxes->Answer(MessageBoxResult::Yes);

        commands.New();

        // Only the factory question: Reset's own is skipped.
        const auto aBoxes = Boxes();
        ASSERT_EQ(aBoxes.size(), 1u) << nModel;
        EXPECT_EQ(aBoxes[0], (MessageBoxRequest{kFactoryQuestion, "Sorvantine", MessageBoxButtons::YesNo}));

        const auto aResets = Requests(discovery.Driver(0), kResetControlMapping);
        ASSERT_EQ(aResets.size(), nModel == 0 ? 94u : 186u);
        for (std::size_t k = 0; k < aResets.size(); ++k)
        {
            const auto n = static_cast<std::uint8_t>(k);
            EXPECT_EQ(aResets[k].aInput, (std::vector<std::uint8_t>{n, 0, 0, 0, 1, 1, 0, 0}))
                << nModel << " " << k;
            EXPECT_TRUE(aResets[k].bSuccess);
        }
        EXPECT_TRUE(AtFactory(discovery.Driver(0)));

        // The table was read again after the resets and shows the factory settings.
        const Control& row = state.m_aControls.at(2);
        EXPECT_EQ(row.m_strUserMidi, row.m_strMidi);
        EXPECT_EQ(state.m_aControls.size(), GetModelTable(nModel).aRows.size());
        EXPECT_FALSE(state.m_bConsoleChanged);
        EXPECT_TRUE(host.m_lists.m_aModified.empty());
        EXPECT_TRUE(host.m_lists.m_aConflicts.empty());
        EXPECT_EQ(host.m_aTitles.back(), "Sorvantine - Map.ms*");
        EXPECT_TRUE(discovery.m_bMapOpen);
    }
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
    EXPECT_EQ(m_host.m_lists.m_aModified, (std::vector<int>{1, 4, 45}));
    EXPECT_EQ(m_host.m_lists.m_aConflicts, (std::vector<int>{1, 4}));
    EXPECT_EQ(m_host.m_aMarks,
              (std::vector<std::string>{"Conflict Button 2", "Conflict Button 5", "Modified P 1"}));
    EXPECT_FALSE(m_state.m_bConsoleChanged);
    EXPECT_TRUE(m_discovery.m_bMapOpen);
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
    const auto aModified = m_host.m_lists.m_aModified;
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
    EXPECT_EQ(m_host.m_lists.m_aModified, aModified);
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
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"ClearSelection", "HidePanel", "ClearMarkerLists", "ResetMarks"}));
    EXPECT_TRUE(m_host.m_lists.m_aModified.empty());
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
        void (*pSetUp)(CFakeDiscovery&, CFakeHost&);
        std::vector<std::string> aBoxes;
    } aCases[] = {
        {"no device", [](CFakeDiscovery& d, CFakeHost&) { d.UnplugAll(); }, {kNoDevices}},
        {"the device does not open",
         [](CFakeDiscovery& d, CFakeHost&)
         {
             d.UnplugAll();
             d.Plug(1, true);
         },
         {}},
        {"no choice among two",
         [](CFakeDiscovery& d, CFakeHost& h)
         {
             d.Plug(1);
             h.m_nDeviceLine = -1;
         },
         {}},
    };
    for (const auto& c : aCases)
    {
        CMapState state;
        CFakeDiscovery discovery{state};
        CFakeHost host{state};
        CMapCommands commands{state, discovery, host};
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
        EXPECT_EQ(state.m_nDeviceIndex, 0) << c.pszWhat;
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
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Save", "ClearSelection", "HidePanel", "ClearMarkerLists",
                                                 "ResetMarks"}));
    EXPECT_FALSE(m_state.m_bModified);
    EXPECT_EQ(m_state.m_aControls.size(), 93u);

    // Another model: the old hot spots go and the editor is built for the new one.
    m_discovery.UnplugAll();
    m_discovery.Plug(1);
    m_commands.New();
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Calls(),
              (std::vector<std::string>{"ClearSelection", "HidePanel", "ClearMarkerLists",
                                        "EmptyControlSelector", "DestroyHotSpots", "BuildEditor 1"}));
    EXPECT_EQ(m_state.m_nModel, 1);
    EXPECT_EQ(m_state.m_nControlCount, 186);
    EXPECT_EQ(m_state.m_aControls.size(), 186u);
    EXPECT_EQ(m_state.m_aLedButtons.size(), GetModelTable(1).aLedButtons.size());
    EXPECT_EQ(m_discovery.m_strLink, m_discovery.Driver(0).SocketPath());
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
    EXPECT_EQ(m_discovery.m_nSelectedDevice, 2);
    EXPECT_EQ(m_state.m_nDeviceIndex, 2);
    EXPECT_EQ(m_discovery.m_aOpened.back(), 2);
    EXPECT_EQ(m_state.m_nModel, 1);
    EXPECT_EQ(m_state.m_aControls.size(), 186u);
    EXPECT_EQ(m_state.m_aControls[0].m_strReference, "Push Button 01 - 3");
    EXPECT_FALSE(m_discovery.Driver(2).Log().empty());
    EXPECT_TRUE(m_discovery.Driver(1).Log().empty());
}

TEST_F(NewResetTest, ChooseDeviceReportsNoneAndOneWithoutTheDialog)
{
    m_discovery.m_nSelectedDevice = 4; // left from an earlier choice
    m_commands.ChooseDevice();
    EXPECT_EQ(Boxes(), (std::vector<MessageBoxRequest>{{kNoDevices, ""}}));
    EXPECT_EQ(m_discovery.m_nSelectedDevice, -1);

    m_discovery.Plug(1);
    m_commands.ChooseDevice();
    EXPECT_EQ(Boxes(), (std::vector<MessageBoxRequest>{{"One compatible device was detected.", ""}}));
    EXPECT_EQ(m_discovery.m_nSelectedDevice, 0);
    EXPECT_EQ(m_state.m_nModel, 1);
    EXPECT_EQ(m_state.m_nPrevModel, -1);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(NewResetTest, ABindingFailureEndsNewWithTheNoDeviceMessage)
{
    m_discovery.Plug(0);
    m_discovery.m_bBindFails = true;
    m_commands.New();
    EXPECT_EQ(Boxes(), (std::vector<MessageBoxRequest>{{kNoDevices, "Sorvantine"}}));
    EXPECT_FALSE(m_discovery.m_bInterfaceCreated);
    EXPECT_TRUE(m_discovery.m_aOpened.empty());
    EXPECT_FALSE(m_discovery.m_bMapOpen);
}

TEST_F(NewResetTest, AMessageTheDriverShouldNeverHoldIsShown)
{
    m_discovery.Plug(0);
    const auto nDriverIndex = static_cast<std::uint32_t>(GetModelTable(0).aDriverIndices[3]);
    m_discovery.Driver(0).InjectMessage(nDriverIndex, sim::DriverSlot::FactoryPressed, 0x12345);

    m_commands.New();

    EXPECT_EQ(Boxes(),
              (std::vector<MessageBoxRequest>{
                  {"The driver returned an invalid MIDI message for Push Button 04.", "Sorvantine"}}));
    EXPECT_EQ(m_state.m_aControls.size(), 3u);
}

} // namespace
