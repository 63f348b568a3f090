#pragma once

#include "model/MapState.h"
#include "model/ModelTables.h"
#include "res/NamesLayout.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The texts of the exported pictures: the commands picture's captions and the names picture's
// texts at their places. Pure functions of the map.

// One text of the names picture: centred on (nX, nY) with its top there; line feeds start new
// lines, each centred. Windows-1252.
struct PlacedText
{
    int nX = 0;
    int nY = 0;
    std::string strText;

    bool operator==(const PlacedText&) const = default;
};

// The kinds that have hot spots on the picture, in row order.
inline constexpr ControlKind kHotSpotKinds[] = {ControlKind::Button, ControlKind::Pot, ControlKind::Fader,
                                                ControlKind::Jog};

// How many controls of a kind the map's model has (LEDs: its LEDs).
int KindCount(const CMapState& map, ControlKind kind);

// Calls visit(control, selection) for every row of the table that exists, with its kind and
// number.
template <class Visit> void ForEachSelectableRow(const CMapState& map, Visit visit)
{
    const int nRows = std::min(map.m_nControlCount, static_cast<int>(map.m_aControls.size()));
    for (int nRow = 0; nRow < nRows; ++nRow)
        if (const std::optional<ControlSelection> selection = map.SelectionOfRow(nRow))
            visit(map.m_aControls[static_cast<std::size_t>(nRow)], *selection);
}

// The caption of a control on the commands picture: its user message in hex view, the type's
// short name and the data-1 text in decimal view ("NO C4").
std::string CommandCaptionText(const Control& control, bool bDecimalView);

// "BUTTONS", "LEDS" or "BLINKING LEDS" for view tab 1, 2 or 3.
std::string NamesPictureTitle(int nViewTab);

// What the names picture of the map's model shows in view tab nViewTab: the title, then the
// user's name of every control the tab draws, at its anchor point and broken into lines. Empty
// for a model other than 0 and 1.
std::vector<PlacedText> NamesPictureTexts(const CMapState& map, int nViewTab);

// Where the names picture of the map's model writes a control's name (an LED's at the button
// that carries it); no value for a model other than 0 and 1 or a control it has no place for.
std::optional<AnchorPoint> NamesAnchor(const CMapState& map, const ControlSelection& control);
