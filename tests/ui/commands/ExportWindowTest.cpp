// File > Print in the real main window against a console of the test's own: both files of each
// model in each view tab, the message captions on the commands picture, the window as it was
// afterwards, the Belvik's live layers, and a picture that is the window's own drawing whatever
// covers the window.

#include "app/SorvantineDlg.h"
#include "commands/PictureExport.h"
#include "editor/picture/ControllerPicture.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/qt/Windows1252.h"
#include "res/NamesLayout.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/ScriptedHooks.h"
#include "widgets/Label.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QImage>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

std::uint32_t Le32(const std::vector<std::uint8_t>& aBytes, std::size_t nAt)
{
    return aBytes[nAt] | aBytes[nAt + 1] << 8 | aBytes[nAt + 2] << 16 |
           static_cast<std::uint32_t>(aBytes[nAt + 3]) << 24;
}

// The headers of a file of nWidth x nHeight pixels at 24 bits, rows bottom-up, and its pixels.
QImage CheckedBmp(const fs::path& path, int nWidth, int nHeight)
{
    std::ifstream stream(path, std::ios::binary);
    const std::vector<std::uint8_t> aBytes{std::istreambuf_iterator<char>(stream),
                                           std::istreambuf_iterator<char>()};
    const std::uint32_t nRow = (static_cast<std::uint32_t>(nWidth) * 3 + 3) / 4 * 4;
    EXPECT_EQ(aBytes.size(), 54 + nRow * static_cast<std::uint32_t>(nHeight)) << path;
    if (aBytes.size() < 54)
        return {};
    EXPECT_EQ(aBytes[0], 'B');
    EXPECT_EQ(aBytes[1], 'M');
    EXPECT_EQ(Le32(aBytes, 2), aBytes.size());
    EXPECT_EQ(Le32(aBytes, 10), 54u);
    EXPECT_EQ(Le32(aBytes, 14), 40u);
    EXPECT_EQ(Le32(aBytes, 18), static_cast<std::uint32_t>(nWidth));
    EXPECT_EQ(Le32(aBytes, 22), static_cast<std::uint32_t>(nHeight)); // positive: bottom-up
    EXPECT_EQ(aBytes[26] | aBytes[27] << 8, 1);                       // planes
    EXPECT_EQ(aBytes[28] | aBytes[29] << 8, 24);                      // bits per pixel
    EXPECT_EQ(Le32(aBytes, 30), 0u);                                  // uncompressed
    EXPECT_EQ(Le32(aBytes, 34), nRow * static_cast<std::uint32_t>(nHeight));
    return QImage(QString::fromStdString(path.string()), "BMP").convertToFormat(QImage::Format_RGB32);
}

struct ExportCase
{
    const char* pszModel;
    int nViewTab;
};

void PrintTo(const ExportCase& c, std::ostream* pStream)
{
    *pStream << c.pszModel << " tab " << c.nViewTab;
}

class ExportWindowTest : public test_support::CScriptedHooks, public testing::Test
{
protected:
    ExportWindowTest()
    {
        m_pBoxes->SetUnscriptedHandler(
            [](const platform::MessageBoxRequest& request)
            {
                ADD_FAILURE() << "unexpected box: " << request;
                return platform::MessageBoxResult::Cancel;
            });
        ::setenv("SORVANTINE_PROGRAM_FILES", m_console.Folder().string().c_str(), 1);
        // A blinking text cursor would tell two screenshots apart.
        QApplication::setCursorFlashTime(0);
    }
    ~ExportWindowTest() override
    {
        QApplication::setCursorFlashTime(m_nCursorFlashTime);
        ::unsetenv("SORVANTINE_PROGRAM_FILES");
    }

    // A console with one device of the model (its shift and ctrl state set first) and a window
    // with its map open in the view tab.
    void Open(const char* pszModel, int nViewTab, const std::vector<std::string>& aConsoleCommands = {})
    {
        ASSERT_TRUE(m_console.Serve(pszModel));
        for (const std::string& strCommand : aConsoleCommands)
            ASSERT_EQ(m_console.Run(strCommand), 0) << m_console.Output();
        m_pDlg = std::make_unique<CSorvantineDlg>();
        ASSERT_TRUE(m_pDlg->Create());
        m_pDlg->OnCommand(kCmdFileNew);
        ASSERT_TRUE(Dlg().State().map.m_bMapOpen);
        m_pDlg->OnCommand(kIdcViewTabButtons + nViewTab - 1);
        ASSERT_EQ(Dlg().Editor()->Panel().ViewTab(), nViewTab);
    }
    CSorvantineDlg& Dlg() { return *m_pDlg; }
    CControllerPicture& Picture() { return *Dlg().Picture(); }

