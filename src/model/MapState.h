#pragma once

#include "model/Control.h"

#include <optional>
#include <string>
#include <vector>

// A control named the way the editor selects it: kind and 1-based number within the kind.
struct ControlSelection
{
    ControlKind kind = ControlKind::Button;
    int nNumber = 0;

    bool operator==(const ControlSelection&) const = default;
};

// Where the device in use stands among the connected compatible devices: its enumeration index
// (-1 when none) and how many there are.
struct DevicePosition
{
    int nIndex = -1;
    int nCount = 0;

    bool operator==(const DevicePosition&) const = default;
};

// What the control selector's entries are made of (CMapState::SelectorTexts): equal keys give
// equal entries, so that a caller may keep the entries while the key stays the same.
struct SelectorTextsKey
{
    int nModel = -1;
    int nButtonCount = 0;
    int nFirstFader = 0;
    int nFirstJog = 0;
    int nFirstLed = 0;
    int nControlCount = 0;
    DevicePosition device;

    bool operator==(const SelectorTextsKey&) const = default;
};

// A text with the device suffix " - n" (n the 1-based index) when two or more devices are connected.
std::string WithDeviceSuffix(const std::string& strText, DevicePosition device);

// The open map: its model, live layers, file and control table. Part of the main window's state
// (SorvantineState.h). All members are used from the user-interface thread only.
class CMapState
{
public:
    int m_nModel = -1; // 0 Ardo, 1 Belvik, -1 none
    int m_nPrevModel = -1;
    bool m_bDecimalView = true;
    bool m_bConsoleChanged = false; // the last build found user settings that differ from the factory ones

    // Live state of the device: shift held on deck A / deck B, ctrl state 1, 2 or 3.
    bool m_bShiftA = false;
    bool m_bShiftB = false;
    int m_nCtrlState = 1;
    std::string m_strLastEvent; // the last live control event handled

    bool m_bMapOpen = false;  // a map is open and the editor is built
    bool m_bModified = false; // the map has unsaved changes
    std::string m_strMapName; // file name of the map; empty when untitled
    std::string m_strMapPath;

    int m_nButtonCount = 0; // push buttons and state switches
    int m_nPotCount = 0;
    int m_nFaderCount = 0;
    int m_nJogCount = 0;
    int m_nLedCount = 0;
    int m_nControlCount = 0;
    int m_nFirstFader = 0;
    int m_nFirstJog = 0;
    int m_nFirstLed = 0;

    std::vector<Control> m_aControls; // indexed by row
    std::vector<std::string> m_aDriverNames;
    std::vector<int> m_aDriverIndices;
    std::vector<int> m_aLedButtons;
    std::vector<std::string> m_aNoteNames;

    // Sets the counts and first rows of model 0 or 1.
    void SetModelCounts(int nModel);
    // Empties the lists a table build fills.
    void ClearLists();

    // Row of a kind and 1-based number within the kind.
    int RowOfSelection(ControlKind kind, int nNumber) const;
    int RowOfSelection(const ControlSelection& selection) const
    {
        return RowOfSelection(selection.kind, selection.nNumber);
    }
    // Kind and 1-based number of a row of the counts' model; no value outside 0 to
    // m_nControlCount - 1.
    std::optional<ControlSelection> SelectionOfRow(int nRow) const;
    // The control whose driver name equals strName exactly, among the rows before the first LED.
    std::optional<ControlSelection> FindRowByDriverName(const std::string& strName) const;
    // First row with this driver control number, or -1.
    int FindRowByDriverIndex(int nDriverIndex) const;

    // The control selector's entries, one per row of m_nModel, in row order, with the suffix of
    // the device in use.
    std::vector<std::string> SelectorTexts(DevicePosition device) const;
    SelectorTextsKey SelectorKey(DevicePosition device) const
    {
        return {m_nModel, m_nButtonCount, m_nFirstFader, m_nFirstJog, m_nFirstLed, m_nControlCount, device};
    }
};

// Puts the value texts of a record (and a jog wheel's clockwise values) through a conversion of
// notation. The user values of a record whose mapping is unknown stay empty.
void ConvertValueTexts(Control& control, std::string (*convert)(const std::string&));
