#include "platform/FileDialog.h"
#include "platform/ScriptedFileDialog.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

namespace platform
{
namespace
{

std::mutex g_presenterMutex;
std::atomic<std::uint64_t> g_nDialogsShown{0};
std::shared_ptr<IFileDialogPresenter> g_pPresenter;

const char* KindText(FileDialogKind kind)
{
    return kind == FileDialogKind::Open ? "open" : "save";
}

std::string Describe(const FileDialogRequest& request)
{
    std::string strText = std::string(KindText(request.kind)) + " [" + request.strTitle + "] filter \"" +
                          request.strFilter + "\", extension \"" + request.strDefaultExtension +
                          "\", name \"" + request.strFileName + "\", folder \"" + request.strFolder + "\"";
    if (request.bHideReadOnly)
        strText += ", hide read-only";
    if (request.bOverwritePrompt)
        strText += ", overwrite prompt";
    for (const std::string& strPlace : request.aPlaces)
        strText += ", place \"" + strPlace + "\"";
    return strText;
}

void PrintDialog(const char* pszWhy, const FileDialogRequest& request)
{
    std::fprintf(stderr, "%s: %s\n", pszWhy, Describe(request).c_str());
}

FileDialogResult ShowFileDialog(FileDialogRequest request, FileDialogKind kind)
{
    request.kind = kind;
    ++g_nDialogsShown;
    std::shared_ptr<IFileDialogPresenter> pPresenter;
    {
        std::lock_guard lock(g_presenterMutex);
        pPresenter = g_pPresenter;
    }
    if (!pPresenter)
    {
        PrintDialog("file dialog", request);
        return std::nullopt;
    }
    FileDialogResult result = pPresenter->Show(request);
    if (result)
        *result = WithDefaultExtension(*result, request.strDefaultExtension);
    return result;
}

// Splits at every separator; "a||" gives "a", "", "".
std::vector<std::string> Split(const std::string& strText, char chSeparator)
{
    std::vector<std::string> aParts;
    std::size_t nStart = 0;
    for (;;)
    {
        const std::size_t nEnd = strText.find(chSeparator, nStart);
        aParts.push_back(strText.substr(nStart, nEnd - nStart));
        if (nEnd == std::string::npos)
            return aParts;
        nStart = nEnd + 1;
    }
}

// The patterns of a list separated by ';' or blanks, joined by one blank.
std::string JoinPatterns(const std::string& strPatterns)
{
    std::string strJoined;
    std::string strPattern;
    const auto flush = [&]
    {
        if (strPattern.empty())
            return;
        if (!strJoined.empty())
            strJoined += ' ';
        strJoined += strPattern;
        strPattern.clear();
    };
    for (const char c : strPatterns)
    {
        if (c == ';' || c == ' ' || c == '\t')
            flush();
        else
            strPattern += c;
    }
    flush();
    return strJoined;
}

} // namespace

std::shared_ptr<IFileDialogPresenter> SetFileDialogPresenter(std::shared_ptr<IFileDialogPresenter> pPresenter)
{
    std::lock_guard lock(g_presenterMutex);
    std::swap(g_pPresenter, pPresenter);
    return pPresenter;
}

std::uint64_t FileDialogsShown()
{
    return g_nDialogsShown.load();
}

FileDialogResult ShowOpenFileDialog(FileDialogRequest request)
{
    return ShowFileDialog(std::move(request), FileDialogKind::Open);
}

FileDialogResult ShowSaveFileDialog(FileDialogRequest request)
{
    return ShowFileDialog(std::move(request), FileDialogKind::Save);
}

std::string QtFilterFromWindows(const std::string& strFilter)
{
    const std::vector<std::string> aFields = Split(strFilter, '|');
    std::string strQt;
    // Description and pattern fields alternate; the first empty field ends the list ("||").
    for (std::size_t i = 0; i + 1 < aFields.size() && !aFields[i].empty() && !aFields[i + 1].empty(); i += 2)
    {
        const std::string& strDescription = aFields[i];
        const std::string strPatterns = JoinPatterns(aFields[i + 1]);
        if (strPatterns.empty())
            continue;
        // Qt reads an entry's patterns from its last parentheses, so they must be the patterns.
        std::string strEntry = strDescription;
        const std::size_t nOpen = strDescription.rfind('(');
        const bool bListed =
            strDescription.back() == ')' && nOpen != std::string::npos &&
            JoinPatterns(strDescription.substr(nOpen + 1, strDescription.size() - nOpen - 2)) == strPatterns;
        if (!bListed)
            strEntry += " (" + strPatterns + ")";
        if (!strQt.empty())
            strQt += ";;";
        strQt += strEntry;
    }
    return strQt;
}

std::string WithDefaultExtension(const std::string& strPath, const std::string& strExtension)
{
    const std::string strExt =
        !strExtension.empty() && strExtension[0] == '.' ? strExtension.substr(1) : strExtension;
    const std::size_t nSlash = strPath.find_last_of("/\\");
    const std::size_t nNameStart = nSlash == std::string::npos ? 0 : nSlash + 1;
    if (strExt.empty() || nNameStart == strPath.size() || strPath.find('.', nNameStart) != std::string::npos)
        return strPath;
    return strPath + "." + strExt;
}

std::string PosixPathFromWindows(const std::string& strPath)
{
    std::string strResult;
    strResult.reserve(strPath.size());
    for (const char c : strPath)
    {
        const char chOut = c == '\\' ? '/' : c;
        if (chOut == '/' && !strResult.empty() && strResult.back() == '/')
            continue;
        strResult += chOut;
    }
    return strResult;
}

bool CreateFolders(const std::string& strFolder)
{
    if (strFolder.empty())
        return false;
    const std::filesystem::path folder = ToFileSystemPath(strFolder);
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

bool CanCreateFilesIn(const std::string& strFolder)
{
    if (strFolder.empty())
        return false;
    const std::filesystem::path probe =
        ToFileSystemPath(strFolder) /
        (".sorvantine-probe-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    std::error_code error;
    if (std::filesystem::exists(probe, error))
        return false;
    {
        std::ofstream file(probe, std::ios::binary);
        if (!file)
            return false;
    }
    std::filesystem::remove(probe, error);
    return true;
}

std::ostream& operator<<(std::ostream& stream, const FileDialogRequest& request)
{
    return stream << Describe(request);
}

CScriptedFileDialogs::CScriptedFileDialogs()
    : CScriptedAnswers(
          [](const FileDialogRequest& request) -> FileDialogResult
          {
              PrintDialog("unscripted file dialog", request);
              std::abort();
          })
{
}

} // namespace platform
