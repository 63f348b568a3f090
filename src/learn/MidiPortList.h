#pragma once

#include "platform/MidiInput.h"

#include <string>
#include <vector>

// One line of the learning dialog's port list and the input device it stands for. A device
// whose name cannot be read has no line, so a line's position is not its device number.
struct MidiPortLine
{
    std::string strText;
    unsigned nDevice = 0;

    bool operator==(const MidiPortLine&) const = default;
};

// The line text of a device's product name: " MIDI" is appended to a name of the larger model.
std::string PortLineText(const std::string& strProductName);

// One line per input device whose name can be read, in device order.
std::vector<MidiPortLine> ListMidiInputPorts(platform::IMidiInputService& service);
