#pragma once

#include "device/DeviceInUse.h"
#include "editor/MarkerLists.h"
#include "editor/Shell.h"
#include "editor/ShownControl.h"
#include "model/MapState.h"
#include "model/MappingChannel.h"
#include "model/MarkerState.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// One change the program made to the driver's mapping: each row it touched with its record
// before and after, and the marker lists, the modified flag and the map's name around it.
// The value texts of the records are in the notation of bDecimalView.
struct MappingStep
{
    // What the step was, as the Edit menu names it: "Apply B12", "Load club-night.ms", "Reset".
    std::string strName;
    struct Row
    {
        int nRow = -1;
        Control before;
        Control after;
    };
    std::vector<Row> aRows;
    bool bDecimalView = true;
    MarkerState markersBefore;
    MarkerState markersAfter;
    bool bModifiedBefore = false;
    bool bModifiedAfter = false;
    std::string strNameBefore, strPathBefore;
    std::string strNameAfter, strPathAfter;
};

// The user entries the driver is taken to hold for a record: an entry whose message or value
// differs from the factory one. The read of a control shows an absent entry as the factory
// message, so a record equal to its factory settings is restored with a reset.
struct HeldEntries
{
    bool bPressed = false;
    bool bReleased = false;

    bool Any() const { return bPressed || bReleased; }
};
HeldEntries HeldUserEntries(const Control& control);

// The undo and redo stacks of the driver's mapping. Apply, Load and Reset bracket their changes
// with Begin and Commit; Undo and Redo write the rows of a step back with the same requests and
// restore the records, the lists, the marks and the title. Works on the open map and the shown
// control, writing to the device in use; those, the marker lists, the painter and the shell must outlive it.
// User-interface thread only.
class CMappingHistory
{
public:
    enum class Result
    {
        Done,
        Nothing,      // the stack is empty
        NotConnected, // the device in use is not attached: nothing was sent
        Failed,       // a write failed: the rows written form the step moved, the rest stays
    };

    CMappingHistory(CMapState& map, IShownControl& panel, const IDeviceInUse& device, CMarkerLists& markers,
                    IShell& shell, DeviceIoOpener opener = DefaultDeviceIoOpener());
    CMappingHistory(const CMappingHistory&) = delete;
    CMappingHistory& operator=(const CMappingHistory&) = delete;

    // Run after a step was written back, so that the panel shows the shown control's records.
    void SetRestoredHandler(std::function<void()> handler) { m_restored = std::move(handler); }
    // Run whenever either stack changed, so that the Edit menu names what it would take back.
    void SetChangedHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    // Takes the state as it is before a command changes the driver's mapping; strName names the
    // step in the Edit menu. A command that changes no record but row nOnlyRow (Apply) names it,
    // so that only that record is copied.
    void Begin(std::string strName, std::optional<int> nOnlyRow = std::nullopt);
    // Records the change since Begin as one step and empties the redo stack. A table of another
    // model, length or device than at Begin clears both stacks instead; no change records nothing.
    void Commit();
    // Both stacks are emptied (New, a model change, a table that could not be read).
    void Clear();

    bool CanUndo() const { return !m_aUndo.empty(); }
    bool CanRedo() const { return !m_aRedo.empty(); }
    std::size_t UndoCount() const { return m_aUndo.size(); }
    std::size_t RedoCount() const { return m_aRedo.size(); }
    // The Edit menu's items: "Undo" or "Redo" followed by the name of the step they would take
    // back or do again, or alone when there is none.
    std::string UndoItemText() const;
    std::string RedoItemText() const;

    // Writes the previous (Undo) or next (Redo) mapping of the step's rows. Shows
    // "Midi mapping failed!" when a write fails, and the not-connected message when the device in
    // use is absent.
    Result Undo();
    Result Redo();

private:
    struct Snapshot
    {
        int nModel = -1;
        std::string strLink;
        std::size_t nRowCount = 0;
        // Every record, or only that of row nOnlyRow.
        std::vector<Control> aControls;
        int nOnlyRow = -1;
        MarkerState markers;
        bool bModified = false;
        std::string strName, strPath;
        bool bDecimalView = true;
        std::string strStepName;
    };

    Result Move(std::vector<MappingStep>& from, std::vector<MappingStep>& to, bool bUndo);
    // Writes one record to the driver; false when the write failed.
    bool WriteRow(int nRow, const Control& target);
    // Reads a row after a reset: true when it shows the user message and values of target.
    bool ShowsUserSideOf(int nRow, const Control& target);
    void Redraw(const std::vector<int>& aRows);
    void UpdateTitle();
    void Changed() const;

    CMapState& m_map;
    IShownControl& m_panel;
    const IDeviceInUse& m_inUse;
    CMarkerLists& m_markers;
    IShell& m_shell;
    DeviceIoOpener m_opener;
    std::function<void()> m_restored;
    std::function<void()> m_changed;
    std::optional<Snapshot> m_pending;
    std::vector<MappingStep> m_aUndo;
    std::vector<MappingStep> m_aRedo;
};
