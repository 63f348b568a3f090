// The main window as a user meets it before any map: layout, menu, small screens, Enter, the
// close question, a missing library, the about box and the manual.

#include "app/SorvantineApp.h"
#include "app/SorvantineDlg.h"
#include "device/DeviceMessages.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/System.h"
#include "platform/qt/QtMessageBox.h"
#include "res/DialogTemplates.h"
#include "res/ResourceIds.h"
#include "support/Artifacts.h"
#include "support/ConsoleProcess.h"
#include "support/ScriptedHooks.h"
#include "widgets/Label.h"
#include "widgets/PictureControl.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace
{

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using platform::MessageBoxResult;

class MainWindowTest : public test_support::CScriptedBoxes, public testing::Test
{
protected:
    MainWindowTest()
    {
        m_pBoxes->SetUnscriptedHandler(
            [](const platform::MessageBoxRequest& request)
            {
                ADD_FAILURE() << "unexpected box: " << request;
                return MessageBoxResult::Cancel;
            });
    }

    CConsoleProcess m_console;
};

TEST_F(MainWindowTest, TemplateIsLaidOutAt96DotsPerInch)
{
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    // The panel's controls (all hidden ones but the pictures) are made only once they are needed.
    for (const DialogControl& control : FindDialogTemplate(kIddMain)->aControls)
    {
        if ((control.nStyle & kCtlHidden) && control.eClass != ControlClass::Picture)
        {
            EXPECT_EQ(dlg.CreatedItem(control.nId), nullptr) << control.nId;
        }
    }
    // The dialog font is 8 points = 11 pixels whatever the system's scaling; its base units are
    // those of that font.
    EXPECT_EQ(dlg.TemplateFont().pixelSize(), 11);
    EXPECT_EQ(dlg.Units().nCharHeight, 13);
    EXPECT_GE(dlg.Units().nCharWidth, 5);
    EXPECT_LE(dlg.Units().nCharWidth, 7);

    const DialogTemplate* pTemplate = FindDialogTemplate(kIddMain);
    ASSERT_NE(pTemplate, nullptr);
    for (int nId : {kIdcUserMidi, kIdcControlSelector, kIdcApply, kIdcHeaderFactory})
    {
        const DialogControl* pControl = FindDialogControl(*pTemplate, nId);
        ASSERT_NE(pControl, nullptr);
        QWidget* pWidget = dlg.GetDlgItem(nId);
        ASSERT_NE(pWidget, nullptr) << nId;
        const int nWidth = dlg.Units().nCharWidth;
        const int nHeight = dlg.Units().nCharHeight;
        const auto round = [](int nValue, int nMul, int nDiv) { return (nValue * nMul + nDiv / 2) / nDiv; };
        const QRect expected(round(pControl->rc.nLeft, nWidth, 4), round(pControl->rc.nTop, nHeight, 8),
                             round(pControl->rc.nLeft + pControl->rc.nWidth, nWidth, 4) -
                                 round(pControl->rc.nLeft, nWidth, 4),
                             round(pControl->rc.nTop + pControl->rc.nHeight, nHeight, 8) -
                                 round(pControl->rc.nTop, nHeight, 8));
        if (nId == kIdcControlSelector)
        {
            // A closed drop-down list is one line high; its template height is the open list's.
            EXPECT_EQ(pWidget->geometry().topLeft(), expected.topLeft());
            EXPECT_EQ(pWidget->width(), expected.width());
            EXPECT_EQ(pWidget->height(), pWidget->sizeHint().height());
            EXPECT_LT(pWidget->height(), expected.height());
        }
        else
        {
            EXPECT_EQ(pWidget->geometry(), expected) << nId;
        }
        // The panel's edit fields have the 10-point edit font, everything else the dialog's.
        EXPECT_EQ(pWidget->font().pixelSize(), nId == kIdcUserMidi ? 13 : 11) << nId;
    }
    // The editor's reference rectangle: field 1049 moved left by 2 and up by 43.
    const QRect midi = dlg.GetDlgItem(kIdcUserMidi)->geometry();
    EXPECT_EQ(dlg.ReferenceRect(), QRect(QPoint(midi.left() - 2, midi.top() - 43), midi.bottomRight()));
    EXPECT_EQ(dlg.GetDlgItem(kIdcResetAll)->toolTip(), "Reset all controls to factory settings");
    // Nothing but the start picture and the menu shows before a map is open.
    EXPECT_TRUE(dlg.GetDlgItem(kIdcStartPicture)->isVisible());
    test_support::SaveScreenshot(dlg, "window-start.png");
    for (int nId : {kIdcPicture, kIdcPanelPicture, kIdcApply, kIdcUserMidi, kIdcControlSelector})
        EXPECT_FALSE(dlg.GetDlgItem(nId)->isVisible()) << nId;
}

TEST_F(MainWindowTest, MenuStartsWithOnlyNewAmongTheFileItems)
{
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    const struct
    {
        int nCommand;
        const char* pszText;
        bool bEnabled;
    } items[] = {{kCmdFileNew, "New", true},
                 {kCmdFileLoad, "Load", false},
                 {kCmdFileReset, "Reset", false},
                 {kCmdFileSave, "Save", false},
                 {kCmdFileSaveAs, "Save As...", false},
                 {kCmdFilePrint, "Print", false},
                 {kCmdOptionsLearn, "Learn", true},
                 {kCmdHelpAbout, "About Sorvantine", true},
                 {kCmdHelpManual, "Open Manual", true}};
    for (const auto& item : items)
    {
        QAction* pAction = dlg.MenuItem(item.nCommand);
        ASSERT_NE(pAction, nullptr) << item.pszText;
        EXPECT_EQ(pAction->text(), QString::fromLatin1(item.pszText));
        EXPECT_EQ(pAction->isEnabled(), item.bEnabled) << item.pszText;
    }
}

TEST_F(MainWindowTest, EnterNeverClosesTheWindow)
{
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QTest::keyClick(&dlg, Qt::Key_Return);
    QTest::keyClick(&dlg, Qt::Key_Enter);
    EXPECT_FALSE(dlg.HasEnded());
    QTest::keyClick(&dlg, Qt::Key_Escape); // no map: closes without a question
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.Result(), 0);
}

