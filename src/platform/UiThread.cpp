#include "platform/UiThread.h"

#include <algorithm>

namespace platform
{

void CPumpedUiThread::Post(std::function<void()> call)
{
    {
        std::lock_guard lock(m_mutex);
        m_aCalls.push_back(std::move(call));
    }
    m_posted.notify_all();
}

std::size_t CPumpedUiThread::Pump()
{
    std::size_t nRan = 0;
    for (;;)
    {
        std::function<void()> call;
        {
            std::lock_guard lock(m_mutex);
            if (m_aCalls.empty())
                return nRan;
            call = std::move(m_aCalls.front());
            m_aCalls.pop_front();
        }
        call();
        ++nRan;
    }
}

std::size_t CPumpedUiThread::WaitAndPump(std::chrono::milliseconds timeout)
{
    {
        std::unique_lock lock(m_mutex);
        m_posted.wait_for(lock, timeout, [this] { return !m_aCalls.empty(); });
    }
    return Pump();
}

bool CPumpedUiThread::PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    for (;;)
    {
        Pump();
        if (pred())
            return true;
        const auto now = std::chrono::steady_clock::now();
        if (now >= end)
            return false;
        WaitAndPump(std::min(std::chrono::duration_cast<std::chrono::milliseconds>(end - now),
                             std::chrono::milliseconds(5)));
    }
}

} // namespace platform
