#include "editor/AssignmentTable.h"

#include "editor/ControlCaption.h"
#include "model/ModelTables.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace
{

constexpr int kBelvikStateSwitches = 5;

const char* KindText(const CMapState& map, int nRow)
{
    if (nRow < map.m_nButtonCount)
        return map.m_nModel == 1 && nRow >= map.m_nButtonCount - kBelvikStateSwitches ? "State switch"
                                                                                      : "Push button";
    if (nRow < map.m_nFirstFader)
        return "Pot";
    if (nRow < map.m_nFirstJog)
        return "Fader";
    if (nRow < map.m_nFirstLed)
        return "Jog wheel";
    return nRow - map.m_nFirstLed < map.m_nLedCount / 2 ? "LED" : "Blinking LED";
}

// A value text in the view's notation as a number; -1 when it is none.
int ValueOf(const std::string& strText, bool bDecimal)
{
    if (strText.empty())
        return -1;
    int nValue = 0;
    for (char c : strText)
    {
        const int nDigit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                           : !bDecimal && std::isxdigit(static_cast<unsigned char>(c))
                               ? std::tolower(static_cast<unsigned char>(c)) - 'a' + 10
                               : -1;
        if (nDigit < 0 || nValue > 0xFFFF)
            return -1;
        nValue = nValue * (bDecimal ? 10 : 16) + nDigit;
    }
    return nValue;
}

std::string ValuesText(const std::string& strFirst, const std::string& strSecond,
                       const std::string& strCwSlow, const std::string& strCwFast, bool bJog)
{
    std::string strText = strFirst + " / " + strSecond;
    if (bJog)
        strText += ", " + strCwSlow + " / " + strCwFast;
    return strText;
}

// Texts compared without regard to case, a run of digits against another by its number.
int CompareNatural(const std::string& a, const std::string& b)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size())
    {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb))
        {
            std::size_t iEnd = i, jEnd = j;
            while (iEnd < a.size() && a[iEnd] == '0')
                ++iEnd;
            while (jEnd < b.size() && b[jEnd] == '0')
                ++jEnd;
            const std::size_t iStart = iEnd, jStart = jEnd;
            while (iEnd < a.size() && std::isdigit(static_cast<unsigned char>(a[iEnd])))
                ++iEnd;
            while (jEnd < b.size() && std::isdigit(static_cast<unsigned char>(b[jEnd])))
                ++jEnd;
            if (iEnd - iStart != jEnd - jStart)
                return iEnd - iStart < jEnd - jStart ? -1 : 1;
            const int nDigits = a.compare(iStart, iEnd - iStart, b, jStart, jEnd - jStart);
            if (nDigits != 0)
                return nDigits;
            i = iEnd;
            j = jEnd;
            continue;
        }
        const int la = std::tolower(ca), lb = std::tolower(cb);
        if (la != lb)
            return la < lb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size())
        return 1;
    return j < b.size() ? -1 : 0;
}

// Hex texts of one width order as their numbers do, whatever the case of their digits.
int CompareHex(const std::string& a, const std::string& b)
{
    const auto it = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                  [](char x, char y) {
                                      return std::tolower(static_cast<unsigned char>(x)) ==
                                             std::tolower(static_cast<unsigned char>(y));
                                  });
    if (it.first == a.end())
        return it.second == b.end() ? 0 : -1;
    if (it.second == b.end())
        return 1;
    return std::tolower(static_cast<unsigned char>(*it.first)) <
                   std::tolower(static_cast<unsigned char>(*it.second))
               ? -1
               : 1;
}

bool Listed(const std::vector<int>& aRows, int nRow)
{
    return std::find(aRows.begin(), aRows.end(), nRow) != aRows.end();
}

} // namespace

