#pragma once

#include "model/ControlKind.h"

#include <optional>
#include <string>

// The text the names picture draws for one control of model nModel (0 or 1) in view tab
// nViewTab (1 buttons, pots, faders and jogs; 2 the first half of the LEDs; 3 the second half),
// the control named by its kind and 1-based number within the kind (LEDs numbered over
// all LED rows). Line feeds are inserted where the name is broken; a blank at a break starts
// the next line. No value when the tab does not draw that control's name.
std::optional<std::string> NamePictureText(int nModel, int nViewTab, ControlKind kind, int nNumber,
                                           const std::string& strName);
