#pragma once

#include "model/Control.h"

#include <string>

// The Your Settings fields of the property panel, read once from the view.
struct PanelFields
{
    std::string strName;
    // The first character of the name that a map file cannot store, "U+XXXX"; empty when none.
    std::string strUnstorable;
    std::string strMidi;    // hex message text ("90 3c")
    std::string strMsgType; // the message type chosen in the decimal view; empty when none
    std::string strData1;
    std::string strFirstValue; // released, full clockwise, full down/left, off
    std::string strSecondValue;
    std::string strCwSlow; // jogs only
    std::string strCwFast;

    bool operator==(const PanelFields&) const = default;
};

// The outcome of a check of the fields: the error text to show (empty when they may go on), the
// field to focus before it (0 for none), and the fields as far as the check completed them.
struct PanelCheck
{
    std::string strError;
    int nFocusId = 0;
    PanelFields fields;

    bool Passed() const { return strError.empty(); }
};

// Decimal view: the hex message composed of the message type, the data-1 text and the status
// channel of strOldMidi (the row's message), and data-1 as the composition writes it.
PanelCheck ComposePanelMessage(PanelFields fields, const std::string& strOldMidi);

// The checks of the fields before they are applied or shown in the other notation, in the order
// their messages come: the name, the message text (a blank is put after its second digit when it
// has none), the values (one character gets a leading "0"; the clockwise ones for a jog only),
// then the message and value notation.
PanelCheck CheckPanelFields(PanelFields fields, bool bJog, bool bDecimalView);

// Stores the fields into the user side of a row: name and values, the clockwise values of a
// jog, and the message type and data-1 (chosen in the decimal view, derived from the message
// text in the hex view). The message text itself is the driver's and is not stored here.
void StorePanelFields(Control& control, const PanelFields& fields, bool bJog, bool bDecimalView);