TEST_F(MainWindowTest, CloseAsksOnlyForAModifiedOpenMap)
{
    const std::string strQuestion = "Do you want to save a copy of your current midi map before exiting ?";
    {
        CSorvantineDlg dlg; // unchanged open map: no question
        ASSERT_TRUE(dlg.Create());
        dlg.State().map.m_bMapOpen = true;
        dlg.close();
        EXPECT_TRUE(dlg.HasEnded());
    }
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.State().map.m_bMapOpen = true;
    dlg.State().map.m_bModified = true;
    m_pBoxes->Answer(MessageBoxResult::Cancel);
    dlg.close();
    EXPECT_FALSE(dlg.HasEnded()); // Cancel keeps the window
    m_pBoxes->Answer(MessageBoxResult::No);
    dlg.close();
    EXPECT_TRUE(dlg.HasEnded());
    EXPECT_EQ(dlg.Result(), 0);
    const auto shown = m_pBoxes->TakeShown();
    ASSERT_EQ(shown.size(), 2u);
    for (const auto& box : shown)
    {
        EXPECT_EQ(box.strText, strQuestion);
        EXPECT_EQ(box.strCaption, "Sorvantine");
        EXPECT_EQ(box.buttons, MessageBoxButtons::YesNoCancel);
    }
}

TEST_F(MainWindowTest, ASaveThatFailsOnClosingKeepsTheWindowACancelledOneCloses)
{
    auto pDialogs = std::make_shared<platform::CScriptedFileDialogs>();
    platform::CFileDialogPresenterScope dialogScope(pDialogs);
    ASSERT_TRUE(m_console.Serve("ardo"));
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    dlg.OnCommand(kCmdFileNew);
    ASSERT_TRUE(dlg.State().map.m_bMapOpen);
    dlg.State().map.m_bModified = true;

    // Yes, then a file that cannot be written: the save says so and the map stays open.
    m_pBoxes->Answer(MessageBoxResult::Yes);
    m_pBoxes->Answer(MessageBoxResult::Ok);
    pDialogs->Answer((m_console.Folder() / "no-such-folder" / "mine.ms").string());
    dlg.close();
    EXPECT_FALSE(dlg.HasEnded());
    const auto aShown = m_pBoxes->TakeShown();
    ASSERT_EQ(aShown.size(), 2u);
    EXPECT_NE(aShown[1].strText.find("could not be saved"), std::string::npos) << aShown[1].strText;

    // Yes, then the file dialog cancelled: the window closes, as it always did.
    m_pBoxes->Answer(MessageBoxResult::Yes);
    pDialogs->Cancel();
    dlg.close();
    EXPECT_TRUE(dlg.HasEnded());
}

TEST_F(MainWindowTest, MissingLibraryShowsTheDriverMessageAndEnds)
{
    m_pBoxes->Answer(MessageBoxResult::Ok);
    CSorvantineDlg dlg(nullptr, "NoSuchDJLibrary.dll");
    EXPECT_FALSE(dlg.Create());
    EXPECT_EQ(dlg.Result(), -1);
    const auto shown = m_pBoxes->TakeShown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].strText, kDriverMissingMessage);
    EXPECT_EQ(shown[0].strCaption, "Sorvantine");
    EXPECT_EQ(shown[0].icon, MessageBoxIcon::Error);
}

