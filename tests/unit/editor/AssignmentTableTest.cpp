// The table of assignments without a window: the texts of each kind of row in both notations,
// which rows a change tells the view about, the filter and the current row, and the order of
// each column.

#include "editor/AssignmentTable.h"

#include "editor/ControlCaption.h"
#include "model/MidiText.h"
#include "model/SorvantineState.h"
#include "support/DriverFixture.h"
#include "support/NoMarks.h"
#include "support/ShownControl.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int kBelvik = 1;

class CRecordedView final : public IAssignmentsView
{
public:
    std::vector<std::string> m_aCalls;
    void ResetRows() override { m_aCalls.emplace_back("reset"); }
    void RowsChanged(int nFirst, int nLast) override
    {
        m_aCalls.push_back("rows " + std::to_string(nFirst) + "-" + std::to_string(nLast));
    }
    void FilterChanged() override { m_aCalls.emplace_back("filter"); }
    void ShowCurrentRow(int nRow) override { m_aCalls.push_back("current " + std::to_string(nRow)); }
    std::vector<std::string> Take() { return std::exchange(m_aCalls, {}); }
};

class AssignmentTableTest : public testing::Test
{
protected:
    AssignmentTableTest()
    {
        CMapState& map = m_all.map;
        map.m_nModel = kBelvik;
        map.SetModelCounts(kBelvik);
        map.m_bMapOpen = true;
        EXPECT_TRUE(BuildControlTable(map, m_host.Path()).Built());
    }
    CMapState& Map() { return m_all.map; }
    Control& Record(int nRow) { return Map().m_aControls[static_cast<std::size_t>(nRow)]; }
    // Every value text of the table in the other notation, as a view switch leaves them.
    void SwitchToHex()
    {
        for (Control& control : Map().m_aControls)
            for (std::string* pValue :
                 {&control.m_strReleased, &control.m_strPressed, &control.m_strUserReleased,
                  &control.m_strUserPressed, &control.m_strCwSlow, &control.m_strCwFast,
                  &control.m_strUserCwSlow, &control.m_strUserCwFast})
                if (!pValue->empty())
                    *pValue = DecimalValueToHex(*pValue);
        Map().m_bDecimalView = false;
    }

    CDriverHost m_host{kBelvik};
    CSorvantineState m_all;
    CShownControl m_panel;
    CNoMarks m_painter;
    CMarkerLists m_lists{m_all.map, m_panel, m_painter};
    MarkerState m_markers;
    CAssignmentTable m_table{m_all.map, m_lists, m_panel};
    CRecordedView m_view;
};