const char* AssignmentColumnTitle(AssignmentColumn column)
{
    switch (column)
    {
    case AssignmentColumn::Caption:
        return "Control";
    case AssignmentColumn::Reference:
        return "Reference";
    case AssignmentColumn::Kind:
        return "Kind";
    case AssignmentColumn::FactoryName:
        return "Factory name";
    case AssignmentColumn::FactoryMessage:
        return "Factory message";
    case AssignmentColumn::FactoryValues:
        return "Factory values";
    case AssignmentColumn::UserName:
        return "Your name";
    case AssignmentColumn::UserMessage:
        return "Your message";
    case AssignmentColumn::UserValues:
        return "Your values";
    case AssignmentColumn::Modified:
        return "Modified";
    case AssignmentColumn::Conflict:
        return "Conflict";
    }
    return "";
}

AssignmentRow MakeAssignmentRow(const CMapState& map, const MarkerState& markers, int nRow)
{
    const Control& control = map.m_aControls[static_cast<std::size_t>(nRow)];
    const bool bDecimal = map.m_bDecimalView;
    const bool bJog = control.m_kind == ControlKind::Jog;
    AssignmentRow row;
    const auto cell = [&row](AssignmentColumn column) -> std::string&
    { return row.aCells[static_cast<std::size_t>(column)]; };
    cell(AssignmentColumn::Caption) = ControlCaption(map, nRow);
    cell(AssignmentColumn::Reference) = control.m_strReference;
    cell(AssignmentColumn::Kind) = KindText(map, nRow);
    cell(AssignmentColumn::FactoryName) = control.m_strName;
    cell(AssignmentColumn::FactoryMessage) =
        bDecimal ? control.m_strMsgType + " " + control.m_strData1 : control.m_strMidi;
    cell(AssignmentColumn::FactoryValues) = ValuesText(control.m_strReleased, control.m_strPressed,
                                                       control.m_strCwSlow, control.m_strCwFast, bJog);
    cell(AssignmentColumn::UserName) = control.m_strUserName;
    cell(AssignmentColumn::UserMessage) =
        bDecimal ? control.m_strUserMsgType + " " + control.m_strUserData1 : control.m_strUserMidi;
    cell(AssignmentColumn::UserValues) = ValuesText(control.m_strUserReleased, control.m_strUserPressed,
                                                    control.m_strUserCwSlow, control.m_strUserCwFast, bJog);
    row.bModified = Listed(markers.m_aModified, nRow);
    row.bConflict = Listed(markers.m_aConflicts, nRow);
    cell(AssignmentColumn::Modified) = row.bModified ? "Yes" : "";
    cell(AssignmentColumn::Conflict) = row.bConflict ? "Yes" : "";
    row.strFactoryMidi = control.m_strMidi;
    row.strUserMidi = control.m_strUserMidi;
    row.aFactoryValues = {ValueOf(control.m_strReleased, bDecimal), ValueOf(control.m_strPressed, bDecimal),
                          ValueOf(control.m_strCwSlow, bDecimal), ValueOf(control.m_strCwFast, bDecimal)};
    row.aUserValues = {
        ValueOf(control.m_strUserReleased, bDecimal), ValueOf(control.m_strUserPressed, bDecimal),
        ValueOf(control.m_strUserCwSlow, bDecimal), ValueOf(control.m_strUserCwFast, bDecimal)};
    return row;
}

bool AssignmentLess(const AssignmentRow& a, int nRowA, const AssignmentRow& b, int nRowB,
                    AssignmentColumn column)
{
    int nOrder = 0;
    switch (column)
    {
    case AssignmentColumn::Caption:
    case AssignmentColumn::Kind:
        break;
    case AssignmentColumn::Reference:
    case AssignmentColumn::FactoryName:
    case AssignmentColumn::UserName:
        nOrder = CompareNatural(a.Cell(column), b.Cell(column));
        break;
    case AssignmentColumn::FactoryMessage:
        nOrder = CompareHex(a.strFactoryMidi, b.strFactoryMidi);
        break;
    case AssignmentColumn::UserMessage:
        nOrder = CompareHex(a.strUserMidi, b.strUserMidi);
        break;
    case AssignmentColumn::FactoryValues:
        nOrder = a.aFactoryValues < b.aFactoryValues ? -1 : b.aFactoryValues < a.aFactoryValues ? 1 : 0;
        break;
    case AssignmentColumn::UserValues:
        nOrder = a.aUserValues < b.aUserValues ? -1 : b.aUserValues < a.aUserValues ? 1 : 0;
        break;
    case AssignmentColumn::Modified:
        nOrder = a.bModified == b.bModified ? 0 : a.bModified ? -1 : 1;
        break;
    case AssignmentColumn::Conflict:
        nOrder = a.bConflict == b.bConflict ? 0 : a.bConflict ? -1 : 1;
        break;
    }
    return nOrder != 0 ? nOrder < 0 : nRowA < nRowB;
}

