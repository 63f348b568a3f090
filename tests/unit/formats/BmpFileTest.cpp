#include "formats/BmpFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace
{

namespace fs = std::filesystem;

// 3 x 2, top row first: red, green, blue; then a half-transparent grey-blue, transparent
// white and black.
const std::vector<std::uint32_t> kPixels = {
    0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80112233, 0x00FFFFFF, 0xFF000000,
};

// The two headers of a 3 x 2 picture of 78 bytes, 24 pixel bytes, at the given depth.
std::vector<std::uint8_t> Headers(std::uint8_t nBitDepth)
{
    // clang-format off
    return {
        'B', 'M', 78, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, // signature, file size, reserved, pixel offset
        40, 0, 0, 0,                                  // information header size
        3, 0, 0, 0, 2, 0, 0, 0,                       // width, height
        1, 0, nBitDepth, 0,                           // planes, bits per pixel
        0, 0, 0, 0,                                   // uncompressed
        24, 0, 0, 0,                                  // image size
        0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0,           // 3780 pixels per metre across and down
        0, 0, 0, 0, 0, 0, 0, 0,                       // colours used, colours important
    };
    // clang-format on
}

std::vector<std::uint8_t> Concatenated(std::vector<std::uint8_t> aFirst,
                                       const std::vector<std::uint8_t>& aSecond)
{
    aFirst.insert(aFirst.end(), aSecond.begin(), aSecond.end());
    return aFirst;
}

using test_support::CScratchFolder;
using test_support::FileBytes;
using test_support::FolderEntries;

TEST(BmpFileBytes, TwentyFourBitRowsAreBottomUpBgrPaddedToFourBytes)
{
    const std::vector<std::uint8_t> aPixelRows = {
        0x33, 0x22, 0x11, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0, 0, 0, // bottom row, 3 padding bytes
        0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0, 0, 0, // top row
    };
    EXPECT_EQ(BmpFileBytes(kPixels, 3, 2, 24), Concatenated(Headers(24), aPixelRows));
}

TEST(BmpFileBytes, ThirtyTwoBitRowsKeepAlpha)
{
    const std::vector<std::uint8_t> aPixelRows = {
        0x33, 0x22, 0x11, 0x80, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0xFF, // bottom row
        0x00, 0x00, 0xFF, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0xFF, // top row
    };
    EXPECT_EQ(BmpFileBytes(kPixels, 3, 2, 32), Concatenated(Headers(32), aPixelRows));
}

TEST(BmpFileBytes, SizesFollowThePaddedRows)
{
    const struct
    {
        int nWidth;
        int nHeight;
        int nBitDepth;
        std::uint32_t nImageSize;
    } aCases[] = {
        {1, 1, 24, 4}, {4, 1, 24, 12}, {5, 3, 24, 48}, {1, 1, 32, 4}, {5, 3, 32, 60},
    };
    for (const auto& c : aCases)
    {
        const std::vector<std::uint32_t> aPixels(static_cast<std::size_t>(c.nWidth * c.nHeight), 0xFF808080);
        const auto bytes = BmpFileBytes(aPixels, c.nWidth, c.nHeight, c.nBitDepth);
        ASSERT_TRUE(bytes.has_value());
        ASSERT_EQ(bytes->size(), 54 + c.nImageSize)
            << c.nWidth << " x " << c.nHeight << " at " << c.nBitDepth;
        EXPECT_EQ((*bytes)[2] | (*bytes)[3] << 8, static_cast<int>(54 + c.nImageSize));
        EXPECT_EQ((*bytes)[34] | (*bytes)[35] << 8, static_cast<int>(c.nImageSize));
    }
}

TEST(BmpFileBytes, RefusesDescriptionsThatDoNotFitThePixels)
{
    EXPECT_FALSE(BmpFileBytes(kPixels, 3, 2, 16).has_value());
    EXPECT_FALSE(BmpFileBytes(kPixels, 3, 2, 8).has_value());
    EXPECT_FALSE(BmpFileBytes(kPixels, 2, 2, 24).has_value());
    EXPECT_FALSE(BmpFileBytes(kPixels, 4, 2, 24).has_value());
    EXPECT_FALSE(BmpFileBytes(kPixels, 0, 2, 24).has_value());
    EXPECT_FALSE(BmpFileBytes(kPixels, -3, -2, 24).has_value());
    EXPECT_FALSE(BmpFileBytes({}, 0, 0, 32).has_value());
}

TEST(WriteBmpFile, WritesTheBytesAndReplacesAnOlderFile)
{
    const CScratchFolder folder;
    const fs::path path = folder.Path() / "names.bmp";
    {
        std::ofstream older(path, std::ios::binary);
        older << "an older picture, longer than the new one: " << std::string(200, 'x');
    }
    ASSERT_EQ(WriteBmpFile(path, kPixels, 3, 2, 24), platform::FileWriteResult::Written);
    EXPECT_EQ(FileBytes(path), *BmpFileBytes(kPixels, 3, 2, 24));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<fs::path>{"names.bmp"});
}

