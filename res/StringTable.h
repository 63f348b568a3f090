#pragma once

#include "model/ControlKind.h"

#include <string>

// The program's string table. Texts are Windows-1252.

// The string with this ID; empty when the table has none (see HasResString).
std::string LoadResString(int nId);
bool HasResString(int nId);

// Caption string of hot spot element i (0-based) of a push button, pot, fader or jog wheel.
// Returns 0 for an LED, which has no caption of its own.
int CaptionStringId(ControlKind kind, int nIndex);
