#include "editor/Editor.h"

#include "device/DeviceLayers.h"
#include "device/PropertyValueText.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"

CEditor::CEditor(CSorvantineState& state, IPictureView& picture, IPanelView& panel, IDeviceProperties& device)
    : m_state(state), m_picture(picture), m_panel(panel), m_device(device),
      m_markers(state.map, state.panel, state.markers, picture)
{
}

void CEditor::BuildEditor()
{
    CMapState& map = m_state.map;
    if (map.m_nModel != 0 && map.m_nModel != 1)
        return;
    m_picture.BuildEditor();
    map.m_nPrevModel = map.m_nModel;
    m_state.panel.m_nViewTab = 1;

    FillControlSelector();
    std::vector<std::string> aTypes;
    for (const char* pszType : MessageTypeListTexts())
        aTypes.emplace_back(pszType);
    m_panel.SetMessageTypes(aTypes);

    ReadDeviceLayers();
}

void CEditor::ReadDeviceLayers()
{
    m_device.EnumDeviceProperties(
        [this](const PropertyRecord& record)
        {
            const auto readValue = [&] { return GetPropertyValueInStr(record, m_device); };
            switch (OnEnumProperty(record, m_state.map, readValue))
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
    m_state.map.ClearLists();
    EmptyControlSelector();
    m_picture.DestroyHotSpots();
    m_picture.ShowStartPicture();
    m_state.map.m_nPrevModel = -1;
    m_state.map.m_bMapOpen = false;
}

void CEditor::EmptyControlSelector()
{
    m_panel.SetControlSelector({});
}

void CEditor::FillControlSelector()
{
    m_panel.SetControlSelector(m_state.map.SelectorTexts());
}

void CEditor::SelectControl(const std::string& strKind, int nNumber)
{
    if (!m_state.device.m_bDeviceAttached)
        return;
    PanelState& panel = m_state.panel;
    const CMapState& map = m_state.map;
    if (strKind == kKindButton)
    {
        if (panel.m_nViewTab == 2 || panel.m_nViewTab == 3)
        {
            const int nHalf = map.m_nLedCount / 2;
            const int nFirst = panel.m_nViewTab == 2 ? 0 : nHalf;
            const int nEnd = panel.m_nViewTab == 2 ? nHalf : map.m_nLedCount;
            for (int i = nFirst; i < nEnd && i < static_cast<int>(map.m_aLedButtons.size()); ++i)
            {
                if (map.m_aLedButtons[static_cast<std::size_t>(i)] == nNumber)
                {
                    SelectControl(kKindLed, i + 1);
                    return;
                }
            }
            return;
        }
    }
    else if (strKind != kKindLed && panel.m_nViewTab != 1)
        return;

    if (panel.HasControl())
    {
        if (panel.m_strCurKind == strKind && panel.m_nCurNumber == nNumber)
        {
            m_state.map.m_strLastEvent.clear();
            return;
        }
        m_markers.RedrawByLists(panel.m_strCurKind, panel.m_nCurNumber);
    }
    m_picture.MarkSelected(strKind, nNumber);
    panel.m_strCurKind = strKind;
    panel.m_nCurNumber = nNumber;
    m_state.map.m_strLastEvent.clear();
}
