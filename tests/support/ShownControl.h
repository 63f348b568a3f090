#pragma once

// The panel's members behind the panel's query interface, for the unit tests of the marker lists,
// the history, the assignments table and the exports, where no property panel is made.

#include "editor/PropertyPanel.h"
#include "editor/ShownControl.h"

class CShownControl final : public IShownControl
{
public:
    CShownControl() = default;

    PanelState m_panel;

    std::optional<ControlSelection> ShownControl() const override { return m_panel.Shown(); }
    bool HasControl() const override { return m_panel.HasControl(); }
    int ViewTab() const override { return m_panel.m_nViewTab; }
    void ClearShownControl() override { m_panel.Clear(); }
    void SetShownControl(const ControlSelection& shown) override { m_panel.Show(shown); }
};
