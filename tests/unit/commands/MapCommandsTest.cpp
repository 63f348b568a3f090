// File > Save, Save As and Load over the main window's state, with fake devices, a recorded
// window and scripted boxes and file dialogs: what is asked, what is written to the file and to
// the driver, and what a command leaves behind when it cannot finish.

#include "commands/MapCommands.h"
#include "commands/FileMessages.h"
#include "commands/MapFileCommands.h"

#include "model/MappingRecords.h"
#include "model/ModelTables.h"
#include "model/SorvantineState.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "support/FakeDiscovery.h"
#include "support/MemoryPanelView.h"
#include "support/RecordingWindow.h"
#include "support/ScriptedHooks.h"

#include "support/QuestionsNeedAScript.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace
{

using platform::FileDialogKind;
using platform::FileDialogRequest;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using platform::MessageBoxRequest;
using platform::MessageBoxResult;
using test_support::CRecordingWindow;

constexpr const char* kStopMessage = "An invalid argument was encountered.";

std::string ReadFile(const std::string& strPath)
{
    std::ifstream stream(strPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& strPath, const std::string& strBytes)
{
    std::ofstream(strPath, std::ios::binary) << strBytes;
}

// A map file dialog of that kind as the commands ask for it, before its own settings.
FileDialogRequest MapFileDialog(FileDialogKind kind)
{
    FileDialogRequest request;
    request.kind = kind;
    request.strFilter = "MS Files (*.ms)|*.ms||";
    request.strDefaultExtension = ".ms";
    request.bOverwritePrompt = true;
    return request;
}

// New, Reset, Save, Save As and Load over one state; the opener of the driver requests can be
// replaced before the commands are made.
struct CFileRig
{
    explicit CFileRig(DeviceIoOpener opener = DefaultDeviceIoOpener())
        : commands(all.map, discovery, chooser, editor, window, opener),
          files(all.map, discovery, chooser, editor, window, opener)
    {
        commands.SetSaveCommand([this] { files.Save(); });
    }

    CSorvantineState all;
    CMapState& map = all.map;
    CFakeDiscovery discovery;
    CRecordingWindow window{all.map};
    CMemoryPanelView panel;
    CEditor editor{all.map, discovery.DeviceInUse(), window, panel, discovery, window};
    CDeviceChooser chooser{discovery, window};
    CMapCommands commands;
    CMapFileCommands files;
};

class MapCommandsTest : public test_support::CScriptedHooks, public ::testing::Test
{
protected:
    MapCommandsTest()
    {
        test_support::AnswerMessagesFailQuestions(*m_pBoxes);
        test_support::FailUnscriptedFileDialogs(*m_pDialogs);
    }

    // A map of the model open on one fake device at its factory settings.
    void OpenMap(CFileRig& rig, int nModel)
    {
        rig.discovery.Plug(nModel);
        rig.commands.New();
        ASSERT_TRUE(rig.map.m_bMapOpen);
        ASSERT_TRUE(Texts().empty());
        rig.window.m_aCalls.clear();
        rig.window.m_aTitles.clear();
        rig.discovery.Driver(0).ClearLog();
    }

    // Loads a file holding strBytes.
    void Load(CFileRig& rig, const std::string& strBytes, const std::string& strName = "load.ms")
    {
        const std::string strPath = m_folder.File(strName);
        WriteFile(strPath, strBytes);
        m_pDialogs->Answer(strPath);
        rig.files.Load();
    }

    static std::vector<sim::DriverLogEntry> Writes(const sim::CSimDriver& driver)
    {
        std::vector<sim::DriverLogEntry> aWrites;
        for (const auto& entry : driver.Log())
            if (entry.kind == sim::DriverLogEntry::Kind::Request && entry.nCode == kWriteControlMapping)
                aWrites.push_back(entry);
        return aWrites;
    }

    CTempFolder m_folder;
};

TEST_F(MapCommandsTest, SaveAsStartsInTheMapsFolderAndSaveThenKeepsToTheFile)
{
    const std::string strProgramFiles = m_folder.File("Program Files");
    ::setenv("ProgramFiles", strProgramFiles.c_str(), 1);
    CFileRig rig;
    OpenMap(rig, 0);
    rig.map.m_bModified = true;

    // Untitled: Save runs Save As, whose folder is made when it is missing.
    m_pDialogs->Answer(m_folder.File("mine"));
    EXPECT_EQ(rig.files.Save(), CMapFileCommands::SaveResult::Saved);
    ::unsetenv("ProgramFiles");

    const auto aShown = m_pDialogs->TakeShown();
    ASSERT_EQ(aShown.size(), 1u);
    FileDialogRequest expected = MapFileDialog(FileDialogKind::Save);
    expected.strFolder = strProgramFiles + "\\Velmaran\\Audio\\Mixdeck Series\\Sorvantine\\Maps";
    EXPECT_EQ(aShown[0], expected);
    EXPECT_TRUE(
        std::filesystem::is_directory(strProgramFiles + "/Velmaran/Audio/Mixdeck Series/Sorvantine/Maps"));

    const std::string strPath = m_folder.File("mine.ms");
    EXPECT_EQ(ReadFile(strPath), ReadFile(std::string(SORVANTINE_TEST_DATA) + "/maps/ardo_factory.ms"));
    EXPECT_EQ(rig.window.m_aTitles, (std::vector<std::string>{"Sorvantine - mine.ms"}));
    EXPECT_EQ(rig.map.m_strMapName, "mine.ms");
    EXPECT_EQ(rig.map.m_strMapPath, strPath);
    EXPECT_FALSE(rig.map.m_bModified);

    // Titled: Save writes the same file without asking; Save As offers the current name.
    rig.map.m_aControls[0].m_strUserName = "Changed";
    rig.map.m_bModified = true;
    EXPECT_EQ(rig.files.Save(), CMapFileCommands::SaveResult::Saved);
    EXPECT_TRUE(m_pDialogs->TakeShown().empty());
    EXPECT_NE(ReadFile(strPath).find("18 | Button | Changed | 90 12 | 00 | 7f |\r\n"), std::string::npos);
    EXPECT_FALSE(rig.map.m_bModified);

    m_pDialogs->Cancel();
    rig.map.m_bModified = true;
    EXPECT_EQ(rig.files.SaveAs(), CMapFileCommands::SaveResult::Cancelled);
    EXPECT_EQ(m_pDialogs->TakeShown().at(0).strFileName, "mine.ms");
    EXPECT_TRUE(rig.map.m_bModified);
    EXPECT_EQ(rig.map.m_strMapPath, strPath);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(MapCommandsTest, ASaveThatCannotBeWrittenKeepsTheOldFileAndTheMapAsItWas)
{
    CFileRig rig;
    OpenMap(rig, 1);
    const std::string strPath = m_folder.File("kept.ms");
    const std::string strOld = ReadFile(std::string(SORVANTINE_TEST_DATA) + "/maps/ardo_factory.ms");
    WriteFile(strPath, strOld);
    rig.map.m_strMapName = "kept.ms";
    rig.map.m_strMapPath = strPath;
    rig.map.m_bModified = true;

    const struct
    {
        const char* pszWhat;
        void (*pBreak)(CMapState&);
        std::string strText;
        MessageBoxIcon icon;
    } aCases[] = {
        {"the disk fills up while the file is written", [](CMapState&) {},
         "The map could not be saved to \"" + strPath +
             "\".\n\nA file already there is unchanged. Check that the folder exists, that you may write to "
             "it "
             "and that the disk has room, then save again.",
         MessageBoxIcon::Error},
        {"a name that would end its field",
         [](CMapState& map) { map.m_aControls[3].m_strUserName = "Shift|DB"; },
         "Push Button 04 cannot be saved: its name holds a \"|\" or a line break.\nThe map was not saved.",
         MessageBoxIcon::Warning},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszWhat);
        c.pBreak(rig.map);
        rig.window.m_aTitles.clear();
        // A file size limit below the map's size stands in for a full disk.
        const bool bLimit = c.icon == MessageBoxIcon::Error;
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (bLimit)
        {
            rlimit small = previous;
            small.rlim_cur = 1000;
            ::setrlimit(RLIMIT_FSIZE, &small);
        }
        const CMapFileCommands::SaveResult result = rig.files.Save();
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);

        EXPECT_EQ(result, CMapFileCommands::SaveResult::Failed);
        const auto aBoxes = m_pBoxes->TakeShown();
        ASSERT_EQ(aBoxes.size(), 1u);
        EXPECT_EQ(aBoxes[0], (MessageBoxRequest{c.strText, "Sorvantine", MessageBoxButtons::Ok, c.icon}));
        EXPECT_EQ(ReadFile(strPath), strOld);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.File("")),
                                std::filesystem::directory_iterator()),
                  1); // no temporary file left beside it
        EXPECT_TRUE(rig.window.m_aTitles.empty());
        EXPECT_EQ(rig.map.m_strMapName, "kept.ms");
        EXPECT_EQ(rig.map.m_strMapPath, strPath);
        EXPECT_TRUE(rig.map.m_bModified);
    }
}

