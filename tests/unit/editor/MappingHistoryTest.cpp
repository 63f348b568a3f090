// The undo and redo stacks over a simulated Belvik driver: which user entries a step writes back,
// what clears the stacks, steps taken in one number notation and undone in the other, and an
// absent device.

#include "editor/MappingHistory.h"

#include "model/MidiText.h"
#include "model/SorvantineState.h"
#include "platform/ScriptedMessageBox.h"
#include "support/DriverFixture.h"
#include "support/NoMarks.h"
#include "support/ScriptedHooks.h"
#include "support/ShownControl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace
{

constexpr int kBelvik = 1;
constexpr int kRow = 1;

class CTitles final : public IShell
{
public:
    std::vector<std::string> m_aTitles;
    void SetTitle(const std::string& strTitle) override { m_aTitles.push_back(strTitle); }
    void EnableFileItems(bool) override {}
};

class MappingHistoryTest : public test_support::CScriptedBoxes, public testing::Test
{
protected:
    MappingHistoryTest()
    {
        CMapState& map = m_all.map;
        map.m_nModel = kBelvik;
        map.SetModelCounts(kBelvik);
        map.m_bMapOpen = true;
        map.m_strMapName = "mine.ms";
        m_device.Keep({}, DeviceLink{m_host.Path(), {}});
        m_device.SetAttached(true);
        EXPECT_TRUE(BuildControlTable(map, m_host.Path()).Built());
        m_pBoxes->SetUnscriptedHandler(
            [](const platform::MessageBoxRequest& request)
            { return platform::DefaultAnswer(request.buttons, request.nDefaultButton); });
    }

    CMapState& Map() { return m_all.map; }
    Control& Record() { return Map().m_aControls[kRow]; }
    sim::DriverControl Held()
    {
        return *m_host.Driver().Control(static_cast<std::uint32_t>(Map().m_aDriverIndices[kRow]));
    }
    // What Apply and Load do to a row: the value texts given are stored and their entries
    // written, the others left as the driver holds them. Apply names the one row it changes,
    // Load takes the whole table.
    void ChangeRow(const char* pszPressed, const char* pszReleased, bool bWholeTable = false,
                   const std::string& strName = "Apply B12")
    {
        if (bWholeTable)
            m_history.Begin(strName);
        else
            m_history.Begin(strName, kRow);
        Control& control = Record();
        std::optional<std::uint32_t> pressed, released;
        if (pszPressed)
        {
            control.m_strUserPressed = pszPressed;
            pressed = PackMessage(control.m_strUserMidi, pszPressed, Map().m_bDecimalView);
        }
        if (pszReleased)
        {
            control.m_strUserReleased = pszReleased;
            released = PackMessage(control.m_strUserMidi, pszReleased, Map().m_bDecimalView);
        }
        if (pressed || released)
        {
            ASSERT_EQ(WriteAndReadBack(Map(), m_host.Path(), kRow, pressed, released),
                      WriteReadBackResult::Success);
        }
        Map().m_bModified = true;
        m_history.Commit();
    }

    CDriverHost m_host{kBelvik};
    CSorvantineState m_all;
    CDeviceInUse m_device;
    CShownControl m_panel;
    CNoMarks m_painter;
    CTitles m_shell;
    CMarkerLists m_markers{m_all.map, m_panel, m_painter};
    CMappingHistory m_history{m_all.map, m_panel, m_device, m_markers, m_shell};
};

TEST_F(MappingHistoryTest, AStepWritesBackOnlyTheEntriesTheDriverHeld)
{
    const struct
    {
        const char* pszPressed;
        const char* pszReleased;
        bool bWholeTable;
    } aCases[] = {{"100", "5", false}, {nullptr, "5", false}, {"100", nullptr, true}};
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(std::string(c.pszPressed ? "pressed " : "") + (c.pszReleased ? "released" : "") +
                     (c.bWholeTable ? ", whole table taken" : ", one row taken"));
        Map().m_bModified = false; // as after a Save
        const sim::DriverControl factory = Held();
        const Control before = Record();
        ChangeRow(c.pszPressed, c.pszReleased, c.bWholeTable);
        const sim::DriverControl changed = Held();
        ASSERT_EQ(changed.userPressed.bPresent, c.pszPressed != nullptr);
        ASSERT_EQ(changed.userReleased.bPresent, c.pszReleased != nullptr);
        const Control after = Record();

        EXPECT_EQ(m_history.Undo(), CMappingHistory::Result::Done);
        EXPECT_EQ(Held(), factory);
        EXPECT_EQ(Record().m_strUserPressed, before.m_strUserPressed);
        EXPECT_EQ(Record().m_strUserReleased, before.m_strUserReleased);
        EXPECT_FALSE(Map().m_bModified);
        EXPECT_EQ(m_shell.m_aTitles.back(), "Sorvantine - mine.ms");

        EXPECT_EQ(m_history.Redo(), CMappingHistory::Result::Done);
        EXPECT_EQ(Held(), changed);
        EXPECT_EQ(Record().m_strUserReleased, after.m_strUserReleased);
        EXPECT_EQ(m_shell.m_aTitles.back(), "Sorvantine - mine.ms*");
        EXPECT_EQ(m_history.Redo(), CMappingHistory::Result::Nothing);

        // Back to the factory pair for the next case, and a new step empties the redo stack.
        EXPECT_EQ(m_history.Undo(), CMappingHistory::Result::Done);
        ChangeRow(nullptr, nullptr);
        EXPECT_EQ(m_history.RedoCount(), 1u) << "a step that changed nothing is not one";
        m_history.Clear();
    }
    EXPECT_TRUE(m_pBoxes->Shown().empty());
}

