#include "device/DeviceLayers.h"

#include "device/PropertyNames.h"
#include "model/MapState.h"
#include "support/PropertyRecordFor.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{

TEST(DeviceLayers, DeckListText)
{
    const std::pair<std::uint32_t, const char*> aCases[] = {
        {0, "-"}, {1, "1"}, {2, "2"}, {3, "1,2"}, {0xF, "1,2,3,4"}, {0x10, "-"}, {0x18, "4"}};
    for (const auto& [nMask, pszText] : aCases)
        EXPECT_EQ(DeckListText(nMask), pszText) << nMask;
}

TEST(DeviceLayers, OnEnumPropertySetsTheLayerStateOfShiftAndCtrlProperties)
{
    struct Case
    {
        std::uint16_t nId;
        std::uint32_t nDeckMask;
        const char* pszValue;
        LayerChange eChange;
        bool bShiftA;
        bool bShiftB;
        int nCtrlState;
    };
    // The state before each case: shift A off, shift B on, ctrl state 2.
    const Case aCases[] = {
        {kPropertyShiftState, 1, "1", LayerChange::ShiftA, true, true, 2},
        {kPropertyShiftState, 1, "0", LayerChange::ShiftA, false, true, 2},
        {kPropertyShiftState, 2, "0", LayerChange::ShiftB, false, false, 2},
        {kPropertyShiftState, 2, "127", LayerChange::ShiftB, false, true, 2},
        {kPropertyShiftState, 3, "1", LayerChange::None, false, true, 2},
        {kPropertyShiftState, 0, "1", LayerChange::None, false, true, 2},
        {kPropertyShiftState, 1, "-", LayerChange::None, false, true, 2},
        {kPropertyCtrlState, 0, "0", LayerChange::Ctrl, false, true, 1},
        {kPropertyCtrlState, 1, "1", LayerChange::Ctrl, false, true, 2},
        {kPropertyCtrlState, 0, "2", LayerChange::Ctrl, false, true, 3},
        {kPropertyCtrlState, 0, "9", LayerChange::Ctrl, false, true, 3},
        {kPropertyCtrlState, 0, "-", LayerChange::None, false, true, 2},
    };
    for (const Case& c : aCases)
    {
        CMapState state;
        state.m_bShiftB = true;
        state.m_nCtrlState = 2;
        EXPECT_EQ(OnEnumProperty(PropertyRecordFor(c.nId, c.nDeckMask), state,
                                 [&] { return std::string(c.pszValue); }),
                  c.eChange)
            << c.nId << " decks " << c.nDeckMask << " value " << c.pszValue;
        EXPECT_EQ(state.m_bShiftA, c.bShiftA) << c.nId << " " << c.pszValue;
        EXPECT_EQ(state.m_bShiftB, c.bShiftB) << c.nId << " " << c.pszValue;
        EXPECT_EQ(state.m_nCtrlState, c.nCtrlState) << c.nId << " " << c.pszValue;
    }

    // Other properties are not even read.
    CMapState state;
    bool bRead = false;
    EXPECT_EQ(OnEnumProperty(PropertyRecordFor(*FindPropertyId("PLAY_PAUSE"), 1), state,
                             [&]
                             {
                                 bRead = true;
                                 return std::string("1");
                             }),
              LayerChange::None);
    EXPECT_FALSE(bRead);
}

} // namespace
