// The cheat sheet's layout without drawing: the paper, the title, every name of the names picture
// with its message in the view's notation and its look, and texts that stay on the page, no
// smaller than 6 points and clear of one another, on both papers, in every tab of both models.

#include "formats/CheatSheetLayout.h"
#include "formats/NameBreaks.h"
#include "formats/PictureTexts.h"
#include "model/MidiText.h"
#include "unit/formats/CheatSheetFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using cheatsheet_fixture::CFakeMeasure;
using cheatsheet_fixture::FactoryState;
using cheatsheet_fixture::SheetState;

// The sheet of a state's map in its view tab, inked by lists.
CheatSheet LayoutOf(const SheetState& state, SheetPaper ePaper, const ISheetTextMeasure& measure,
                    const MarkerState& lists = {})
{
    return CheatSheetLayout(state.map, lists, state.nViewTab, ePaper, measure);
}

std::vector<const SheetText*> TextsOf(const CheatSheet& sheet, SheetInk eInk)
{
    std::vector<const SheetText*> aTexts;
    for (const SheetText& text : sheet.aTexts)
        if (text.eInk == eInk)
            aTexts.push_back(&text);
    return aTexts;
}

bool HasText(const CheatSheet& sheet, const std::string& strText)
{
    return std::any_of(sheet.aTexts.begin(), sheet.aTexts.end(),
                       [&](const SheetText& text) { return text.strText == strText; });
}

TEST(CheatSheetTest, PapersAreLandscapeA4AndLetter)
{
    EXPECT_NEAR(PaperSize(SheetPaper::A4).dWidth, 841.89, 0.01);
    EXPECT_NEAR(PaperSize(SheetPaper::A4).dHeight, 595.28, 0.01);
    EXPECT_DOUBLE_EQ(PaperSize(SheetPaper::Letter).dWidth, 792.0);
    EXPECT_DOUBLE_EQ(PaperSize(SheetPaper::Letter).dHeight, 612.0);
}

TEST(CheatSheetTest, TitleNamesModelMapAndView)
{
    CMapState map;
    map.m_nModel = 1;
    map.m_strMapName = "Club Night.ms";
    EXPECT_EQ(CheatSheetTitle(map, 3), "Velmaran Mixdeck Belvik \x96 Club Night.ms \x96 Blinking LEDs");
    map.m_nModel = 0;
    map.m_strMapName.clear();
    EXPECT_EQ(CheatSheetTitle(map, 1), "Velmaran Mixdeck Ardo \x96 Untitled \x96 Buttons");
    EXPECT_EQ(CheatSheetTitle(map, 2), "Velmaran Mixdeck Ardo \x96 Untitled \x96 LEDs");
}

struct LayoutCase
{
    int nModel;
    int nViewTab;
    SheetPaper ePaper;
};

void PrintTo(const LayoutCase& c, std::ostream* pStream)
{
    *pStream << "model " << c.nModel << " tab " << c.nViewTab
             << (c.ePaper == SheetPaper::A4 ? " A4" : " Letter");
}

class CheatSheetLayoutTest : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(CheatSheetLayoutTest, EveryNameAndMessageOnThePageReadableAndApart)
{
    const LayoutCase& c = GetParam();
    const SheetState state = FactoryState(c.nModel, c.nViewTab, c.nViewTab != 2);
    const CFakeMeasure measure;
    const CheatSheet sheet = LayoutOf(state, c.ePaper, measure);
    EXPECT_EQ(sheet.ePaper, c.ePaper);
    EXPECT_DOUBLE_EQ(sheet.size.dWidth, PaperSize(c.ePaper).dWidth);

    const SheetRect rcPage = {0, 0, sheet.size.dWidth, sheet.size.dHeight};
    const SheetRect rcPrintable = {18, 18, sheet.size.dWidth - 36, sheet.size.dHeight - 36};
    for (std::size_t i = 0; i < sheet.aTexts.size(); ++i)
    {
        const SheetText& text = sheet.aTexts[i];
        EXPECT_GE(text.dPoints, kSheetMinPoints) << text.strText;
        EXPECT_TRUE(rcPrintable.Contains(text.rc)) << text.strText;
        EXPECT_NEAR(text.rc.dWidth, measure.TextWidth(text.strText, text.dPoints, text.bBold), 1e-9);
        EXPECT_EQ(text.strText.find('\n'), std::string::npos);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(text.rc.Intersects(sheet.aTexts[j].rc))
                << text.strText << " overlaps " << sheet.aTexts[j].strText;
    }
    for (const SheetShape& shape : sheet.aShapes)
        EXPECT_TRUE(rcPage.Contains(shape.rc));

