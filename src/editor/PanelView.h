#pragma once

#include <string>
#include <vector>

// What the editor asks of the property panel's widgets. The main window's panel implements it.
// Texts are Windows-1252. User-interface thread only.
class IPanelView
{
public:
    virtual ~IPanelView() = default;
    IPanelView(const IPanelView&) = delete;
    IPanelView& operator=(const IPanelView&) = delete;

    // Hides every widget of the panel.
    virtual void HidePanel() = 0;
    // Replaces the control selector's entries (none empties it) and selects the first.
    virtual void SetControlSelector(const std::vector<std::string>& aEntries) = 0;
    // Replaces the entries of the message-type list.
    virtual void SetMessageTypes(const std::vector<std::string>& aTypes) = 0;

protected:
    IPanelView() = default;
};
