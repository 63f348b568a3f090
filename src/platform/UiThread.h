#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace platform
{

// How another thread hands a call to the user-interface thread.
class IUiThread
{
public:
    virtual ~IUiThread() = default;
    IUiThread(const IUiThread&) = delete;
    IUiThread& operator=(const IUiThread&) = delete;

    // Queues the call; it runs later on the user-interface thread, in the order posted. Safe
    // from any thread. The call must own what it uses (capture by value).
    virtual void Post(std::function<void()> call) = 0;

protected:
    IUiThread() = default;
};

// A user-interface thread stand-in for tests and tools: the thread that calls Pump is the
// user-interface thread.
class CPumpedUiThread final : public IUiThread
{
public:
    CPumpedUiThread() = default;

    void Post(std::function<void()> call) override;

    // Runs every call queued so far (and those they queue); returns how many ran.
    std::size_t Pump();
    // Waits up to `timeout` for a call, then runs what is queued; returns how many ran.
    std::size_t WaitAndPump(std::chrono::milliseconds timeout);
    // Pumps until pred() holds or the timeout ends; returns pred().
    bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_posted;
    std::deque<std::function<void()>> m_aCalls;
};

} // namespace platform