TEST_F(AssignmentTableTest, EachKindOfRowReadsAsThePictureAndThePanelName)
{
    const int nFirstLed = Map().m_nFirstLed;
    const int nBlinking = nFirstLed + Map().m_nLedCount / 2;
    Record(11).m_strUserName = "My Cue";
    const struct
    {
        int nRow;
        const char* pszCaption;
        const char* pszKind;
    } aCases[] = {
        {11, "B12", "Push button"},
        {58, "S01", "State switch"},
        {65, "P03", "Pot"},
        {85, "F06", "Fader"},
        {86, "J01", "Jog wheel"},
        {nFirstLed, nullptr, "LED"},
        {nBlinking, nullptr, "Blinking LED"},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.nRow);
        const Control& control = Record(c.nRow);
        const AssignmentRow row = MakeAssignmentRow(Map(), m_markers, c.nRow);
        EXPECT_EQ(row.Cell(AssignmentColumn::Caption), c.pszCaption ? c.pszCaption : control.m_strReference);
        EXPECT_EQ(row.Cell(AssignmentColumn::Kind), c.pszKind);
        EXPECT_EQ(row.Cell(AssignmentColumn::Reference), control.m_strReference);
        EXPECT_EQ(row.Cell(AssignmentColumn::FactoryName), control.m_strName);
        EXPECT_EQ(row.Cell(AssignmentColumn::UserName), control.m_strUserName);
        EXPECT_EQ(row.Cell(AssignmentColumn::FactoryMessage),
                  control.m_strMsgType + " " + control.m_strData1);
        EXPECT_EQ(row.Cell(AssignmentColumn::Modified), "");
    }
    EXPECT_EQ(MakeAssignmentRow(Map(), m_markers, 11).Cell(AssignmentColumn::UserName), "My Cue");
    EXPECT_EQ(ControlCaption(Map(), 186), "");
    // A screen reader says the caption and the name in use: the user's, else the factory's.
    EXPECT_EQ(ControlSpokenName(Map(), 11), "B12 My Cue");
    Record(12).m_strUserName.clear();
    ASSERT_FALSE(Record(12).m_strName.empty());
    EXPECT_EQ(ControlSpokenName(Map(), 12), "B13 " + Record(12).m_strName);
    EXPECT_EQ(ControlSpokenName(Map(), 186), "");

    // A push button's values and a jog wheel's four, in both notations.
    const AssignmentRow button = MakeAssignmentRow(Map(), m_markers, 11);
    EXPECT_EQ(button.Cell(AssignmentColumn::FactoryValues), "00 / 127");
    const AssignmentRow jog = MakeAssignmentRow(Map(), m_markers, 86);
    EXPECT_EQ(jog.Cell(AssignmentColumn::UserValues),
              Record(86).m_strUserReleased + " / " + Record(86).m_strUserPressed + ", 01 / 63");
    SwitchToHex();
    const AssignmentRow hexButton = MakeAssignmentRow(Map(), m_markers, 11);
    EXPECT_EQ(hexButton.Cell(AssignmentColumn::FactoryValues), "00 / 7f");
    EXPECT_EQ(hexButton.Cell(AssignmentColumn::UserMessage), Record(11).m_strUserMidi);
    EXPECT_EQ(hexButton.aUserValues, button.aUserValues) << "the sort keys are the numbers in both views";
    const std::string strJogValues =
        MakeAssignmentRow(Map(), m_markers, 86).Cell(AssignmentColumn::FactoryValues);
    EXPECT_TRUE(strJogValues.ends_with(", 01 / 3f")) << strJogValues;

    m_markers.m_aModified = {11, 11};
    m_markers.m_aConflicts = {11};
    const AssignmentRow marked = MakeAssignmentRow(Map(), m_markers, 11);
    EXPECT_EQ(marked.Cell(AssignmentColumn::Modified), "Yes");
    EXPECT_EQ(marked.Cell(AssignmentColumn::Conflict), "Yes");
}

TEST_F(AssignmentTableTest, ARefreshTellsTheViewOnlyTheRowsThatChanged)
{
    m_table.Refresh(nullptr);
    EXPECT_EQ(m_table.RowCount(), 0) << "no view, no work";
    m_table.SetView(&m_view);
    m_table.Refresh(nullptr);
    EXPECT_EQ(m_view.Take(), (std::vector<std::string>{"reset", "current -1"}));
    ASSERT_EQ(m_table.RowCount(), 186);
    EXPECT_EQ(m_table.ShownCount(), 186);

    m_table.Refresh(nullptr);
    EXPECT_TRUE(m_view.Take().empty()) << "nothing changed";

    Record(11).m_strUserName = "My Cue";
    m_table.Refresh(nullptr);
    EXPECT_EQ(m_view.Take(), (std::vector<std::string>{"rows 11-11"}));
    EXPECT_EQ(m_table.Row(11).Cell(AssignmentColumn::UserName), "My Cue");

    // Runs of rows are told once each; the lists count as changes of their rows.
    Record(3).m_strUserMidi = "b0 10";
    Record(4).m_strUserReleased = "05";
    m_markers.m_aModified.push_back(7);
    m_lists.Restore(m_markers);
    m_table.Refresh(nullptr);
    EXPECT_EQ(m_view.Take(), (std::vector<std::string>{"rows 3-4", "rows 7-7"}));

    // Another notation changes every row at once.
    SwitchToHex();
    m_table.Refresh(nullptr);
    EXPECT_EQ(m_view.Take(), (std::vector<std::string>{"rows 0-185"}));

    // The find's rows, and the control the panel shows.
    const std::vector<int> aFound{1, 2};
    m_table.Refresh(&aFound);
    EXPECT_EQ(m_view.Take(), (std::vector<std::string>{"filter"}));
    EXPECT_TRUE(m_table.Shown(1));
    EXPECT_FALSE(m_table.Shown(0));
    EXPECT_EQ(m_table.ShownCount(), 2);
    m_table.Refresh(&aFound);
    m_panel.m_panel.m_strCurKind = "LED";
    m_panel.m_panel.m_nCurNumber = 2;
    m_table.Refresh(&aFound);
    EXPECT_EQ(m_view.Take(), (std::vector<std::string>{"current " + std::to_string(Map().m_nFirstLed + 1)}));

    // A table of another length, or none, is new.
    Map().m_aControls.pop_back();
    m_table.Refresh(nullptr);
    EXPECT_EQ(m_view.Take(),
              (std::vector<std::string>{"reset", "current " + std::to_string(Map().m_nFirstLed + 1)}));
    EXPECT_EQ(m_table.RowCount(), 185);
    Map().m_bMapOpen = false;
    m_table.Refresh(nullptr);
    EXPECT_EQ(m_view.Take(), (std::vector<std::string>{"reset", "current -1"}));
    EXPECT_EQ(m_table.RowCount(), 0);
}

