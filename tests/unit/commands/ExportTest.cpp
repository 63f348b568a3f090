// File > Print without windows: the dialogs, the captions each tab shows while the commands
// picture is taken and how they are put back, the names picture's texts at their anchor points,
// and the files written from the pixels the views give.

#include "commands/MapFileCommands.h"
#include "commands/PictureExport.h"
#include "formats/BmpFile.h"
#include "model/ModelTables.h"
#include "model/SorvantineState.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "res/NamesLayout.h"
#include "support/ShownControl.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

using CaptionKey = std::pair<ControlKind, int>;

struct Caption
{
    std::string strText;
    bool bShown = false;
    bool bExportFont = false; // the text was set while the captions had the export's font
};

// The picture as the export sees it: captions with their texts and visibility, hot spots that
// the layers show or hide like the Qt picture does, and a solid picture area. The state of every
// caption at the moment the area is rendered is kept.
class CFakePicture final : public IPictureView, public IPictureExportView
{
public:
    explicit CFakePicture(const CMapState& map) : m_map(map) {}

    std::map<CaptionKey, Caption> m_aCaptions;
    std::map<CaptionKey, bool> m_aHotSpots;
    std::map<CaptionKey, Caption> m_aRendered; // captions when the area was rendered
    std::vector<std::string> m_aLayerCalls;
    bool m_bRenderFails = false;
    bool m_bExportFont = false;
    bool m_bRenderedInExportFont = false;

    // Captions and hot spots as a build leaves them: references shown, LED captions hidden and
    // empty, the shift members, state twins and encoder pots 3 to 6 of the Belvik hidden.
    void Build()
    {
        const ModelTable& table = GetModelTable(m_map.m_nModel);
        const std::pair<ControlKind, int> aKinds[] = {{ControlKind::Button, table.nButtonCount},
                                                      {ControlKind::Pot, table.nPotCount},
                                                      {ControlKind::Fader, table.nFaderCount},
                                                      {ControlKind::Jog, table.nJogCount}};
        for (const auto& [kind, nCount] : aKinds)
            for (int n = 1; n <= nCount; ++n)
            {
                const bool bShown = !StartsHidden(kind, n);
                m_aCaptions[{kind, n}] = {Reference(kind, n), bShown, false};
                m_aHotSpots[{kind, n}] = bShown;
            }
        for (int n = 1; n <= table.nLedCount; ++n)
            m_aCaptions[{ControlKind::Led, n}] = {"", false, false};
    }

    // "B01" ... "B58", the Belvik's state switches "S01" ... "S05", "P01", "F01", "J01".
    std::string Reference(ControlKind kind, int n) const
    {
        if (m_map.m_nModel == 1 && kind == ControlKind::Button && n > 58)
            return "S0" + std::to_string(n - 58);
        const char* pszLetter = kind == ControlKind::Button  ? "B"
                                : kind == ControlKind::Pot   ? "P"
                                : kind == ControlKind::Fader ? "F"
                                                             : "J";
        std::string strNumber = std::to_string(n);
        return pszLetter + (n < 10 ? "0" + strNumber : strNumber);
    }

    bool StartsHidden(ControlKind kind, int n) const
    {
        if (m_map.m_nModel != 1)
            return false;
        if (kind == ControlKind::Pot)
            return n >= 3 && n <= 6;
        const std::set<int> aSeconds = {9, 11, 22, 24, 31, 33, 16, 18, 27, 29, 39, 41, 62, 63};
        return kind == ControlKind::Button && aSeconds.count(n) != 0;
    }

    void SetShown(ControlKind kind, int n, bool bShown)
    {
        m_aHotSpots[{kind, n}] = bShown;
        m_aCaptions[{kind, n}].bShown = bShown;
    }

