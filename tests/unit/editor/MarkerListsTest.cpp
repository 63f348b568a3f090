#include "editor/MarkerLists.h"
#include "support/ShownControl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace
{

// Records every look drawn as "Look Kind Number".
class CRecordingPainter final : public IMarkPainter
{
public:
    std::vector<std::string> m_aCalls;

    void MarkNormal(ControlKind kind, int nNumber) override { Add("Normal", kind, nNumber); }
    void MarkModified(ControlKind kind, int nNumber) override { Add("Modified", kind, nNumber); }
    void MarkSelected(ControlKind kind, int nNumber) override { Add("Selected", kind, nNumber); }
    void MarkConflict(ControlKind kind, int nNumber) override { Add("Conflict", kind, nNumber); }
    void MarkConflictPrompt(ControlKind kind, int nNumber) override { Add("Prompt", kind, nNumber); }

private:
    void Add(const char* pszLook, ControlKind kind, int nNumber)
    {
        m_aCalls.push_back(std::string(pszLook) + " " + KindText(kind) + " " + std::to_string(nNumber));
    }
};

// A small map: buttons 1-3 (rows 0-2), pot 1 (row 3), fader 1 (row 4), LEDs 1-4 (rows 5-8). Every
// row starts at its factory settings with its own message "90 0r".
CMapState SmallMap()
{
    CMapState state;
    state.m_nButtonCount = 3;
    state.m_nPotCount = 1;
    state.m_nFaderCount = 1;
    state.m_nJogCount = 0;
    state.m_nLedCount = 4;
    state.m_nFirstFader = 4;
    state.m_nFirstJog = 5;
    state.m_nFirstLed = 5;
    state.m_nControlCount = 9;
    const ControlKind aKinds[] = {ControlKind::Button, ControlKind::Button, ControlKind::Button,
                                  ControlKind::Pot,    ControlKind::Fader,  ControlKind::Led,
                                  ControlKind::Led,    ControlKind::Led,    ControlKind::Led};
    for (int nRow = 0; nRow < state.m_nControlCount; ++nRow)
    {
        Control control;
        control.m_kind = aKinds[nRow];
        control.m_nRow = static_cast<std::int16_t>(nRow);
        char szMidi[16];
        std::snprintf(szMidi, sizeof(szMidi), "90 %02x", nRow);
        control.m_strMidi = control.m_strUserMidi = szMidi;
        control.m_strName = control.m_strUserName = "Control " + std::to_string(nRow);
        control.m_strMsgType = control.m_strUserMsgType = "Note On";
        control.m_strReleased = control.m_strUserReleased = "00";
        control.m_strPressed = control.m_strUserPressed = "127";
        state.m_aControls.push_back(control);
    }
    return state;
}

// SmallMap with user settings: button 1 and pot 1 share a message (a pair across kinds of one
// family), button 2 has only a new name, LED 1 uses button 3's message (other family: no
// conflict), LEDs 2-4 share one message (a group of three), fader 1 differs only in texts that
// are not compared.
CMapState EditedMap()
{
    CMapState state = SmallMap();
    auto& a = state.m_aControls;
    a[0].m_strUserMidi = "b0 20";
    a[3].m_strUserMidi = "b0 20";
    a[1].m_strUserName = "Renamed";
    a[5].m_strUserMidi = "90 02";
    a[6].m_strUserMidi = a[7].m_strUserMidi = a[8].m_strUserMidi = "95 05";
    a[4].m_strUserMsgType = "CC";
    a[4].m_strUserCwFast = "3f";
    return state;
}

struct MarkerFixture
{
    explicit MarkerFixture(CMapState map) : state(std::move(map)) {}

    CMapState state;
    CShownControl selection;
    CRecordingPainter painter;
    CMarkerLists lists{state, selection, painter};

    void Show(ControlKind kind, int nNumber) { selection.m_panel.Show({kind, nNumber}); }
};

TEST(MarkerLists, RecomputeListsDifferingRowsAndGroupsAndMarksOnlyTheView)
{
    const struct
    {
        int nViewTab;
        std::vector<std::string> aMarks;
    } aCases[] = {
        {1, {"Conflict Button 1", "Modified Button 2", "Conflict P 1"}},
        {2, {"Modified LED 1", "Conflict LED 2", "Conflict LED 3", "Conflict LED 4"}},
        {3, {"Modified LED 1", "Conflict LED 2", "Conflict LED 3", "Conflict LED 4"}},
    };
    for (const auto& c : aCases)
    {
        MarkerFixture f(EditedMap());
        f.selection.m_panel.m_nViewTab = c.nViewTab;
        f.Show(ControlKind::Fader, 1);
        f.lists.RecomputeMarkers();

        EXPECT_EQ(f.lists.Lists().m_aModified, (std::vector<int>{0, 1, 3, 5, 6, 7, 8})) << c.nViewTab;
        EXPECT_EQ(f.lists.Lists().m_aConflicts, (std::vector<int>{0, 3, 6, 7, 8})) << c.nViewTab;
        EXPECT_EQ(f.lists.Lists().m_aConflictMidi,
                  (std::vector<std::string>{"b0 20", "b0 20", "95 05", "95 05", "95 05"}));
        EXPECT_EQ(f.painter.m_aCalls, c.aMarks) << c.nViewTab;
        EXPECT_EQ(f.selection.m_panel.m_strCurKind, "");
        EXPECT_EQ(f.selection.m_panel.m_nCurNumber, -1);
    }
}

TEST(MarkerLists, RecomputeOnAnEmptyOrShortTableLeavesNoControlShown)
{
    MarkerFixture empty{CMapState()};
    empty.Show(ControlKind::Button, 2);
    empty.lists.RecomputeMarkers();
    EXPECT_TRUE(empty.lists.Lists().m_aModified.empty());
    EXPECT_EQ(empty.selection.m_panel.m_strCurKind, "");
    EXPECT_EQ(empty.selection.m_panel.m_nCurNumber, -1);

    // A build that stopped early leaves fewer records than the counts promise.
    CMapState shortMap = EditedMap();
    shortMap.m_aControls.resize(4);
    MarkerFixture cut{std::move(shortMap)};
    cut.lists.RecomputeMarkers();
    EXPECT_EQ(cut.lists.Lists().m_aModified, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(cut.lists.Lists().m_aConflicts, (std::vector<int>{0, 3}));
}

TEST(MarkerLists, FindMidiConflictSearchesOnlyOtherRowsOfTheShownFamily)
{
    const struct
    {
        ControlKind kind;
        int nNumber;
        const char* pszText;
        bool bFound;
        std::optional<ControlKind> conflictKind;
        int nConflictNumber;
    } aCases[] = {
        {ControlKind::Button, 2, "90 02", true, ControlKind::Button, 3},
        {ControlKind::Button, 3, "90 02", false, std::nullopt, -1}, // only itself and LED 1 carry it
        {ControlKind::Led, 1, "90 02", false, std::nullopt, -1},    // button 3 is of the other family
        {ControlKind::Led, 2, "95 05", true, ControlKind::Led, 3},  // the first other member, in row order
        {ControlKind::Fader, 1, "b0 20", true, ControlKind::Button, 1},
        {ControlKind::Fader, 1, "B0 20", false, std::nullopt, -1}, // texts compare exactly
    };
    for (const auto& c : aCases)
    {
        MarkerFixture f(EditedMap());
        f.Show(c.kind, c.nNumber);
        const auto partner = f.lists.FindMidiConflict(c.pszText);
        EXPECT_EQ(partner.has_value(), c.bFound) << KindText(c.kind) << c.nNumber << " " << c.pszText;
        EXPECT_EQ(partner ? std::optional(partner->kind) : std::nullopt, c.conflictKind)
            << KindText(c.kind) << c.nNumber;
        EXPECT_EQ(partner ? partner->nNumber : -1, c.nConflictNumber) << KindText(c.kind) << c.nNumber;
    }
}

TEST(MarkerLists, LeavingAPairDissolvesItAndRedrawsThePartner)
{
    MarkerFixture f(EditedMap());
    f.lists.RecomputeMarkers();
    f.painter.m_aCalls.clear();

    f.Show(ControlKind::Button, 1);
    f.lists.LeaveConflictGroup();
    EXPECT_EQ(f.lists.Lists().m_aConflicts, (std::vector<int>{6, 7, 8}));
    EXPECT_EQ(f.lists.Lists().m_aConflictMidi, (std::vector<std::string>{"95 05", "95 05", "95 05"}));
    EXPECT_EQ(f.painter.m_aCalls, (std::vector<std::string>{"Modified P 1"}));
}

TEST(MarkerLists, LeavingATripleKeepsTheOtherTwo)
{
    MarkerFixture f(EditedMap());
    f.lists.RecomputeMarkers();
    f.painter.m_aCalls.clear();

    f.Show(ControlKind::Led, 3);
    f.lists.LeaveConflictGroup();
    EXPECT_EQ(f.lists.Lists().m_aConflicts, (std::vector<int>{0, 3, 6, 8}));
    EXPECT_TRUE(f.painter.m_aCalls.empty());

    // The second to leave leaves the last one alone.
    f.Show(ControlKind::Led, 2);
    f.lists.LeaveConflictGroup();
    EXPECT_EQ(f.lists.Lists().m_aConflicts, (std::vector<int>{0, 3}));
    EXPECT_EQ(f.painter.m_aCalls, (std::vector<std::string>{"Modified LED 4"}));
}

TEST(MarkerLists, AGroupOfOneFamilyIgnoresTheSameTextInTheOther)
{
    // Button 3 and LED 1 carry "90 02" without conflicting; button 2 joins button 3 by Apply.
    MarkerFixture f(EditedMap());
    f.lists.RecomputeMarkers();
    f.state.m_aControls[1].m_strUserMidi = "90 02";
    f.lists.AddConflict(ControlKind::Button, 3);
    f.lists.AddConflict(ControlKind::Button, 2);
    ASSERT_EQ(f.lists.Lists().m_aConflicts.back(), 1);
    // LED 1 with the same text in the list must not keep the pair alive.
    f.Show(ControlKind::Led, 1);
    f.lists.AddConflict(ControlKind::Led, 1);
    f.painter.m_aCalls.clear();

    f.Show(ControlKind::Button, 2);
    f.lists.LeaveConflictGroup();
    EXPECT_FALSE(f.lists.IsConflictRow(1));
    EXPECT_FALSE(f.lists.IsConflictRow(2));
    EXPECT_TRUE(f.lists.IsConflictRow(5));
    EXPECT_EQ(f.painter.m_aCalls, (std::vector<std::string>{"Normal Button 3"}));
}

TEST(MarkerLists, RedrawByListsPrefersConflictThenModified)
{
    MarkerFixture f(SmallMap());
    f.lists.Restore({{0, 1}, {1}, {"90 01"}});
    f.lists.RedrawByLists(ControlKind::Button, 2);
    f.lists.RedrawByLists(ControlKind::Button, 1);
    f.lists.RedrawByLists(ControlKind::Button, 3);
    EXPECT_EQ(f.painter.m_aCalls,
              (std::vector<std::string>{"Conflict Button 2", "Modified Button 1", "Normal Button 3"}));
}

} // namespace
