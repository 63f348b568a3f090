#pragma once

#include <optional>
#include <string>

namespace platform
{

// The user's runtime folder ($XDG_RUNTIME_DIR, else /tmp/sorvantine-<uid>, created 0700 when
// missing) when it is a real folder of the user's own that nobody else may enter or write to;
// none otherwise, so that no other user can place or redirect what the program keeps there.
std::optional<std::string> PrivateRuntimeFolder();

} // namespace platform
