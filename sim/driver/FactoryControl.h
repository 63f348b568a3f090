#pragma once

#include "sim/driver/DriverRequests.h"

#include <cstdint>

namespace sim
{

// The factory pair of driver control number nDriverIndex of model 0 (Ardo) or 1 (Belvik), with
// c = nDriverIndex / 128 and n = nDriverIndex % 128:
//   buttons, state switches, LEDs (and the Ardo's row-less number 45): Note On 0x90 + c, n;
//                                                  released 0x00, pressed 0x7F
//   pots:      CC 0xB0 + c, n; released (full clockwise) 0x7F, pressed 0x00
//   faders:    CC 0xB0 + c, n; released (full down) 0x00, pressed 0x7F
//   jogs:      CC 0xB0 + c, n; released (ccw slow) 0x7F, pressed (ccw fast) 0x41
// The user pair is absent. The kind of each number comes from the model tables.
DriverControl FactoryControl(int nModel, std::uint32_t nDriverIndex);

} // namespace sim
