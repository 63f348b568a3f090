#include "model/ModelTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace
{

struct ModelExpectation
{
    int nModel;
    const char* pszDeviceName;
    int nButtons, nPots, nFaders, nJogs, nLeds;
    int nFirstFader, nFirstJog, nFirstLed, nControls;
    int nStateSwitches;
};

const ModelExpectation kModels[] = {
    {0, "Velmaran Mixdeck Ardo", 45, 10, 6, 2, 30, 55, 61, 63, 93, 0},
    {1, "Velmaran Mixdeck Belvik", 63, 17, 6, 2, 98, 80, 86, 88, 186, 5},
};

const std::string kAnalog = "Analog Coarse \x96"
                            " 128 values";
const std::string kIncremental = "Incremental Coarse \x96"
                                 " 128 values";

class ModelTableTest : public testing::TestWithParam<ModelExpectation>
{
};

TEST_P(ModelTableTest, CountsAndFirstRows)
{
    const ModelExpectation& e = GetParam();
    const ModelTable& table = GetModelTable(e.nModel);
    EXPECT_EQ(table.nModel, e.nModel);
    EXPECT_STREQ(table.pszDeviceName, e.pszDeviceName);
    EXPECT_EQ(table.nButtonCount, e.nButtons);
    EXPECT_EQ(table.nPotCount, e.nPots);
    EXPECT_EQ(table.nFaderCount, e.nFaders);
    EXPECT_EQ(table.nJogCount, e.nJogs);
    EXPECT_EQ(table.nLedCount, e.nLeds);
    EXPECT_EQ(table.FirstFader(), e.nFirstFader);
    EXPECT_EQ(table.FirstJog(), e.nFirstJog);
    EXPECT_EQ(table.FirstLed(), e.nFirstLed);
    EXPECT_EQ(table.ControlCount(), e.nControls);
    EXPECT_EQ(table.aRows.size(), static_cast<std::size_t>(e.nControls));
    EXPECT_EQ(table.aKinds.size(), table.aRows.size());
    EXPECT_EQ(table.aDriverIndices.size(), table.aRows.size());
    EXPECT_EQ(table.aDriverNames.size(), table.aRows.size());
    EXPECT_EQ(table.aLedButtons.size(), static_cast<std::size_t>(e.nLeds));
}

TEST_P(ModelTableTest, RowsComeInKindOrderWithTheirTexts)
{
    const ModelExpectation& e = GetParam();
    const ModelTable& table = GetModelTable(e.nModel);
    const int nPushButtons = e.nButtons - e.nStateSwitches;
    for (int nRow = 0; nRow < table.ControlCount(); ++nRow)
    {
        const auto n = static_cast<std::size_t>(nRow);
        const ModelControlRow& row = table.aRows[n];
        const ControlKind kind = table.aKinds[n];
        const std::string strReference = row.pszReference;
        const std::string strType = row.pszType;
        const std::string strDirection = row.pszDirection;
        SCOPED_TRACE(strReference);
        if (nRow < nPushButtons)
        {
            EXPECT_EQ(kind, ControlKind::Button);
            EXPECT_EQ(strReference.rfind("Push Button ", 0), 0u);
            EXPECT_TRUE(strType == "Toggle ON/OFF" || strType == "Toggle ON/OFFF");
            EXPECT_EQ(strDirection, "Sent");
        }
        else if (nRow < e.nButtons)
        {
            EXPECT_EQ(kind, ControlKind::Button);
            EXPECT_EQ(strReference.rfind("State ", 0), 0u);
            EXPECT_EQ(strType, "Toggle ON/OFF");
            EXPECT_EQ(strDirection, "Received");
        }
        else if (nRow < e.nFirstFader)
        {
            EXPECT_EQ(kind, ControlKind::Pot);
            EXPECT_EQ(strType, kAnalog);
            EXPECT_EQ(strDirection, "Sent");
        }
        else if (nRow < e.nFirstJog)
        {
            EXPECT_EQ(kind, ControlKind::Fader);
            EXPECT_EQ(strType, kAnalog);
        }
        else if (nRow < e.nFirstLed)
        {
            EXPECT_EQ(kind, ControlKind::Jog);
            EXPECT_EQ(strType, kIncremental);
        }
        else
        {
            EXPECT_EQ(kind, ControlKind::Led);
            EXPECT_EQ(strType, "Toggle On/Off");
            EXPECT_EQ(strDirection, "Received");
            EXPECT_STREQ(table.aDriverNames[n], "");
        }
        if (nRow < e.nFirstLed)
        {
            EXPECT_STRNE(table.aDriverNames[n], "");
        }
    }
}

TEST_P(ModelTableTest, DriverNumbersAreUniqueAndInRange)
{
    const ModelTable& table = GetModelTable(GetParam().nModel);
    std::set<int> numbers(table.aDriverIndices.begin(), table.aDriverIndices.end());
    EXPECT_EQ(numbers.size(), table.aDriverIndices.size());
    EXPECT_GE(*numbers.begin(), 0);
    EXPECT_LT(*numbers.rbegin(), table.nDriverControlCount);
}

TEST_P(ModelTableTest, DriverNamesOfControlsAreUnique)
{
    const ModelTable& table = GetModelTable(GetParam().nModel);
    std::set<std::string> names(table.aDriverNames.begin(), table.aDriverNames.begin() + table.FirstLed());
    EXPECT_EQ(names.size(), static_cast<std::size_t>(table.FirstLed()));
}

TEST_P(ModelTableTest, LedHalvesShareTheirButtons)
{
    const ModelExpectation& e = GetParam();
    const ModelTable& table = GetModelTable(e.nModel);
    const auto nHalf = table.aLedButtons.size() / 2;
    ASSERT_EQ(nHalf * 2, table.aLedButtons.size());
    const int nPushButtons = e.nButtons - e.nStateSwitches;
    for (std::size_t n = 0; n < nHalf; ++n)
    {
        EXPECT_EQ(table.aLedButtons[n], table.aLedButtons[n + nHalf]) << n;
        // The steady and blinking rows of one lamp carry the same name, but for a letter's case
        // and a trailing blank.
        const auto nRow = static_cast<std::size_t>(table.FirstLed()) + n;
        std::string strSteady = table.aRows[nRow].pszName;
        std::string strBlinking = table.aRows[nRow + nHalf].pszName;
        strSteady.erase(strSteady.find_last_not_of(' ') + 1);
        EXPECT_TRUE(std::equal(strSteady.begin(), strSteady.end(), strBlinking.begin(), strBlinking.end(),
                               [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            << strSteady << " / " << strBlinking;
    }
    for (int nButton : table.aLedButtons)
    {
        EXPECT_GE(nButton, 1);
        EXPECT_LE(nButton, nPushButtons);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, ModelTableTest, testing::ValuesIn(kModels),
                         [](const auto& info) { return info.param.nModel == 0 ? "Ardo" : "Belvik"; });

TEST(ModelTables, CarryTheirIrregularTexts)
{
    const ModelTable& ardo = GetModelTable(0);
    const ModelTable& belvik = GetModelTable(1);
    EXPECT_STREQ(ardo.aRows[31].pszType, "Toggle ON/OFFF");
    EXPECT_STREQ(belvik.aRows[44].pszType, "Toggle ON/OFFF");
    EXPECT_STREQ(belvik.aRows[93].pszName, "Pitch Bend - DA ");
    EXPECT_STREQ(ardo.aRows[84].pszName, "Beat Lock Da");
    const auto nOddF = [](const ModelTable& table)
    {
        return std::count_if(table.aRows.begin(), table.aRows.end(),
                             [](const ModelControlRow& row)
                             { return std::string(row.pszType) == "Toggle ON/OFFF"; });
    };
    EXPECT_EQ(nOddF(ardo), 1);
    EXPECT_EQ(nOddF(belvik), 1);
}

TEST(ModelTables, ArdoLeavesDriverNumber45Unused)
{
    const ModelTable& ardo = GetModelTable(0);
    EXPECT_EQ(ardo.nDriverControlCount, 94);
    EXPECT_EQ(std::count(ardo.aDriverIndices.begin(), ardo.aDriverIndices.end(), 45), 0);
    EXPECT_EQ(GetModelTable(1).nDriverControlCount, 186);
}

TEST(ModelTables, SpotChecksAgainstTheListing)
{
    const ModelTable& ardo = GetModelTable(0);
    const ModelTable& belvik = GetModelTable(1);
    EXPECT_STREQ(ardo.aRows[0].pszReference, "Push Button 01");
    EXPECT_STREQ(ardo.aRows[0].pszName, "Out Audio Src DA");
    EXPECT_EQ(ardo.aDriverIndices[0], 18);
    EXPECT_STREQ(ardo.aDriverNames[0], "OUT_AUDIO_SRC");
    EXPECT_STREQ(ardo.aRows[63].pszReference, "LED 09");
    EXPECT_EQ(ardo.aLedButtons[0], 37);
    EXPECT_EQ(ardo.aDriverIndices[92], 87);
    EXPECT_STREQ(belvik.aRows[58].pszReference, "State 01");
    EXPECT_STREQ(belvik.aDriverNames[58], "CTRL_STATE X");
    EXPECT_STREQ(belvik.aDriverNames[87], "JOG_WHEEL 1");
    EXPECT_EQ(belvik.aDriverIndices[185], 151);
    EXPECT_EQ(belvik.aLedButtons[97], 58);
}

} // namespace
