#pragma once

#include <cstdint>
#include <optional>

// A button's press and its release, learnt as one message with two values: the press's status
// and data-1, the pressed value (the press's data-2) and the released value.
struct PressRelease
{
    std::uint8_t nStatus = 0;
    std::uint8_t nData1 = 0;
    std::uint8_t nPressed = 0;
    std::uint8_t nReleased = 0;

    bool operator==(const PressRelease&) const = default;
};

// Finds presses followed by their release in the messages received, in order. A press is a Note
// On with a value above 0 or a controller at 127; its release is, on the same channel and data-1,
// a Note Off or a Note On with value 0 (for a note) or the same controller at 0, within
// kReleaseWithinMs of the press. Another value of the press's own controller (a fader or a knob
// moving) ends the wait; messages of other controls leave the press waiting. The
// released value is 0 either way: a Note Off's own value has no place in a Note On message,
// whose value 0 is the note's release.
class CPressTracker
{
public:
    static constexpr std::uint32_t kReleaseWithinMs = 2000;

    // The message received at nTime (milliseconds, rising); the pair when it releases the
    // waiting press.
    std::optional<PressRelease> Add(std::uint8_t nStatus, std::uint8_t nData1, std::uint8_t nData2,
                                    std::uint32_t nTime);
    void Clear() { m_press.reset(); }

private:
    struct Press
    {
        std::uint8_t nStatus = 0;
        std::uint8_t nData1 = 0;
        std::uint8_t nData2 = 0;
        std::uint32_t nTime = 0;
    };
    std::optional<Press> m_press;
};
