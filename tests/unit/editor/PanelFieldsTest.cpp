#include "editor/PanelFields.h"

#include "res/ResourceIds.h"

#include <gtest/gtest.h>

namespace
{

PanelFields Valid()
{
    PanelFields fields;
    fields.strName = "Play";
    fields.strMidi = "90 3c";
    fields.strFirstValue = "00";
    fields.strSecondValue = "7f";
    fields.strCwSlow = "01";
    fields.strCwFast = "03";
    return fields;
}

} // namespace

TEST(PanelFields, CheckRefusesTheFirstBadFieldWithItsTextAndFocus)
{
    const struct
    {
        const char* pszCase;
        void (*change)(PanelFields&);
        bool bJog;
        bool bDecimal;
        const char* pszError;
        int nFocusId;
    } aCases[] = {
        {"valid", [](PanelFields&) {}, false, false, "", 0},
        {"empty name", [](PanelFields& f) { f.strName.clear(); }, false, false, "The Name field is empty!",
         kIdcUserName},
        {"bar in name", [](PanelFields& f) { f.strName = "A|B"; }, false, false,
         "The Name field cannot hold the character \"|\": map files use it to separate their fields.",
         kIdcUserName},
        {"unstorable name", [](PanelFields& f) { f.strUnstorable = "U+20AC"; }, false, false,
         "The Name field holds a character that a map file cannot store (U+20AC).", kIdcUserName},
        {"empty midi", [](PanelFields& f) { f.strMidi.clear(); }, false, false, "The Midi field is empty!",
         kIdcUserMidi},
        {"short midi", [](PanelFields& f) { f.strMidi = "90 "; }, false, false, "The Midi field is invalid!",
         kIdcUserMidi},
        {"five digits", [](PanelFields& f) { f.strMidi = "903c4"; }, false, false,
         "The Midi field is invalid!", kIdcUserMidi},
        {"empty first value", [](PanelFields& f) { f.strFirstValue.clear(); }, false, false, "Empty value!",
         kIdcUserFirstValue},
        {"empty second value", [](PanelFields& f) { f.strSecondValue.clear(); }, false, false, "Empty value!",
         kIdcUserSecondValue},
        {"jog slow value", [](PanelFields& f) { f.strCwSlow.clear(); }, true, false, "Empty value!",
         kIdcUserCwSlow},
        {"jog fast value", [](PanelFields& f) { f.strCwFast.clear(); }, true, false, "Empty value!",
         kIdcUserCwFast},
        {"non-jog ignores clockwise", [](PanelFields& f) { f.strCwFast.clear(); }, false, false, "", 0},
        {"decimal digits only, no field", [](PanelFields& f) { f.strSecondValue = "7f"; }, false, true,
         "Invalid decimal value!", 0},
        {"decimal range", [](PanelFields& f) { f.strSecondValue = "200"; }, false, true,
         "Value must be between 0 and 127!", kIdcUserSecondValue},
        {"hex value", [](PanelFields& f) { f.strFirstValue = "g0"; }, false, false, "Not a valid hex number!",
         kIdcUserFirstValue},
    };
    for (const auto& c : aCases)
    {
        PanelFields fields = Valid();
        c.change(fields);
        const PanelCheck check = CheckPanelFields(fields, c.bJog, c.bDecimal);
        EXPECT_EQ(check.strError, c.pszError) << c.pszCase;
        EXPECT_EQ(check.nFocusId, c.nFocusId) << c.pszCase;
        EXPECT_EQ(check.Passed(), *c.pszError == '\0') << c.pszCase;
    }
}

TEST(PanelFields, CheckCompletesTheMessageBlankAndOneCharacterValuesAsFarAsItGets)
{
    PanelFields fields = Valid();
    fields.strMidi = "903c";
    fields.strFirstValue = "5";
    fields.strSecondValue = "";
    const PanelCheck check = CheckPanelFields(fields, false, false);
    EXPECT_EQ(check.strError, "Empty value!");
    EXPECT_EQ(check.fields.strMidi, "90 3c");
    EXPECT_EQ(check.fields.strFirstValue, "05");

    fields.strName.clear();
    EXPECT_EQ(CheckPanelFields(fields, false, false).fields, fields) << "nothing completed before the name";
}

TEST(PanelFields, ComposeTakesTheTypeAndData1AndStoreDerivesThemInTheHexView)
{
    PanelFields fields = Valid();
    fields.strMsgType = "Note On";
    fields.strData1 = "61";
    const PanelCheck composed = ComposePanelMessage(fields, "92 10");
    ASSERT_TRUE(composed.Passed()) << composed.strError;
    EXPECT_EQ(composed.fields.strMidi, "92 3d");
    EXPECT_EQ(composed.fields.strData1, "C#4");

    Control control;
    StorePanelFields(control, composed.fields, false, false);
    EXPECT_EQ(control.m_strUserName, "Play");
    EXPECT_EQ(control.m_strUserMsgType, "Note On");
    EXPECT_EQ(control.m_strUserData1, "C#4");
    EXPECT_EQ(control.m_strUserReleased, "00");
    EXPECT_EQ(control.m_strUserPressed, "7f");
    EXPECT_EQ(control.m_strUserCwSlow, "") << "not a jog";
}