TEST_F(MapCommandsTest, ATableCutShortSavesNothing)
{
    CFileRig rig;
    rig.discovery.Plug(0);
    rig.discovery.Driver(0).InjectUserLength(static_cast<std::uint32_t>(GetModelTable(0).aDriverIndices[3]),
                                             5);
    rig.commands.New();
    ASSERT_EQ(Texts().size(), 1u);
    ASSERT_TRUE(rig.map.m_aControls.empty());
    const std::string strPath = m_folder.File("whole.ms");
    WriteFile(strPath, "a whole map");
    rig.map.m_strMapPath = strPath;

    EXPECT_EQ(rig.files.Save(), CMapFileCommands::SaveResult::Cancelled);
    EXPECT_EQ(rig.files.SaveAs(), CMapFileCommands::SaveResult::Cancelled);
    EXPECT_EQ(ReadFile(strPath), "a whole map");
    EXPECT_TRUE(m_pDialogs->Shown().empty());
    EXPECT_TRUE(Texts().empty());
}

// Sets an environment variable for the scope's lifetime.
class CEnvironmentScope
{
public:
    CEnvironmentScope(const char* pszName, const std::string& strValue) : m_pszName(pszName)
    {
        ::setenv(pszName, strValue.c_str(), 1);
    }
    ~CEnvironmentScope() { ::unsetenv(m_pszName); }
    CEnvironmentScope(const CEnvironmentScope&) = delete;
    CEnvironmentScope& operator=(const CEnvironmentScope&) = delete;

private:
    const char* m_pszName;
};

