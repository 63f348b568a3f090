// The user manual as the build writes it: a PDF of several pages that shows its figures and
// whose text names every menu command and every message of the property panel; and the tool
// that writes it when no screenshot is there.

#include "InstallSupport.h"

#include "device/DeviceMessages.h"
#include "res/Menu.h"
#include "res/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

const QString kManualPdf = QStringLiteral(SORVANTINE_MANUAL_PDF);

// The PDF's text with every run of white space made one blank, so that a text broken over
// lines or pages is found whole.
QString PdfText(const QString& strPdf)
{
    const ProcessResult result = RunProcess(QStringLiteral("pdftotext"), {strPdf, QStringLiteral("-")});
    EXPECT_EQ(result.nExitCode, 0) << result.strOutput.toStdString();
    return result.strOutput.simplified();
}

QString Simplified(const std::string& strText)
{
    return QString::fromStdString(strText).simplified();
}

int PageCount(const QString& strPdf)
{
    const ProcessResult result = RunProcess(QStringLiteral("pdfinfo"), {strPdf});
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(result.strOutput);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

// The images the PDF draws, as pdfimages lists them (two heading lines, then one per image).
int ImageCount(const QString& strPdf)
{
    const ProcessResult result = RunProcess(QStringLiteral("pdfimages"), {QStringLiteral("-list"), strPdf});
    EXPECT_EQ(result.nExitCode, 0) << result.strOutput.toStdString();
    return std::max<int>(0, static_cast<int>(result.strOutput.trimmed().split('\n').size()) - 2);
}

int CaptionCount(const QString& strText)
{
    return static_cast<int>(strText.count(QRegularExpression(QStringLiteral("Figure \\d+\\. "))));
}

TEST(ManualPdf, IsAPdfOfSeveralPagesWithAnImageForEveryCaption)
{
    ASSERT_TRUE(QFile::exists(kManualPdf)) << kManualPdf.toStdString();
    EXPECT_GT(PageCount(kManualPdf), 1);
    const QString strText = PdfText(kManualPdf);
    EXPECT_TRUE(strText.startsWith(QStringLiteral("Sorvantine User Manual")))
        << strText.left(200).toStdString();
    // The UI tests' screenshots that exist at build time are shown, each with its caption.
    EXPECT_GT(CaptionCount(strText), 0);
    EXPECT_EQ(ImageCount(kManualPdf), CaptionCount(strText));
}

TEST(ManualPdf, NamesEveryMenuCommandByItsMenu)
{
    const QString strText = PdfText(kManualPdf);
    const MenuTemplate* pMenu = FindMenuTemplate(kIdrMainMenu);
    ASSERT_NE(pMenu, nullptr);
    int nCommands = 0;
    for (const MenuPopup& popup : pMenu->aPopups)
        for (const MenuItem& item : popup.aItems)
        {
            if (item.IsSeparator())
                continue;
            ++nCommands;
            const QString strCommand = QStringLiteral("%1 > %2").arg(popup.pszText, item.pszText);
            EXPECT_TRUE(strText.contains(strCommand)) << strCommand.toStdString();
        }
    EXPECT_EQ(nCommands, 13);
}

// The outline (bookmarks) names every chapter with its page, and each entry of the contents
// links to that page; poppler's XML form lists both.
TEST(ManualPdf, HasAnOutlineOfItsChaptersAndContentsThatLinkToThem)
{
    const ProcessResult result = RunProcess(QStringLiteral("pdftohtml"),
                                            {QStringLiteral("-xml"), QStringLiteral("-i"),
                                             QStringLiteral("-stdout"), QStringLiteral("-q"), kManualPdf});
    ASSERT_EQ(result.nExitCode, 0) << result.strOutput.toStdString();
    const QString& strXml = result.strOutput;
    const QRegularExpression item(QStringLiteral("<item page=\"(\\d+)\">([^<]+)</item>"));
    QStringList aChapters;
    for (auto it = item.globalMatch(strXml); it.hasNext();)
    {
        const QRegularExpressionMatch match = it.next();
        const QString strTitle = match.captured(2);
        aChapters.append(strTitle);
        if (aChapters.size() == 1)
            continue; // the title page, which the contents are on
        const QString strLink = QStringLiteral("#%1\">%2</a>").arg(match.captured(1), strTitle);
        EXPECT_TRUE(strXml.contains(strLink)) << strLink.toStdString();
    }
    for (const char* pszChapter :
         {"Sorvantine User Manual", "Map files", "Undo and redo", "Using the keyboard", "Messages"})
        EXPECT_TRUE(aChapters.contains(QString::fromLatin1(pszChapter))) << pszChapter;
}

// What the manual says of undo and the keys matches the program: Load can be undone, and the
// tables name the Edit menu's commands and keys.
TEST(ManualPdf, SaysThatLoadCanBeUndoneAndNamesTheUndoKeys)
{
    const QString strText = PdfText(kManualPdf);
    EXPECT_FALSE(strText.contains(QStringLiteral("There is no undo")));
    for (const char* pszText : {"| Edit > Undo |", "| Edit > Redo |", "Ctrl+Z Edit > Undo",
                                "Ctrl+Y, Ctrl+Shift+Z Edit > Redo", "Alt+E"})
    {
        const QString strWanted = QString::fromLatin1(pszText).remove(QLatin1Char('|')).simplified();
        EXPECT_TRUE(strText.contains(strWanted)) << pszText;
    }
}

TEST(ManualPdf, NamesEveryMessageOfThePropertyPanel)
{
    const QString strText = PdfText(kManualPdf);
    const std::string aMessages[] = {
        "The Name field is empty!",
        "The Name field cannot hold the character \"|\": map files use it to separate their fields.",
        "The Name field holds a character that a map file cannot store (",
        "The Midi field is empty!",
        "The Midi field is invalid!",
        "Empty value!",
        "Incorrect note format!",
        "Invalid decimal value!",
        "Value must be between 0 and 127!",
        "Not a valid hex number!",
        "Value must be between 00 and 7F!",
        "Midi Mapping Conflict",
        "You are trying to map a MIDI control already assigned:\nPress 'Apply' if you want to continue "
        "anyway\n"
        "Press 'Cancel' if you want to stop",
        "Midi mapping failed!",
        DeviceNotConnectedMessage(""),
        "Are you sure you want to reset to factory settings?",
        "Reset all controls to factory settings",
    };
    for (const std::string& strMessage : aMessages)
        EXPECT_TRUE(strText.contains(Simplified(strMessage))) << strMessage;
}

TEST(ManualPdf, IsWrittenWithoutScreenshotsLeavingTheFiguresOut)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString strArtifacts = folder.filePath(QStringLiteral("no-artifacts"));
    QDir().mkpath(strArtifacts);
    const QString strPdf = folder.filePath(QStringLiteral("manual.pdf"));
    const QString strDocs = QStringLiteral(SORVANTINE_SOURCE_DIR "/docs/");
    // No test binary folder: nothing is run, so no figure can be made.
    const ProcessResult result =
        RunProcess(QStringLiteral(SORVANTINE_MANUAL_TOOL),
                   {strDocs + "manual.md", strDocs + "figures.txt", strArtifacts, strPdf});
    ASSERT_EQ(result.nExitCode, 0) << result.strOutput.toStdString();
    EXPECT_TRUE(result.strOutput.contains(QStringLiteral("figure window-belvik-selected.png is not in")))
        << result.strOutput.toStdString();
    EXPECT_GT(PageCount(strPdf), 1);
    EXPECT_EQ(CaptionCount(PdfText(strPdf)), 0);
    EXPECT_EQ(ImageCount(strPdf), 0);
    EXPECT_FALSE(QFile::exists(strPdf + QStringLiteral(".partial")));
}

} // namespace