TEST_F(MappingHistoryTest, AWriteThatFailsAfterItsResetLeavesTheRecordAtTheFactoryPair)
{
    ChangeRow(nullptr, "5");
    ChangeRow("100", "6");
    // Back to the released entry alone: a reset, then a write the driver refuses.
    ASSERT_TRUE(m_host.Driver().InjectWriteFailure(static_cast<std::uint32_t>(Map().m_aDriverIndices[kRow])));
    EXPECT_EQ(m_history.Undo(), CMappingHistory::Result::Failed);
    EXPECT_FALSE(Held().userPressed.bPresent);
    EXPECT_FALSE(Held().userReleased.bPresent);
    EXPECT_EQ(Record().m_strUserReleased, Record().m_strReleased);
    EXPECT_EQ(Record().m_strUserPressed, Record().m_strPressed);
    EXPECT_EQ(Record().m_strUserMidi, Record().m_strMidi);
    EXPECT_EQ(m_pBoxes->TakeShown().size(), 1u);
    // The step stays to be undone once the driver takes writes again.
    ASSERT_TRUE(m_host.Driver().ClearFaults(static_cast<std::uint32_t>(Map().m_aDriverIndices[kRow])));
    EXPECT_EQ(m_history.Undo(), CMappingHistory::Result::Done);
    EXPECT_TRUE(Held().userReleased.bPresent);
    EXPECT_FALSE(Held().userPressed.bPresent);
    EXPECT_EQ(Record().m_strUserReleased, "05"); // as the driver's answer reads
}

TEST_F(MappingHistoryTest, TheItemsNameTheStepTheyWouldTakeBackAndSayWhenTheStacksChange)
{
    int nChanges = 0;
    m_history.SetChangedHandler([&nChanges] { ++nChanges; });
    EXPECT_EQ(m_history.UndoItemText(), "Undo");
    EXPECT_EQ(m_history.RedoItemText(), "Redo");

    ChangeRow(nullptr, "5", true, "Load club-night.ms");
    ChangeRow(nullptr, "6", false, "Apply B12");
    EXPECT_EQ(nChanges, 2);
    EXPECT_EQ(m_history.UndoItemText(), "Undo Apply B12");
    EXPECT_EQ(m_history.RedoItemText(), "Redo");

    ASSERT_EQ(m_history.Undo(), CMappingHistory::Result::Done);
    EXPECT_EQ(m_history.UndoItemText(), "Undo Load club-night.ms");
    EXPECT_EQ(m_history.RedoItemText(), "Redo Apply B12");
    ASSERT_EQ(m_history.Undo(), CMappingHistory::Result::Done);
    EXPECT_EQ(m_history.UndoItemText(), "Undo");
    EXPECT_EQ(m_history.RedoItemText(), "Redo Load club-night.ms");
    EXPECT_EQ(nChanges, 4);

    // A failed write keeps the name on both parts of the step; a command that changed nothing
    // leaves the items alone.
    ASSERT_EQ(m_history.Redo(), CMappingHistory::Result::Done);
    ASSERT_TRUE(m_host.Driver().InjectWriteFailure(static_cast<std::uint32_t>(Map().m_aDriverIndices[kRow])));
    EXPECT_EQ(m_history.Redo(), CMappingHistory::Result::Failed);
    m_pBoxes->TakeShown();
    EXPECT_EQ(m_history.RedoItemText(), "Redo Apply B12");
    ASSERT_TRUE(m_host.Driver().ClearFaults(static_cast<std::uint32_t>(Map().m_aDriverIndices[kRow])));
    const int nBefore = nChanges;
    m_history.Begin("Reset");
    m_history.Commit();
    EXPECT_EQ(nChanges, nBefore);

    m_history.Clear();
    EXPECT_EQ(m_history.UndoItemText(), "Undo");
    EXPECT_EQ(m_history.RedoItemText(), "Redo");
    EXPECT_EQ(nChanges, nBefore + 1);
}

