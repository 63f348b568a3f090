// The console's MIDI bytes without its ports: what the commands parse and what a touch sends.
#include "ConsoleMidi.h"

#include "model/MidiText.h"

namespace sim
{

std::optional<std::vector<std::uint8_t>> ParseMidiBytes(std::string_view text, std::string& strError)
{
    std::vector<std::uint8_t> aBytes;
    std::size_t i = 0;
    for (;;)
    {
        while (i < text.size() && text[i] == ' ')
            ++i;
        if (i == text.size())
            break;
        const int nHigh = HexDigitValue(text[i]);
        const int nLow = i + 1 < text.size() ? HexDigitValue(text[i + 1]) : -1;
        if (nHigh < 0 || nLow < 0 || aBytes.size() == kMaxMidiBytes)
        {
            aBytes.clear();
            break;
        }
        aBytes.push_back(static_cast<std::uint8_t>(nHigh << 4 | nLow));
        i += 2;
    }
    if (aBytes.empty())
    {
        strError = "\"" + std::string(text) + "\" is not 1 to " + std::to_string(kMaxMidiBytes) +
                   " hex bytes, e.g. \"92 3c 64\"";
        return std::nullopt;
    }
    return aBytes;
}

std::uint32_t TouchedMessage(const DriverControl& control, std::uint16_t nState)
{
    if (nState > 0)
        return control.userPressed.bPresent ? control.userPressed.nMessage : control.nFactoryPressed;
    return control.userReleased.bPresent ? control.userReleased.nMessage : control.nFactoryReleased;
}

std::vector<std::uint8_t> MessageBytes(std::uint32_t nPacked)
{
    const auto nStatus = static_cast<std::uint8_t>(nPacked >> 16 & 0xFF);
    std::vector<std::uint8_t> aBytes = {nStatus, static_cast<std::uint8_t>(nPacked >> 8 & 0xFF)};
    if (nStatus < 0xC0 || nStatus > 0xDF)
        aBytes.push_back(static_cast<std::uint8_t>(nPacked & 0xFF));
    return aBytes;
}

} // namespace sim