    QImage Shot()
    {
        QApplication::processEvents();
        return Dlg().grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // File > Print answering both dialogs; the commands picture comes back.
    QImage Print(const std::string& strName)
    {
        m_pDialogs->Answer((m_console.Folder() / (strName + "-commands")).string());
        m_pDialogs->Answer((m_console.Folder() / (strName + "-names")).string());
        Dlg().OnCommand(kCmdFilePrint);
        const auto aShown = m_pDialogs->TakeShown();
        EXPECT_EQ(aShown.size(), 2u);
        if (aShown.size() == 2)
        {
            EXPECT_EQ(aShown[0].strTitle, kCommandsDialogTitle);
            EXPECT_EQ(aShown[1].strTitle, kNamesDialogTitle);
        }
        const QImage names = CheckedBmp(m_console.Folder() / (strName + "-names.bmp"), kNamesPictureWidth,
                                        kNamesPictureHeight);
        EXPECT_EQ(names.size(), QSize(kNamesPictureWidth, kNamesPictureHeight));
        const QImage commands = CheckedBmp(m_console.Folder() / (strName + "-commands.bmp"),
                                           kCommandsPictureWidth, kCommandsPictureHeight);
        EXPECT_EQ(commands.size(), QSize(kCommandsPictureWidth, kCommandsPictureHeight));
        test_support::SaveArtifact(commands, QString::fromStdString(strName) + "-commands.png");
        // The files themselves too: the Windows build's are compared with the Linux build's.
        if (const QString strFolder = test_support::ArtifactsFolder(); !strFolder.isEmpty())
            for (const char* pszPart : {"-commands.bmp", "-names.bmp"})
            {
                const std::string strFile = strName + pszPart;
                std::error_code error;
                std::filesystem::copy_file(m_console.Folder() / strFile,
                                           std::filesystem::path(strFolder.toStdString()) /
                                               ("print-" + strFile),
                                           std::filesystem::copy_options::overwrite_existing, error);
            }
        return commands;
    }

    // Where a caption's text lies in the export when it shows strText on one line: its place,
    // widened to the text away from the side it is aligned to.
    QRect TextPlace(ControlKind kind, int nNumber, const std::string& strText)
    {
        const CLabel* pCaption = Picture().Caption(kind, nNumber);
        QRect rc = pCaption->geometry();
        const int nWidth = QFontMetrics(CControllerPicture::ExportCaptionFont(pCaption->font()))
                               .horizontalAdvance(platform::qt::FromWindows1252(strText));
        if (nWidth <= rc.width())
            return rc;
        if (pCaption->GetTextStyle() == CLabel::TextStyle::Right)
            rc.setLeft(rc.right() + 1 - nWidth);
        else
            rc.setWidth(nWidth);
        return rc;
    }

    // The picture area as the window draws it with strText alone at a caption's place: the window
    // without that caption (and without the caption of the button under an LED's), with a label
    // like the caption, in the export's font, drawing strText over it.
    QImage ExpectedCaption(ControlKind kind, int nNumber, const std::string& strText)
    {
        CLabel* pCaption = Picture().Caption(kind, nNumber);
        CLabel* pUnder =
            kind == ControlKind::Led
                ? Picture().Caption(ControlKind::Button,
                                    Dlg().State().map.m_aLedButtons[static_cast<std::size_t>(nNumber - 1)])
                : nullptr;
        const bool bShown = pCaption->isVisible();
        const bool bUnderShown = pUnder != nullptr && pUnder->isVisible();
        pCaption->hide();
        if (pUnder != nullptr)
            pUnder->hide();
        const PicturePixels background =
            Picture().RenderPictureArea(kCommandsPictureWidth, kCommandsPictureHeight);
        pCaption->setVisible(bShown);
        if (pUnder != nullptr)
            pUnder->setVisible(bUnderShown);

        QImage image(kCommandsPictureWidth, kCommandsPictureHeight, QImage::Format_RGB32);
        std::memcpy(image.bits(), background.aPixels.data(), background.aPixels.size() * 4);
        // A little wider than the text, so that the label does not wrap it.
        const bool bRight = pCaption->GetTextStyle() == CLabel::TextStyle::Right;
        const QRect rcLabel =
            TextPlace(kind, nNumber, strText).adjusted(bRight ? -4 : 0, 0, bRight ? 0 : 4, 0);
        CLabel label(nullptr, -1, QString(), pCaption->GetTextStyle());
        label.SetFontDescription(pCaption->Description())
            .SetTextColour(pCaption->TextColour())
            .SetTransparent(true);
        label.setFont(CControllerPicture::ExportCaptionFont(label.font()));
        label.resize(rcLabel.size());
        label.SetText(platform::qt::FromWindows1252(strText));
        label.render(&image, rcLabel.topLeft(), QRegion(), QWidget::DrawChildren);
        return image;
    }

    void ExpectCaption(const QImage& commands, ControlKind kind, int nNumber, const std::string& strText)
    {
        ASSERT_NE(Picture().Caption(kind, nNumber), nullptr);
        const QRect rc = TextPlace(kind, nNumber, strText);
        EXPECT_EQ(commands.copy(rc), ExpectedCaption(kind, nNumber, strText).copy(rc))
            << KindText(kind) << " " << nNumber << " should read \"" << strText << "\"";
    }

    const Control& ControlOf(ControlKind kind, int nNumber)
    {
        const CMapState& map = Dlg().State().map;
        return map.m_aControls[static_cast<std::size_t>(map.RowOfSelection(kind, nNumber))];
    }

    const int m_nCursorFlashTime = QApplication::cursorFlashTime();
    CConsoleProcess m_console;
    std::unique_ptr<CSorvantineDlg> m_pDlg;
};

class ExportEveryTabTest : public ExportWindowTest, public testing::WithParamInterface<ExportCase>
{
};

TEST_P(ExportEveryTabTest, BothPicturesAreWrittenWithTheMessagesAndTheWindowStaysAsItWas)
{
    const ExportCase& c = GetParam();
    Open(c.pszModel, c.nViewTab);
    const QImage before = Shot();
    const QImage commands = Print(std::string(c.pszModel) + "-tab" + std::to_string(c.nViewTab));
    EXPECT_TRUE(Shot() == before);

    const CMapState& map = Dlg().State().map;
    const auto Decimal = [&](ControlKind kind, int nNumber)
    {
        const Control& control = ControlOf(kind, nNumber);
        const bool bControlChange = kind == ControlKind::Pot || kind == ControlKind::Fader;
        EXPECT_EQ(control.m_strUserMsgType, bControlChange ? "CC" : "Note On");
        return std::string(bControlChange ? "CC " : "NO ") + control.m_strUserData1;
    };
    if (c.nViewTab == 1)
    {
        ExpectCaption(commands, ControlKind::Button, 1, Decimal(ControlKind::Button, 1));
        ExpectCaption(commands, ControlKind::Fader, 3, Decimal(ControlKind::Fader, 3));
        if (map.m_nModel == 1)
            ExpectCaption(commands, ControlKind::Button, 9,
                          Decimal(ControlKind::Button, 9)); // a hidden shift member
        return;
    }
    // Only the LEDs of the tab's half; they lie on the caption places of their buttons, which
    // show no caption of their own.
    const int nHalf = map.m_nLedCount / 2;
    const int nFirst = c.nViewTab == 2 ? 1 : nHalf + 1;
    for (int nLed = nFirst; nLed < nFirst + nHalf; ++nLed)
        ExpectCaption(commands, ControlKind::Led, nLed, Decimal(ControlKind::Led, nLed));
}

INSTANTIATE_TEST_SUITE_P(BothModels, ExportEveryTabTest,
                         testing::Values(ExportCase{"ardo", 1}, ExportCase{"ardo", 2}, ExportCase{"ardo", 3},
                                         ExportCase{"belvik", 1}, ExportCase{"belvik", 2},
                                         ExportCase{"belvik", 3}),
                         [](const testing::TestParamInfo<ExportCase>& info) {
                             return std::string(info.param.pszModel) + "Tab" +
                                    std::to_string(info.param.nViewTab);
                         });

TEST_F(ExportWindowTest, HexViewCaptionsAndTheBelvikLayersComeBackWithASelectedStateTwin)
{
    Open("belvik", 1, {"shift A on", "ctrl 2"});
    Dlg().OnCommand(kIdcButtonHotSpotFirst + 61); // state switch S04, in place of push button 1
    Dlg().OnCommand(kIdcHexView);
    ASSERT_FALSE(Dlg().State().map.m_bDecimalView);
    ASSERT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, 62));
    ASSERT_FALSE(Picture().IsHotSpotVisible(ControlKind::Button, 1));
    ASSERT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, 9));
    ASSERT_TRUE(Picture().IsHotSpotVisible(ControlKind::Pot, 3));
    const QImage before = Shot();

    const QImage commands = Print("belvik-layers");
    EXPECT_TRUE(Shot() == before);
    EXPECT_TRUE(Picture().IsHotSpotVisible(ControlKind::Button, 9));
    EXPECT_FALSE(Picture().Caption(ControlKind::Button, 8)->isVisibleTo(Dlg().Client()));
    EXPECT_FALSE(Picture().Caption(ControlKind::Pot, 1)->isVisibleTo(Dlg().Client()));
    // The hidden members show their messages too: push button 1 under S04, deck A's shift-off pad.
    for (int nButton : {1, 8, 62})
        ExpectCaption(commands, ControlKind::Button, nButton,
                      ControlOf(ControlKind::Button, nButton).m_strUserMidi);
}

TEST_F(ExportWindowTest, ThePictureIsTheWindowsOwnDrawingWhateverCoversIt)
{
    Open("ardo", 1);
    Dlg().show();
    const QImage plain = Print("plain");

    // Another window over the picture, and the window half off the screen.
    QWidget cover;
    cover.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    cover.setAutoFillBackground(true);
    cover.setPalette(QPalette(QColor(255, 0, 255)));
    cover.setGeometry(Dlg().geometry());
    cover.show();
    cover.raise();
    Dlg().move(-400, -300);
    QApplication::processEvents();
    EXPECT_TRUE(Print("covered") == plain);
}

} // namespace
