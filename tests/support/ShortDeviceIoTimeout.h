#pragma once

#include "platform/DeviceIo.h"

#include <chrono>

// Shortens the wait for a silent driver while it lives, so that a test of that wait does not
// spend the program's whole time-out, and puts the previous wait back when it ends.
class CShortDeviceIoTimeout
{
public:
    explicit CShortDeviceIoTimeout(std::chrono::milliseconds timeout = std::chrono::milliseconds(400))
        : m_previous(platform::DeviceIoTimeout())
    {
        platform::SetDeviceIoTimeout(timeout);
    }
    ~CShortDeviceIoTimeout() { platform::SetDeviceIoTimeout(m_previous); }
    CShortDeviceIoTimeout(const CShortDeviceIoTimeout&) = delete;
    CShortDeviceIoTimeout& operator=(const CShortDeviceIoTimeout&) = delete;

private:
    std::chrono::milliseconds m_previous;
};