CAssignmentTable::CAssignmentTable(const CMapState& map, const CMarkerLists& markers,
                                   const IShownControl& panel)
    : m_map(map), m_markers(markers), m_panel(panel)
{
}

void CAssignmentTable::SetView(IAssignmentsView* pView)
{
    m_pView = pView;
    m_aRows.clear();
    m_aShown.clear();
    m_nModel = -1;
    m_nCurrentRow = -1;
}

void CAssignmentTable::Rebuild()
{
    const int nRows = std::min(m_map.m_nControlCount, static_cast<int>(m_map.m_aControls.size()));
    m_aRows.clear();
    m_aRows.reserve(static_cast<std::size_t>(std::max(nRows, 0)));
    for (int nRow = 0; nRow < nRows; ++nRow)
        m_aRows.push_back(MakeAssignmentRow(m_map, m_markers.Lists(), nRow));
    m_nModel = m_map.m_nModel;
}

void CAssignmentTable::Refresh(const std::vector<int>* pFound)
{
    if (m_pView == nullptr)
        return;
    const int nRows =
        m_map.m_bMapOpen ? std::min(m_map.m_nControlCount, static_cast<int>(m_map.m_aControls.size())) : 0;
    const bool bNewTable = nRows != RowCount() || m_map.m_nModel != m_nModel;
    if (bNewTable)
    {
        if (nRows == 0)
            m_aRows.clear();
        else
            Rebuild();
        m_nModel = m_map.m_nModel;
    }

    std::vector<bool> aShown(m_aRows.size(), pFound == nullptr);
    if (pFound != nullptr)
        for (int nRow : *pFound)
            if (nRow >= 0 && nRow < RowCount())
                aShown[static_cast<std::size_t>(nRow)] = true;
    const bool bFilterChanged = aShown != m_aShown;
    m_aShown = std::move(aShown);

    if (bNewTable)
    {
        m_pView->ResetRows();
        m_nCurrentRow = -2; // told again below
    }
    else
    {
        // Each run of changed rows is told once.
        int nRunStart = -1;
        for (int nRow = 0; nRow <= RowCount(); ++nRow)
        {
            bool bChanged = false;
            if (nRow < RowCount())
            {
                AssignmentRow row = MakeAssignmentRow(m_map, m_markers.Lists(), nRow);
                bChanged = !(row == m_aRows[static_cast<std::size_t>(nRow)]);
                if (bChanged)
                    m_aRows[static_cast<std::size_t>(nRow)] = std::move(row);
            }
            if (bChanged && nRunStart < 0)
                nRunStart = nRow;
            else if (!bChanged && nRunStart >= 0)
            {
                m_pView->RowsChanged(nRunStart, nRow - 1);
                nRunStart = -1;
            }
        }
        if (bFilterChanged)
            m_pView->FilterChanged();
    }

    int nCurrent = -1;
    if (const std::optional<ControlSelection> shown = m_panel.ShownControl())
    {
        const int nRow = m_map.RowOfSelection(*shown);
        nCurrent = nRow >= 0 && nRow < RowCount() ? nRow : -1;
    }
    if (nCurrent != m_nCurrentRow)
    {
        m_nCurrentRow = nCurrent;
        m_pView->ShowCurrentRow(nCurrent);
    }
}

bool CAssignmentTable::Shown(int nRow) const
{
    return nRow >= 0 && static_cast<std::size_t>(nRow) < m_aShown.size() &&
           m_aShown[static_cast<std::size_t>(nRow)];
}

int CAssignmentTable::ShownCount() const
{
    return static_cast<int>(std::count(m_aShown.begin(), m_aShown.end(), true));
}