    // Every line of every name the names picture draws, each with its message.
    const CMapState& map = state.map;
    std::size_t nNames = 0;
    for (int nRow = 0; nRow < map.m_nControlCount; ++nRow)
    {
        const std::optional<ControlSelection> selection = map.SelectionOfRow(nRow);
        ASSERT_TRUE(selection);
        const Control& control = map.m_aControls[static_cast<std::size_t>(nRow)];
        std::optional<std::string> strText = NamePictureText(map.m_nModel, c.nViewTab, selection->kind,
                                                             selection->nNumber, control.m_strUserName);
        // The buttons the names picture leaves out, whole.
        if (!strText && c.nViewTab == 1 && selection->kind == ControlKind::Button)
            strText = control.m_strUserName;
        if (!strText)
            continue;
        ++nNames;
        std::string strLine;
        for (const char c : *strText + '\n')
        {
            if (c != '\n')
            {
                strLine += c;
                continue;
            }
            if (strLine.find_first_not_of(' ') != std::string::npos)
            {
                EXPECT_TRUE(HasText(sheet, strLine)) << strLine;
            }
            strLine.clear();
        }
        EXPECT_TRUE(HasText(sheet, CommandCaptionText(control, map.m_bDecimalView))) << control.m_strUserName;
    }
    EXPECT_EQ(TextsOf(sheet, SheetInk::Message).size(), nNames);
    // Every control of the tab: all but the LEDs, or the LEDs of its half.
    const int nControls = c.nViewTab == 1
                              ? map.m_nButtonCount + map.m_nPotCount + map.m_nFaderCount + map.m_nJogCount
                              : map.m_nLedCount / 2;
    EXPECT_EQ(nNames, static_cast<std::size_t>(nControls));
    EXPECT_EQ(TextsOf(sheet, SheetInk::Title).size(), 1u);
    EXPECT_TRUE(HasText(sheet, CheatSheetTitle(map, c.nViewTab)));
}

INSTANTIATE_TEST_SUITE_P(BothModels, CheatSheetLayoutTest,
                         testing::Values(LayoutCase{0, 1, SheetPaper::A4}, LayoutCase{0, 2, SheetPaper::A4},
                                         LayoutCase{0, 3, SheetPaper::Letter},
                                         LayoutCase{1, 1, SheetPaper::A4},
                                         LayoutCase{1, 1, SheetPaper::Letter},
                                         LayoutCase{1, 2, SheetPaper::A4},
                                         LayoutCase{1, 3, SheetPaper::Letter}),
                         [](const testing::TestParamInfo<LayoutCase>& info)
                         {
                             return "Model" + std::to_string(info.param.nModel) + "Tab" +
                                    std::to_string(info.param.nViewTab) +
                                    (info.param.ePaper == SheetPaper::A4 ? "A4" : "Letter");
                         });