// Save As starts in the Maps folder when files can be made there, else in the user's own maps
// folder, made when first needed; Load offers the two that exist as places.
TEST_F(MapCommandsTest, SaveAsStartsWhereTheUserMayWriteAndLoadOffersBothFolders)
{
    const std::string strDocuments = m_folder.File("Documents");
    const std::string strUserMaps = strDocuments + "\\Sorvantine Maps";
    const std::string strUserMapsOnDisk = strDocuments + "/Sorvantine Maps";
    // A program files folder below a plain file can never be made, as for a normal user below
    // a real installation (permission bits would not stop the root user the tests may run as).
    std::ofstream(m_folder.File("blocked")) << "not a folder";
    struct Case
    {
        std::string strProgramFiles;
        bool bMapsWritable;
    };
    const Case aCases[] = {{m_folder.File("blocked"), false}, {m_folder.File("Program Files"), true}};

    CEnvironmentScope documents("XDG_DOCUMENTS_DIR", strDocuments);
    for (const Case& test : aCases)
    {
        SCOPED_TRACE(test.strProgramFiles);
        CEnvironmentScope programFiles("ProgramFiles", test.strProgramFiles);
        const std::string strMaps =
            test.strProgramFiles + "\\Velmaran\\Audio\\Mixdeck Series\\Sorvantine\\Maps";
        CFileRig rig;
        OpenMap(rig, 0);
        m_pDialogs->Cancel();
        rig.files.SaveAs();
        m_pDialogs->Cancel();
        rig.files.Load();

        const auto aShown = m_pDialogs->TakeShown();
        ASSERT_EQ(aShown.size(), 2u);
        EXPECT_EQ(aShown[0].strFolder, test.bMapsWritable ? strMaps : strUserMaps);
        // The user's folder, once made, stays on offer beside the Maps folder.
        EXPECT_EQ(aShown[1].aPlaces, test.bMapsWritable ? (std::vector<std::string>{strMaps, strUserMaps})
                                                        : (std::vector<std::string>{strUserMaps}));
        EXPECT_TRUE(aShown[1].strFolder.empty());
        EXPECT_TRUE(std::filesystem::is_directory(strUserMapsOnDisk));
    }
}