TEST_F(MappingHistoryTest, ATableOfAnotherShapeClearsBothStacks)
{
    ChangeRow(nullptr, "5");
    ChangeRow(nullptr, "6");
    ASSERT_EQ(m_history.Undo(), CMappingHistory::Result::Done);
    ASSERT_EQ(m_history.UndoCount(), 1u);
    ASSERT_EQ(m_history.RedoCount(), 1u);

    m_history.Begin("Load other.ms");
    Map().m_aControls.pop_back(); // a table built for another model or cut short
    m_history.Commit();
    EXPECT_FALSE(m_history.CanUndo());
    EXPECT_FALSE(m_history.CanRedo());

    // A map that was not open before the command has nothing to go back to either.
    Map().m_bMapOpen = false;
    m_history.Begin("Load first.ms");
    Map().m_bMapOpen = true;
    ChangeRow(nullptr, "7"); // its own step, after the one that cleared
    ASSERT_EQ(m_history.UndoCount(), 1u);
    m_history.Begin("Reset");
    m_history.Commit();
    EXPECT_EQ(m_history.UndoCount(), 1u);

    // The same when the command named the one row it changes.
    m_history.Begin("Apply B12", kRow);
    Map().m_aControls.pop_back();
    m_history.Commit();
    EXPECT_FALSE(m_history.CanUndo());
}

TEST_F(MappingHistoryTest, AStepTakenInDecViewIsUndoneInHexView)
{
    ChangeRow("100", "5");
    const sim::DriverControl changed = Held();
    // The Hex View switch converts every record.
    for (Control& control : Map().m_aControls)
        for (std::string* pValue : {&control.m_strReleased, &control.m_strPressed, &control.m_strUserReleased,
                                    &control.m_strUserPressed})
            *pValue = DecimalValueToHex(*pValue);
    Map().m_bDecimalView = false;

    ASSERT_EQ(m_history.Undo(), CMappingHistory::Result::Done);
    EXPECT_EQ(Record().m_strUserReleased, Record().m_strReleased);
    EXPECT_EQ(Record().m_strUserReleased, "00");
    ASSERT_EQ(m_history.Redo(), CMappingHistory::Result::Done);
    EXPECT_EQ(Held(), changed);
    EXPECT_EQ(Record().m_strUserReleased, "05");
    EXPECT_EQ(Record().m_strUserPressed, "64");
}

TEST_F(MappingHistoryTest, NothingIsSentToADeviceThatIsNotAttached)
{
    ChangeRow(nullptr, "5");
    const sim::DriverControl changed = Held();
    m_host.Driver().ClearLog();
    m_device.SetAttached(false);
    m_device.Keep({}, DeviceLink{m_host.Path(), "Velmaran Mixdeck Belvik"});
    EXPECT_EQ(m_history.Undo(), CMappingHistory::Result::NotConnected);
    EXPECT_TRUE(m_host.Driver().Log().empty());
    EXPECT_EQ(Held(), changed);
    EXPECT_EQ(m_history.UndoCount(), 1u);
    const auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    EXPECT_NE(aShown[0].strText.find("Velmaran Mixdeck Belvik"), std::string::npos);
}

} // namespace
