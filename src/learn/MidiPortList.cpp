#include "learn/MidiPortList.h"

std::string PortLineText(const std::string& strProductName)
{
    if (strProductName.find("Velmaran Mixdeck Belvik") != std::string::npos)
        return strProductName + " MIDI";
    return strProductName;
}

std::vector<MidiPortLine> ListMidiInputPorts(platform::IMidiInputService& service)
{
    std::vector<MidiPortLine> aLines;
    const unsigned nCount = service.GetDeviceCount();
    for (unsigned nDevice = 0; nDevice < nCount; ++nDevice)
        if (const auto strName = service.GetProductName(nDevice))
            aLines.push_back({PortLineText(*strName), nDevice});
    return aLines;
}
