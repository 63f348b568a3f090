#pragma once

#include "model/MapState.h"

#include <cstdint>
#include <string>
#include <vector>

// The control the property panel shows, the picture's view tab and the panel's update guards.
struct PanelState
{
    std::string m_strCurKind; // kind text of the shown control; empty when none
    int m_nCurNumber = -1;    // its 1-based number within the kind; -1 when none
    int m_nViewTab = 1;       // 1 Buttons, 2 LEDs, 3 Blinking LEDs
    // A programmatic update runs: edit notifications must not enable Apply and Cancel.
    bool m_bUpdatingPanel = false;
    // Set whenever the Your Settings fields are refilled: the next edit notification only clears it.
    bool m_bSuppressEditNotify = false;

    bool HasControl() const { return !m_strCurKind.empty(); }
    // The shown control; none when the panel shows none.
    std::optional<ControlSelection> Shown() const
    {
        const std::optional<ControlKind> kind = ParseKind(m_strCurKind);
        return kind ? std::optional<ControlSelection>(ControlSelection{*kind, m_nCurNumber}) : std::nullopt;
    }
    bool ShowsKind(ControlKind kind) const { return ParseKind(m_strCurKind) == kind; }
    // The kind of the shown control; meaningful only while HasControl().
    ControlKind CurKind() const { return ParseKind(m_strCurKind).value_or(ControlKind::Button); }
    void Show(ControlSelection shown)
    {
        m_strCurKind = KindText(shown.kind);
        m_nCurNumber = shown.nNumber;
    }
    void Clear()
    {
        m_strCurKind.clear();
        m_nCurNumber = -1;
    }
};

// What the main window's subsystems share. The window owns the one instance; each subsystem is
// given the groups it works on. The device in use is the device access's own (DeviceInUse.h). User-interface
// thread only.
struct CSorvantineState
{
    CMapState map;
    PanelState panel;
};
