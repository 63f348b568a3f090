// The field checks of the console's protocol, which the Windows console shares.
#include "ConsoleProtocol.h"

#include <charconv>

namespace sim
{

bool IsValidField(std::string_view field)
{
    return field.find_first_of("\t\r\n") == std::string_view::npos;
}

bool ParseInteger(std::string_view text, std::int64_t& nValue)
{
    if (text.empty())
        return false;
    const char* pEnd = text.data() + text.size();
    const auto result = std::from_chars(text.data(), pEnd, nValue);
    return result.ec == std::errc() && result.ptr == pEnd;
}

} // namespace sim
