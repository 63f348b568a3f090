#pragma once

#include "device/DeviceInUse.h"
#include "editor/LearntMessage.h"
#include "editor/MarkerLists.h"
#include "editor/PanelFields.h"
#include "editor/PanelView.h"
#include "editor/PictureView.h"
#include "editor/Shell.h"
#include "editor/ShownControl.h"
#include "model/MapState.h"
#include "model/MappingChannel.h"

#include <functional>
#include <optional>
#include <string>

class CMappingHistory;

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

// The property panel and what its buttons do: the shown control's factory and user settings,
// the enabling of its fields, the control selector, the view tabs, Apply with its checks and the
// conflict question, Cancel and the Dec/Hex views. The rules are here; the widgets are behind
// the panel view, the looks behind the picture view. It owns the panel's members and answers
// what it shows (IShownControl). The map, the device in use, the views, the marker lists and the
// shell must outlive it; the marker lists are only kept here, not used, while the panel is made.
// User-interface thread only.
class CPropertyPanel final : public IShownControl
{
public:
    CPropertyPanel(CMapState& map, const IDeviceInUse& device, IPanelView& view, IPictureView& picture,
                   CMarkerLists& markers, IShell& shell, DeviceIoOpener opener = DefaultDeviceIoOpener());
    CPropertyPanel(const CPropertyPanel&) = delete;
    CPropertyPanel& operator=(const CPropertyPanel&) = delete;

    // Where a selection and a focused value field take learnt messages from; none by default.
    // It must outlive the panel, or be set back to none first.
    void SetLearntMessages(ILearntMessages* pLearnt) { m_pLearnt = pLearnt; }
    // Where Apply records its change to the driver's mapping; none by default.
    void SetHistory(CMappingHistory* pHistory) { m_pHistory = pHistory; }

    // The editor was built for a map: the lists, the fonts' limits and view tab 1.
    void PrepareForMap();

    // Shows a control: a hot-spot click, a selector choice or a live event. Ignored while the
    // device in use is not attached; in the LED views a push button means its lamp in the view's
    // half of the LEDs, and pots, faders and jogs answer only in the Buttons view.
    void SelectControl(ControlKind kind, int nNumber);
    void FillFactoryColumn(ControlKind kind, int nNumber, bool bValuesOnly);
    void FillUserColumn(ControlKind kind, int nNumber);
    void ShowPanel(ControlKind kind);
    void HidePanel();
    void SyncControlSelector(ControlKind kind, int nNumber);
    void OnControlSelectorChange();
    // The LED number of the row whose reference holds "LED %02d" of n; 0 when none.
    int FindLedRow(int n) const;

    void OnViewButtons();
    void OnViewLeds();
    void OnViewBlinkingLeds();

    void OnMsgTypeChange();
    // An edit field's text changed (typed or set).
    void OnEditUpdate(int nId);
    // A value field gained the focus: a learnt value goes into it.
    void OnValueFocus(int nId);

    // Reads the Your Settings fields, checks them, asks about a conflict, writes the row and
    // reads it back, then lists and draws the control by what the driver holds.
    void OnApply();
    void OnCancelEdit();
    void OnDecView();
    void OnHexView();

    // The row of the shown control; -1 when none.
    int ShownRow() const;

    // What the panel shows (IShownControl).
    std::optional<ControlSelection> ShownControl() const override { return m_panelState.Shown(); }
    // m_strCurKind and m_nCurNumber as they are held: the kind text, empty, and -1 when none.
    std::string ShownKindText() const { return m_panelState.m_strCurKind; }
    int ShownNumber() const { return m_panelState.m_nCurNumber; }
    bool HasControl() const override { return m_panelState.HasControl(); }
    int ViewTab() const override { return m_panelState.m_nViewTab; }
    void ClearShownControl() override { m_panelState.Clear(); }
    void SetShownControl(const ControlSelection& shown) override { m_panelState.Show(shown); }

private:
    // Shows or hides the message widgets of the view: 1049 in Hex View, 1196 and 1197 in Dec View.
    void ShowMessageWidgets();
    // "Your Settings" above the user column, marked while the row's mapping is unknown.
    void ShowUserHeader(const Control& control);
    PanelFields ReadFields() const;
    // Decimal view: puts the message composed of the type and data-1 fields into the fields and
    // the view; false after its message when it cannot be composed.
    bool ComposeFields(PanelFields& fields, const std::string& strOldMidi);
    // Checks the fields and puts what the check completed into them and the view; false after
    // the message, its field focused, when a field may not be applied.
    bool CheckFields(PanelFields& fields);
    bool ValidatePanel();
    // Asks the conflict question with the two controls marked; false when cancelled.
    bool ConfirmConflict(const ControlSelection& partner);
    // The act of Apply: records the change, writes the changed messages of row nRow (whose
    // record was before) and reads it back; on success stores the fields into the row.
    bool WriteFields(int nRow, const PanelFields& fields, const Control& before);
    // The show of Apply: the header and the lists after a write of row nRow (bWritten: the driver
    // holds the fields), or the failure's message and the row as the driver holds it; the map is
    // marked modified. bLeftGroup: the row left its conflict group for the write; partner: the
    // control of the conflict question.
    void ShowApplied(int nRow, bool bWritten, const Control& before, bool bLeftGroup,
                     const std::optional<ControlSelection>& partner);
    void SetApplyEnabled(bool bEnabled);
    bool ApplyEnabled() const;
    void RedrawViewHalf(int nTab, bool bByLists);
    void RedrawNonLeds(bool bByLists);
    void LeaveView();
    void ConvertValues(std::string (*convert)(const std::string&));
    void ClearLearntTexts();
    bool IsLocked(ControlKind kind, int nNumber) const;

    CMapState& m_map;
    const IDeviceInUse& m_inUse;
    IPanelView& m_view;
    IPictureView& m_picture;
    CMarkerLists& m_markers;
    IShell& m_shell;
    DeviceIoOpener m_opener;
    ILearntMessages* m_pLearnt = nullptr;
    CMappingHistory* m_pHistory = nullptr;
    PanelState m_panelState;
};
