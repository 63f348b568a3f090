// File > Export Cheat Sheet in the real main window against a console of the test's own: the
// dialog, the PDF's paper, every control's name in the text a PDF tool reads back, the words'
// boxes as the PDF holds them (on the page, large enough, clear of one another), a message
// naming the file it could not write, and the paper of each country. A PNG rendering of each
// sheet goes to the artifacts folder.

#include "app/SorvantineDlg.h"
#include "commands/CheatSheetExport.h"
#include "commands/MapFileCommands.h"
#include "commands/PictureExport.h"
#include "editor/picture/CheatSheetPdf.h"
#include "formats/NameBreaks.h"
#include "model/ModelTables.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/qt/Windows1252.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/ScriptedHooks.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The standard output of a poppler tool; empty when it failed.
QString RunTool(const QString& strTool, const QStringList& aArguments)
{
    QProcess process;
    process.start(strTool, aArguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
    {
        ADD_FAILURE() << strTool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Collapsed(QString strText)
{
    return strText.replace(QRegularExpression("\\s+"), " ").trimmed();
}

struct WordBox
{
    QRectF rc; // points, from the page's top left
    QString strWord;
};

// Every word's box as pdftotext reads it out of the PDF, and the page's size.
std::vector<WordBox> WordBoxes(const QString& strPdf, QSizeF& size)
{
    const QString strHtml = RunTool("pdftotext", {"-bbox", strPdf, "-"});
    std::vector<WordBox> aWords;
    QXmlStreamReader xml(strHtml);
    while (!xml.atEnd())
    {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("page"))
            size = QSizeF(attributes.value("width").toDouble(), attributes.value("height").toDouble());
        if (xml.name() != QLatin1String("word"))
            continue;
        const double dLeft = attributes.value("xMin").toDouble();
        const double dTop = attributes.value("yMin").toDouble();
        aWords.push_back({QRectF(dLeft, dTop, attributes.value("xMax").toDouble() - dLeft,
                                 attributes.value("yMax").toDouble() - dTop),
                          xml.readElementText()});
    }
    return aWords;
}

struct SheetCase
{
    const char* pszModel;
    int nViewTab;
};

void PrintTo(const SheetCase& c, std::ostream* pStream)
{
    *pStream << c.pszModel << " tab " << c.nViewTab;
}

class CheatSheetWindowTest : public test_support::CScriptedHooks, public testing::Test
{
protected:
    CheatSheetWindowTest()
    {
        m_pBoxes->SetUnscriptedHandler(
            [](const platform::MessageBoxRequest& request)
            {
                ADD_FAILURE() << "unexpected box: " << request.strText;
                return platform::MessageBoxResult::Cancel;
            });
        ::setenv("SORVANTINE_PROGRAM_FILES", m_console.Folder().string().c_str(), 1);
    }
    ~CheatSheetWindowTest() override { ::unsetenv("SORVANTINE_PROGRAM_FILES"); }

    void Open(const char* pszModel, int nViewTab)
    {
        ASSERT_TRUE(m_console.Serve(pszModel));
        m_pDlg = std::make_unique<CSorvantineDlg>();
        ASSERT_TRUE(m_pDlg->Create());
        QAction* pItem = m_pDlg->MenuItem(kCmdFileCheatSheet);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->text(), "Export Cheat Sheet...");
        EXPECT_FALSE(pItem->isEnabled());
        m_pDlg->OnCommand(kCmdFileNew);
        ASSERT_TRUE(m_pDlg->State().map.m_bMapOpen);
        EXPECT_TRUE(pItem->isEnabled());
        m_pDlg->OnCommand(kIdcViewTabButtons + nViewTab - 1);
        ASSERT_EQ(m_pDlg->Editor()->Panel().ViewTab(), nViewTab);
    }

    fs::path Export(const std::string& strName)
    {
        m_pDialogs->Answer((m_console.Folder() / strName).string());
        m_pDlg->OnCommand(kCmdFileCheatSheet);
        const auto aShown = m_pDialogs->TakeShown();
        EXPECT_EQ(aShown.size(), 1u);
        if (aShown.size() == 1)
        {
            EXPECT_EQ(aShown[0].kind, platform::FileDialogKind::Save);
            EXPECT_EQ(aShown[0].strTitle, kCheatSheetDialogTitle);
            EXPECT_EQ(aShown[0].strFilter, "PDF Files (*.pdf)|*.pdf||");
            EXPECT_EQ(aShown[0].strDefaultExtension, ".pdf");
            EXPECT_EQ(aShown[0].strFolder, MapsFolder());
            EXPECT_TRUE(aShown[0].bOverwritePrompt);
        }
        return m_console.Folder() / (strName + ".pdf");
    }

    CConsoleProcess m_console;
    std::unique_ptr<CSorvantineDlg> m_pDlg;
};

class CheatSheetEveryModelTest : public CheatSheetWindowTest, public testing::WithParamInterface<SheetCase>
{
};

TEST_P(CheatSheetEveryModelTest, PdfHoldsEveryNameReadableOnThePaperOfTheLocale)
{
    const SheetCase& c = GetParam();
    Open(c.pszModel, c.nViewTab);
    const fs::path path = Export(std::string("sheet-") + c.pszModel + "-" + std::to_string(c.nViewTab));
    ASSERT_TRUE(fs::exists(path));
    const QString strPdf = QString::fromStdString(path.string());

    // The paper of the locale, landscape.
    const SheetSize expected = PaperSize(CCheatSheetPdf::PaperForLocale(QLocale::system()));
    QSizeF size;
    const std::vector<WordBox> aWords = WordBoxes(strPdf, size);
    EXPECT_NEAR(size.width(), expected.dWidth, 0.5);
    EXPECT_NEAR(size.height(), expected.dHeight, 0.5);

    // Every line of every name the tab shows, and its message, in the text read back.
    const QString strText = Collapsed(RunTool("pdftotext", {"-raw", strPdf, "-"}));
    const CMapState& map = m_pDlg->State().map;
    int nNames = 0;
    for (int nRow = 0; nRow < map.m_nControlCount; ++nRow)
    {
        const std::optional<ControlSelection> selection = map.SelectionOfRow(nRow);
        ASSERT_TRUE(selection);
        const Control& control = map.m_aControls[static_cast<std::size_t>(nRow)];
        std::optional<std::string> strName = NamePictureText(map.m_nModel, c.nViewTab, selection->kind,
                                                             selection->nNumber, control.m_strUserName);
        // The buttons the names picture leaves out, whole.
        if (!strName && c.nViewTab == 1 && selection->kind == ControlKind::Button)
            strName = control.m_strUserName;
        if (!strName)
            continue;
        ++nNames;
        for (const QString& strLine : platform::qt::FromWindows1252(*strName).split('\n', Qt::SkipEmptyParts))
            EXPECT_TRUE(strText.contains(Collapsed(strLine))) << strLine.toStdString();
        const std::string strMessage = CommandCaptionText(control, map.m_bDecimalView);
        EXPECT_TRUE(strText.contains(Collapsed(platform::qt::FromWindows1252(strMessage)))) << strMessage;
    }
    // Every control of the tab: all but the LEDs, or the LEDs of its half.
    EXPECT_EQ(nNames, c.nViewTab == 1
                          ? map.m_nButtonCount + map.m_nPotCount + map.m_nFaderCount + map.m_nJogCount
                          : map.m_nLedCount / 2);
    EXPECT_TRUE(strText.contains(Collapsed(platform::qt::FromWindows1252(CheatSheetTitle(map, c.nViewTab)))));
    EXPECT_TRUE(strText.contains("Modified"));
    EXPECT_TRUE(strText.contains("Conflict"));

    // The words as the PDF places them: on the page within its margins, no smaller than 6
    // points (a word's box is as tall as the font's ascent and descent, more than its size),
    // and no two overlapping.
    ASSERT_GT(aWords.size(), static_cast<std::size_t>(nNames));
    const QRectF rcPrintable(18, 18, size.width() - 36, size.height() - 36);
    for (std::size_t i = 0; i < aWords.size(); ++i)
    {
        const WordBox& word = aWords[i];
        EXPECT_TRUE(rcPrintable.contains(word.rc)) << word.strWord.toStdString();
        EXPECT_GE(word.rc.height(), kSheetMinPoints) << word.strWord.toStdString();
        // Boxes of neighbouring words may touch; a tenth of a point allows for rounding.
        const QRectF rc = word.rc.adjusted(0.1, 0.1, -0.1, -0.1);
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(rc.intersects(aWords[j].rc))
                << word.strWord.toStdString() << " overlaps " << aWords[j].strWord.toStdString();
    }

    // A picture of the sheet to be looked at.
    if (const QString strFolder = test_support::ArtifactsFolder(); !strFolder.isEmpty())
    {
        RunTool("pdftoppm", {"-png", "-r", "150", "-singlefile", strPdf,
                             strFolder + QString("/cheatsheet-%1-tab%2").arg(c.pszModel).arg(c.nViewTab)});
    }
}

INSTANTIATE_TEST_SUITE_P(BothModels, CheatSheetEveryModelTest,
                         testing::Values(SheetCase{"ardo", 1}, SheetCase{"ardo", 3}, SheetCase{"belvik", 1},
                                         SheetCase{"belvik", 2}),
                         [](const testing::TestParamInfo<SheetCase>& info) {
                             return std::string(info.param.pszModel) + "Tab" +
                                    std::to_string(info.param.nViewTab);
                         });

TEST_F(CheatSheetWindowTest, FileThatCannotBeWrittenIsNamedAndCancelWritesNothing)
{
    Open("belvik", 1);
    m_pDialogs->Cancel();
    m_pDlg->OnCommand(kCmdFileCheatSheet);
    EXPECT_EQ(m_pDialogs->TakeShown().size(), 1u);
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());

    // A folder in place of the file: nothing replaces it, and the message names it.
    const fs::path folder = m_console.Folder() / "taken.pdf";
    fs::create_directories(folder / "inside");
    m_pBoxes->Answer(platform::MessageBoxResult::Ok);
    m_pDialogs->Answer(folder.string());
    m_pDlg->OnCommand(kCmdFileCheatSheet);
    const auto aBoxes = m_pBoxes->TakeShown();
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0].strText, CheatSheetWriteError(folder.string()));
    EXPECT_NE(aBoxes[0].strText.find(folder.string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
}

// The share of a box's pixels that are mostly blue, mostly red.
struct Ink
{
    double dBlue = 0;
    double dRed = 0;
};

Ink InkIn(const QImage& image, const SheetRect& rc, double dPixelsPerPoint)
{
    const QRect rcPixels(
        static_cast<int>(rc.dLeft * dPixelsPerPoint), static_cast<int>(rc.dTop * dPixelsPerPoint),
        static_cast<int>(rc.dWidth * dPixelsPerPoint), static_cast<int>(rc.dHeight * dPixelsPerPoint));
    Ink ink;
    int nCount = 0;
    for (int y = rcPixels.top(); y <= rcPixels.bottom(); ++y)
        for (int x = rcPixels.left(); x <= rcPixels.right(); ++x)
        {
            const QRgb pixel = image.pixel(x, y);
            ++nCount;
            ink.dBlue += qBlue(pixel) > qRed(pixel) + 60 ? 1 : 0;
            ink.dRed += qRed(pixel) > qBlue(pixel) + 60 && qRed(pixel) > qGreen(pixel) + 60 ? 1 : 0;
        }
    if (nCount > 0)
    {
        ink.dBlue /= nCount;
        ink.dRed /= nCount;
    }
    return ink;
}

TEST_F(CheatSheetWindowTest, HexViewAndTheLooksOfModifiedAndConflictingNamesAsTheLegendSays)
{
    Open("ardo", 1);
    // In Hex View the messages are printed as their hex text.
    CSorvantineState& state = m_pDlg->State();
    state.map.m_bDecimalView = false;
    // Buttons 1 and 2 modified, button 2 in conflict as well; button 3 as it came.
    const int nModified = state.map.RowOfSelection(ControlKind::Button, 1);
    const int nConflict = state.map.RowOfSelection(ControlKind::Button, 2);
    const int nPlain = state.map.RowOfSelection(ControlKind::Button, 3);
    CMarkerLists& markers = m_pDlg->Editor()->Markers();
    markers.Restore({{nModified, nConflict},
                     {nConflict},
                     {state.map.m_aControls[static_cast<std::size_t>(nConflict)].m_strUserMidi}});
    const fs::path path = Export("sheet-looks");
    ASSERT_TRUE(fs::exists(path));

    const QString strPng = QString::fromStdString((m_console.Folder() / "sheet-looks").string());
    RunTool("pdftoppm", {"-png", "-r", "288", "-singlefile", QString::fromStdString(path.string()), strPng});
    const QImage image(strPng + ".png");
    ASSERT_FALSE(image.isNull());
    const double dPixelsPerPoint = 288.0 / 72.0;

    // Where the sheet put the first line of each name and each legend entry.
    CCheatSheetPdf pdf;
    const CheatSheet sheet =
        CheatSheetLayout(state.map, markers.Lists(), m_pDlg->Editor()->Panel().ViewTab(), pdf.Paper(), pdf);
    const auto BoxOf = [&sheet](SheetInk eInk, const std::string& strStart)
    {
        for (const SheetText& text : sheet.aTexts)
            if (text.eInk == eInk && text.strText.starts_with(strStart))
                return text.rc;
        ADD_FAILURE() << strStart;
        return SheetRect{};
    };
    const auto FirstWord = [&state](int nRow)
    {
        const std::string& strName = state.map.m_aControls[static_cast<std::size_t>(nRow)].m_strUserName;
        return strName.substr(0, strName.find(' '));
    };
    const Ink modified = InkIn(image, BoxOf(SheetInk::Modified, FirstWord(nModified)), dPixelsPerPoint);
    const Ink conflict = InkIn(image, BoxOf(SheetInk::Conflict, FirstWord(nConflict)), dPixelsPerPoint);
    const Ink plain = InkIn(image, BoxOf(SheetInk::Name, FirstWord(nPlain)), dPixelsPerPoint);
    const QString strText =
        Collapsed(RunTool("pdftotext", {"-raw", QString::fromStdString(path.string()), "-"}));
    EXPECT_TRUE(strText.contains("Message (hex) beneath the name"));
    const std::string& strHex = state.map.m_aControls[static_cast<std::size_t>(nPlain)].m_strUserMidi;
    EXPECT_EQ(strHex.size(), 5u);
    EXPECT_TRUE(strText.contains(QString::fromStdString(strHex))) << strHex;
    EXPECT_GT(modified.dBlue, 0.03);
    EXPECT_EQ(modified.dRed, 0);
    EXPECT_GT(conflict.dRed, 0.03);
    EXPECT_EQ(conflict.dBlue, 0);
    EXPECT_EQ(plain.dBlue + plain.dRed, 0);
    // The legend's swatches, just left of their texts, in the same colours.
    const SheetRect rcModifiedLegend = BoxOf(SheetInk::Legend, "Modified");
    const SheetRect rcConflictLegend = BoxOf(SheetInk::Legend, "Conflict");
    EXPECT_GT(InkIn(image, {rcModifiedLegend.dLeft - 8, rcModifiedLegend.dTop, 6, rcModifiedLegend.dHeight},
                    dPixelsPerPoint)
                  .dBlue,
              0.2);
    EXPECT_GT(InkIn(image, {rcConflictLegend.dLeft - 8, rcConflictLegend.dTop, 6, rcConflictLegend.dHeight},
                    dPixelsPerPoint)
                  .dRed,
              0.2);

    if (!test_support::ArtifactsFolder().isEmpty())
        test_support::SaveArtifact(image.scaledToWidth(image.width() / 2, Qt::SmoothTransformation),
                                   "cheatsheet-ardo-looks.png");
}

TEST(CheatSheetPaperTest, LetterInTheCountriesThatUseIt)
{
    const struct
    {
        const char* pszLocale;
        SheetPaper ePaper;
    } aCases[] = {
        {"en_US", SheetPaper::Letter}, {"fr_CA", SheetPaper::Letter}, {"en_CA", SheetPaper::Letter},
        {"es_MX", SheetPaper::Letter}, {"en_PH", SheetPaper::Letter}, {"de_DE", SheetPaper::A4},
        {"en_GB", SheetPaper::A4},     {"en_AU", SheetPaper::A4},     {"ja_JP", SheetPaper::A4},
        {"C", SheetPaper::A4},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(CCheatSheetPdf::PaperForLocale(QLocale(QString::fromLatin1(c.pszLocale))), c.ePaper)
            << c.pszLocale;
}

} // namespace
