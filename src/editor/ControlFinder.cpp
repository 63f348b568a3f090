#include "editor/ControlFinder.h"

#include "editor/ControlCaption.h"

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

// The text folded, without blanks, and with the leading zeros of its numbers dropped: "LED 05"
// and "led5" are both "led5", "B012" is "b12".
std::string Squeezed(const std::string& strText)
{
    std::string strSqueezed;
    for (std::size_t i = 0; i < strText.size(); ++i)
    {
        const char c = strText[i];
        if (c == ' ')
            continue;
        const bool bStartsNumber = i == 0 || !std::isdigit(static_cast<unsigned char>(strText[i - 1]));
        const bool bDigitFollows =
            i + 1 < strText.size() && std::isdigit(static_cast<unsigned char>(strText[i + 1]));
        if (c == '0' && bStartsNumber && bDigitFollows)
        {
            // Every zero of the run but the last digit goes.
            std::size_t j = i;
            while (j + 1 < strText.size() && strText[j] == '0' &&
                   std::isdigit(static_cast<unsigned char>(strText[j + 1])))
                ++j;
            i = j - 1;
            continue;
        }
        strSqueezed += Folded(c);
    }
    return strSqueezed;
}

// The caption holds the needle as a whole number: "B1" finds "B01" but not "B12".
bool CaptionHolds(const std::string& strCaption, const std::string& strNeedle)
{
    const std::string strText = Squeezed(strCaption);
    const std::string strWanted = Squeezed(strNeedle);
    if (strWanted.empty())
        return false;
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    for (std::size_t nAt = strText.find(strWanted); nAt != std::string::npos;
         nAt = strText.find(strWanted, nAt + 1))
    {
        const std::size_t nEnd = nAt + strWanted.size();
        const bool bCutsNumberAfter =
            isDigit(strWanted.back()) && nEnd < strText.size() && isDigit(strText[nEnd]);
        const bool bCutsNumberBefore = isDigit(strWanted.front()) && nAt > 0 && isDigit(strText[nAt - 1]);
        if (!bCutsNumberAfter && !bCutsNumberBefore)
            return true;
    }
    return false;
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
            HoldsFolded(control.m_strUserMsgType + " " + control.m_strUserData1, strNeedle) ||
            CaptionHolds(ControlCaption(map, nRow), query.strText) ||
            CaptionHolds(control.m_strReference, query.strText);
        if (bMatch)
            aFound.push_back(nRow);
    }
    return aFound;
}
