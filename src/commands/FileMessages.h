#pragma once

#include "platform/FileIo.h"

#include <cstddef>
#include <string>

// The largest map file Load reads: eight times a Belvik map (about 8 KB), more than any map of
// 187 lines holds even with long names, and small enough to read at once.
inline constexpr std::size_t kMaxMapFileBytes = 64 * 1024;

// Why the map file at strPath (as the dialog gave it) was not read, ending with what it means for
// the load.
std::string MapFileReadMessage(const std::string& strPath, const platform::FileReadFailure& failure);

// A file chosen to be written over that is read-only: the message the system's save dialog gives.
std::string ReadOnlyFileMessage(const std::string& strPath);
