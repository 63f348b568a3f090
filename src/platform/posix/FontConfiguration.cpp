#include "platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include <system_error>

namespace platform
{

CFontConfigurationLoad::CFontConfigurationLoad()
{
    try
    {
        // The process-wide default configuration, the one the graphics system uses.
        m_thread = std::thread([] { FcInit(); });
    }
    catch (const std::system_error&)
    {
    }
}

CFontConfigurationLoad::~CFontConfigurationLoad()
{
    Wait();
}

void CFontConfigurationLoad::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool SystemGivesUiFont()
{
    return false;
}

} // namespace platform
