#include "platform/qt/QtFileDialog.h"
#include "platform/ScriptedMessageBox.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>

namespace
{

using platform::FileDialogKind;
using platform::FileDialogRequest;

// Runs `act` on the file dialog once it is shown (from the dialog's own event loop).
void WhenShown(std::function<void(QFileDialog&)> act)
{
    auto* pTimer = new QTimer(qApp);
    QObject::connect(pTimer, &QTimer::timeout,
                     [pTimer, act]
                     {
                         auto* pDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                         if (!pDialog || !pDialog->isVisible())
                             return;
                         pTimer->stop();
                         pTimer->deleteLater();
                         act(*pDialog);
                     });
    pTimer->start(10);
}

// Types a name into the dialog's file name field, as the user would.
void Type(QFileDialog& dialog, const QString& name)
{
    auto* pEdit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(pEdit);
    pEdit->setText(name);
}

struct TempFolder
{
    TempFolder()
        : path(std::filesystem::temp_directory_path() /
               ("sorvantine-qtdialog-" +
                std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
    {
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    const std::filesystem::path path;
};

TEST(QtFileDialog, SaveDialogShowsTheRequestAndAddsTheDefaultExtension)
{
    TempFolder temp;
    // The folder as the program names it: Windows-1252, with backslashes.
    const std::string strFolder = temp.path.string() + "\\Caf\xE9 Maps";
    ASSERT_TRUE(platform::CreateFolders(strFolder));

    QString title, directory, typed;
    QStringList filters;
    bool bConfirmOverwrite = false;
    QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
    WhenShown(
        [&](QFileDialog& dialog)
        {
            title = dialog.windowTitle();
            filters = dialog.nameFilters();
            directory = dialog.directory().absolutePath();
            typed = QFileInfo(dialog.selectedFiles().value(0)).fileName();
            bConfirmOverwrite = !dialog.testOption(QFileDialog::DontConfirmOverwrite);
            mode = dialog.acceptMode();
            Type(dialog, QStringLiteral("My map"));
            static_cast<QDialog&>(dialog).accept();
        });
    platform::qt::CQtFileDialogPresenter presenter;
    const auto result = presenter.Show({.kind = FileDialogKind::Save,
                                        .strTitle = "Save \x93map\x94",
                                        .strFilter = "MS Files (*.ms)|*.ms|All Files|*.*||",
                                        .strDefaultExtension = ".ms",
                                        .strFileName = "Map.ms",
                                        .strFolder = strFolder,
                                        .bOverwritePrompt = true});

    EXPECT_EQ(title, QString::fromUtf8("Save \u201Cmap\u201D"));
    EXPECT_EQ(filters, QStringList({"MS Files (*.ms)", "All Files (*.*)"}));
    EXPECT_EQ(directory, QString::fromStdString(temp.path.string()) + QString::fromUtf8("/Caf\u00E9 Maps"));
    EXPECT_EQ(typed, "Map.ms");
    EXPECT_TRUE(bConfirmOverwrite);
    EXPECT_EQ(mode, QFileDialog::AcceptSave);
    EXPECT_EQ(result, temp.path.string() + "/Caf\xE9 Maps/My map.ms");
}

// A name the program could not keep is refused and the dialog stays open; here the user then
// cancels. An open dialog without a title has the system's.
TEST(QtFileDialog, NameOutsideTheCodePageIsRefusedAndCancelGivesNothing)
{
    TempFolder temp;
    auto pBoxes = std::make_shared<platform::CScriptedMessageBoxes>();
    platform::CMessageBoxPresenterScope scope(pBoxes);
    pBoxes->Answer(platform::MessageBoxResult::Ok);

    QString title;
    bool bStillOpen = false;
    QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
    WhenShown(
        [&](QFileDialog& dialog)
        {
            title = dialog.windowTitle();
            fileMode = dialog.fileMode();
            dialog.setFileMode(QFileDialog::AnyFile); // lets the name be taken without the file existing
            Type(dialog, QString::fromUtf8("\u65E5\u672C.ms"));
            static_cast<QDialog&>(dialog).accept();
            bStillOpen = dialog.isVisible() && dialog.result() != QDialog::Accepted;
            dialog.reject();
        });
    platform::qt::CQtFileDialogPresenter presenter;
    const auto result = presenter.Show({.kind = FileDialogKind::Open,
                                        .strFilter = "MS Files (*.ms)|*.ms||",
                                        .strDefaultExtension = ".ms",
                                        .strFolder = temp.path.string(),
                                        .bHideReadOnly = true,
                                        .bOverwritePrompt = true});

    EXPECT_EQ(result, std::nullopt);
    EXPECT_EQ(title, "Open");
    EXPECT_EQ(fileMode, QFileDialog::ExistingFile);
    EXPECT_TRUE(bStillOpen);
    ASSERT_EQ(pBoxes->Shown().size(), 1u);
    EXPECT_EQ(pBoxes->Shown()[0].icon, platform::MessageBoxIcon::Warning);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
