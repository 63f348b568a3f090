#pragma once

#include "platform/MessageBox.h"
#include "platform/ScriptedAnswers.h"

#include <ostream>

namespace platform
{

// Test presenter: records every box shown and answers from a queue of scripted answers, so
// that no test ever waits for a modal box. A box with no answer left is recorded as well and
// handed to the unscripted handler, which by default prints it and aborts the process.
class CScriptedMessageBoxes final : public IMessageBoxPresenter,
                                    public CScriptedAnswers<MessageBoxRequest, MessageBoxResult>
{
public:
    CScriptedMessageBoxes();

    MessageBoxResult Show(const MessageBoxRequest& request) override { return Take(request); }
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
