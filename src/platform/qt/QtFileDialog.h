#pragma once

#include "platform/FileDialog.h"

#include <QFileDialog>
#include <QList>
#include <QPointer>
#include <QUrl>

namespace platform::qt
{

// Shows each dialog as a modal QFileDialog (Qt's own, the same on every platform) with the
// title, filter, default extension, initial name and folder asked for. A chosen name with
// characters Windows-1252 has not is refused with a message and the dialog stays open, since
// the program could not name that file. Needs a QApplication; runs on its thread.
class CQtFileDialogPresenter final : public IFileDialogPresenter
{
public:
    CQtFileDialogPresenter();
    ~CQtFileDialogPresenter() override;
    FileDialogResult Show(const FileDialogRequest& request) override;

private:
    // Made at the first call and kept (a window that owns it may take it along when it goes).
    QPointer<QFileDialog> m_pDialog;
    QList<QUrl> m_aSystemPlaces; // the places Qt offers by itself
};

} // namespace platform::qt
