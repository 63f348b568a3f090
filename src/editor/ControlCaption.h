#pragma once

#include "model/MapState.h"

#include <string>

// The short name the picture prints on a control: "B12", "S01", "P03", "F06", "J01"; an LED,
// which has no caption of its own, is named by its reference ("LED 05"). Empty for a row
// outside the table. Windows-1252.
std::string ControlCaption(const CMapState& map, int nRow);

// What a screen reader says for a control: its caption and its name, the user's or else the
// factory's ("B12 Cue DA"); the caption alone when the row has no record. Windows-1252.
std::string ControlSpokenName(const CMapState& map, int nRow);
