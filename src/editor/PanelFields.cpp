#include "editor/PanelFields.h"

#include "model/MidiText.h"
#include "res/ResourceIds.h"

#include <utility>
#include <variant>

namespace
{

// The fields are taken last, so that an error text built from them is complete first.
PanelCheck Refused(std::string strError, int nFocusId, PanelFields&& fields)
{
    return {std::move(strError), nFocusId, std::move(fields)};
}

// The one-character rule of a value field: empty is refused, one character gets a leading "0".
bool PadValue(std::string& strValue)
{
    if (strValue.empty())
        return false;
    if (strValue.size() == 1)
        strValue.insert(0, "0");
    return true;
}

} // namespace

PanelCheck ComposePanelMessage(PanelFields fields, const std::string& strOldMidi)
{
    auto composed = ComposeMessageText(fields.strMsgType, strOldMidi, fields.strData1);
    if (auto* pError = std::get_if<std::string>(&composed))
        return Refused(std::move(*pError), 0, std::move(fields));
    auto& message = std::get<ComposedMessage>(composed);
    fields.strData1 = std::move(message.strData1);
    fields.strMidi = std::move(message.strMidi);
    return {{}, 0, std::move(fields)};
}

PanelCheck CheckPanelFields(PanelFields fields, bool bJog, bool bDecimalView)
{
    if (fields.strName.empty())
        return Refused("The Name field is empty!", kIdcUserName, std::move(fields));
    // A map file separates its fields with "|" and stores its text as Windows-1252: a name that
    // holds either would load back shifted or changed.
    if (fields.strName.find('|') != std::string::npos)
        return Refused("The Name field cannot hold the character \"|\": map files use it to "
                       "separate their fields.",
                       kIdcUserName, std::move(fields));
    if (!fields.strUnstorable.empty())
    {
        std::string strError =
            "The Name field holds a character that a map file cannot store (" + fields.strUnstorable + ").";
        return Refused(std::move(strError), kIdcUserName, std::move(fields));
    }

    if (fields.strMidi.size() < 4)
    {
        std::string strError =
            fields.strMidi.empty() ? "The Midi field is empty!" : "The Midi field is invalid!";
        return Refused(std::move(strError), kIdcUserMidi, std::move(fields));
    }
    if (fields.strMidi.find(' ') == std::string::npos)
    {
        if (fields.strMidi.size() != 4)
            return Refused("The Midi field is invalid!", kIdcUserMidi, std::move(fields));
        fields.strMidi.insert(2, " ");
    }

    if (!PadValue(fields.strFirstValue))
        return Refused("Empty value!", kIdcUserFirstValue, std::move(fields));
    if (!PadValue(fields.strSecondValue))
        return Refused("Empty value!", kIdcUserSecondValue, std::move(fields));
    if (bJog && !PadValue(fields.strCwSlow))
        return Refused("Empty value!", kIdcUserCwSlow, std::move(fields));
    if (bJog && !PadValue(fields.strCwFast))
        return Refused("Empty value!", kIdcUserCwFast, std::move(fields));

    if (std::string strError = ValidateMessageText(fields.strMidi); !strError.empty())
        return Refused(std::move(strError), kIdcUserMidi, std::move(fields));
    for (const auto& [nId, pValue] : {std::pair{kIdcUserFirstValue, &fields.strFirstValue},
                                      std::pair{kIdcUserSecondValue, &fields.strSecondValue}})
    {
        std::string strError = ValidateValueText(*pValue, bDecimalView);
        if (strError.empty())
            continue;
        // The decimal range message names no field to go back to.
        const int nFocusId = strError == "Invalid decimal value!" ? 0 : nId;
        return Refused(std::move(strError), nFocusId, std::move(fields));
    }
    return {{}, 0, std::move(fields)};
}

void StorePanelFields(Control& control, const PanelFields& fields, bool bJog, bool bDecimalView)
{
    control.m_strUserName = fields.strName;
    control.m_strUserReleased = fields.strFirstValue;
    control.m_strUserPressed = fields.strSecondValue;
    if (bJog)
    {
        control.m_strUserCwSlow = fields.strCwSlow;
        control.m_strUserCwFast = fields.strCwFast;
    }
    if (bDecimalView)
    {
        control.m_strUserMsgType = fields.strMsgType;
        control.m_strUserData1 = fields.strData1;
    }
    else
    {
        MessageTypeAndData1 message = TypeAndData1Of(fields.strMidi);
        control.m_strUserMsgType = std::move(message.strMsgType);
        control.m_strUserData1 = std::move(message.strData1);
    }
}