    // IPictureView: the layers as the Qt picture applies them.
    void BuildEditor() override {}
    void DestroyHotSpots() override {}
    void ShowStartPicture() override {}
    void ResetMarks() override {}
    void ShowShiftLayer(Deck deck) override
    {
        m_aLayerCalls.push_back(deck == Deck::A ? "shift A" : "shift B");
        const bool bShift = deck == Deck::A ? m_map.m_bShiftA : m_map.m_bShiftB;
        const std::vector<std::pair<int, int>> aPairs =
            deck == Deck::A
                ? std::vector<std::pair<int, int>>{{8, 9}, {10, 11}, {21, 22}, {23, 24}, {30, 31}, {32, 33}}
                : std::vector<std::pair<int, int>>{{15, 16}, {17, 18}, {26, 27},
                                                   {28, 29}, {38, 39}, {40, 41}};
        for (const auto& [nFirst, nSecond] : aPairs)
        {
            SetShown(ControlKind::Button, nFirst, !bShift);
            SetShown(ControlKind::Button, nSecond, bShift);
        }
    }
    void ShowCtrlLayer() override
    {
        m_aLayerCalls.push_back("ctrl");
        for (int n = 1; n <= 6; ++n)
            SetShown(ControlKind::Pot, n, (n + 1) / 2 == m_map.m_nCtrlState);
    }
    void ShowViewTab(int) override {}
    void SetFound(ControlKind, int, bool) override {}
    void ClearFound() override {}
    void MarkNormal(ControlKind, int) override {}
    void MarkModified(ControlKind, int) override {}
    void MarkSelected(ControlKind, int) override {}
    void MarkConflict(ControlKind, int) override {}
    void MarkConflictPrompt(ControlKind, int) override {}

    // IPictureExportView.
    void UseExportCaptionFont(bool bExport) override { m_bExportFont = bExport; }
    void SetCaptionText(ControlKind kind, int nNumber, const std::string& strText) override
    {
        if (auto it = m_aCaptions.find({kind, nNumber}); it != m_aCaptions.end())
            it->second = {strText, it->second.bShown, m_bExportFont};
    }
    void ShowCaption(ControlKind kind, int nNumber, bool bShown) override
    {
        if (auto it = m_aCaptions.find({kind, nNumber}); it != m_aCaptions.end())
            it->second.bShown = bShown;
    }
    bool IsHotSpotVisible(ControlKind kind, int nNumber) const override
    {
        const auto it = m_aHotSpots.find({kind, nNumber});
        return it != m_aHotSpots.end() && it->second;
    }
    PicturePixels RenderPictureArea(int nWidth, int nHeight) override
    {
        m_aRendered = m_aCaptions;
        m_bRenderedInExportFont = m_bExportFont;
        if (m_bRenderFails)
            return {};
        return {nWidth, nHeight,
                std::vector<std::uint32_t>(static_cast<std::size_t>(nWidth * nHeight), 0xFF102030)};
    }

private:
    const CMapState& m_map;
};

// A names picture of template size in one colour, with the texts it was asked to draw.
class CFakeNames final : public INamesPictureView
{
public:
    std::vector<PlacedText> m_aTexts;

    PicturePixels DrawNamesPicture(int, std::span<const PlacedText> aTexts) override
    {
        m_aTexts.assign(aTexts.begin(), aTexts.end());
        return {kNamesPictureWidth, kNamesPictureHeight,
                std::vector<std::uint32_t>(static_cast<std::size_t>(kNamesPictureWidth) * kNamesPictureHeight,
                                           0xFFFFFFFF)};
    }
};

// A map of the model with the factory names as the user's names and a Note On message per row
// (data-1 the row number), in the view asked for.
void FillMap(CMapState& map, int nModel, bool bDecimalView = false)
{
    const ModelTable& table = GetModelTable(nModel);
    map.m_nModel = nModel;
    map.SetModelCounts(nModel);
    map.m_bMapOpen = true;
    map.m_bDecimalView = bDecimalView;
    map.m_aLedButtons.assign(table.aLedButtons.begin(), table.aLedButtons.end());
    map.m_aControls.clear();
    for (std::size_t nRow = 0; nRow < table.aRows.size(); ++nRow)
    {
        Control control;
        control.m_kind = table.aKinds[nRow];
        control.m_strUserName = table.aRows[nRow].pszName;
        const int nData1 = static_cast<int>(nRow % 128);
        const char* const pszHex = "0123456789abcdef";
        control.m_strUserMidi = std::string("90 ") + pszHex[nData1 / 16] + pszHex[nData1 % 16];
        control.m_strUserMsgType = "Note On";
        control.m_strUserData1 = "n" + std::to_string(nRow);
        map.m_aControls.push_back(control);
    }
}

