#pragma once

#include "platform/FileDialog.h"
#include "platform/ScriptedAnswers.h"

#include <ostream>

namespace platform
{

// Test presenter: records every dialog shown and answers from a queue of scripted answers (a
// path or cancel), so that no test ever waits for a modal dialog. A dialog with no answer left
// is recorded as well and handed to the unscripted handler, which by default prints it and
// aborts the process.
class CScriptedFileDialogs final : public IFileDialogPresenter,
                                   public CScriptedAnswers<FileDialogRequest, FileDialogResult>
{
public:
    CScriptedFileDialogs();

    // Queues a cancelled dialog (Answer queues a path; the default extension is still appended).
    void Cancel() { Answer(std::nullopt); }

    FileDialogResult Show(const FileDialogRequest& request) override { return Take(request); }
};

// Prints a dialog in test failure messages.
std::ostream& operator<<(std::ostream& stream, const FileDialogRequest& request);

// Installs a presenter for the lifetime of the object, then puts back the previous one.
class CFileDialogPresenterScope
{
public:
    explicit CFileDialogPresenterScope(std::shared_ptr<IFileDialogPresenter> pPresenter)
        : m_pPrevious(SetFileDialogPresenter(std::move(pPresenter)))
    {
    }
    ~CFileDialogPresenterScope() { SetFileDialogPresenter(std::move(m_pPrevious)); }
    CFileDialogPresenterScope(const CFileDialogPresenterScope&) = delete;
    CFileDialogPresenterScope& operator=(const CFileDialogPresenterScope&) = delete;

private:
    std::shared_ptr<IFileDialogPresenter> m_pPrevious;
};

} // namespace platform
