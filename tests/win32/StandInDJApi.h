#pragma once

// The test-only export of the stand-in DJ library, beside its ten real ones: it posts device
// events to the window given to cdecl_CreateInterface, from a thread of its own, as the real
// library does when a device changes.

#include <cstdint>

struct StandInEvent
{
    std::uint32_t wParam;
    std::uint32_t lParam;
};

// Posts the events in order with the message number given at creation and returns how many
// posts succeeded. Returns once all are posted.
extern "C"
{
    using PFN_StandInPostEvents = std::uint32_t (*)(const StandInEvent* pEvents, std::uint32_t nCount);
}

inline constexpr const char* kStandInPostEventsName = "StandInPostEvents";
// The device the stand-in reports and the symbolic link it gives for it (no such object exists).
inline constexpr const char* kStandInDisplayText = "Mixdeck Ardo (stand-in)";
inline constexpr const char* kStandInModelName = "Velmaran Mixdeck Ardo";
inline constexpr const char* kStandInSymbolicLink = "\\\\.\\SorvantineStandInDevice";