TEST(WriteBmpFile, FailsWithoutLeavingAFile)
{
    const CScratchFolder folder;
    // A missing folder, and a path that is a folder: nothing may be left behind.
    EXPECT_EQ(WriteBmpFile(folder.Path() / "missing" / "names.bmp", kPixels, 3, 2, 24),
              platform::FileWriteResult::Failed);
    EXPECT_FALSE(fs::exists(folder.Path() / "missing"));
    fs::create_directory(folder.Path() / "taken.bmp");
    EXPECT_EQ(WriteBmpFile(folder.Path() / "taken.bmp", kPixels, 3, 2, 24),
              platform::FileWriteResult::Failed);
    EXPECT_TRUE(fs::is_directory(folder.Path() / "taken.bmp"));
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<fs::path>{"taken.bmp"});
    // Pixels that do not fit the description write nothing.
    EXPECT_EQ(WriteBmpFile(folder.Path() / "names.bmp", kPixels, 2, 2, 24),
              platform::FileWriteResult::Failed);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<fs::path>{"taken.bmp"});
}

TEST(WriteBmpFile, FailsInAReadOnlyFolder)
{
    const CScratchFolder folder;
    const fs::path readOnly = folder.Path() / "read-only";
    fs::create_directory(readOnly);
    std::ofstream(readOnly / "older.bmp", std::ios::binary) << "older";
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    if (std::ofstream(readOnly / "probe"))
    {
        GTEST_SKIP() << "this user can write into a read-only folder";
    }
    EXPECT_EQ(WriteBmpFile(readOnly / "names.bmp", kPixels, 3, 2, 32), platform::FileWriteResult::Failed);
    // An older picture stays as it was.
    EXPECT_EQ(WriteBmpFile(readOnly / "older.bmp", kPixels, 3, 2, 32), platform::FileWriteResult::Failed);
    EXPECT_EQ(FolderEntries(readOnly), std::vector<fs::path>{"older.bmp"});
    EXPECT_EQ(FileBytes(readOnly / "older.bmp"), (std::vector<std::uint8_t>{'o', 'l', 'd', 'e', 'r'}));
}

#ifndef _WIN32
// A write cut short (here by a file size limit, which binds root too) leaves neither a partial
// file nor a temporary one, and an older picture as it was.
TEST(WriteBmpFile, AWriteCutShortLeavesTheOlderPicture)
{
    const CScratchFolder folder;
    std::ofstream(folder.Path() / "older.bmp", std::ios::binary) << "older";
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit previous{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limited = previous;
    limited.rlim_cur = 40; // less than a BMP header
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool bWritten =
        WriteBmpFile(folder.Path() / "older.bmp", kPixels, 3, 2, 32) == platform::FileWriteResult::Written;
    const bool bNewWritten =
        WriteBmpFile(folder.Path() / "names.bmp", kPixels, 3, 2, 32) == platform::FileWriteResult::Written;
    ::setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, SIG_DFL);
    EXPECT_FALSE(bWritten);
    EXPECT_FALSE(bNewWritten);
    EXPECT_EQ(FolderEntries(folder.Path()), std::vector<fs::path>{"older.bmp"});
    EXPECT_EQ(FileBytes(folder.Path() / "older.bmp"), (std::vector<std::uint8_t>{'o', 'l', 'd', 'e', 'r'}));
}
#endif

} // namespace
