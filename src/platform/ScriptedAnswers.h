#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace platform
{

// What the scripted presenters of modal boxes and dialogs share: every request is recorded, and
// each takes the next scripted answer or, with none left, goes to the unscripted handler.
// Safe from any thread.
template <class TRequest, class TResult> class CScriptedAnswers
{
public:
    using UnscriptedHandler = std::function<TResult(const TRequest&)>;

    explicit CScriptedAnswers(UnscriptedHandler unscripted) : m_unscripted(std::move(unscripted)) {}

    // Queues the answer for the next request.
    void Answer(TResult result)
    {
        std::lock_guard lock(m_mutex);
        m_aAnswers.push_back(std::move(result));
    }
    // Replaces the handler of requests nothing was scripted for (a test may record a failure).
    void SetUnscriptedHandler(UnscriptedHandler handler)
    {
        std::lock_guard lock(m_mutex);
        m_unscripted = std::move(handler);
    }

    // Every request so far, in order.
    std::vector<TRequest> Shown() const
    {
        std::lock_guard lock(m_mutex);
        return m_aShown;
    }
    // Returns the requests so far and forgets them.
    std::vector<TRequest> TakeShown()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_aShown, {});
    }
    // Answers scripted but not used yet.
    std::size_t PendingAnswers() const
    {
        std::lock_guard lock(m_mutex);
        return m_aAnswers.size();
    }

protected:
    // Records the request and answers it.
    TResult Take(const TRequest& request)
    {
        UnscriptedHandler unscripted;
        {
            std::lock_guard lock(m_mutex);
            m_aShown.push_back(request);
            if (!m_aAnswers.empty())
            {
                TResult result = std::move(m_aAnswers.front());
                m_aAnswers.pop_front();
                return result;
            }
            unscripted = m_unscripted;
        }
        return unscripted(request);
    }

private:
    mutable std::mutex m_mutex;
    std::deque<TResult> m_aAnswers;
    std::vector<TRequest> m_aShown;
    UnscriptedHandler m_unscripted;
};

} // namespace platform
