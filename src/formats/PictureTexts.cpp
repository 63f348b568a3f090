#include "formats/PictureTexts.h"

#include "formats/NameBreaks.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"

#include <span>

namespace
{

bool IsModel(int nModel)
{
    return nModel == 0 || nModel == 1;
}

std::optional<AnchorPoint> AnchorOf(const NamesLayout& layout, const CMapState& map,
                                    const ControlSelection& control)
{
    const auto At = [&control](std::span<const AnchorPoint> aPoints) -> std::optional<AnchorPoint>
    {
        if (control.nNumber < 1 || control.nNumber > static_cast<int>(aPoints.size()))
            return std::nullopt;
        return aPoints[static_cast<std::size_t>(control.nNumber - 1)];
    };
    if (control.kind == ControlKind::Button)
        return At(layout.aButtons);
    if (control.kind == ControlKind::Pot)
        return At(layout.aPots);
    if (control.kind == ControlKind::Fader)
        return At(layout.aFaders);
    if (control.kind == ControlKind::Jog)
        return At(layout.aJogs);
    if (control.nNumber < 1 || control.nNumber > static_cast<int>(map.m_aLedButtons.size()))
        return std::nullopt;
    const ControlSelection owner{ControlKind::Button,
                                 map.m_aLedButtons[static_cast<std::size_t>(control.nNumber - 1)]};
    return AnchorOf(layout, map, owner);
}

} // namespace

int KindCount(const CMapState& map, ControlKind kind)
{
    if (kind == ControlKind::Button)
        return map.m_nButtonCount;
    if (kind == ControlKind::Pot)
        return map.m_nPotCount;
    if (kind == ControlKind::Fader)
        return map.m_nFaderCount;
    if (kind == ControlKind::Jog)
        return map.m_nJogCount;
    return map.m_nLedCount;
}

std::string CommandCaptionText(const Control& control, bool bDecimalView)
{
    if (!bDecimalView)
        return control.m_strUserMidi;
    return std::string(MessageTypeAbbrev(control.m_strUserMsgType)) + " " + control.m_strUserData1;
}

std::string NamesPictureTitle(int nViewTab)
{
    switch (nViewTab)
    {
    case 2:
        return "LEDS";
    case 3:
        return "BLINKING LEDS";
    default:
        return "BUTTONS";
    }
}

std::vector<PlacedText> NamesPictureTexts(const CMapState& map, int nViewTab)
{
    std::vector<PlacedText> aTexts;
    if (!IsModel(map.m_nModel))
        return aTexts;
    const NamesLayout& layout = GetNamesLayout(map.m_nModel);
    aTexts.push_back({kNamesTitleAnchor.nX, kNamesTitleAnchor.nY, NamesPictureTitle(nViewTab)});
    ForEachSelectableRow(map,
                         [&](const Control& control, const ControlSelection& selection)
                         {
                             std::optional<std::string> strText =
                                 NamePictureText(map.m_nModel, nViewTab, selection.kind, selection.nNumber,
                                                 control.m_strUserName);
                             const std::optional<AnchorPoint> anchor = AnchorOf(layout, map, selection);
                             if (strText && anchor)
                                 aTexts.push_back({anchor->nX, anchor->nY, std::move(*strText)});
                         });
    return aTexts;
}

std::optional<AnchorPoint> NamesAnchor(const CMapState& map, const ControlSelection& control)
{
    if (!IsModel(map.m_nModel))
        return std::nullopt;
    return AnchorOf(GetNamesLayout(map.m_nModel), map, control);
}
