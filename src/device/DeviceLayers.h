#pragma once

#include "device/DJApi.h"

#include <cstdint>
#include <functional>
#include <string>

class CMapState;

// The decks of a property's deck mask as text: the numbers 1 to 4 of its set bits joined by
// commas ("1", "2", "1,2"); "-" for an empty mask. Higher bits are not decks.
std::string DeckListText(std::uint32_t nDeckMask);

// What an enumerated property changed of the device's live layers.
enum class LayerChange
{
    None,
    ShiftA, // m_bShiftA changed or was set again: redraw deck A's shift layer
    ShiftB,
    Ctrl, // m_nCtrlState was set: redraw the ctrl layer
};

// One property of the device's enumeration at an editor build. Only "SHIFT_STATE" and
// "CTRL_STATE" matter (names compared in lower case); for them readValue gives the value's
// display text, and the shift flag of the deck the record names (deck 1 is A, deck 2 is B; any
// other deck set changes nothing) or the ctrl state (value "0" is state 1, "1" state 2, any other
// text state 3) is set in state. An unreadable value ("-") changes nothing. readValue is not
// called for other properties.
LayerChange OnEnumProperty(const PropertyRecord& record, CMapState& state,
                           const std::function<std::string()>& readValue);
