#include "model/MapState.h"
#include "model/ModelTables.h"

#include <gtest/gtest.h>

namespace
{

CMapState StateOf(int nModel)
{
    CMapState state;
    state.m_nModel = nModel;
    state.SetModelCounts(nModel);
    const ModelTable& table = GetModelTable(nModel);
    state.m_aDriverNames.assign(table.aDriverNames.begin(), table.aDriverNames.end());
    state.m_aDriverIndices.assign(table.aDriverIndices.begin(), table.aDriverIndices.end());
    return state;
}

TEST(MapState, StartsWithNoModel)
{
    const CMapState state;
    EXPECT_EQ(state.m_nModel, -1);
    EXPECT_EQ(state.m_nPrevModel, -1);
    EXPECT_TRUE(state.m_bDecimalView);
    EXPECT_FALSE(state.m_bConsoleChanged);
}

TEST(MapState, RowOfSelection)
{
    const struct
    {
        int nModel;
        ControlKind kind;
        int nNumber;
        int nRow;
    } aCases[] = {
        {0, ControlKind::Button, 1, 0},   {0, ControlKind::Pot, 1, 45},  {0, ControlKind::Fader, 6, 60},
        {0, ControlKind::Jog, 2, 62},     {0, ControlKind::Led, 1, 63},  {0, ControlKind::Led, 30, 92},
        {1, ControlKind::Button, 59, 58}, {1, ControlKind::Pot, 17, 79}, {1, ControlKind::Fader, 1, 80},
        {1, ControlKind::Jog, 1, 86},     {1, ControlKind::Led, 1, 88},
    };
    for (const auto& c : aCases)
    {
        EXPECT_EQ(StateOf(c.nModel).RowOfSelection(c.kind, c.nNumber), c.nRow)
            << KindText(c.kind) << c.nNumber;
    }
}

class MapStateModelTest : public ::testing::TestWithParam<int>
{
};

TEST_P(MapStateModelTest, SelectionOfRowInvertsRowOfSelection)
{
    const int nModel = GetParam();
    const CMapState state = StateOf(nModel);
    const ModelTable& table = GetModelTable(nModel);
    for (int nRow = 0; nRow < state.m_nControlCount; ++nRow)
    {
        const auto selection = state.SelectionOfRow(nRow);
        ASSERT_TRUE(selection) << " row " << nRow;
        EXPECT_EQ(selection->kind, table.aKinds[static_cast<std::size_t>(nRow)]) << " row " << nRow;
        EXPECT_EQ(state.RowOfSelection(selection->kind, selection->nNumber), nRow);
    }
    EXPECT_FALSE(state.SelectionOfRow(-1));
    EXPECT_FALSE(state.SelectionOfRow(state.m_nControlCount));
}

INSTANTIATE_TEST_SUITE_P(BothModels, MapStateModelTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info)
                         { return info.param == 0 ? "Ardo" : "Belvik"; });

TEST(MapState, NoModelHasNoRows)
{
    EXPECT_FALSE(CMapState().SelectionOfRow(0));
}

TEST(MapState, FindRowByDriverNameSelectsByKind)
{
    const struct
    {
        int nModel;
        const char* pszName;
        std::optional<ControlSelection> selection;
    } aCases[] = {
        {1, "JOG_WHEEL 1", ControlSelection{ControlKind::Jog, 2}},
        {1, "SHIFT", ControlSelection{ControlKind::Button, 1}},
        {1, "SHIFT_STATE X1", ControlSelection{ControlKind::Button, 63}},
        {1, "VIRT_ENC", ControlSelection{ControlKind::Pot, 1}},
        {1, "CROSS_FADER", ControlSelection{ControlKind::Fader, 6}},
        {0, "PLAY_PAUSE 1", ControlSelection{ControlKind::Button, 45}},
        {0, "BASS 1", ControlSelection{ControlKind::Pot, 10}},
        {0, "play_pause 1", std::nullopt},
        {0, "", std::nullopt}, // LED rows carry empty names and are never looked up
    };
    for (const auto& c : aCases)
    {
        EXPECT_EQ(StateOf(c.nModel).FindRowByDriverName(c.pszName), c.selection) << c.pszName;
    }
}

