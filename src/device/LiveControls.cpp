#include "device/LiveControls.h"

#include "device/PropertyNames.h"

std::string LiveEventText(std::uint32_t wParam)
{
    std::string strText(GetPropertyName(wParam & 0xFFFFu));
    const std::uint32_t nInstance = wParam >> 16;
    if (nInstance != 0)
        strText += " " + std::to_string(nInstance);
    return strText;
}

void OnLiveControlEvent(std::uint32_t wParam, std::uint32_t lParam, CMapState& state, ILiveControlView& view)
{
    const std::string strEvent = LiveEventText(wParam);
    const std::uint32_t nState = lParam >> 16;
    if (strEvent == state.m_strLastEvent)
        return;
    // Selecting empties the last event; it is set again after this event's own selection.
    if (const auto control = state.FindRowByDriverName(strEvent))
        view.SelectControl(control->kind, control->nNumber);
    state.m_strLastEvent = strEvent;

    if (strEvent == "SHIFT_STATE")
    {
        state.m_bShiftA = nState != 0;
        view.ShowShiftLayer(false);
    }
    else if (strEvent == "SHIFT_STATE 1")
    {
        state.m_bShiftB = nState != 0;
        view.ShowShiftLayer(true);
    }
    else if (strEvent == "CTRL_STATE")
    {
        state.m_nCtrlState = nState == 0 ? 1 : nState == 1 ? 2 : 3;
        view.ShowCtrlLayer();
    }
}