TEST_F(MainWindowTest, AboutBoxShowsTheVersion)
{
    CSorvantineDlg dlg;
    ASSERT_TRUE(dlg.Create());
    QString strTitle, strVersion;
    QSize iconControl, iconShown;
    QTimer::singleShot(0,
                       [&]
                       {
                           auto* pAbout = qobject_cast<CTemplateDialog*>(QApplication::activeModalWidget());
                           ASSERT_NE(pAbout, nullptr);
                           strTitle = pAbout->windowTitle();
                           if (auto* pVersion = pAbout->Item<CLabel>(kIdcAboutVersion))
                               strVersion = pVersion->text();
                           if (auto* pIcon = pAbout->Item<CPictureControl>(kIdcAboutIcon))
                           {
                               iconControl = pIcon->size();
                               iconShown = pIcon->pixmap().size();
                           }
                           pAbout->EndDialog(1);
                       });
    dlg.OnCommand(kCmdHelpAbout);
    EXPECT_EQ(strTitle, "About Sorvantine");
    EXPECT_EQ(strVersion, "Sorvantine Version 1.0");
    // The whole icon shows, at the large-icon size (not the corner of a larger picture).
    EXPECT_EQ(iconControl, QSize(32, 32));
    EXPECT_EQ(iconShown, QSize(32, 32));
}

// Help > Open Manual (and F1) hands the manual to the shell, maximised; a manual that is not
// there, or that nothing can show, is named in a box.
TEST_F(MainWindowTest, OpenManualAsksTheShellForTheManualOrSaysWhyItCannot)
{
    const std::string strProgramFiles = m_console.Folder().string();
    const std::string strManual =
        strProgramFiles + "/Velmaran/Audio/Mixdeck Series/Sorvantine/Manual/Sorvantine_User_Manual_1_0.pdf";
    ::unsetenv("ProgramFiles");
    ::setenv("SORVANTINE_PROGRAM_FILES", strProgramFiles.c_str(), 1);
    const struct
    {
        const char* pszCase;
        bool bFile;
        bool bShellOpens;
        bool bByKey;
        const char* pszBoxStart; // empty: no box
    } aCases[] = {
        {"opened", true, true, false, ""},
        {"opened with F1", true, true, true, ""},
        {"no file", false, true, false, "The manual cannot be opened: there is no file\n"},
        {"no viewer", true, false, true, "The manual\n"},
    };
    for (const auto& test : aCases)
    {
        SCOPED_TRACE(test.pszCase);
        std::filesystem::remove(strManual);
        if (test.bFile)
        {
            std::filesystem::create_directories(std::filesystem::path(strManual).parent_path());
            std::ofstream(strManual) << "%PDF-1.4\n";
        }
        std::vector<std::pair<std::string, bool>> aOpened;
        platform::SetShellOpenHook(
            [&](const std::string& strTarget, bool bMaximised)
            {
                aOpened.emplace_back(strTarget, bMaximised);
                return test.bShellOpens;
            });
        if (*test.pszBoxStart)
            m_pBoxes->Answer(MessageBoxResult::Ok);
        {
            CSorvantineDlg dlg;
            ASSERT_TRUE(dlg.Create());
            dlg.show();
            QApplication::setActiveWindow(&dlg);
            if (test.bByKey)
                QTest::keyClick(&dlg, Qt::Key_F1);
            else
                dlg.OnCommand(kCmdHelpManual);
        }
        platform::SetShellOpenHook(nullptr);

        const auto aBoxes = m_pBoxes->TakeShown();
        if (test.bFile)
        {
            ASSERT_EQ(aOpened.size(), 1u);
            EXPECT_EQ(
                aOpened[0].first,
                strProgramFiles +
                    "\\Velmaran\\Audio\\Mixdeck Series\\Sorvantine\\Manual\\Sorvantine_User_Manual_1_0.pdf");
            EXPECT_TRUE(aOpened[0].second);
        }
        else
        {
            EXPECT_TRUE(aOpened.empty());
        }
        if (!*test.pszBoxStart)
        {
            EXPECT_TRUE(aBoxes.empty());
            continue;
        }
        ASSERT_EQ(aBoxes.size(), 1u);
        EXPECT_EQ(aBoxes[0].strCaption, "Sorvantine");
        EXPECT_EQ(aBoxes[0].strText.rfind(test.pszBoxStart, 0), 0u) << aBoxes[0].strText;
        EXPECT_NE(aBoxes[0].strText.find(strManual), std::string::npos) << aBoxes[0].strText;
    }
    ::unsetenv("SORVANTINE_PROGRAM_FILES");
}

} // namespace

namespace
{

TEST(ProgramName, ABoxWithoutCaptionShowsTheProgramsName)
{
    const QString strBefore = QCoreApplication::applicationName();
    NameApplication();
    platform::CMessageBoxPresenterScope scope(std::make_shared<platform::qt::CQtMessageBoxPresenter>());
    QString strTitle;
    QTimer::singleShot(0,
                       [&strTitle]
                       {
                           auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                           ASSERT_NE(pBox, nullptr);
                           strTitle = pBox->windowTitle();
                           pBox->accept();
                       });
    platform::ShowMessageBox("One compatible device was detected.", "");
    EXPECT_EQ(strTitle, "Sorvantine");
    QCoreApplication::setApplicationName(strBefore);
}

} // namespace
