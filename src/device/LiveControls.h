#pragma once

#include "model/MapState.h"

#include <cstdint>
#include <string>

// What a live control event changes in the editor: the control selected as a hot-spot click
// selects it, and the Belvik's shift and ctrl layers. The window gives the editor's.
class ILiveControlView
{
public:
    virtual ~ILiveControlView() = default;
    ILiveControlView(const ILiveControlView&) = delete;
    ILiveControlView& operator=(const ILiveControlView&) = delete;

    virtual void SelectControl(ControlKind kind, int nNumber) = 0;
    // Redraws the shift layer of deck A, or of deck B when bDeckB is set.
    virtual void ShowShiftLayer(bool bDeckB) = 0;
    virtual void ShowCtrlLayer() = 0;

protected:
    ILiveControlView() = default;
};

// The text of a live event: the property's name, and its instance after a blank when it is not 0
// ("SHIFT_STATE", "PLAY_PAUSE 1").
std::string LiveEventText(std::uint32_t wParam);

// A control of the device being used while a map is open (wParam: property id and instance;
// the high word of lParam: the state). The same text twice in a row does nothing; otherwise the
// control whose driver name it is gets selected, and the shift and ctrl events set the live
// layers. state and view must outlive the call. User-interface thread only.
void OnLiveControlEvent(std::uint32_t wParam, std::uint32_t lParam, CMapState& state, ILiveControlView& view);
