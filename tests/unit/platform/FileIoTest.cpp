// Reading the files a user chose and replacing them: hostile files are refused at once, and a
// replacement works for every name the file system allows and keeps what the old file was.
#include "platform/FileIo.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <span>
#include <string>
#include <variant>
#include <vector>

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace
{

namespace fs = std::filesystem;
using platform::FileReadError;
using platform::FileReadFailure;
using platform::FileWriteResult;

constexpr std::size_t kBound = 64 * 1024;

using test_support::CScratchFolder;
using test_support::FolderEntries;

std::string FileText(const fs::path& path)
{
    const std::vector<std::uint8_t> aBytes = test_support::FileBytes(path);
    return {aBytes.begin(), aBytes.end()};
}

std::span<const std::uint8_t> Bytes(const std::string& strText)
{
    return {reinterpret_cast<const std::uint8_t*>(strText.data()), strText.size()};
}

TEST(ReadRegularFile, ReadsARegularFileUpToTheBoundAndRefusesEverythingElseAtOnce)
{
    const CScratchFolder folder;
    const fs::path& dir = folder.Path();
    std::ofstream(dir / "map.ms", std::ios::binary) << "Velmaran Device Name: Mixdeck Belvik\r\n";
    std::ofstream(dir / "full.ms", std::ios::binary) << std::string(kBound, 'x');
    std::ofstream(dir / "over.ms", std::ios::binary) << std::string(kBound + 1, 'x');
    fs::create_directory(dir / "folder.ms");
    // A file that claims a gigabyte without holding it.
    std::ofstream(dir / "sparse.ms", std::ios::binary).close();
    fs::resize_file(dir / "sparse.ms", 1ull << 30);
#ifndef _WIN32
    // A pipe without a writer, a link to an endless device, a socket.
    ASSERT_EQ(::mkfifo((dir / "fifo.ms").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.ms");
    fs::create_symlink(dir / "map.ms", dir / "link.ms");
    const int fdSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string strSocket = (dir / "socket.ms").string();
    strSocket.copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(::bind(fdSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
#endif

    const struct
    {
        const char* pszName;
        std::variant<std::size_t, FileReadError> expected; // the size read, or the error
    } aCases[] = {
        {"map.ms", std::size_t{38}},
        {"full.ms", kBound},
        {"over.ms", FileReadError::TooLarge},
        {"sparse.ms", FileReadError::TooLarge},
        {"folder.ms", FileReadError::NotRegular},
        {"missing.ms", FileReadError::CannotOpen},
#ifndef _WIN32
        {"link.ms", std::size_t{38}},
        {"fifo.ms", FileReadError::NotRegular},
        {"zero.ms", FileReadError::NotRegular},
        {"socket.ms", FileReadError::NotRegular},
#endif
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        const auto start = std::chrono::steady_clock::now();
        const platform::FileReadResult result = platform::ReadRegularFile(dir / c.pszName, kBound);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        if (const auto* pSize = std::get_if<std::size_t>(&c.expected))
        {
            ASSERT_TRUE(std::holds_alternative<std::string>(result));
            EXPECT_EQ(std::get<std::string>(result).size(), *pSize);
        }
        else
        {
            ASSERT_TRUE(std::holds_alternative<FileReadFailure>(result));
            const FileReadFailure& failure = std::get<FileReadFailure>(result);
            EXPECT_EQ(failure.error, std::get<FileReadError>(c.expected));
            EXPECT_EQ(failure.strReason.empty(), failure.error != FileReadError::CannotOpen);
        }
    }
#ifndef _WIN32
    ::close(fdSocket);
#endif
}

TEST(WriteFileReplacing, WritesEveryNameTheFileSystemAllowsAndLeavesNoTemporaryFile)
{
    const CScratchFolder folder;
    for (const std::size_t nLength : {4u, 200u, 241u, 250u, 255u})
    {
        SCOPED_TRACE(nLength);
        const fs::path path = folder.Path() / (std::string(nLength - 3, 'm') + ".ms");
        ASSERT_EQ(platform::WriteFileReplacing(path, Bytes("first")), FileWriteResult::Written);
        ASSERT_EQ(platform::WriteFileReplacing(path, Bytes("second")), FileWriteResult::Written);
        EXPECT_EQ(FileText(path), "second");
        EXPECT_EQ(FolderEntries(folder.Path()), std::vector<fs::path>{path.filename()});
        fs::remove(path);
    }
    // A name past the limit is the file system's to refuse; nothing is left.
    EXPECT_EQ(platform::WriteFileReplacing(folder.Path() / std::string(256, 'm'), Bytes("x")),
              FileWriteResult::Failed);
    EXPECT_TRUE(FolderEntries(folder.Path()).empty());
#ifndef _WIN32
    // Something other than a file stays what it is.
    ASSERT_EQ(::mkfifo((folder.Path() / "fifo.ms").c_str(), 0600), 0);
    EXPECT_EQ(platform::WriteFileReplacing(folder.Path() / "fifo.ms", Bytes("x")), FileWriteResult::Failed);
    EXPECT_TRUE(fs::is_fifo(folder.Path() / "fifo.ms"));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<fs::path>{"fifo.ms"});
#endif
}

TEST(WriteFileReplacing, AReplacedFileKeepsItsPermissionsAndAReadOnlyOneIsRefused)
{
    const CScratchFolder folder;
    const fs::path path = folder.Path() / "kept.ms";
#ifndef _WIN32
    for (const fs::perms perms : {fs::perms(0600), fs::perms(0640), fs::perms(0604)})
    {
        SCOPED_TRACE(static_cast<int>(perms));
        std::ofstream(path, std::ios::binary) << "old";
        fs::permissions(path, perms);
        ASSERT_EQ(platform::WriteFileReplacing(path, Bytes("new")), FileWriteResult::Written);
        EXPECT_EQ(FileText(path), "new");
        EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask, perms);
    }
#endif
    std::ofstream(path, std::ios::binary) << "read-only";
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    EXPECT_EQ(platform::WriteFileReplacing(path, Bytes("new")), FileWriteResult::ReadOnly);
    EXPECT_EQ(FileText(path), "read-only");
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<fs::path>{"kept.ms"});
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
}

} // namespace
