#include "platform/qt/QtFileDialog.h"

#include "platform/MessageBox.h"
#include "platform/qt/Windows1252.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QUrl>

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

CQtFileDialogPresenter::CQtFileDialogPresenter() = default;

CQtFileDialogPresenter::~CQtFileDialogPresenter()
{
    delete m_pDialog.data();
}

FileDialogResult CQtFileDialogPresenter::Show(const FileDialogRequest& request)
{
    const bool bOpen = request.kind == FileDialogKind::Open;
    // One dialog serves every call: a dialog made for each call leaves its icons' pixmaps in
    // Qt's pixmap cache under new keys, which the cache keeps until it is full.
    QWidget* pParent = QApplication::activeWindow();
    if (m_pDialog && pParent == m_pDialog)
        pParent = m_pDialog->parentWidget();
    if (!m_pDialog)
    {
        m_pDialog = new CProgramFileDialog(pParent);
        m_pDialog->setOption(QFileDialog::DontUseNativeDialog);
        m_aSystemPlaces = m_pDialog->sidebarUrls();
    }
    else if (m_pDialog->parentWidget() != pParent)
    {
        m_pDialog->setParent(pParent, m_pDialog->windowFlags());
    }
    QFileDialog& dialog = *m_pDialog;
    dialog.setAcceptMode(bOpen ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(bOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.bOverwritePrompt);
    // The system's own titles when the program gives none.
    dialog.setWindowTitle(request.strTitle.empty()
                              ? (bOpen ? QStringLiteral("Open") : QStringLiteral("Save As"))
                              : FromWindows1252(request.strTitle));
    const QString filter = FromWindows1252(QtFilterFromWindows(request.strFilter));
    dialog.setNameFilters(filter.isEmpty() ? QStringList() : filter.split(QStringLiteral(";;")));
    dialog.setDefaultSuffix(FromWindows1252(request.strDefaultExtension));
    // Without an initial folder the dialog stays in the folder last chosen, where a new one
    // would start too; the name typed last time is not carried over.
    if (!request.strFolder.empty())
        dialog.setDirectory(FromWindows1252(PlatformPath(request.strFolder)));
    dialog.selectFile(FromWindows1252(request.strFileName));
    QList<QUrl> aPlaces = m_aSystemPlaces;
    for (const std::string& strPlace : request.aPlaces)
        aPlaces.append(QUrl::fromLocalFile(FromWindows1252(PlatformPath(strPlace))));
    dialog.setSidebarUrls(aPlaces);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ToWindows1252(QDir::toNativeSeparators(dialog.selectedFiles().front()));
}

} // namespace platform::qt
