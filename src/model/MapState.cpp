#include "model/MapState.h"

#include "model/ModelTables.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace
{

// Belvik lists its state switches as the last "Button" rows.
constexpr int kBelvikStateSwitchCount = 5;

// The format with its one "%d" or "%02d" replaced by the number, as printf writes it. Written
// out because the control selector's texts are made again after every command, and printf's
// parsing took most of that time.
std::string Numbered(std::string_view format, int nNumber)
{
    const std::size_t nAt = format.find('%');
    const bool bTwoDigits = format.substr(nAt, 4) == "%02d";
    std::array<char, 16> aDigits{};
    const auto [pEnd, error] = std::to_chars(aDigits.data(), aDigits.data() + aDigits.size(), nNumber);
    std::string strText(format.substr(0, nAt));
    if (bTwoDigits && nNumber >= 0 && nNumber < 10)
        strText += '0';
    strText.append(aDigits.data(), pEnd);
    strText += format.substr(nAt + (bTwoDigits ? 4 : 2));
    return strText;
}

} // namespace

void CMapState::SetModelCounts(int nModel)
{
    const ModelTable& table = GetModelTable(nModel);
    m_nButtonCount = table.nButtonCount;
    m_nPotCount = table.nPotCount;
    m_nFaderCount = table.nFaderCount;
    m_nJogCount = table.nJogCount;
    m_nLedCount = table.nLedCount;
    m_nFirstFader = table.FirstFader();
    m_nFirstJog = table.FirstJog();
    m_nFirstLed = table.FirstLed();
    m_nControlCount = table.ControlCount();
}

void CMapState::ClearLists()
{
    m_aControls.clear();
    m_aDriverNames.clear();
    m_aDriverIndices.clear();
    m_aLedButtons.clear();
    m_aNoteNames.clear();
}

int CMapState::RowOfSelection(ControlKind kind, int nNumber) const
{
    switch (kind)
    {
    case ControlKind::Button:
        return nNumber - 1;
    case ControlKind::Pot:
        return m_nButtonCount + nNumber - 1;
    case ControlKind::Fader:
        return m_nFirstFader + nNumber - 1;
    case ControlKind::Jog:
        return m_nFirstJog + nNumber - 1;
    case ControlKind::Led:
        return m_nFirstLed + nNumber - 1;
    }
    return 0;
}

std::optional<ControlSelection> CMapState::SelectionOfRow(int nRow) const
{
    if (nRow < 0 || nRow >= m_nControlCount)
    {
        return std::nullopt;
    }
    if (nRow < m_nButtonCount)
    {
        return ControlSelection{ControlKind::Button, nRow + 1};
    }
    if (nRow < m_nFirstFader)
    {
        return ControlSelection{ControlKind::Pot, nRow - m_nButtonCount + 1};
    }
    if (nRow < m_nFirstJog)
    {
        return ControlSelection{ControlKind::Fader, nRow - m_nFirstFader + 1};
    }
    if (nRow < m_nFirstLed)
    {
        return ControlSelection{ControlKind::Jog, nRow - m_nFirstJog + 1};
    }
    return ControlSelection{ControlKind::Led, nRow - m_nFirstLed + 1};
}

std::optional<ControlSelection> CMapState::FindRowByDriverName(const std::string& strName) const
{
    const int nRows = std::min(m_nFirstLed, static_cast<int>(m_aDriverNames.size()));
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        if (m_aDriverNames[static_cast<std::size_t>(nRow)] == strName)
        {
            return SelectionOfRow(nRow);
        }
    }
    return std::nullopt;
}

int CMapState::FindRowByDriverIndex(int nDriverIndex) const
{
    const int nRows = std::min(m_nControlCount, static_cast<int>(m_aDriverIndices.size()));
    for (int nRow = 0; nRow < nRows; ++nRow)
    {
        if (m_aDriverIndices[static_cast<std::size_t>(nRow)] == nDriverIndex)
        {
            return nRow;
        }
    }
    return -1;
}

std::string WithDeviceSuffix(const std::string& strText, DevicePosition device)
{
    if (device.nCount < 2)
    {
        return strText;
    }
    return strText + Numbered(" - %d", device.nIndex + 1);
}

std::vector<std::string> CMapState::SelectorTexts(DevicePosition device) const
{
    const int nStateSwitches = m_nModel == 1 ? kBelvikStateSwitchCount : 0;
    const int nPushButtons = m_nButtonCount - nStateSwitches;
    std::vector<std::string> aTexts;
    aTexts.reserve(static_cast<std::size_t>(m_nControlCount));
    for (int nRow = 0; nRow < m_nControlCount; ++nRow)
    {
        std::string strText;
        if (nRow < nPushButtons)
        {
            strText = Numbered("Push Button %02d", nRow + 1);
        }
        else if (nRow < m_nButtonCount)
        {
            strText = Numbered("State %02d", nRow - nPushButtons + 1);
        }
        else if (nRow < m_nFirstFader)
        {
            strText = Numbered("P%02d", nRow - m_nButtonCount + 1);
        }
        else if (nRow < m_nFirstJog)
        {
            strText = Numbered("Fader%02d", nRow - m_nFirstFader + 1);
        }
        else if (nRow < m_nFirstLed)
        {
            strText = Numbered("J%02d", nRow - m_nFirstJog + 1);
        }
        else
        {
            strText = Numbered("LED %02d", nRow - m_nFirstLed + 1);
        }
        aTexts.push_back(WithDeviceSuffix(strText, device));
    }
    return aTexts;
}

void ConvertValueTexts(Control& control, std::string (*convert)(const std::string&))
{
    for (std::string* pValue : {&control.m_strReleased, &control.m_strPressed, &control.m_strUserReleased,
                                &control.m_strUserPressed})
        if (!control.m_bMappingUnknown || !pValue->empty())
            *pValue = convert(*pValue);
    if (control.m_kind == ControlKind::Jog)
        for (std::string* pValue :
             {&control.m_strCwSlow, &control.m_strCwFast, &control.m_strUserCwSlow, &control.m_strUserCwFast})
            *pValue = convert(*pValue);
}
