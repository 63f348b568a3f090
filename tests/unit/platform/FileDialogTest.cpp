#include "platform/FileDialog.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/System.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

using platform::FileDialogKind;
using platform::FileDialogRequest;

TEST(FileDialogRules, WindowsFiltersBecomeQtFilters)
{
    const struct
    {
        const char* pszWindows;
        const char* pszQt;
    } cases[] = {
        {"MS Files (*.ms)|*.ms||", "MS Files (*.ms)"},
        {"BMP Files (*.bmp)|*.bmp||", "BMP Files (*.bmp)"},
        {"Pictures|*.bmp;*.dib|All Files (*.*)|*.*||", "Pictures (*.bmp *.dib);;All Files (*.*)"},
        {"Pictures (*.bmp; *.dib)|*.bmp;*.dib||", "Pictures (*.bmp; *.dib)"},
        // Qt reads the last parentheses as the patterns, so other words there get the patterns after them.
        {"Maps (old)|*.ms||", "Maps (old) (*.ms)"},
        {"BMP Files (*.dib)|*.bmp||", "BMP Files (*.dib) (*.bmp)"},
        {"Unterminated|*.ms", "Unterminated (*.ms)"},
        {"Ended early||Maps|*.ms||", ""},
        {"Empty|;|Maps|*.ms||", "Maps (*.ms)"},
        {"", ""},
        {"||", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::QtFilterFromWindows(c.pszWindows), c.pszQt) << c.pszWindows;
}

TEST(FileDialogRules, DefaultExtensionGoesOnlyOnANameWithout)
{
    const struct
    {
        const char* pszPath;
        const char* pszExtension;
        const char* pszResult;
    } cases[] = {
        {"/tmp/maps/mine", "ms", "/tmp/maps/mine.ms"},
        {"/tmp/maps/mine", ".ms", "/tmp/maps/mine.ms"},
        {"/tmp/maps/mine.ms", "ms", "/tmp/maps/mine.ms"},
        {"/tmp/maps/mine.txt", "ms", "/tmp/maps/mine.txt"},
        {"/tmp/maps.old/mine", "bmp", "/tmp/maps.old/mine.bmp"},
        {"C:\\maps.old\\mine", "bmp", "C:\\maps.old\\mine.bmp"},
        {"mine", "ms", "mine.ms"},
        {"/tmp/maps/mine", "", "/tmp/maps/mine"},
        {"/tmp/maps/", "ms", "/tmp/maps/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::WithDefaultExtension(c.pszPath, c.pszExtension), c.pszResult)
            << c.pszPath << " + " << c.pszExtension;
}

TEST(FileDialogRules, WindowsFoldersBecomePosixFolders)
{
    const struct
    {
        const char* pszWindows;
        const char* pszPosix;
    } cases[] = {
        {"/opt\\Velmaran\\Audio\\Mixdeck Series\\Sorvantine\\Maps",
         "/opt/Velmaran/Audio/Mixdeck Series/Sorvantine/Maps"},
        {"/opt/\\Velmaran\\\\Maps\\", "/opt/Velmaran/Maps/"},
        {"maps\\Caf\xE9", "maps/Caf\xE9"},
        {"/already/posix", "/already/posix"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::PosixPathFromWindows(c.pszWindows), c.pszPosix) << c.pszWindows;
}

// The Maps folder as the program names it, under a temporary program files folder: created
// when missing, with the file system's name in UTF-8.
TEST(FileDialogRules, MissingFolderIsCreatedUnderItsUnicodeName)
{
    namespace fs = std::filesystem;
    const fs::path base =
        fs::temp_directory_path() /
        ("sorvantine-folders-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    ::setenv("ProgramFiles", base.c_str(), 1);
    const std::string strFolder = platform::ExpandEnvironmentStrings(
        "%ProgramFiles%\\Velmaran\\Audio\\Caf\xE9 Series\\Sorvantine\\Maps");
    ::unsetenv("ProgramFiles");

    EXPECT_EQ(platform::PlatformPath(strFolder),
              base.string() + "/Velmaran/Audio/Caf\xE9 Series/Sorvantine/Maps");
    const fs::path expected = base / "Velmaran" / "Audio" / "Caf\xC3\xA9 Series" / "Sorvantine" / "Maps";
    EXPECT_EQ(platform::ToFileSystemPath(strFolder), expected);
    EXPECT_TRUE(platform::CreateFolders(strFolder));
    EXPECT_TRUE(fs::is_directory(expected));
    EXPECT_TRUE(platform::CreateFolders(strFolder)); // already there

    // A folder cannot be made below a file.
    std::ofstream(expected / "file") << "x";
    EXPECT_FALSE(platform::CreateFolders(strFolder + "\\file\\below"));
    EXPECT_FALSE(platform::CreateFolders(""));
    fs::remove_all(base);
}

FileDialogRequest SaveMapRequest()
{
    return {.strFilter = "MS Files (*.ms)|*.ms||",
            .strDefaultExtension = ".ms",
            .strFileName = "Map.ms",
            .strFolder = "/opt\\Velmaran\\Maps",
            .bOverwritePrompt = true};
}

TEST(ScriptedFileDialogs, RecordsEveryDialogAndAnswersInOrder)
{
    auto pDialogs = std::make_shared<platform::CScriptedFileDialogs>();
    platform::CFileDialogPresenterScope scope(pDialogs);
    pDialogs->Answer("/tmp/maps/mine");
    pDialogs->Cancel();
    pDialogs->Answer("/tmp/pictures/commands.bmp");

    EXPECT_EQ(platform::ShowSaveFileDialog(SaveMapRequest()), "/tmp/maps/mine.ms");
    EXPECT_EQ(platform::ShowOpenFileDialog({.strFilter = "MS Files (*.ms)|*.ms||",
                                            .strDefaultExtension = ".ms",
                                            .bHideReadOnly = true,
                                            .bOverwritePrompt = true}),
              std::nullopt);
    const FileDialogRequest picture{.strTitle = "Save MIDI control commands",
                                    .strFilter = "BMP Files (*.bmp)|*.bmp||",
                                    .strDefaultExtension = ".bmp",
                                    .bOverwritePrompt = true};
    EXPECT_EQ(platform::ShowSaveFileDialog(picture), "/tmp/pictures/commands.bmp");
    EXPECT_EQ(pDialogs->PendingAnswers(), 0u);

    std::vector<FileDialogRequest> aUnscripted;
    pDialogs->SetUnscriptedHandler(
        [&](const FileDialogRequest& request)
        {
            aUnscripted.push_back(request);
            return std::optional<std::string>("chosen");
        });
    EXPECT_EQ(platform::ShowSaveFileDialog(picture), "chosen.bmp");

    std::vector<FileDialogRequest> expected(4);
    expected[0] = SaveMapRequest();
    expected[0].kind = FileDialogKind::Save;
    expected[1] = {.kind = FileDialogKind::Open,
                   .strFilter = "MS Files (*.ms)|*.ms||",
                   .strDefaultExtension = ".ms",
                   .bHideReadOnly = true,
                   .bOverwritePrompt = true};
    expected[2] = picture;
    expected[2].kind = FileDialogKind::Save;
    expected[3] = expected[2];
    EXPECT_EQ(pDialogs->TakeShown(), expected);
    EXPECT_TRUE(pDialogs->Shown().empty());
    EXPECT_EQ(aUnscripted, std::vector{expected[3]});
}

TEST(ScriptedFileDialogs, WithoutPresenterADialogIsReportedAndCancelled)
{
    platform::CFileDialogPresenterScope scope(nullptr);
    testing::internal::CaptureStderr();
    EXPECT_EQ(platform::ShowSaveFileDialog(SaveMapRequest()), std::nullopt);
    const std::string strError = testing::internal::GetCapturedStderr();
    EXPECT_NE(strError.find("file dialog: save"), std::string::npos) << strError;
    EXPECT_NE(strError.find("MS Files (*.ms)|*.ms||"), std::string::npos) << strError;
}

TEST(ScriptedFileDialogsDeathTest, UnscriptedDialogAbortsByDefault)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            platform::CFileDialogPresenterScope scope(std::make_shared<platform::CScriptedFileDialogs>());
            platform::ShowSaveFileDialog({.strTitle = "Save MIDI control names"});
        },
        "unscripted file dialog: save \\[Save MIDI control names\\]");
}

} // namespace
