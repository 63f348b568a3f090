#include "platform/DeviceIo.h"

#include <atomic>

namespace platform
{

namespace
{

std::atomic<std::chrono::milliseconds::rep> g_nTimeoutMs{kDefaultDeviceIoTimeout.count()};

} // namespace

std::chrono::milliseconds DeviceIoTimeout()
{
    return std::chrono::milliseconds(g_nTimeoutMs.load(std::memory_order_relaxed));
}

void SetDeviceIoTimeout(std::chrono::milliseconds timeout)
{
    g_nTimeoutMs.store(timeout.count(), std::memory_order_relaxed);
}

} // namespace platform