TEST(MapState, FindRowByDriverIndex)
{
    const CMapState ardo = StateOf(0);
    EXPECT_EQ(ardo.FindRowByDriverIndex(18), 0);
    EXPECT_EQ(ardo.FindRowByDriverIndex(87), 92);
    EXPECT_EQ(ardo.FindRowByDriverIndex(45), -1);
    EXPECT_EQ(ardo.FindRowByDriverIndex(94), -1);
    EXPECT_EQ(ardo.FindRowByDriverIndex(-1), -1);
    EXPECT_EQ(StateOf(1).FindRowByDriverIndex(45), 4);
    EXPECT_EQ(CMapState().FindRowByDriverIndex(0), -1);
}

TEST(MapState, SelectorTextsNumberEachKind)
{
    const auto aBelvik = StateOf(1).SelectorTexts({0, 1});
    ASSERT_EQ(aBelvik.size(), 186u);
    EXPECT_EQ(aBelvik[0], "Push Button 01");
    EXPECT_EQ(aBelvik[57], "Push Button 58");
    EXPECT_EQ(aBelvik[58], "State 01");
    EXPECT_EQ(aBelvik[62], "State 05");
    EXPECT_EQ(aBelvik[63], "P01");
    EXPECT_EQ(aBelvik[80], "Fader01");
    EXPECT_EQ(aBelvik[87], "J02");
    EXPECT_EQ(aBelvik[88], "LED 01");
    EXPECT_EQ(aBelvik[185], "LED 98");

    const auto aArdo = StateOf(0).SelectorTexts({0, 1});
    ASSERT_EQ(aArdo.size(), 93u);
    EXPECT_EQ(aArdo[44], "Push Button 45");
    EXPECT_EQ(aArdo[45], "P01");
    EXPECT_EQ(aArdo[63], "LED 01");
}

TEST(MapState, SelectorTextsCarryTheDeviceWithTwoDevices)
{
    const auto aTexts = StateOf(1).SelectorTexts({1, 2});
    EXPECT_EQ(aTexts[0], "Push Button 01 - 2");
    EXPECT_EQ(aTexts[185], "LED 98 - 2");
    EXPECT_EQ(WithDeviceSuffix("P01", {0, 1}), "P01");
    EXPECT_EQ(WithDeviceSuffix("P01", {2, 3}), "P01 - 3");
}

// The selector's entries may be kept while the key stays the same: any two states and device
// positions with equal keys have equal entries.
TEST(MapState, EqualSelectorKeysGiveEqualEntries)
{
    CMapState mixed = StateOf(1);
    mixed.m_nModel = 0; // the Belvik's counts, without its state switches
    std::vector<CMapState> aStates = {CMapState(), StateOf(0), StateOf(1), mixed};
    const std::vector<DevicePosition> aDevices = {{-1, 0}, {0, 1}, {0, 2}, {1, 2}};
    struct Case
    {
        SelectorTextsKey key;
        std::vector<std::string> aTexts;
    };
    std::vector<Case> aCases;
    for (const CMapState& state : aStates)
        for (const DevicePosition& device : aDevices)
            aCases.push_back({state.SelectorKey(device), state.SelectorTexts(device)});
    for (std::size_t i = 0; i < aCases.size(); ++i)
        for (std::size_t j = 0; j < aCases.size(); ++j)
        {
            if (aCases[i].key == aCases[j].key)
            {
                EXPECT_EQ(aCases[i].aTexts, aCases[j].aTexts) << i << " " << j;
            }
        }
}

TEST(MapState, ClearListsEmptiesEveryList)
{
    CMapState state = StateOf(0);
    state.m_aControls.resize(3);
    state.m_aLedButtons = {1, 2};
    state.m_aNoteNames = {"C-1"};
    state.ClearLists();
    EXPECT_TRUE(state.m_aControls.empty());
    EXPECT_TRUE(state.m_aDriverNames.empty());
    EXPECT_TRUE(state.m_aDriverIndices.empty());
    EXPECT_TRUE(state.m_aLedButtons.empty());
    EXPECT_TRUE(state.m_aNoteNames.empty());
    EXPECT_EQ(state.m_nControlCount, 93);
}

} // namespace
