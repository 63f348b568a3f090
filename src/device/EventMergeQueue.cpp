#include "device/EventMergeQueue.h"

#include <algorithm>

bool SameEventIdentity(const DeviceEvent& a, const DeviceEvent& b)
{
    return a.wParam == b.wParam && (a.lParam & 0xFFFFu) == (b.lParam & 0xFFFFu);
}

bool CEventMergeQueue::Push(const DeviceEvent& event)
{
    const auto it =
        std::find_if(m_aPending.begin(), m_aPending.end(),
                     [&event](const DeviceEvent& pending) { return SameEventIdentity(pending, event); });
    if (it != m_aPending.end())
    {
        it->lParam = event.lParam;
        return true;
    }
    m_aPending.push_back(event);
    return false;
}

std::optional<DeviceEvent> CEventMergeQueue::TakeNext()
{
    if (m_aPending.empty())
        return std::nullopt;
    const DeviceEvent event = m_aPending.front();
    m_aPending.pop_front();
    return event;
}