TEST_F(MapCommandsTest, LoadAsksForAFileToOpenAndAFileItCannotOpenIsNamedAndChangesNothing)
{
    CEnvironmentScope programFiles("ProgramFiles", m_folder.File("Program Files"));
    CEnvironmentScope documents("XDG_DOCUMENTS_DIR", m_folder.File("Documents"));
    CFileRig rig;
    OpenMap(rig, 0);
    const auto aControls = rig.map.m_aControls;
    m_pDialogs->Answer(m_folder.File("missing.ms"));
    rig.files.Load();
    m_pDialogs->Cancel();
    rig.files.Load();

    const auto aShown = m_pDialogs->TakeShown();
    ASSERT_EQ(aShown.size(), 2u);
    FileDialogRequest expected = MapFileDialog(FileDialogKind::Open);
    expected.bHideReadOnly = true;
    EXPECT_EQ(aShown[0], expected);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"\"" + m_folder.File("missing.ms") +
                                                 "\" could not be opened: No such file or directory.\n\n"
                                                 "Nothing was loaded."}));
    EXPECT_TRUE(rig.window.m_aCalls.empty());
    EXPECT_TRUE(rig.window.m_aTitles.empty());
    EXPECT_TRUE(rig.discovery.Driver(0).Log().empty());
    EXPECT_EQ(rig.map.m_aControls.size(), aControls.size());
}