class ExportTest : public testing::Test
{
protected:
    ExportTest()
    {
        m_folder = fs::temp_directory_path() /
                   ("sorvantine-export-" +
                    std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        fs::create_directories(m_folder);
        ::setenv("SORVANTINE_PROGRAM_FILES", m_folder.c_str(), 1);
    }
    ~ExportTest() override
    {
        ::unsetenv("SORVANTINE_PROGRAM_FILES");
        std::error_code error;
        fs::remove_all(m_folder, error);
    }

    void Open(int nModel, int nViewTab, bool bDecimalView = false)
    {
        FillMap(m_state.map, nModel, bDecimalView);
        m_panel.m_panel.m_nViewTab = nViewTab;
        m_picture.Build();
    }

    // The captions the render saw shown, as "kind number text".
    std::set<std::string> RenderedShown() const
    {
        std::set<std::string> aShown;
        for (const auto& [key, caption] : m_picture.m_aRendered)
            if (caption.bShown)
                aShown.insert(std::string(KindText(key.first)) + " " + std::to_string(key.second) + " " +
                              caption.strText);
        return aShown;
    }

    fs::path m_folder;
    CSorvantineState m_state;
    CShownControl m_panel;
    CFakePicture m_picture{m_state.map};
    CFakeNames m_names;
    CPictureExport m_export{m_state.map, m_panel, m_picture, m_picture, m_names};
    std::shared_ptr<platform::CScriptedFileDialogs> m_pDialogs =
        std::make_shared<platform::CScriptedFileDialogs>();
    platform::CFileDialogPresenterScope m_scope{m_pDialogs};
};

std::vector<std::uint8_t> FileBytes(const fs::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

TEST_F(ExportTest, PrintAsksTwiceInTheMapsFolderAndACancelSkipsOnlyItsPicture)
{
    Open(1, 1);
    const fs::path names = m_folder / "names";
    m_pDialogs->Cancel();
    m_pDialogs->Answer(names.string()); // the default extension is appended
    m_export.Print();

    const std::string strFolder = MapsFolder();
    EXPECT_EQ(strFolder, m_folder.string() + "\\Velmaran\\Audio\\Mixdeck Series\\Sorvantine\\Maps");
    EXPECT_TRUE(fs::is_directory(platform::ToFileSystemPath(strFolder)));
    const auto aShown = m_pDialogs->Shown();
    ASSERT_EQ(aShown.size(), 2u);
    for (std::size_t i = 0; i < aShown.size(); ++i)
    {
        EXPECT_EQ(aShown[i].kind, platform::FileDialogKind::Save);
        EXPECT_EQ(aShown[i].strTitle, i == 0 ? "Save MIDI control commands" : "Save MIDI control names");
        EXPECT_EQ(aShown[i].strFilter, "BMP Files (*.bmp)|*.bmp||");
        EXPECT_EQ(platform::QtFilterFromWindows(aShown[i].strFilter), "BMP Files (*.bmp)");
        EXPECT_EQ(aShown[i].strDefaultExtension, ".bmp");
        EXPECT_EQ(aShown[i].strFileName, "");
        EXPECT_EQ(aShown[i].strFolder, strFolder);
        EXPECT_TRUE(aShown[i].bOverwritePrompt);
    }
    EXPECT_TRUE(m_picture.m_aRendered.empty()); // no commands picture
    const auto aBytes = FileBytes(m_folder / "names.bmp");
    const auto aExpected = BmpFileBytes(
        std::vector<std::uint32_t>(std::size_t{kNamesPictureWidth} * kNamesPictureHeight, 0xFFFFFFFF),
        kNamesPictureWidth, kNamesPictureHeight, 24);
    ASSERT_TRUE(aExpected);
    EXPECT_TRUE(aBytes == *aExpected);

    // Cancelling both writes nothing; without an open map nothing is asked.
    m_pDialogs->TakeShown();
    m_pDialogs->Cancel();
    m_pDialogs->Cancel();
    m_export.Print();
    EXPECT_EQ(m_pDialogs->TakeShown().size(), 2u);
    m_state.map.m_bMapOpen = false;
    m_export.Print();
    EXPECT_TRUE(m_pDialogs->Shown().empty());
}

TEST_F(ExportTest, PrintTakesALongNameAndRefusesAReadOnlyFileWithTheDialogsMessage)
{
    const auto pBoxes = std::make_shared<platform::CScriptedMessageBoxes>();
    const platform::CMessageBoxPresenterScope boxScope(pBoxes);
    Open(1, 1);
    const fs::path commands = m_folder / (std::string(251, 'c') + ".bmp");
    const fs::path names = m_folder / "names.bmp";
    std::ofstream(names, std::ios::binary) << "old";
    fs::permissions(names, fs::perms(0444));
    m_pDialogs->Answer(commands.string());
    m_pDialogs->Answer(names.string());
    pBoxes->Answer(platform::MessageBoxResult::Ok);
    m_export.Print();

    const auto aCommands = FileBytes(commands);
    ASSERT_GT(aCommands.size(), std::size_t{kBmpHeadersSize});
    EXPECT_EQ(aCommands[0], 'B');
    EXPECT_EQ(FileBytes(names), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    const auto aBoxes = pBoxes->TakeShown();
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0].strText,
              names.string() + "\nThis file is set to read-only.\nTry again with a different file name.");
    EXPECT_EQ(aBoxes[0].strCaption, "Sorvantine");
}

TEST_F(ExportTest, CaptionTextsFollowTheView)
{
    Control control;
    control.m_strUserMidi = "90 3c";
    control.m_strUserData1 = "C4";
    const struct
    {
        const char* pszType;
        bool bDecimal;
        const char* pszCaption;
    } aCases[] = {
        {"Note On", false, "90 3c"}, {"Note On", true, "NO C4"},        {"Note Off", true, "No C4"},
        {"CC", true, "CC C4"},       {"Program Change", true, "PC C4"}, {"Anything else", true, "CC C4"},
    };
    for (const auto& c : aCases)
    {
        control.m_strUserMsgType = c.pszType;
        EXPECT_EQ(CommandCaptionText(control, c.bDecimal), c.pszCaption) << c.pszType;
    }
}

TEST_F(ExportTest, TabOneShowsEveryButtonAndPotMessageAndTheLayersComeBack)
{
    Open(1, 1);
    m_state.map.m_bShiftA = true;
    m_state.map.m_nCtrlState = 2;
    m_picture.ShowShiftLayer(Deck::A);
    m_picture.ShowCtrlLayer();
    // Button 62 was selected last: it shows in place of push button 1.
    m_picture.SetShown(ControlKind::Button, 1, false);
    m_picture.SetShown(ControlKind::Button, 62, true);
    const auto before = m_picture.m_aCaptions;
    const auto hotSpotsBefore = m_picture.m_aHotSpots;
    m_picture.m_aLayerCalls.clear();

    const fs::path path = m_folder / "commands.bmp";
    ASSERT_EQ(m_export.ExportCommandsPicture(path), platform::FileWriteResult::Written);

    const auto aShown = RenderedShown();
    const CMapState& map = m_state.map;
    std::set<std::string> aExpected;
    for (int nRow = 0; nRow < map.m_nFirstLed; ++nRow)
    {
        const auto selection = map.SelectionOfRow(nRow);
        aExpected.insert(std::string(KindText(selection->kind)) + " " + std::to_string(selection->nNumber) +
                         " " + map.m_aControls[static_cast<std::size_t>(nRow)].m_strUserMidi);
    }
    EXPECT_EQ(aShown, aExpected);
    EXPECT_EQ(m_picture.m_aRendered.at({ControlKind::Button, 9}).strText, "90 08"); // row 8
    EXPECT_EQ(m_picture.m_aRendered.at({ControlKind::Led, 1}).strText,
              map.m_aControls[static_cast<std::size_t>(map.m_nFirstLed)].m_strUserMidi);

    // Drawn in the export's font, every message measured in it; the references in the window's
    // font again afterwards.
    EXPECT_TRUE(m_picture.m_bRenderedInExportFont);
    for (const auto& [key, caption] : m_picture.m_aRendered)
        EXPECT_TRUE(!caption.bShown || caption.bExportFont) << KindText(key.first) << key.second;
    EXPECT_FALSE(m_picture.m_bExportFont);

    EXPECT_EQ(m_picture.m_aLayerCalls, (std::vector<std::string>{"shift A", "shift B", "ctrl"}));
    EXPECT_EQ(m_picture.m_aHotSpots, hotSpotsBefore);
    for (const auto& [key, caption] : before)
    {
        SCOPED_TRACE(std::string(KindText(key.first)) + " " + std::to_string(key.second));
        EXPECT_EQ(m_picture.m_aCaptions.at(key).strText, caption.strText);
        EXPECT_EQ(m_picture.m_aCaptions.at(key).bShown, caption.bShown);
        EXPECT_FALSE(m_picture.m_aCaptions.at(key).bExportFont);
    }
    const auto aBytes = FileBytes(path);
    const auto aFile =
        BmpFileBytes(std::vector<std::uint32_t>(std::size_t{715} * 485, 0xFF102030), 715, 485, 24);
    EXPECT_TRUE(aBytes == *aFile);
}

TEST_F(ExportTest, LedTabsShowOnlyTheirHalfOfTheLedMessages)
{
    for (int nViewTab : {2, 3})
    {
        SCOPED_TRACE(nViewTab);
        Open(0, nViewTab, true);
        ASSERT_EQ(m_export.ExportCommandsPicture(m_folder / "leds.bmp"), platform::FileWriteResult::Written);
        std::set<std::string> aExpected;
        for (int n = 1; n <= 15; ++n)
        {
            const int nLed = nViewTab == 2 ? n : 15 + n;
            aExpected.insert("LED " + std::to_string(nLed) + " NO n" +
                             std::to_string(m_state.map.m_nFirstLed + nLed - 1));
        }
        EXPECT_EQ(RenderedShown(), aExpected);
        for (const auto& [key, caption] : m_picture.m_aCaptions)
            EXPECT_EQ(caption.bShown, key.first != ControlKind::Led) << KindText(key.first) << key.second;
        EXPECT_EQ(m_picture.m_aCaptions.at({ControlKind::Led, 16}).strText, "");
        EXPECT_EQ(m_picture.m_aCaptions.at({ControlKind::Button, 1}).strText, "B01");
        EXPECT_TRUE(m_picture.m_aLayerCalls.empty()); // the Ardo has no layers
    }
}

TEST_F(ExportTest, APictureThatCannotBeHadOrWrittenLeavesNoFileAndTheCaptionsBack)
{
    Open(1, 2);
    const auto before = m_picture.m_aCaptions;
    m_picture.m_bRenderFails = true;
    EXPECT_EQ(m_export.ExportCommandsPicture(m_folder / "none.bmp"), platform::FileWriteResult::Failed);
    EXPECT_FALSE(fs::exists(m_folder / "none.bmp"));
    m_picture.m_bRenderFails = false;
    EXPECT_EQ(m_export.ExportCommandsPicture(m_folder / "missing" / "folder.bmp"),
              platform::FileWriteResult::Failed);
    EXPECT_EQ(m_export.ExportNamesPicture(m_folder / "missing" / "folder.bmp"),
              platform::FileWriteResult::Failed);
    EXPECT_FALSE(m_picture.m_bExportFont);
    for (const auto& [key, caption] : before)
    {
        EXPECT_EQ(m_picture.m_aCaptions.at(key).strText, caption.strText);
        EXPECT_EQ(m_picture.m_aCaptions.at(key).bShown, caption.bShown);
    }
}

struct TellingAnchor
{
    const char* pszKind;
    int nNumber;
    int nX;
    int nY;
};

TEST_F(ExportTest, NamesOfTheBelvikButtonsTabAtTheirAnchors)
{
    Open(1, 1);
    // The encoder pots carry the long names they may have been given.
    m_state.map.m_aControls[static_cast<std::size_t>(m_state.map.RowOfSelection(ControlKind::Pot, 1))]
        .m_strUserName = "Potentiometer Virtual Enc. 1 DA";
    m_state.map.m_aControls[static_cast<std::size_t>(m_state.map.RowOfSelection(ControlKind::Pot, 6))]
        .m_strUserName = "Potentiometer Virtual Enc.2 Select";
    const std::vector<PlacedText> aTexts = NamesPictureTexts(m_state.map, 1);
    ASSERT_FALSE(aTexts.empty());
    EXPECT_EQ(aTexts[0], (PlacedText{1080, 15, "BUTTONS"}));
    // 63 buttons less button 5 and state switches 1 to 3, 17 pots, 6 faders, 2 jogs.
    EXPECT_EQ(aTexts.size(), 1u + 59 + 17 + 6 + 2);

    std::map<std::pair<int, int>, std::string> aAt;
    for (const PlacedText& text : aTexts)
        aAt[{text.nX, text.nY}] += text.strText;
    const std::pair<TellingAnchor, const char*> aCases[] = {
        {{"Button", 1, 445, 175}, "Shift DA"},
        {{"Button", 2, 730, 185}, "Kill Treble\n DA"},
        {{"Button", 3, 1415, 185}, "Kill Treble\n DB"},
        {{"Button", 4, 1685, 175}, "Shift DB"},
        {{"P", 1, 90, 60}, "DA Encoder 1"},
        {{"P", 2, 340, 60}, "DA Encoder 2"},
        {{"P", 3, 90, 85}, "DB Encoder 1"},
        {{"P", 4, 340, 85}, "DB Encoder 2"},
        {{"P", 5, 90, 110}, "Select Encoder 1"},
        {{"P", 6, 340, 110}, "Select Encoder 2"},
        {{"P", 7, 565, 120}, "Gain DA"},
        {{"P", 8, 850, 120}, "Treble DA"},
        {{"P", 9, 1055, 120}, "Balance"},
        {{"P", 10, 1275, 120}, "Treble DB"},
        {{"P", 11, 1555, 120}, "Gain DB"},
        {{"P", 12, 1850, 120}, "Monitor"},
        {{"P", 13, 2060, 120}, "Monitor Volume"},
        {{"Fader", 6, 1102, 1218}, "\nCross-Fader"},
    };
    for (const auto& [anchor, pszText] : aCases)
        EXPECT_EQ(aAt[std::make_pair(anchor.nX, anchor.nY)], pszText)
            << anchor.pszKind << " " << anchor.nNumber;
    // Button 5 and state switches 1 to 3 are left out.
    for (const char* pszLeftOut : {"Apply Control On", "State DA", "State DB", "State Select"})
        for (const PlacedText& text : aTexts)
            EXPECT_NE(text.strText, pszLeftOut);
}

TEST_F(ExportTest, NamesOfTheLedTabsAreDrawnAtTheirLampsButtons)
{
    Open(0, 3);
    ASSERT_EQ(m_export.ExportNamesPicture(m_folder / "names.bmp"), platform::FileWriteResult::Written);
    const std::vector<PlacedText>& aTexts = m_names.m_aTexts;
    ASSERT_EQ(aTexts.size(), 16u);
    EXPECT_EQ(aTexts[0], (PlacedText{1080, 15, "BLINKING LEDS"}));
    const NamesLayout& layout = GetNamesLayout(0);
    for (int n = 16; n <= 30; ++n)
    {
        const PlacedText& text = aTexts[static_cast<std::size_t>(n - 15)];
        const AnchorPoint anchor =
            NamesLedAnchor(layout, GetModelTable(0).aLedButtons[static_cast<std::size_t>(n - 1)]);
        EXPECT_EQ((AnchorPoint{text.nX, text.nY}), anchor) << n;
    }
    EXPECT_EQ(aTexts[1].strText, "Cue Select\n DB"); // LED 16
    EXPECT_EQ(NamesPictureTexts(m_state.map, 2)[0].strText, "LEDS");
}

} // namespace
