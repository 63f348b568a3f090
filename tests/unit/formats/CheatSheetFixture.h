#pragma once

// The cheat sheet tests' font and map: widths of a proportional font without drawing, and a map
// of the model's factory names with a message of its own on every row.

#include "formats/CheatSheetLayout.h"
#include "model/MapState.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"

#include <cstdio>
#include <string>

namespace cheatsheet_fixture
{

// Widths of a proportional font, roughly: a little more for capitals and bold.
class CFakeMeasure final : public ISheetTextMeasure
{
public:
    double TextWidth(const std::string& strText, double dPoints, bool bBold) const override
    {
        double dEms = 0;
        for (char c : strText)
            dEms += (c >= 'A' && c <= 'Z') ? 0.67 : 0.52;
        return dEms * dPoints * (bBold ? 1.08 : 1.0);
    }
    double LineHeight(double dPoints, bool) const override { return 1.15 * dPoints; }
};

// The model's factory names as the user's names, and a note message of its own for every row.
// A map and the view tab it is shown in.
struct SheetState
{
    CMapState map;
    int nViewTab = 1;
};

inline SheetState FactoryState(int nModel, int nViewTab, bool bDecimalView)
{
    const ModelTable& table = GetModelTable(nModel);
    SheetState state;
    CMapState& map = state.map;
    map.m_nModel = nModel;
    map.SetModelCounts(nModel);
    map.m_bMapOpen = true;
    map.m_bDecimalView = bDecimalView;
    map.m_strMapName = "Club Night.ms";
    map.m_aLedButtons.assign(table.aLedButtons.begin(), table.aLedButtons.end());
    for (std::size_t nRow = 0; nRow < table.aRows.size(); ++nRow)
    {
        Control control;
        control.m_kind = table.aKinds[nRow];
        control.m_strUserName = table.aRows[nRow].pszName;
        char szMidi[8];
        std::snprintf(szMidi, sizeof szMidi, "9%x %02x", static_cast<unsigned>(nRow % 16),
                      static_cast<unsigned>(nRow % 128));
        control.m_strUserMidi = szMidi;
        control.m_strUserMsgType = "Note On";
        control.m_strUserData1 = NoteNames()[nRow % 128];
        map.m_aControls.push_back(control);
    }
    state.nViewTab = nViewTab;
    return state;
}

} // namespace cheatsheet_fixture