// Files no map is: each is refused at once with a message naming it, before any device is
// asked, and the map stays as it was.
TEST_F(MapCommandsTest, LoadRefusesAFileThatIsNoRegularFileOrTooLargeForAMap)
{
    CFileRig rig;
    OpenMap(rig, 1);
    rig.map.m_strMapName = "mine.ms";
    rig.map.m_bModified = true;
    const std::string strMap = ReadFile(std::string(SORVANTINE_TEST_DATA) + "/maps/belvik_factory.ms");
    WriteFile(m_folder.File("large.ms"), strMap + std::string(kMaxMapFileBytes, ' '));
    WriteFile(m_folder.File("sparse.ms"), strMap);
    std::filesystem::resize_file(m_folder.File("sparse.ms"), 1ull << 31);
    ASSERT_EQ(::mkfifo(m_folder.File("fifo.ms").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", m_folder.File("zero.ms"));
    std::filesystem::create_directory(m_folder.File("folder.ms"));
    const std::string strNotRegular =
        "is not a map file: it is a folder, a device or a pipe, not a regular file.";
    const std::string strTooLarge = "is not a map file: it holds more than 64 KB, and a map file about 8 KB.";
    const struct
    {
        const char* pszName;
        std::string strWhy;
    } aCases[] = {
        {"fifo.ms", strNotRegular}, {"zero.ms", strNotRegular}, {"folder.ms", strNotRegular},
        {"large.ms", strTooLarge},  {"sparse.ms", strTooLarge},
    };
    for (const auto& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        m_pDialogs->Answer(m_folder.File(c.pszName));
        rig.files.Load();
        const auto aBoxes = m_pBoxes->TakeShown();
        ASSERT_EQ(aBoxes.size(), 1u);
        EXPECT_EQ(
            aBoxes[0],
            (MessageBoxRequest{"\"" + m_folder.File(c.pszName) + "\" " + c.strWhy + "\n\nNothing was loaded.",
                               "Sorvantine", MessageBoxButtons::Ok, MessageBoxIcon::Warning}));
        EXPECT_TRUE(rig.discovery.Driver(0).Log().empty());
        EXPECT_TRUE(rig.window.m_aTitles.empty());
        EXPECT_EQ(rig.map.m_strMapName, "mine.ms");
        EXPECT_TRUE(rig.map.m_bModified);
    }
}

// Save over a file: any name the file system allows, the old file's permissions kept, and a
// read-only file refused with the save dialog's message.
TEST_F(MapCommandsTest, SaveKeepsTheFilesPermissionsRefusesAReadOnlyFileAndTakesLongNames)
{
    CFileRig rig;
    OpenMap(rig, 0);
    const std::string strFactory = ReadFile(std::string(SORVANTINE_TEST_DATA) + "/maps/ardo_factory.ms");
    const std::string strLong = m_folder.File(std::string(252, 'n') + ".ms");
    m_pDialogs->Answer(strLong);
    EXPECT_EQ(rig.files.SaveAs(), CMapFileCommands::SaveResult::Saved);
    EXPECT_EQ(ReadFile(strLong), strFactory);
    EXPECT_EQ(rig.map.m_strMapPath, strLong);

    const std::string strPrivate = m_folder.File("private.ms");
    WriteFile(strPrivate, "old");
    std::filesystem::permissions(strPrivate, std::filesystem::perms(0600));
    m_pDialogs->Answer(strPrivate);
    EXPECT_EQ(rig.files.SaveAs(), CMapFileCommands::SaveResult::Saved);
    EXPECT_EQ(ReadFile(strPrivate), strFactory);
    EXPECT_EQ(std::filesystem::status(strPrivate).permissions(), std::filesystem::perms(0600));

    const std::string strReadOnly = m_folder.File("read-only.ms");
    WriteFile(strReadOnly, "old");
    std::filesystem::permissions(strReadOnly, std::filesystem::perms(0444));
    rig.map.m_bModified = true;
    rig.window.m_aTitles.clear();
    m_pDialogs->Answer(strReadOnly);
    EXPECT_EQ(rig.files.SaveAs(), CMapFileCommands::SaveResult::Failed);
    EXPECT_EQ(m_pBoxes->TakeShown(),
              (std::vector<MessageBoxRequest>{
                  {strReadOnly + "\nThis file is set to read-only.\nTry again with a different file name.",
                   "Sorvantine", MessageBoxButtons::Ok, MessageBoxIcon::Warning}}));
    EXPECT_EQ(ReadFile(strReadOnly), "old");
    EXPECT_EQ(rig.map.m_strMapPath, strPrivate);
    EXPECT_TRUE(rig.map.m_bModified);
    EXPECT_TRUE(rig.window.m_aTitles.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.File("")),
                            std::filesystem::directory_iterator()),
              3);
}

// The view the table is shown in.
class MapCommandsViewTest : public MapCommandsTest, public ::testing::WithParamInterface<bool>
{
};

