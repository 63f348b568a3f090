#include "editor/ControlFinder.h"

#include "model/ModelTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Four rows: two buttons, a pot and an LED, with their texts in both notations.
CMapState FourControls()
{
    CMapState map;
    map.m_nModel = 0;
    map.m_nButtonCount = 2;
    map.m_nPotCount = 1;
    map.m_nFirstFader = 3;
    map.m_nFirstJog = 3;
    map.m_nFirstLed = 3;
    map.m_nLedCount = 1;
    map.m_nControlCount = 4;
    const struct
    {
        const char* pszKind;
        const char* pszReference;
        const char* pszName;
        const char* pszUserName;
        const char* pszUserMidi;
        const char* pszUserType;
        const char* pszUserData1;
    } aRows[] = {
        {"Button", "Push Button 01", "Play / Pause DA", "Play A", "90 3c", "Note On", "C4"},
        {"Button", "Push Button 02", "Cue DA", "Cue A", "90 3d", "Note On", "C#4"},
        {"P", "P01", "Volume DA", "Gain", "b0 07", "CC", "7"},
        {"LED", "LED 01", "Play LED DA", "Play light", "91 3c", "Note On", "C4"},
    };
    for (const auto& row : aRows)
    {
        Control control;
        control.m_kind = *ParseKind(row.pszKind);
        control.m_strReference = row.pszReference;
        control.m_strName = row.pszName;
        control.m_strUserName = row.pszUserName;
        control.m_strMidi = control.m_strUserMidi = row.pszUserMidi;
        control.m_strMsgType = control.m_strUserMsgType = row.pszUserType;
        control.m_strData1 = control.m_strUserData1 = row.pszUserData1;
        map.m_aControls.push_back(control);
    }
    map.m_aControls[1].m_strUserMidi = "b0 10"; // button 2 was given another message
    map.m_aControls[1].m_strUserMsgType = "CC";
    map.m_aControls[1].m_strUserData1 = "16";
    return map;
}

TEST(ControlFinder, FindsByEveryTextAndCaptionWithoutRegardToCase)
{
    const CMapState map = FourControls();
    const MarkerState markers;
    const struct
    {
        const char* pszText;
        std::vector<int> aRows;
    } aCases[] = {
        {"", {0, 1, 2, 3}},      // nothing asked: everything
        {"push button 02", {1}}, // the reference
        {"VOLUME", {2}},         // the factory name
        {"gain", {2}},           // the user name
        {"play", {0, 3}},        // names of a button and of an LED
        {"90 3c", {0}},          // the hex message
        {"b0 1", {1}},           // the user's hex message, not the factory one
        {"90 3d", {1}},          // the factory message of a changed control
        {"note on c4", {0, 3}},  // the type and data-1 text of Dec View
        {"cc 16", {1}},
        {"nothing like it", {}},
        // The captions of the picture, numbers taken whole, blanks and leading zeros aside.
        {"B01", {0}},   // the caption printed at button 1
        {"b2", {1}},    // without its leading zero, in any case
        {"B002", {1}},  // with more zeros
        {"B1", {0}},    // not the 1 of "B12" or "Push Button 01"
        {"P01", {2}},   // a pot's caption is its reference too
        {"LED 1", {3}}, // an LED by its number
        {"led01", {3}}, //  with or without the blank
        {"B03", {}},    // a caption the model does not have
    };
    for (const auto& c : aCases)
        EXPECT_EQ(FindControls(map, markers, {c.pszText}), c.aRows) << c.pszText;
}

TEST(ControlFinder, TheTogglesKeepOnlyModifiedOrConflictingControls)
{
    const CMapState map = FourControls();
    MarkerState markers;
    markers.m_aModified = {1, 2, 2};
    markers.m_aConflicts = {2};
    EXPECT_EQ(FindControls(map, markers, {"", true, false}), (std::vector<int>{1, 2}));
    EXPECT_EQ(FindControls(map, markers, {"", false, true}), (std::vector<int>{2}));
    EXPECT_EQ(FindControls(map, markers, {"cue", true, false}), (std::vector<int>{1}));
    EXPECT_TRUE(FindControls(map, markers, {"cue", false, true}).empty());
    EXPECT_TRUE(FindQuery{}.IsEmpty());
    EXPECT_FALSE((FindQuery{"", true, false}).IsEmpty());
}

TEST(ControlFinder, ATableCutShortIsNeverReadPastItsEnd)
{
    CMapState map = FourControls();
    map.m_aControls.resize(2);
    EXPECT_EQ(FindControls(map, MarkerState(), {"p"}), (std::vector<int>{0, 1}));
}

} // namespace
