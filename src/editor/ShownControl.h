#pragma once

#include "model/MapState.h"

#include <optional>

// The control the property panel shows and the picture's view tab, as the marker lists, the
// history, the assignments table and the exports ask the panel for them. User-interface thread only.
class IShownControl
{
public:
    virtual ~IShownControl() = default;
    IShownControl(const IShownControl&) = delete;
    IShownControl& operator=(const IShownControl&) = delete;

    // Kind and 1-based number of the shown control; none when the panel shows none.
    virtual std::optional<ControlSelection> ShownControl() const = 0;
    virtual bool HasControl() const = 0;
    // 1 Buttons, 2 LEDs, 3 Blinking LEDs.
    virtual int ViewTab() const = 0;
    // Leaves no control shown.
    virtual void ClearShownControl() = 0;
    // Takes a control back as the shown one, as after a step that recomputed the lists; the
    // panel's fields are not refilled.
    virtual void SetShownControl(const ControlSelection& shown) = 0;

protected:
    IShownControl() = default;
};
