#include "editor/ControlCaption.h"

#include "model/ModelTables.h"
#include "res/StringTable.h"

std::string ControlCaption(const CMapState& map, int nRow)
{
    const auto selection = map.SelectionOfRow(nRow);
    if (!selection)
        return {};
    if (selection->kind != ControlKind::Led)
        return LoadResString(CaptionStringId(selection->kind, selection->nNumber - 1));
    // The LED rows keep the reference of the model's table; the record's may carry a device suffix.
    if (map.m_nModel != 0 && map.m_nModel != 1)
        return {};
    const ModelTable& table = GetModelTable(map.m_nModel);
    if (static_cast<std::size_t>(nRow) >= table.aRows.size())
        return {};
    return table.aRows[static_cast<std::size_t>(nRow)].pszReference;
}

std::string ControlSpokenName(const CMapState& map, int nRow)
{
    std::string strSpoken = ControlCaption(map, nRow);
    if (strSpoken.empty() || static_cast<std::size_t>(nRow) >= map.m_aControls.size())
        return strSpoken;
    const Control& control = map.m_aControls[static_cast<std::size_t>(nRow)];
    const std::string& strName = control.m_strUserName.empty() ? control.m_strName : control.m_strUserName;
    if (!strName.empty())
        strSpoken += " " + strName;
    return strSpoken;
}
