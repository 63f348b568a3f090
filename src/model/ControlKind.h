#pragma once

#include <optional>
#include <string_view>

// The five kinds of control rows. Code decides on the enum; the kind text is what map files,
// captions and the panel's state show.
enum class ControlKind
{
    Button, // push buttons and state switches
    Pot,    // potentiometers and encoders
    Fader,
    Jog,
    Led,
};

inline constexpr ControlKind kControlKinds[] = {ControlKind::Button, ControlKind::Pot, ControlKind::Fader,
                                                ControlKind::Jog, ControlKind::Led};

// "Button", "P", "Fader", "J" or "LED".
constexpr const char* KindText(ControlKind kind)
{
    switch (kind)
    {
    case ControlKind::Button:
        return "Button";
    case ControlKind::Pot:
        return "P";
    case ControlKind::Fader:
        return "Fader";
    case ControlKind::Jog:
        return "J";
    case ControlKind::Led:
        return "LED";
    }
    return "";
}

// The kind whose text is exactly strText (case matters); none for any other text.
constexpr std::optional<ControlKind> ParseKind(std::string_view strText)
{
    for (ControlKind kind : kControlKinds)
    {
        if (strText == KindText(kind))
        {
            return kind;
        }
    }
    return std::nullopt;
}
