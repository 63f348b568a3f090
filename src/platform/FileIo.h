#pragma once

// Whole files the user chose: read one that is a regular file of a bounded size, and replace one
// through a temporary file beside it. Paths are file system paths (ToFileSystemPath).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>

namespace platform
{

// Why a file was not read.
enum class FileReadError
{
    CannotOpen, // missing, not permitted, ...
    NotRegular, // a folder, a pipe, a socket, a device (also through a link)
    TooLarge,   // more bytes than the reader's bound
    ReadFailed, // opened, but a read failed
};

struct FileReadFailure
{
    FileReadError error = FileReadError::CannotOpen;
    std::string strReason; // the system's words for CannotOpen and ReadFailed, else empty
};

using FileReadResult = std::variant<std::string, FileReadFailure>;

// The bytes of the file at path when it is a regular file of at most nMaxBytes. Never waits for
// a writer (a pipe is refused, not read) and never reads more than nMaxBytes + 1 bytes, whatever
// the file claims its size to be.
FileReadResult ReadRegularFile(const std::filesystem::path& path, std::size_t nMaxBytes);

enum class FileWriteResult
{
    Written,
    ReadOnly, // path is a file the user may not write: it was not replaced
    Failed,   // the file could not be created, written or moved into place, or path names
              // something other than a file (a folder, a device, a pipe)
};

// Writes bytes to path through a temporary file in the same folder, which replaces path only
// once every byte is written and flushed. A file that is replaced keeps its permission bits; a
// read-only one is refused, as the system's own save dialog refuses it. Unless Written, path is
// unchanged and no temporary file is left. The temporary file's name is short, so any name the
// file system allows for path can be written.
FileWriteResult WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> aBytes);

} // namespace platform
