#pragma once

// What the console prints of a driver and how its commands change one, shared by the Linux
// console and the Windows one (sim/win32/console), which hold their drivers differently.

#include "ConsoleCommands.h"
#include "ConsoleDevice.h"
#include "sim/driver/DriverLog.h"
#include "sim/driver/DriverRequests.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim
{

struct DeviceSetup
{
    SimModel model = SimModel::Belvik;
    bool bFailOpen = false;
};

// "belvik,ardo:fail-open": models separated by commas, each with an optional ":fail-open".
std::optional<std::vector<DeviceSetup>> ParseDeviceList(std::string_view text, std::string& strError);

// One line of `table`: "N  factory PRESSED / RELEASED  user PRESSED / RELEASED", followed by
// "  fault ..." when the control has faults.
std::string TableLine(std::size_t nNumber, const DriverControl& control, const DriverFaults& faults);

// One line of `log`, numbered from 1.
std::string LogLine(std::size_t nNumber, const DriverLogEntry& entry);

// One line of `controls`: event name, reference, factory name and driver control number,
// separated by tabs.
std::string ControlsLine(const TouchableControl& control);

// The faults of a control after "fault N NUMBER MODE" (a per-control mode: not Hang or ClearAll);
// factory is the control's factory pair, whose data bytes the bad-status messages carry.
DriverFaults WithFaultSetting(DriverFaults faults, const FaultSetting& setting, const DriverControl& factory);

// The control with the user pair of a checked "map" request (the request's fields from the
// command's name on): "--factory", or two messages each "-" (no user message) or three hex
// bytes. Stored as a write request stores its entries.
DriverControl MappedControl(DriverControl control, const std::vector<std::string>& aFields);

} // namespace sim
