// Whole files on Windows: a file is read only when the system calls it a disk file; a
// replacement is written under a short temporary name, flushed and put in place with
// ReplaceFileW, which keeps the old file's attributes and security, or moved there when new.
#include "platform/FileIo.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <random>

namespace platform
{

namespace
{

constexpr int kMaxTemporaryNames = 16;

// Closes a handle when it goes.
class CFileHandle
{
public:
    explicit CFileHandle(HANDLE hFile) : m_hFile(hFile) {}
    ~CFileHandle() { Close(); }
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    HANDLE Get() const { return m_hFile; }
    bool IsValid() const { return m_hFile != INVALID_HANDLE_VALUE; }
    // Closes the handle held and takes hFile.
    void Reset(HANDLE hFile)
    {
        Close();
        m_hFile = hFile;
    }
    bool Close()
    {
        const HANDLE hFile = m_hFile;
        m_hFile = INVALID_HANDLE_VALUE;
        return hFile == INVALID_HANDLE_VALUE || CloseHandle(hFile) != 0;
    }

private:
    HANDLE m_hFile;
};

// The system's words for an error code, without the line end it ends with.
std::string SystemMessage(DWORD nError)
{
    char szText[512] = {};
    const DWORD nLength = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                         nError, 0, szText, sizeof(szText), nullptr);
    std::string strText(szText, nLength);
    while (!strText.empty() && (strText.back() == '\r' || strText.back() == '\n' || strText.back() == '.'))
        strText.pop_back();
    if (strText.empty())
    {
        char szCode[32];
        std::snprintf(szCode, sizeof(szCode), "error %lu", static_cast<unsigned long>(nError));
        strText = szCode;
    }
    return strText;
}

bool WriteAll(HANDLE hFile, std::span<const std::uint8_t> aBytes)
{
    while (!aBytes.empty())
    {
        const DWORD nWanted = static_cast<DWORD>(std::min<std::size_t>(aBytes.size(), 1u << 20));
        DWORD nWritten = 0;
        if (!WriteFile(hFile, aBytes.data(), nWanted, &nWritten, nullptr) || nWritten == 0)
            return false;
        aBytes = aBytes.subspan(nWritten);
    }
    return true;
}

} // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t nMaxBytes)
{
    const DWORD nAttributes = GetFileAttributesW(path.c_str());
    if (nAttributes != INVALID_FILE_ATTRIBUTES && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileReadFailure{FileReadError::NotRegular, {}};
    CFileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid())
        return FileReadFailure{FileReadError::CannotOpen, SystemMessage(GetLastError())};
    // Pipes, consoles and devices are not map files.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK)
        return FileReadFailure{FileReadError::NotRegular, {}};

    std::string strBytes;
    std::array<char, 16384> aChunk{};
    for (;;)
    {
        const DWORD nWanted = static_cast<DWORD>(std::min(aChunk.size(), nMaxBytes + 1 - strBytes.size()));
        DWORD nRead = 0;
        if (!ReadFile(file.Get(), aChunk.data(), nWanted, &nRead, nullptr))
            return FileReadFailure{FileReadError::ReadFailed, SystemMessage(GetLastError())};
        if (nRead == 0)
            return strBytes;
        strBytes.append(aChunk.data(), nRead);
        if (strBytes.size() > nMaxBytes)
            return FileReadFailure{FileReadError::TooLarge, {}};
    }
}

FileWriteResult WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> aBytes)
{
    const DWORD nAttributes = GetFileAttributesW(path.c_str());
    const bool bReplacing = nAttributes != INVALID_FILE_ATTRIBUTES;
    if (bReplacing && (nAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return FileWriteResult::Failed;
    if (bReplacing && (nAttributes & FILE_ATTRIBUTE_READONLY) != 0)
        return FileWriteResult::ReadOnly;

    std::random_device random;
    std::filesystem::path temporary;
    CFileHandle file(INVALID_HANDLE_VALUE);
    for (int n = 0; n < kMaxTemporaryNames && !file.IsValid(); ++n)
    {
        wchar_t szName[32];
        std::swprintf(szName, 32, L".~sorvantine-%08x.tmp", static_cast<unsigned>(random()));
        temporary = path.parent_path() / szName;
        file.Reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid() && GetLastError() != ERROR_FILE_EXISTS)
            return FileWriteResult::Failed;
    }
    if (!file.IsValid())
        return FileWriteResult::Failed;
    bool bWritten = WriteAll(file.Get(), aBytes) && FlushFileBuffers(file.Get()) != 0;
    bWritten = file.Close() && bWritten;
    if (bWritten && bReplacing)
        bWritten = ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                                nullptr, nullptr) != 0 ||
                   MoveFileExW(temporary.c_str(), path.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    else if (bWritten)
        bWritten = MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    if (!bWritten)
    {
        DeleteFileW(temporary.c_str());
        return FileWriteResult::Failed;
    }
    return FileWriteResult::Written;
}

} // namespace platform
