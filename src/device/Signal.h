#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

// A one-shot event between threads: once set it stays set. The notification thread's stop and
// done events.
class CSignal
{
public:
    CSignal() = default;
    CSignal(const CSignal&) = delete;
    CSignal& operator=(const CSignal&) = delete;

    void Set()
    {
        {
            std::lock_guard lock(m_mutex);
            m_bSet = true;
        }
        m_changed.notify_all();
    }

    bool IsSet() const
    {
        std::lock_guard lock(m_mutex);
        return m_bSet;
    }

    // True when the signal was set within the timeout.
    bool WaitFor(std::chrono::milliseconds timeout) const
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [this] { return m_bSet; });
    }

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_bSet = false;
};
