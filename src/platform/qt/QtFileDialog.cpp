#include "platform/qt/QtFileDialog.h"

#include "platform/MessageBox.h"
#include "platform/qt/Windows1252.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace platform::qt
{
namespace
{

class CProgramFileDialog final : public QFileDialog
{
public:
    explicit CProgramFileDialog(QWidget* pParent) : QFileDialog(pParent) {}

    void accept() override
    {
        for (const QString& file : selectedFiles())
            if (!ToWindows1252(file))
            {
                ShowMessageBox("This file name contains characters that cannot be used here.", "",
                               MessageBoxButtons::Ok, MessageBoxIcon::Warning);
                return;
            }
        QFileDialog::accept();
    }
};

} // namespace

FileDialogResult CQtFileDialogPresenter::Show(const FileDialogRequest& request)
{
    const bool bOpen = request.kind == FileDialogKind::Open;
    CProgramFileDialog dialog(QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.bOverwritePrompt);
    // The system's own titles when the program gives none.
    dialog.setWindowTitle(request.strTitle.empty()
                              ? (bOpen ? QStringLiteral("Open") : QStringLiteral("Save As"))
                              : FromWindows1252(request.strTitle));
    const QString filter = FromWindows1252(QtFilterFromWindows(request.strFilter));
    if (!filter.isEmpty())
        dialog.setNameFilters(filter.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(FromWindows1252(request.strDefaultExtension));
    if (!request.strFolder.empty())
        dialog.setDirectory(FromWindows1252(PlatformPath(request.strFolder)));
    if (!request.strFileName.empty())
        dialog.selectFile(FromWindows1252(request.strFileName));

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ToWindows1252(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

} // namespace platform::qt
