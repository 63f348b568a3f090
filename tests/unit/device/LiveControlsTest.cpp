#include "device/LiveControls.h"

#include "device/PropertyNames.h"
#include "model/ModelTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

class CRecordingLiveView final : public ILiveControlView
{
public:
    explicit CRecordingLiveView(CMapState& state) : m_state(state) {}

    std::vector<std::string> m_aCalls;

    void SelectControl(ControlKind kind, int nNumber) override
    {
        m_aCalls.push_back(std::string(KindText(kind)) + " " + std::to_string(nNumber));
        m_state.m_strLastEvent.clear(); // as a selection does
    }
    void ShowShiftLayer(bool bDeckB) override { m_aCalls.emplace_back(bDeckB ? "shift B" : "shift A"); }
    void ShowCtrlLayer() override { m_aCalls.push_back("ctrl " + std::to_string(m_state.m_nCtrlState)); }

private:
    CMapState& m_state;
};

std::uint32_t W(const char* pszName, std::uint16_t nInstance)
{
    return static_cast<std::uint32_t>(*FindPropertyId(pszName)) | static_cast<std::uint32_t>(nInstance) << 16;
}

std::uint32_t L(std::uint16_t nState)
{
    return static_cast<std::uint32_t>(nState) << 16;
}

CMapState BelvikTable()
{
    CMapState state;
    state.m_nModel = 1;
    state.SetModelCounts(1);
    const ModelTable& table = GetModelTable(1);
    for (std::size_t i = 0; i < table.aRows.size(); ++i)
        state.m_aDriverNames.emplace_back(table.aDriverNames[i]);
    return state;
}

TEST(LiveControls, TheEventTextCarriesItsInstance)
{
    EXPECT_EQ(LiveEventText(W("SHIFT_STATE", 0)), "SHIFT_STATE");
    EXPECT_EQ(LiveEventText(W("PLAY_PAUSE", 1)), "PLAY_PAUSE 1");
    EXPECT_EQ(LiveEventText(W("KILL TREBLE", 2)), "KILL TREBLE 2");
}

TEST(LiveControls, ATouchSelectsItsControlOnceUntilSomethingElseHappens)
{
    CMapState state = BelvikTable();
    CRecordingLiveView view(state);
    const auto play = state.FindRowByDriverName("PLAY_PAUSE 1");
    ASSERT_TRUE(play);
    const std::string strPlay = std::string(KindText(play->kind)) + " " + std::to_string(play->nNumber);

    OnLiveControlEvent(W("PLAY_PAUSE", 1), L(127), state, view);
    OnLiveControlEvent(W("PLAY_PAUSE", 1), L(0), state, view); // the release: the same text
    EXPECT_EQ(view.m_aCalls, (std::vector<std::string>{strPlay}));
    EXPECT_EQ(state.m_strLastEvent, "PLAY_PAUSE 1");

    // A selection by hand empties the last event: the next touch selects again.
    state.m_strLastEvent.clear();
    OnLiveControlEvent(W("PLAY_PAUSE", 1), L(127), state, view);
    EXPECT_EQ(view.m_aCalls.size(), 2u);

    // An event that names no control selects nothing but counts as the last one.
    OnLiveControlEvent(W("ON_AIR", 0), L(1), state, view);
    EXPECT_EQ(view.m_aCalls.size(), 2u);
    EXPECT_EQ(state.m_strLastEvent, "ON_AIR");
}

TEST(LiveControls, ShiftAndCtrlFollowTheDevice)
{
    CMapState state = BelvikTable();
    CRecordingLiveView view(state);
    const struct
    {
        std::uint32_t wParam;
        std::uint16_t nState;
        bool bShiftA;
        bool bShiftB;
        int nCtrl;
        const char* pszCall;
    } aCases[] = {
        {W("SHIFT_STATE", 0), 1, true, false, 1, "shift A"},
        {W("SHIFT_STATE", 1), 1, true, true, 1, "shift B"},
        {W("CTRL_STATE", 0), 5, true, true, 3, "ctrl 3"},
        {W("SHIFT_STATE", 0), 0, false, true, 3, "shift A"},
        {W("CTRL_STATE", 0), 0, false, true, 1, "ctrl 1"},
        {W("CTRL_STATE", 0), 1, false, true, 1, nullptr}, // the same text again: nothing
    };
    for (const auto& c : aCases)
    {
        view.m_aCalls.clear();
        OnLiveControlEvent(c.wParam, L(c.nState), state, view);
        EXPECT_EQ(state.m_bShiftA, c.bShiftA) << c.pszCall;
        EXPECT_EQ(state.m_bShiftB, c.bShiftB) << c.pszCall;
        EXPECT_EQ(state.m_nCtrlState, c.nCtrl) << c.pszCall;
        if (c.pszCall)
            EXPECT_EQ(view.m_aCalls.back(), c.pszCall);
        else
            EXPECT_TRUE(view.m_aCalls.empty());
    }
}

} // namespace
