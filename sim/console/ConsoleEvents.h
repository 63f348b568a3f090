#pragma once

// Device events as the console sends them: the DJ library posts each one to the program's
// notification window with the property id in the low 16 bits of wParam, the instance in its
// high 16 bits and the state in the high 16 bits of lParam.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sim
{

struct SimEvent
{
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;
};

inline SimEvent MakeEvent(std::uint16_t nId, std::uint16_t nInstance, std::uint16_t nState)
{
    return {static_cast<std::uint32_t>(nId) | static_cast<std::uint32_t>(nInstance) << 16,
            static_cast<std::uint32_t>(nState) << 16};
}

struct ControlName
{
    std::uint16_t nId = 0;
    std::uint16_t nInstance = 0;
};

// "NAME" or "NAME INSTANCE" with NAME a property name (which may itself hold blanks, as in
// "KILL TREBLE 1") and INSTANCE 0..65535. No value, and strError set, for anything else.
std::optional<ControlName> ParseControlName(std::string_view text, std::string& strError);

// A state 0..65535 written in decimal.
std::optional<std::uint16_t> ParseState(std::string_view text);

} // namespace sim