INSTANTIATE_TEST_SUITE_P(BothViews, MapCommandsViewTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Dec" : "Hex"; });

TEST_P(MapCommandsViewTest, LoadWritesOnlyTheMessagesThatDiffer)
{
    const bool bDecimalView = GetParam();
    CFileRig rig;
    rig.map.m_bDecimalView = bDecimalView;
    OpenMap(rig, 0);
    // Driver numbers 18, 13, 37, 22 are Ardo push buttons 1 to 4 (factory 90 nn, 00 / 7f).
    Load(rig, "Velmaran Device Name: Mixdeck Ardo\r\n"
              "18 | Button | Out Audio Src DA | 90 12 | 00 | 7f |\r\n" // as the driver holds it
              "13 | Button | Kill Treble DA | 90 0d | 05 | 7f |\r\n"   // the first value
              "37 | Button | Kill Treble DB | 90 25 | 00 | 7E |\r\n"   // the second value
              "22 | Button | Renamed | B1 40 | 10 | 20 |\r\n");        // the message
    EXPECT_TRUE(Texts().empty());

    const auto aWrites = Writes(rig.discovery.Driver(0));
    ASSERT_EQ(aWrites.size(), 3u);
    const auto Record =
        [](std::uint32_t nIndex, std::optional<std::uint32_t> pressed, std::optional<std::uint32_t> released)
    {
        const auto bytes = ToBytes(MakeWriteRecord(nIndex, pressed, released));
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    };
    EXPECT_EQ(aWrites[0].aInput, Record(13, std::nullopt, 0x900D05u));
    EXPECT_EQ(aWrites[1].aInput, Record(37, 0x90257Eu, std::nullopt));
    EXPECT_EQ(aWrites[2].aInput, Record(22, 0xB14020u, 0xB14010u));

    const auto& aControls = rig.map.m_aControls;
    EXPECT_EQ(aControls[1].m_strUserReleased, "05");
    EXPECT_EQ(aControls[2].m_strUserPressed, bDecimalView ? "126" : "7e");
    EXPECT_EQ(aControls[3].m_strUserName, "Renamed");
    EXPECT_EQ(aControls[3].m_strUserMidi, "b1 40");
    EXPECT_EQ(aControls[3].m_strUserMsgType, "CC");
    EXPECT_EQ(aControls[3].m_strUserData1, "64");
    EXPECT_EQ(aControls[3].m_strUserReleased, bDecimalView ? "16" : "10");
    EXPECT_EQ(aControls[3].m_strUserPressed, bDecimalView ? "32" : "20");
    EXPECT_EQ(rig.editor.Markers().Lists().m_aModified, (std::vector<int>{1, 2, 3}));

    EXPECT_EQ(rig.window.m_aTitles.back(), "Sorvantine - load.ms");
    EXPECT_EQ(rig.map.m_strMapName, "load.ms");
    EXPECT_EQ(rig.map.m_strMapPath, m_folder.File("load.ms"));
    EXPECT_FALSE(rig.map.m_bModified);
    EXPECT_TRUE(rig.map.m_bMapOpen && rig.discovery.DeviceInUse().IsAttached());
    EXPECT_EQ(rig.window.m_aCalls, (std::vector<std::string>{"ResetMarks", "EnableFileItems but Load"}));

    // Loaded again, the file differs from the driver nowhere. The user settings its table read
    // found are the factory question's, which belongs to New: a Reset asks its own.
    rig.discovery.Driver(0).ClearLog();
    Load(rig, ReadFile(m_folder.File("load.ms")), "again.ms");
    EXPECT_TRUE(Writes(rig.discovery.Driver(0)).empty());
    EXPECT_EQ(rig.editor.Markers().Lists().m_aModified, (std::vector<int>{1, 2, 3}));
    m_pBoxes->Answer(MessageBoxResult::No);
    rig.commands.Reset();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Are you sure you want to reset to factory settings?"}));
}

TEST_F(MapCommandsTest, ALoadedFactoryMapLeavesNoControlMarked)
{
    // The Belvik has a factory name with a trailing blank, which a map line cannot carry.
    CFileRig rig;
    OpenMap(rig, 1);
    Load(rig, ReadFile(std::string(SORVANTINE_TEST_DATA) + "/maps/belvik_factory.ms"));
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(Writes(rig.discovery.Driver(0)).empty());
    EXPECT_EQ(rig.map.m_aControls[93].m_strUserName, "Pitch Bend - DA ");
    EXPECT_TRUE(rig.editor.Markers().Lists().m_aModified.empty());
    EXPECT_TRUE(rig.editor.Markers().Lists().m_aConflicts.empty());
}

TEST_F(MapCommandsTest, AModelMismatchWithoutAnEditorLeavesNoDeviceInUse)
{
    CFileRig rig;
    rig.discovery.Plug(1);
    rig.discovery.Driver(0).InjectUserLength(static_cast<std::uint32_t>(GetModelTable(1).aDriverIndices[0]),
                                             5);
    rig.commands.New();
    Texts();
    ASSERT_FALSE(rig.map.m_bMapOpen);
    rig.discovery.Driver(0).ClearFaults();
    rig.discovery.Driver(0).ClearLog();

    Load(rig, ReadFile(std::string(SORVANTINE_TEST_DATA) + "/maps/ardo_factory.ms"));

    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Load failed.\n\nYou are trying to load a Ardo map on a Belvik device"}));
    EXPECT_EQ(rig.discovery.DeviceInUse().DeviceIndex(), -1);
    EXPECT_EQ(rig.map.m_nModel, -1);
    EXPECT_FALSE(rig.map.m_bMapOpen);
    EXPECT_TRUE(Writes(rig.discovery.Driver(0)).empty());
    EXPECT_TRUE(rig.map.m_strMapName.empty());

    // Without a device in use the next load finds the Belvik again and builds its editor.
    Load(rig, ReadFile(std::string(SORVANTINE_TEST_DATA) + "/maps/belvik_factory.ms"), "belvik.ms");
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(rig.map.m_nModel, 1);
    EXPECT_TRUE(rig.map.m_bMapOpen);
    EXPECT_EQ(rig.map.m_aControls.size(), 186u);
    EXPECT_EQ(rig.window.m_aTitles.back(), "Sorvantine - belvik.ms");
}

TEST_F(MapCommandsTest, WithSeveralDevicesLoadKeepsTheDeviceInUseAndSendsNothingWhenItIsGone)
{
    CFileRig rig;
    rig.discovery.Plug(1);
    rig.discovery.Plug(0);
    rig.window.m_nDeviceLine = 1;
    rig.commands.New();
    ASSERT_EQ(rig.map.m_nModel, 0);
    rig.window.m_aCalls.clear();
    const std::string strArdoMap = "Velmaran Device Name: Mixdeck Ardo\r\n"
                                   "18 | Button | Loaded | 91 12 | 00 | 7f |\r\n";

    Load(rig, strArdoMap);
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(rig.window.m_aCalls, (std::vector<std::string>{"ResetMarks", "EnableFileItems but Load"}));
    EXPECT_EQ(Writes(rig.discovery.Driver(1)).size(), 1u);
    EXPECT_TRUE(Writes(rig.discovery.Driver(0)).empty());
    EXPECT_EQ(rig.map.m_aControls[0].m_strReference, "Push Button 01 - 2");

    // The Ardo goes; a Belvik and another Ardo are there, and neither is the device in use.
    rig.discovery.Unplug(1);
    rig.discovery.Plug(0);
    rig.discovery.DeviceInUse().SetAttached(false);
    rig.map.m_bModified = true;
    rig.window.m_aTitles.clear();
    Load(rig, strArdoMap, "other.ms");
    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "Velmaran Mixdeck Ardo (2) is not connected: nothing was sent to its driver.\n"
                           "Connect it again, or choose File > New to map another controller."}));
    EXPECT_TRUE(Writes(rig.discovery.Driver(1)).empty());
    EXPECT_TRUE(rig.window.m_aTitles.empty());
    EXPECT_EQ(rig.map.m_nModel, 0);
    EXPECT_EQ(rig.discovery.DeviceInUse().DeviceIndex(), 1);
    EXPECT_EQ(rig.map.m_aControls.size(), 93u);
    EXPECT_EQ(rig.map.m_strMapName, "load.ms");
    EXPECT_TRUE(rig.map.m_bModified);
}

