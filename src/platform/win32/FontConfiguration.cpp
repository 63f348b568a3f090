#include "platform/FontConfiguration.h"

namespace platform
{

// Windows fonts need no configuration load ahead of the first text.
CFontConfigurationLoad::CFontConfigurationLoad() = default;

CFontConfigurationLoad::~CFontConfigurationLoad() = default;

void CFontConfigurationLoad::Wait() {}

bool SystemGivesUiFont()
{
    return true;
}

} // namespace platform
