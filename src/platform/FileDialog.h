#pragma once

// The common file dialogs: one call to choose a file to open, one to choose a file to save to.
// Paths and texts are Windows-1252, in the program's own form (folders of "%ProgramFiles%..."
// may use backslashes on posix too). Open the chosen file through ToFileSystemPath.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform
{

enum class FileDialogKind
{
    Open,
    Save,
};

// One dialog as the program asks for it.
struct FileDialogRequest
{
    FileDialogKind kind = FileDialogKind::Open; // set by ShowOpenFileDialog / ShowSaveFileDialog
    std::string strTitle{};                     // empty: the system's own title ("Open", "Save As")
    std::string strFilter{};                    // Windows form: "MS Files (*.ms)|*.ms||"
    std::string strDefaultExtension{};          // "ms" or ".ms": appended to a chosen name without extension
    std::string strFileName{};                  // initial file name; may be empty
    std::string strFolder{};                    // initial folder; empty: the current one
    bool bHideReadOnly = false;                 // hide the read-only check box (Qt's dialogs have none)
    bool bOverwritePrompt = false;              // ask before an existing file is chosen to be saved over
    std::vector<std::string> aPlaces{};         // folders offered beside the list, after the system's own

    bool operator==(const FileDialogRequest&) const = default;
};

// The chosen full path; no value when the user cancelled.
using FileDialogResult = std::optional<std::string>;

// Shows dialogs for the program: the Qt presenter in the program, a scripted one in tests.
class IFileDialogPresenter
{
public:
    virtual ~IFileDialogPresenter() = default;
    IFileDialogPresenter(const IFileDialogPresenter&) = delete;
    IFileDialogPresenter& operator=(const IFileDialogPresenter&) = delete;

    // Shows the dialog modally and returns the chosen full path. Runs on the user-interface
    // thread.
    virtual FileDialogResult Show(const FileDialogRequest& request) = 0;

protected:
    IFileDialogPresenter() = default;
};

// Installs the presenter every later dialog goes to and returns the one it replaces. With none
// installed a dialog is written to the standard error stream and answered as cancelled.
std::shared_ptr<IFileDialogPresenter>
SetFileDialogPresenter(std::shared_ptr<IFileDialogPresenter> pPresenter);

// Show one dialog of that kind through the installed presenter (request.kind is overwritten).
// The default extension is appended to an answer whose file name has none.
FileDialogResult ShowOpenFileDialog(FileDialogRequest request);
FileDialogResult ShowSaveFileDialog(FileDialogRequest request);
// How many dialogs have been asked for so far, answered or not.
std::uint64_t FileDialogsShown();

// The Qt name filter of a Windows filter: "MS Files (*.ms)|*.ms||" -> "MS Files (*.ms)";
// entries joined by ";;", patterns of an entry ("*.bmp;*.dib") listed in its parentheses. A
// description that already ends with its patterns in parentheses is kept as it is.
std::string QtFilterFromWindows(const std::string& strFilter);

// The path with ".ext" appended when its file name has no extension (no '.'); unchanged when
// the extension is empty. A leading '.' of strExtension is ignored.
std::string WithDefaultExtension(const std::string& strPath, const std::string& strExtension);

// A Windows-style path on posix: backslashes become '/', repeated separators become one.
std::string PosixPathFromWindows(const std::string& strPath);

// The path in the platform's form, still Windows-1252: PosixPathFromWindows on posix,
// unchanged on Windows.
std::string PlatformPath(const std::string& strPath);

// The file system's path of a program path: posix takes PlatformPath as UTF-8; Windows takes
// the text as Windows-1252.
std::filesystem::path ToFileSystemPath(const std::string& strPath);

// Creates the folder and the missing folders above it. True when the folder exists afterwards.
bool CreateFolders(const std::string& strFolder);

// True when a new file can be made in the folder: one is made and removed again (the folder's
// permission bits do not tell, for instance for an administrator or on a read-only disk).
bool CanCreateFilesIn(const std::string& strFolder);

} // namespace platform
