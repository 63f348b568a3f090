#include "editor/ControlFinder.h"

#include <algorithm>
#include <cctype>

namespace
{

char Folded(char c)
{
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// strText holds strNeedle (already folded), whatever the case of either.
bool HoldsFolded(const std::string& strText, const std::string& strNeedle)
{
    if (strNeedle.size() > strText.size())
        return false;
    const auto it = std::search(strText.begin(), strText.end(), strNeedle.begin(), strNeedle.end(),
                                [](char a, char b) { return Folded(a) == b; });
    return it != strText.end();
}

bool Listed(const std::vector<int>& aRows, int nRow)
{
    return std::find(aRows.begin(), aRows.end(), nRow) != aRows.end();
}

} // namespace

std::vector<int> FindControls(const CMapState& map, const MarkerState& markers, const FindQuery& query)
{
    std::string strNeedle = query.strText;
    std::transform(strNeedle.begin(), strNeedle.end(), strNeedle.begin(), Folded);
    const int nRows = std::min(map.m_nControlCount, static_cast<int>(map.m_aControls.size()));
    std::vector<int> aFound;
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        if (query.bOnlyModified && !Listed(markers.m_aModified, nRow))
            continue;
        if (query.bOnlyConflicts && !Listed(markers.m_aConflicts, nRow))
            continue;
        const Control& control = map.m_aControls[static_cast<std::size_t>(nRow)];
        const bool bMatch =
            strNeedle.empty() || HoldsFolded(control.m_strReference, strNeedle) ||
            HoldsFolded(control.m_strName, strNeedle) || HoldsFolded(control.m_strUserName, strNeedle) ||
            HoldsFolded(control.m_strMidi, strNeedle) || HoldsFolded(control.m_strUserMidi, strNeedle) ||
            HoldsFolded(control.m_strMsgType + " " + control.m_strData1, strNeedle) ||
            HoldsFolded(control.m_strUserMsgType + " " + control.m_strUserData1, strNeedle);
        if (bMatch)
            aFound.push_back(nRow);
    }
    return aFound;
}
