#include "ConsoleEvents.h"

#include "ConsoleProtocol.h"
#include "device/PropertyNames.h"

namespace sim
{

namespace
{

std::optional<std::uint16_t> ParseWord(std::string_view text)
{
    std::int64_t nValue = 0;
    if (text.empty() || text.front() == '-' || text.front() == '+' || !ParseInteger(text, nValue) ||
        nValue > 0xFFFF)
        return std::nullopt;
    return static_cast<std::uint16_t>(nValue);
}

} // namespace

std::optional<ControlName> ParseControlName(std::string_view text, std::string& strError)
{
    // The whole text as a name first, so that a name ending in a number-like word stays whole.
    if (const auto nId = FindPropertyId(text))
        return ControlName{*nId, 0};
    const std::size_t nBlank = text.rfind(' ');
    if (nBlank != std::string_view::npos)
    {
        const auto nId = FindPropertyId(text.substr(0, nBlank));
        const auto nInstance = ParseWord(text.substr(nBlank + 1));
        if (nId && nInstance)
            return ControlName{*nId, *nInstance};
        if (nId)
        {
            strError = "the instance of \"" + std::string(text) + "\" is not a number from 0 to 65535";
            return std::nullopt;
        }
    }
    strError = "unknown control name \"" + std::string(text) + "\"";
    return std::nullopt;
}

std::optional<std::uint16_t> ParseState(std::string_view text)
{
    return ParseWord(text);
}

} // namespace sim
