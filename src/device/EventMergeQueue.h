#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

// One device event as the library posts it: property id and instance in wParam, the state in
// the high half of lParam. wParam with the low half of lParam names the event's identity.
struct DeviceEvent
{
    std::uint32_t wParam = 0;
    std::uint32_t lParam = 0;

    bool operator==(const DeviceEvent&) const = default;
};

// The pending events of the notification thread. An event whose identity is already pending
// replaces that event's lParam in place, so a control moved quickly keeps one place in the
// queue with its newest state. Events already taken for delivery are never merged into.
// Used by one thread; not synchronised.
class CEventMergeQueue
{
public:
    // Appends the event or merges it into the pending one of the same identity; true when merged.
    bool Push(const DeviceEvent& event);
    // Removes and returns the oldest pending event.
    std::optional<DeviceEvent> TakeNext();

    bool HasPending() const { return !m_aPending.empty(); }
    std::size_t PendingCount() const { return m_aPending.size(); }
    void Clear() { m_aPending.clear(); }

private:
    std::deque<DeviceEvent> m_aPending;
};

// True when both events name the same identity: equal wParam and equal low 16 bits of lParam.
bool SameEventIdentity(const DeviceEvent& a, const DeviceEvent& b);