TEST_F(MapCommandsTest, NoDeviceChosenLoadsNothingAndKeepsTheTitle)
{
    CFileRig rig;
    OpenMap(rig, 1);
    rig.discovery.Plug(0);
    // The map is open: the device in use stays, so without one nothing asks. Take it away.
    rig.editor.Empty();
    rig.window.m_aCalls.clear();
    rig.discovery.DeviceInUse().MoveTo(-1);
    rig.window.m_nDeviceLine = -1;

    Load(rig, ReadFile(std::string(SORVANTINE_TEST_DATA) + "/maps/belvik_factory.ms"));

    EXPECT_EQ(rig.window.m_aCalls, (std::vector<std::string>{"RunDeviceSelection"}));
    EXPECT_TRUE(rig.window.m_aTitles.empty());
    EXPECT_TRUE(rig.map.m_strMapName.empty());
    EXPECT_TRUE(Writes(rig.discovery.Driver(0)).empty());
}

TEST_F(MapCommandsTest, ALineThatStopsTheLoadKeepsTheLinesBeforeAndMarksTheMapModified)
{
    CFileRig rig;
    OpenMap(rig, 0);
    rig.map.m_strMapName = "before.ms";
    rig.map.m_strMapPath = m_folder.File("before.ms");

    Load(rig, "Velmaran Device Name: Mixdeck Ardo\r\n"
              "18 | Button | First | 90 40 | 00 | 7f |\r\n"
              "13 | Button | Second | 9x 41 | 00 | 7f |\r\n"
              "37 | Button | Never | 90 42 | 00 | 7f |\r\n");

    const auto aBoxes = m_pBoxes->TakeShown();
    ASSERT_EQ(aBoxes.size(), 1u);
    EXPECT_EQ(aBoxes[0],
              (MessageBoxRequest{kStopMessage, "Sorvantine", MessageBoxButtons::Ok, MessageBoxIcon::Error}));
    const auto aWrites = Writes(rig.discovery.Driver(0));
    ASSERT_EQ(aWrites.size(), 1u);
    EXPECT_EQ(aWrites[0].nDriverIndex, 18u);
    EXPECT_EQ(rig.map.m_aControls[0].m_strUserName, "First");
    EXPECT_EQ(rig.map.m_aControls[1].m_strUserName, "Kill Treble DA");
    EXPECT_EQ(rig.editor.Markers().Lists().m_aModified, (std::vector<int>{0}));
    // The file named in the title is still the current one, and it no longer holds this table.
    EXPECT_EQ(rig.map.m_strMapName, "before.ms");
    EXPECT_EQ(rig.map.m_strMapPath, m_folder.File("before.ms"));
    EXPECT_TRUE(rig.map.m_bModified);
    EXPECT_EQ(rig.window.m_aTitles, (std::vector<std::string>{"Sorvantine - before.ms*"}));
}

