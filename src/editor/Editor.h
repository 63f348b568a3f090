#pragma once

#include "device/DeviceDiscovery.h"
#include "device/LiveControls.h"
#include "editor/AssignmentTable.h"
#include "editor/ControlFinder.h"
#include "editor/MappingHistory.h"
#include "editor/MarkerLists.h"
#include "editor/PanelView.h"
#include "editor/PictureView.h"
#include "editor/PropertyPanel.h"
#include "editor/Shell.h"
#include "model/SorvantineState.h"

#include <string>

// The mapping editor: the controller picture with its marks and layers, the property panel and
// the marker lists, over the open map, asking the device in use what it needs. The rules live
// here; the widgets are behind the picture and panel views. The map, the device in use, the views
// and the device must outlive it.
// User-interface thread only.
class CEditor final : public ILiveControlView
{
public:
    CEditor(CMapState& map, const IDeviceInUse& inUse, IPictureView& picture, IPanelView& panel,
            IDeviceProperties& device, IShell& shell, DeviceIoOpener opener = DefaultDeviceIoOpener());
    CEditor(const CEditor&) = delete;
    CEditor& operator=(const CEditor&) = delete;

    // Builds the picture, captions, view tabs and LED dots for m_nModel, fills the panel's lists,
    // shows view tab 1 and reads the device's shift and ctrl state into the layers. Sets
    // m_nPrevModel to m_nModel.
    void BuildEditor();
    // Destroys the hot spots, overlays, captions and view tabs of the current model.
    void DestroyHotSpots();
    // Gives every hot spot and LED dot its plain look.
    void ResetMarks();
    // Takes the editor back to the start: no picture, no panel, no control shown, empty lists.
    // Used when a table could not be built, so that nothing refers to rows that do not exist;
    // nothing is left to undo either.
    void Empty();

    // Leaves no control shown in the property panel.
    void ClearSelection() { m_properties.ClearShownControl(); }
    void HidePanel() { m_properties.HidePanel(); }
    // Empties the control selector of the property panel.
    void EmptyControlSelector();
    // Fills the control selector for the model of the map state and the device in use.
    void FillControlSelector();

    // Empties the modified and conflict lists.
    void ClearMarkerLists() { m_markers.Clear(); }
    // The whole-table check of the marker lists.
    void RecomputeMarkers() { m_markers.RecomputeMarkers(); }
    CMarkerLists& Markers() { return m_markers; }
    // The property panel with Apply, Cancel, the view tabs and the Dec/Hex views.
    CPropertyPanel& Panel() { return m_properties; }
    // The undo and redo stacks of the changes to the driver's mapping.
    CMappingHistory& History() { return m_history; }

    // Shows a control in the panel: a hot-spot click, a selector choice or a live event.
    void SelectControl(ControlKind kind, int nNumber) override { m_properties.SelectControl(kind, nNumber); }
    // The find field: the selector lists only the controls found, which the picture outlines in
    // the view shown; an empty query shows everything as before. RefreshFind applies the last
    // query again after the view, the table or the lists changed.
    void Find(const FindQuery& query);
    void RefreshFind();
    // Selects the first control found, in its view; false when none was found.
    bool SelectFirstFound();
    const std::vector<int>& Found() const { return m_aFound; }
    // Selects the control of a row as a click on it would, switching to the view that shows it.
    void SelectRow(int nRow);

    // The table of every control's assignments, filtered by the last query. RefreshFind brings it
    // in step too; RefreshAssignments does that alone (a live event moved the selection).
    CAssignmentTable& Assignments() { return m_assignments; }
    void RefreshAssignments();

    // The live layers (ILiveControlView).
    void ShowShiftLayer(bool bDeckB) override { m_picture.ShowShiftLayer(bDeckB ? Deck::B : Deck::A); }
    void ShowCtrlLayer() override { m_picture.ShowCtrlLayer(); }

private:
    void ReadDeviceLayers();
    // The control selector's entries of the table and device position in use, made again only
    // when they change: the find refreshes after every command.
    const std::vector<std::string>& SelectorTexts();

    CMapState& m_map;
    const IDeviceInUse& m_inUse;
    IPictureView& m_picture;
    IPanelView& m_panel;
    IDeviceProperties& m_device;
    // The panel is made first: the marker lists ask it for the shown control, and it only keeps
    // the lists while it is made.
    CPropertyPanel m_properties;
    CMarkerLists m_markers;
    CMappingHistory m_history;
    FindQuery m_findQuery;
    std::vector<int> m_aFound;
    SelectorTextsKey m_selectorKey;
    std::vector<std::string> m_aSelectorTexts;
    CAssignmentTable m_assignments;
};
