#include "editor/Editor.h"

#include "device/DeviceLayers.h"
#include "device/PropertyValueText.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"
#include "res/ResourceIds.h"

CEditor::CEditor(CSorvantineState& state, IPictureView& picture, IPanelView& panel, IDeviceProperties& device,
                 IShell& shell, DeviceIoOpener opener)
    : m_state(state), m_picture(picture), m_panel(panel), m_device(device),
      m_markers(state.map, state.panel, state.markers, picture),
      m_properties(state, panel, picture, m_markers, shell, std::move(opener))
{
}

void CEditor::BuildEditor()
{
    CMapState& map = m_state.map;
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
    m_panel.SetListEntries(kIdcControlSelector, {});
}

void CEditor::FillControlSelector()
{
    m_panel.SetListEntries(kIdcControlSelector, m_state.map.SelectorTexts());
    m_panel.SetListSelection(kIdcControlSelector, 0);
}