TEST_F(AssignmentTableTest, EachColumnSortsByWhatItMeans)
{
    const auto row = [](const char* pszReference, const char* pszUserMidi, const char* pszUserMessage,
                        int nReleased, bool bModified)
    {
        AssignmentRow r;
        r.aCells[static_cast<std::size_t>(AssignmentColumn::Reference)] = pszReference;
        r.aCells[static_cast<std::size_t>(AssignmentColumn::UserMessage)] = pszUserMessage;
        r.strUserMidi = pszUserMidi;
        r.aUserValues = {nReleased, 127, -1, -1};
        r.bModified = bModified;
        return r;
    };
    // Row numbers as in the table; the texts out of the row order on purpose.
    const AssignmentRow a = row("LED 10", "b0 07", "CC 7", 5, false);        // row 0
    const AssignmentRow b = row("led 9", "90 0f", "Note On D#0", 0, true);   // row 1
    const AssignmentRow c = row("LED 9", "90 0F", "Note On D#0", 10, false); // row 2
    const AssignmentRow d = row("LED 9", "90 01", "Note On C#-1", 10, false);
    using C = AssignmentColumn;
    const struct
    {
        C column;
        bool bAB, bBA, bBC, bCB;
    } aCases[] = {
        {C::Caption, true, false, true, false}, // the order of the model's table
        {C::Kind, true, false, true, false},
        {C::Reference, false, true, true, false},   // 9 before 10, case aside, then the row
        {C::UserMessage, false, true, true, false}, // by the bytes: 90 before b0 in Dec View too
        {C::UserValues, false, true, true, false},  // 0 < 5 < 10, not as texts
        {C::Modified, false, true, true, false},    // the modified first
    };
    for (const auto& t : aCases)
    {
        SCOPED_TRACE(AssignmentColumnTitle(t.column));
        EXPECT_EQ(AssignmentLess(a, 0, b, 1, t.column), t.bAB);
        EXPECT_EQ(AssignmentLess(b, 1, a, 0, t.column), t.bBA);
        EXPECT_EQ(AssignmentLess(b, 1, c, 2, t.column), t.bBC);
        EXPECT_EQ(AssignmentLess(c, 2, b, 1, t.column), t.bCB);
    }
    // A message's hex digits are not numbers of a text: 90 01 comes before 90 0f.
    EXPECT_TRUE(AssignmentLess(d, 3, b, 1, C::UserMessage));
    EXPECT_FALSE(AssignmentLess(b, 1, d, 3, C::UserMessage));
}

} // namespace
