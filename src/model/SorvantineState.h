#pragma once

#include "model/MapState.h"

// What the main window's subsystems share. The window owns the one instance; each subsystem is
// given the groups it works on. The device in use is the device access's own (DeviceInUse.h), the
// shown control and the view tab the property panel's (PropertyPanel.h). User-interface
// thread only.
struct CSorvantineState
{
    CMapState map;
};
