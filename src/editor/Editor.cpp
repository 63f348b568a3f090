#include "editor/Editor.h"

#include "device/DeviceLayers.h"
#include "device/PropertyValueText.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"
#include "res/ResourceIds.h"

CEditor::CEditor(CMapState& map, const IDeviceInUse& inUse, IPictureView& picture, IPanelView& panel,
                 IDeviceProperties& device, IShell& shell, DeviceIoOpener opener)
    : m_map(map), m_inUse(inUse), m_picture(picture), m_panel(panel), m_device(device),
      m_properties(map, inUse, panel, picture, m_markers, shell, opener),
      m_markers(map, m_properties, picture),
      m_history(map, m_properties, inUse, m_markers, shell, std::move(opener)),
      m_assignments(map, m_markers, m_properties)
{
    m_properties.SetHistory(&m_history);
    // The panel shows the restored records of its control; a step cut short leaves none shown.
    m_history.SetRestoredHandler(
        [this]
        {
            if (m_properties.HasControl())
                m_properties.OnCancelEdit();
            else
                m_properties.HidePanel();
        });
}

void CEditor::BuildEditor()
{
    CMapState& map = m_map;
    if (map.m_nModel != 0 && map.m_nModel != 1)
        return;
    m_picture.BuildEditor();
    map.m_nPrevModel = map.m_nModel;
    m_properties.PrepareForMap();
    ReadDeviceLayers();
}

void CEditor::ReadDeviceLayers()
{
    m_device.EnumDeviceProperties(
        [this](const PropertyRecord& record)
        {
            const auto readValue = [&] { return GetPropertyValueInStr(record, m_device); };
            switch (OnEnumProperty(record, m_map, readValue))
            {
            case LayerChange::ShiftA:
                m_picture.ShowShiftLayer(Deck::A);
                break;
            case LayerChange::ShiftB:
                m_picture.ShowShiftLayer(Deck::B);
                break;
            case LayerChange::Ctrl:
                m_picture.ShowCtrlLayer();
                break;
            case LayerChange::None:
                break;
            }
        });
}

void CEditor::DestroyHotSpots()
{
    m_picture.DestroyHotSpots();
}

void CEditor::ResetMarks()
{
    m_picture.ResetMarks();
}

void CEditor::Empty()
{
    ClearSelection();
    HidePanel();
    ClearMarkerLists();
    m_map.ClearLists();
    EmptyControlSelector();
    m_picture.DestroyHotSpots();
    m_picture.ShowStartPicture();
    m_map.m_nPrevModel = -1;
    m_map.m_bMapOpen = false;
    m_history.Clear();
}

void CEditor::EmptyControlSelector()
{
    m_panel.SetListEntries(kIdcControlSelector, {});
}

void CEditor::FillControlSelector()
{
    m_panel.SetListEntries(kIdcControlSelector, SelectorTexts());
    m_panel.SetListSelection(kIdcControlSelector, 0);
}

const std::vector<std::string>& CEditor::SelectorTexts()
{
    const DevicePosition device = m_inUse.Position();
    const SelectorTextsKey key = m_map.SelectorKey(device);
    if (key != m_selectorKey)
    {
        m_aSelectorTexts = m_map.SelectorTexts(device);
        m_selectorKey = key;
    }
    return m_aSelectorTexts;
}

void CEditor::Find(const FindQuery& query)
{
    m_findQuery = query;
    RefreshFind();
}

void CEditor::RefreshFind()
{
    const CMapState& map = m_map;
    const CPropertyPanel& panel = m_properties;
    m_picture.ClearFound();
    const bool bEverything = m_findQuery.IsEmpty();
    m_aFound = bEverything ? std::vector<int>() : FindControls(map, m_markers.Lists(), m_findQuery);
    const std::vector<std::string>& aAll = SelectorTexts();
    std::vector<std::string> aFoundEntries;
    for (int nRow : m_aFound)
        if (nRow < static_cast<int>(aAll.size()))
            aFoundEntries.push_back(aAll[static_cast<std::size_t>(nRow)]);
    const std::vector<std::string>& aEntries = bEverything ? aAll : aFoundEntries;
    // Only a changed list is given again, so that a choice in it is not lost.
    if (!m_panel.ListHolds(kIdcControlSelector, aEntries))
    {
        m_panel.SetListEntries(kIdcControlSelector, aEntries);
        if (panel.HasControl())
        {
            const ControlSelection shown = *panel.ShownControl();
            m_properties.SyncControlSelector(shown.kind, shown.nNumber);
        }
        else if (!aEntries.empty())
            m_panel.SetListSelection(kIdcControlSelector, 0);
    }

    const int nHalf = map.m_nLedCount / 2;
    for (int nRow : m_aFound)
    {
        const auto control = map.SelectionOfRow(nRow);
        if (!control)
            continue;
        const bool bLed = control->kind == ControlKind::Led;
        const int nTab = panel.ViewTab();
        const bool bInView =
            bLed ? (nTab == 2 && control->nNumber <= nHalf) || (nTab == 3 && control->nNumber > nHalf)
                 : nTab == 1;
        if (bInView)
            m_picture.SetFound(control->kind, control->nNumber, true);
    }
    RefreshAssignments();
}

void CEditor::RefreshAssignments()
{
    m_assignments.Refresh(m_findQuery.IsEmpty() ? nullptr : &m_aFound);
}

bool CEditor::SelectFirstFound()
{
    if (m_aFound.empty() || !m_map.SelectionOfRow(m_aFound.front()))
        return false;
    SelectRow(m_aFound.front());
    RefreshFind();
    return true;
}

void CEditor::SelectRow(int nRow)
{
    const auto control = m_map.SelectionOfRow(nRow);
    if (!control)
        return;
    if (control->kind != ControlKind::Led)
        m_properties.OnViewButtons();
    else if (control->nNumber > m_map.m_nLedCount / 2)
        m_properties.OnViewBlinkingLeds();
    else
        m_properties.OnViewLeds();
    m_properties.SelectControl(control->kind, control->nNumber);
}
