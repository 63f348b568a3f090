#pragma once

#include "platform/UiThread.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

namespace platform::qt
{

// Runs posted calls on the thread of the QApplication, through its event loop. The calls wait
// in a queue of this class, guarded by its own mutex; one Qt event at a time tells the
// application thread to run what has been queued. Each event runs only the calls queued before
// it started, so a flood of posts still lets the loop paint and take input between batches.
class CQtUiThread final : public IUiThread
{
public:
    CQtUiThread();
    ~CQtUiThread() override;
    void Post(std::function<void()> call) override;

private:
    class CReceiver;
    struct Queue
    {
        std::mutex mutex;
        std::deque<std::function<void()>> aCalls;
        bool bWakePending = false;
    };

    std::shared_ptr<Queue> m_pQueue;
    std::unique_ptr<CReceiver> m_pReceiver;
};

} // namespace platform::qt
