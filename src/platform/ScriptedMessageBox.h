#pragma once

#include "platform/MessageBox.h"

#include <deque>
#include <functional>
#include <mutex>
#include <ostream>
#include <vector>

namespace platform
{

// Test presenter: records every box shown and answers from a queue of scripted answers, so
// that no test ever waits for a modal box. A box with no answer left is recorded as well and
// handed to the unscripted handler, which by default prints it and aborts the process.
class CScriptedMessageBoxes final : public IMessageBoxPresenter
{
public:
    using UnscriptedHandler = std::function<MessageBoxResult(const MessageBoxRequest&)>;

    CScriptedMessageBoxes();

    // Queues the answer for the next box.
    void Answer(MessageBoxResult result);
    // Replaces the handler of boxes nothing was scripted for (a test may record a failure).
    void SetUnscriptedHandler(UnscriptedHandler handler);

    // Every box shown so far, in order.
    std::vector<MessageBoxRequest> Shown() const;
    // Returns the boxes shown so far and forgets them.
    std::vector<MessageBoxRequest> TakeShown();
    // Answers scripted but not used yet.
    std::size_t PendingAnswers() const;

    MessageBoxResult Show(const MessageBoxRequest& request) override;

private:
    mutable std::mutex m_mutex;
    std::deque<MessageBoxResult> m_aAnswers;
    std::vector<MessageBoxRequest> m_aShown;
    UnscriptedHandler m_unscripted;
};

// Prints a box in test failure messages.
std::ostream& operator<<(std::ostream& stream, const MessageBoxRequest& request);

// Installs a presenter for the lifetime of the object, then puts back the previous one.
class CMessageBoxPresenterScope
{
public:
    explicit CMessageBoxPresenterScope(std::shared_ptr<IMessageBoxPresenter> pPresenter)
        : m_pPrevious(SetMessageBoxPresenter(std::move(pPresenter)))
    {
    }
    ~CMessageBoxPresenterScope() { SetMessageBoxPresenter(std::move(m_pPrevious)); }
    CMessageBoxPresenterScope(const CMessageBoxPresenterScope&) = delete;
    CMessageBoxPresenterScope& operator=(const CMessageBoxPresenterScope&) = delete;

private:
    std::shared_ptr<IMessageBoxPresenter> m_pPrevious;
};

} // namespace platform
