#pragma once

#include <string>

// The control the property panel shows and the view tab of the picture.
struct PanelSelection
{
    std::string m_strCurKind; // kind text of the shown control; empty when none
    int m_nCurNumber = -1;    // its 1-based number within the kind; -1 when none
    int m_nViewTab = 1;       // 1 Buttons, 2 LEDs, 3 Blinking LEDs

    bool HasControl() const { return !m_strCurKind.empty(); }
    void Clear()
    {
        m_strCurKind.clear();
        m_nCurNumber = -1;
    }
};
