// Whole files on posix: a file is opened without blocking and taken only when fstat calls it
// regular; a replacement is written under a short temporary name, flushed, given the old file's
// permission bits and renamed over it.
#include "platform/FileIo.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{

namespace
{

constexpr int kMaxTemporaryNames = 16;

// Closes a file descriptor when it goes.
class CFileDescriptor
{
public:
    explicit CFileDescriptor(int fd) : m_fd(fd) {}
    ~CFileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CFileDescriptor(const CFileDescriptor&) = delete;
    CFileDescriptor& operator=(const CFileDescriptor&) = delete;

    int Get() const { return m_fd; }
    // Closes now; false when the close reports an error (a write that did not reach the disk).
    bool Close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// A name in the folder of path that nothing holds yet, created for writing, with its
// descriptor; an empty path when none could be created. The name does not grow with path's
// own, which may already be as long as the file system allows.
std::pair<std::filesystem::path, int> CreateTemporaryBeside(const std::filesystem::path& path, mode_t nMode)
{
    std::random_device random;
    for (int n = 0; n < kMaxTemporaryNames; ++n)
    {
        char szName[32];
        std::snprintf(szName, sizeof(szName), ".~sorvantine-%08x.tmp", static_cast<unsigned>(random()));
        std::filesystem::path candidate = path.parent_path() / szName;
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, nMode);
        if (fd >= 0)
            return {candidate, fd};
        if (errno != EEXIST)
            break;
    }
    return {{}, -1};
}

bool WriteAll(int fd, std::span<const std::uint8_t> aBytes)
{
    while (!aBytes.empty())
    {
        const ssize_t n = ::write(fd, aBytes.data(), aBytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        aBytes = aBytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t nMaxBytes)
{
    // Looked at before the open, so that not even opening a device or a pipe is tried, and again
    // on the descriptor, which is what is read.
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        return FileReadFailure{FileReadError::NotRegular, {}};
    CFileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.Get() < 0)
        return FileReadFailure{FileReadError::CannotOpen, std::strerror(errno)};
    if (::fstat(file.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        return FileReadFailure{FileReadError::NotRegular, {}};

    // The size a file reports is not trusted (files of /proc report 0): reading stops one byte
    // past the bound.
    std::string strBytes;
    std::array<char, 16384> aChunk{};
    for (;;)
    {
        const std::size_t nWanted = std::min(aChunk.size(), nMaxBytes + 1 - strBytes.size());
        const ssize_t n = ::read(file.Get(), aChunk.data(), nWanted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return FileReadFailure{FileReadError::ReadFailed, std::strerror(errno)};
        if (n == 0)
            return strBytes;
        strBytes.append(aChunk.data(), static_cast<std::size_t>(n));
        if (strBytes.size() > nMaxBytes)
            return FileReadFailure{FileReadError::TooLarge, {}};
    }
}

FileWriteResult WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> aBytes)
{
    struct stat target
    {
    };
    const bool bReplacing = ::stat(path.c_str(), &target) == 0;
    if (bReplacing)
    {
        // Only a file is replaced: a rename over a device or a pipe would put a file in its place.
        if (!S_ISREG(target.st_mode))
            return FileWriteResult::Failed;
        // Read-only as the user sees it: no write permission for this user, or none for anyone
        // (which binds root as well, as the read-only attribute does on Windows).
        if ((target.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)
            return FileWriteResult::ReadOnly;
    }
    // A replacement is private until it has the old file's bits; a new file gets what the
    // user's umask gives.
    const auto [temporary, fd] = CreateTemporaryBeside(path, bReplacing ? S_IRUSR | S_IWUSR : 0666);
    if (fd < 0)
        return FileWriteResult::Failed;
    CFileDescriptor file(fd);
    const bool bWritten = (!bReplacing || ::fchmod(fd, target.st_mode & 07777) == 0) &&
                          WriteAll(fd, aBytes) && ::fsync(fd) == 0 && file.Close() &&
                          ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!bWritten)
    {
        ::unlink(temporary.c_str());
        return FileWriteResult::Failed;
    }
    return FileWriteResult::Written;
}

} // namespace platform
