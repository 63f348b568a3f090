#pragma once

#include "Layout.h"

#include <span>

// The names picture: a printable sheet of each model on which every control's name is written at
// its place. Its template is the controller picture drawn three times as large as a light line
// drawing (tools/render), moved down to leave room for the title and the names along the top.
// Names are drawn centred on their anchor point with their top at it, in template pixels.

inline constexpr int kNamesPictureWidth = 2146;
inline constexpr int kNamesPictureHeight = 1546;

// A picture pixel (x, y) lies at (3x - 2, 3y + 24) on the template.
inline constexpr int kNamesScale = 3;
inline constexpr int kNamesOffsetX = -2;
inline constexpr int kNamesOffsetY = 24;

constexpr PixelRect NamesTemplateRect(const PixelRect& rc)
{
    return {kNamesScale * rc.nLeft + kNamesOffsetX, kNamesScale * rc.nTop + kNamesOffsetY,
            kNamesScale * rc.nRight + kNamesOffsetX, kNamesScale * rc.nBottom + kNamesOffsetY};
}

struct AnchorPoint
{
    int nX;
    int nY;

    constexpr bool operator==(const AnchorPoint&) const = default;
};

// The title ("BUTTONS", "LEDS", "BLINKING LEDS"), the same on both sheets.
inline constexpr AnchorPoint kNamesTitleAnchor = {1080, 15};

struct NamesLayout
{
    int nModel;
    // Element i is control number i + 1 of the kind. Buttons whose names the sheet leaves out
    // still have a point (their place on the template).
    std::span<const AnchorPoint> aButtons;
    std::span<const AnchorPoint> aPots;
    std::span<const AnchorPoint> aFaders;
    std::span<const AnchorPoint> aJogs;
    // Pots whose names stand apart from their knobs (a list, or a corner of the sheet): the
    // template numbers these knobs at both places. 1-based.
    std::span<const int> aPotsNamedApart;
};

// The sheet of model 0 or 1. Any other value is a programming error.
const NamesLayout& GetNamesLayout(int nModel);

// An LED's name goes where the name of the push button that carries the lamp goes.
AnchorPoint NamesLedAnchor(const NamesLayout& layout, int nOwningButton);

// The resource of the template of model 0 or 1 (a PNG image of kNamesPictureWidth x
// kNamesPictureHeight pixels, transparent around the drawing).
const char* NamesTemplateResource(int nModel);
