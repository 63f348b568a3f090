#pragma once

#include "platform/UiThread.h"

namespace platform::qt
{

// Runs posted calls on the thread of the QApplication, through its event loop (queued calls).
class CQtUiThread final : public IUiThread
{
public:
    CQtUiThread() = default;
    void Post(std::function<void()> call) override;
};

} // namespace platform::qt
