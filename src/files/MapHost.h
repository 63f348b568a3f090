#pragma once

#include <string>

// What New and Reset need of the main window: its title, menu, property panel, picture and
// marker lists, the Save command and the device selection dialog. User-interface thread only.
class IMapHost
{
public:
    virtual ~IMapHost() = default;
    IMapHost(const IMapHost&) = delete;
    IMapHost& operator=(const IMapHost&) = delete;

    // Runs Save, which asks for a file name when the map is untitled.
    virtual void Save() = 0;
    virtual void SetTitle(const std::string& strTitle) = 0;
    // Enables "Load", "Save", "Save As...", "Print" and "Reset" of the File menu.
    virtual void EnableFileItems() = 0;

    // Leaves no control shown in the property panel.
    virtual void ClearSelection() = 0;
    virtual void HidePanel() = 0;
    // Empties the control selector of the property panel.
    virtual void EmptyControlSelector() = 0;

    // Builds the picture, hot spots, captions, view tabs and LED dots for m_nModel; sets
    // m_nPrevModel to m_nModel.
    virtual void BuildEditor() = 0;
    // Destroys the hot spots, overlays, captions and view tabs of the current model.
    virtual void DestroyHotSpots() = 0;
    // Gives every hot spot and LED dot its plain look.
    virtual void ResetMarks() = 0;

    // Empties the modified and conflict lists.
    virtual void ClearMarkerLists() = 0;
    // The whole-table check of the marker lists.
    virtual void RecomputeMarkers() = 0;

    // Shows the device selection dialog over the last enumeration's lines; returns the chosen
    // line, or -1 when cancelled.
    virtual int RunDeviceSelection() = 0;

protected:
    IMapHost() = default;
};