TEST(CheatSheetTest, LooksAndNotationFollowTheMap)
{
    SheetState state = FactoryState(0, 1, false);
    // Row 0 modified, row 1 in conflict (and modified: the conflict wins), row 2 plain.
    MarkerState lists;
    lists.m_aModified = {0, 1};
    lists.m_aConflicts = {1};
    // One-line names.
    state.map.m_aControls[0].m_strUserName = "Alpha";
    state.map.m_aControls[1].m_strUserName = "Bravo";
    state.map.m_aControls[2].m_strUserName = "Charlie";
    const CFakeMeasure measure;
    const CheatSheet hex = LayoutOf(state, SheetPaper::A4, measure, lists);
    const auto InkOf = [](const CheatSheet& sheet, const std::string& strName)
    {
        const auto it = std::find_if(sheet.aTexts.begin(), sheet.aTexts.end(),
                                     [&](const SheetText& text) { return text.strText == strName; });
        return it == sheet.aTexts.end() ? SheetInk::Title : it->eInk;
    };
    const std::vector<Control>& aControls = state.map.m_aControls;
    EXPECT_EQ(InkOf(hex, aControls[0].m_strUserName), SheetInk::Modified);
    EXPECT_EQ(InkOf(hex, aControls[1].m_strUserName), SheetInk::Conflict);
    EXPECT_EQ(InkOf(hex, aControls[2].m_strUserName), SheetInk::Name);
    for (const char* pszLegend :
         {"Factory setting", "Modified", "Conflict", "Message (hex) beneath the name"})
        EXPECT_EQ(InkOf(hex, pszLegend), SheetInk::Legend) << pszLegend;
    EXPECT_TRUE(HasText(hex, aControls[2].m_strUserMidi));

    state.map.m_bDecimalView = true;
    const CheatSheet decimal = LayoutOf(state, SheetPaper::A4, measure, lists);
    EXPECT_FALSE(HasText(decimal, aControls[2].m_strUserMidi));
    EXPECT_TRUE(
        HasText(decimal, std::string(MessageTypeAbbrev("Note On")) + " " + aControls[2].m_strUserData1));
    EXPECT_TRUE(HasText(decimal, "Message (decimal) beneath the name"));
}

TEST(CheatSheetTest, LongNamesAndALongTitleStayApartOnThePage)
{
    SheetState state = FactoryState(1, 1, true);
    state.map.m_strMapName = std::string(120, 'M') + ".ms";
    for (Control& control : state.map.m_aControls)
        control.m_strUserName = "Extremely long control name " + control.m_strUserName;
    const CheatSheet sheet = LayoutOf(state, SheetPaper::Letter, CFakeMeasure());
    const SheetRect rcPrintable = {18, 18, sheet.size.dWidth - 36, sheet.size.dHeight - 36};
    const CFakeMeasure measure;
    // The title shortened at its end, the model's name whole.
    const std::vector<const SheetText*> aTitles = TextsOf(sheet, SheetInk::Title);
    ASSERT_EQ(aTitles.size(), 1u);
    EXPECT_TRUE(aTitles[0]->strText.starts_with("Velmaran Mixdeck Belvik \x96 MMM"));
    EXPECT_EQ(aTitles[0]->strText.back(), '\x85');
    for (std::size_t i = 0; i < sheet.aTexts.size(); ++i)
    {
        const SheetText& text = sheet.aTexts[i];
        EXPECT_TRUE(rcPrintable.Contains(text.rc)) << text.strText;
        EXPECT_NEAR(text.rc.dWidth, measure.TextWidth(text.strText, text.dPoints, text.bBold), 1e-9);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(sheet.aTexts[i].rc.Intersects(sheet.aTexts[j].rc))
                << sheet.aTexts[i].strText << " overlaps " << sheet.aTexts[j].strText;
    }
}

TEST(CheatSheetTest, PotsNamedApartCarryTheirReferenceAtKnobAndName)
{
    const CFakeMeasure measure;
    const auto Count = [](const CheatSheet& sheet, const std::string& strText)
    {
        return std::count_if(sheet.aTexts.begin(), sheet.aTexts.end(),
                             [&](const SheetText& text) { return text.strText == strText; });
    };
    const CheatSheet belvik = LayoutOf(FactoryState(1, 1, true), SheetPaper::A4, measure);
    EXPECT_EQ(Count(belvik, "P12"), 2);
    EXPECT_EQ(Count(belvik, "P13"), 2);
    EXPECT_EQ(Count(belvik, "P07"), 0);
    // The LED views draw no pot names.
    EXPECT_EQ(Count(LayoutOf(FactoryState(1, 2, true), SheetPaper::A4, measure), "P12"), 0);
    EXPECT_EQ(Count(LayoutOf(FactoryState(0, 1, true), SheetPaper::A4, measure), "P06"), 0);
}

TEST(CheatSheetTest, NoModelNoSheet)
{
    SheetState state;
    const CheatSheet sheet = LayoutOf(state, SheetPaper::A4, CFakeMeasure());
    EXPECT_TRUE(sheet.aTexts.empty());
    EXPECT_TRUE(sheet.aShapes.empty());
}

} // namespace
