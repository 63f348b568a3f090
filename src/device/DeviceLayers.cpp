#include "device/DeviceLayers.h"

#include "device/PropertyNames.h"
#include "model/MapState.h"

#include <cctype>

namespace
{

constexpr const char* kUnreadableValue = "-";

std::string Lower(std::string_view text)
{
    std::string strLower(text);
    for (char& c : strLower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return strLower;
}

} // namespace

std::string DeckListText(std::uint32_t nDeckMask)
{
    std::string strDecks;
    for (int nDeck = 1; nDeck <= 4; ++nDeck)
        if ((nDeckMask & (1U << (nDeck - 1))) != 0)
            strDecks += std::to_string(nDeck) + ",";
    if (strDecks.empty())
        return "-";
    strDecks.pop_back();
    return strDecks;
}

LayerChange OnEnumProperty(const PropertyRecord& record, CMapState& state,
                           const std::function<std::string()>& readValue)
{
    const std::string strName = Lower(GetPropertyName(record.nId));
    const bool bShift = strName == "shift_state";
    if (!bShift && strName != "ctrl_state")
        return LayerChange::None;

    // An unreadable or failed value is no state of the device: the layers stay as they are.
    const std::string strValue = readValue();
    if (strValue == kUnreadableValue)
        return LayerChange::None;
    if (bShift)
    {
        const std::string strDecks = DeckListText(record.nDeckMask);
        if (strDecks == "1")
        {
            state.m_bShiftA = strValue != "0";
            return LayerChange::ShiftA;
        }
        if (strDecks == "2")
        {
            state.m_bShiftB = strValue != "0";
            return LayerChange::ShiftB;
        }
        return LayerChange::None;
    }
    state.m_nCtrlState = strValue == "0" ? 1 : strValue == "1" ? 2 : 3;
    return LayerChange::Ctrl;
}