TEST_F(MapCommandsTest, ADriverThatStopsAnsweringDuringTheWritesStopsTheLoadAtOnce)
{
    // The table is read through a channel in build mode; the first write's channel finds the
    // driver stopped.
    sim::CSimDriver* pDriver = nullptr;
    CFileRig rig(
        [&pDriver](const std::string& strLink, platform::DeviceIoMode mode)
        {
            if (mode == platform::DeviceIoMode::Edit && pDriver != nullptr)
                pDriver->Stop();
            return platform::OpenDeviceIo(strLink, mode);
        });
    OpenMap(rig, 1);
    pDriver = &rig.discovery.Driver(0);
    rig.map.m_strMapName = "before.ms";

    Load(rig, "Velmaran Device Name: Mixdeck Belvik\r\n"
              "18 | Button | One | 90 40 | 00 | 7f |\r\n"
              "13 | Button | Two | 90 41 | 00 | 7f |\r\n");

    EXPECT_EQ(Texts(), (std::vector<std::string>{
                           "The driver of Velmaran Mixdeck Belvik (1) could not be reached: 0 of "
                           "2 lines of load.ms were loaded."}));
    EXPECT_TRUE(rig.map.m_aControls.empty());
    EXPECT_FALSE(rig.map.m_bMapOpen);
    EXPECT_EQ(rig.window.m_aTitles.back(), "Sorvantine");
    EXPECT_EQ(rig.map.m_strMapName, "before.ms");
    EXPECT_TRUE(Writes(*pDriver).empty());
}

} // namespace
