#include "ConsoleCommands.h"
#include "ConsoleEvents.h"
#include "ConsoleProtocol.h"
#include "ConsoleServer.h"
#include "device/DJApi.h"
#include "model/MappingRecords.h"
#include "platform/DeviceIo.h"
#include "platform/NotificationWindow.h"
#include "platform/posix/DeviceIoFrames.h"
#include "platform/posix/DeviceIoSocket.h"
#include "support/CrashCleanup.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <set>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

using namespace std::chrono_literals;

constexpr std::uint16_t kPlayPause = 525;
constexpr std::uint16_t kKillTreble = 596;
constexpr std::uint16_t kDeviceAttach = 571;
constexpr std::uint16_t kDeviceRemove = 572;
constexpr std::uint16_t kSymbolicLink = 622;
constexpr std::uint16_t kFirmwareVersion = 544;
constexpr std::uint16_t kDriverVersion = 545;
constexpr std::uint16_t kAsioBufferRange = 562;
constexpr std::uint16_t kCtrlState = 639;
constexpr std::uint16_t kShiftState = 641;

// The library's exports, bound once for the whole test binary.
struct DJApi
{
    PFN_cdecl_CreateInterface CreateInterface = nullptr;
    PFN_cdecl_Release Release = nullptr;
    PFN_cdecl_GetDeviceCount GetDeviceCount = nullptr;
    PFN_cdecl_GetDeviceInfo GetDeviceInfo = nullptr;
    PFN_cdecl_Open Open = nullptr;
    PFN_cdecl_GetDeviceIndex GetDeviceIndex = nullptr;
    PFN_cdecl_Close Close = nullptr;
    PFN_cdecl_EnumDeviceProperties EnumDeviceProperties = nullptr;
    PFN_cdecl_GetPropertyValue GetPropertyValue = nullptr;
    PFN_cdecl_SetPropertyValue SetPropertyValue = nullptr;
};

const DJApi& Api()
{
    static const DJApi api = []
    {
        void* pLibrary = dlopen(SORVANTINE_DJAPI_LIBRARY, RTLD_NOW | RTLD_LOCAL);
        if (pLibrary == nullptr)
            throw std::runtime_error(dlerror());
        void* aExports[10] = {};
        for (int i = 0; i < 10; ++i)
        {
            aExports[i] = dlsym(pLibrary, kDJApiExportNames[i]);
            if (aExports[i] == nullptr)
                throw std::runtime_error(std::string("missing export ") + kDJApiExportNames[i]);
        }
        DJApi bound;
        bound.CreateInterface = reinterpret_cast<PFN_cdecl_CreateInterface>(aExports[0]);
        bound.Release = reinterpret_cast<PFN_cdecl_Release>(aExports[1]);
        bound.GetDeviceCount = reinterpret_cast<PFN_cdecl_GetDeviceCount>(aExports[2]);
        bound.GetDeviceInfo = reinterpret_cast<PFN_cdecl_GetDeviceInfo>(aExports[3]);
        bound.Open = reinterpret_cast<PFN_cdecl_Open>(aExports[4]);
        bound.GetDeviceIndex = reinterpret_cast<PFN_cdecl_GetDeviceIndex>(aExports[5]);
        bound.Close = reinterpret_cast<PFN_cdecl_Close>(aExports[6]);
        bound.EnumDeviceProperties = reinterpret_cast<PFN_cdecl_EnumDeviceProperties>(aExports[7]);
        bound.GetPropertyValue = reinterpret_cast<PFN_cdecl_GetPropertyValue>(aExports[8]);
        bound.SetPropertyValue = reinterpret_cast<PFN_cdecl_SetPropertyValue>(aExports[9]);
        return bound;
    }();
    return api;
}

struct CommandResult
{
    int nExit = -1;
    std::string strOut;
    std::string strErr;
    bool bTimedOut = false; // the program was killed after the wait
};

// Runs a program with the test's environment, collecting its standard output and error. A
// program left running in the background is waited for only up to its first line of output
// (its standard error is not collected then); any other is killed when it runs longer than
// `timeout`.
CommandResult RunProgram(const std::vector<std::string>& aArgs, pid_t* pBackground = nullptr,
                         std::chrono::milliseconds timeout = 20s)
{
    int aOut[2];
    int aErr[2];
    if (pipe(aOut) != 0)
        return {};
    if (pipe(aErr) != 0)
    {
        close(aOut[0]);
        close(aOut[1]);
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, aOut[1], STDOUT_FILENO);
    if (pBackground == nullptr)
        posix_spawn_file_actions_adddup2(&actions, aErr[1], STDERR_FILENO);
    for (const int fd : {aOut[0], aOut[1], aErr[0], aErr[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
    std::vector<char*> aArgv;
    for (const std::string& strArg : aArgs)
        aArgv.push_back(const_cast<char*>(strArg.c_str()));
    aArgv.push_back(nullptr);
    pid_t pid = 0;
    const int nSpawn = posix_spawn(&pid, aArgv[0], &actions, nullptr, aArgv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(aOut[1]);
    close(aErr[1]);
    CommandResult result;
    if (nSpawn != 0)
    {
        close(aOut[0]);
        close(aErr[0]);
        return result;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    pollfd aWait[2] = {{aOut[0], POLLIN, 0}, {aErr[0], POLLIN, 0}};
    std::string* apText[2] = {&result.strOut, &result.strErr};
    while ((aWait[0].fd >= 0 || aWait[1].fd >= 0) && !result.bTimedOut)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || poll(aWait, 2, static_cast<int>(left.count())) == 0)
        {
            result.bTimedOut = true;
            break;
        }
        for (int i = 0; i < 2; ++i)
        {
            if (aWait[i].fd < 0 || aWait[i].revents == 0)
                continue;
            char aChunk[4096];
            const ssize_t n = read(aWait[i].fd, aChunk, sizeof(aChunk));
            if (n > 0)
                apText[i]->append(aChunk, static_cast<std::size_t>(n));
            else
                aWait[i].fd = -1;
        }
        if (pBackground != nullptr && result.strOut.find('\n') != std::string::npos)
            break;
    }
    close(aOut[0]);
    close(aErr[0]);
    if (pBackground != nullptr)
    {
        *pBackground = pid;
        return result;
    }
    int nStatus = 0;
    while (waitpid(pid, &nStatus, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() >= deadline)
        {
            result.bTimedOut = true;
            kill(pid, SIGKILL);
        }
        std::this_thread::sleep_for(5ms);
    }
    result.nExit = !result.bTimedOut && WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    return result;
}

CommandResult Console(std::vector<std::string> aArgs)
{
    aArgs.insert(aArgs.begin(), SORVANTINE_CONSOLE_PROGRAM);
    return RunProgram(aArgs);
}

std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> aLines;
    std::size_t nStart = 0;
    for (std::size_t nEnd; (nEnd = strText.find('\n', nStart)) != std::string::npos; nStart = nEnd + 1)
        aLines.push_back(strText.substr(nStart, nEnd - nStart));
    return aLines;
}

DeviceInfo EmptyInfo()
{
    DeviceInfo info{};
    info.nSize = kDeviceInfoSize;
    return info;
}

struct Value
{
    std::int32_t nResult = -1;
    std::uint32_t nSize = 0;
    std::vector<std::uint8_t> aBytes;

    std::int32_t Integer(std::size_t nOffset) const
    {
        std::int32_t n = 0;
        std::memcpy(&n, aBytes.data() + nOffset, sizeof(n));
        return n;
    }
    std::string Text() const { return reinterpret_cast<const char*>(aBytes.data()); }
};

// Each test gets its own console folder, a notification window and the library's interface;
// the console is started by the test, with the devices it needs.
class ConsoleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char szFolder[] = "/tmp/sorvantine-console-test-XXXXXX";
        ASSERT_NE(mkdtemp(szFolder), nullptr);
        m_strFolder = szFolder;
        setenv("SORVANTINE_CONSOLE_DIR", m_strFolder.c_str(), 1);
        // Should the test process die, every console started in the folder or below is stopped.
        const std::string strFolder = CCrashCleanup::Quoted(m_strFolder);
        m_cleanup.Watch("for d in " + strFolder + " " + strFolder + "/*/ " + strFolder +
                        "/*/*/; do SORVANTINE_CONSOLE_DIR=\"$d\" " +
                        CCrashCleanup::Quoted(SORVANTINE_CONSOLE_PROGRAM) +
                        " stop >/dev/null 2>&1; done; rm -rf " + strFolder);
        m_pWindow = platform::CreateNotificationWindow("SorvantineWindowClass", "SorvantineWindowName");
        ASSERT_NE(m_pWindow, nullptr);
    }

    void TearDown() override
    {
        while (m_api != 0)
            m_api = Api().Release();
        Console({"stop"});
        if (m_nForeground > 0)
        {
            kill(m_nForeground, SIGKILL);
            waitpid(m_nForeground, nullptr, 0);
        }
        std::filesystem::remove_all(m_strFolder);
        m_cleanup.Dismiss();
    }

    void StartConsole(const std::string& strDevices)
    {
        const CommandResult result = Console({"serve", "--detach", "--devices", strDevices});
        ASSERT_EQ(result.nExit, 0) << result.strErr;
    }

    void CreateInterface()
    {
        m_api = Api().CreateInterface(m_pWindow->Handle(), kDeviceEventMessage, kRequiredDJApiVersion, 0);
        ASSERT_NE(m_api, 0u);
    }

    DJDeviceHandle OpenDevice(std::uint32_t nIndex)
    {
        DJDeviceHandle hDevice = 0;
        EXPECT_EQ(Api().Open(m_api, nIndex, &hDevice), 0);
        EXPECT_NE(hDevice, 0);
        return hDevice;
    }

    Value Get(DJDeviceHandle hDevice, std::uint16_t nId, std::uint16_t nIndex, std::uint32_t nSize)
    {
        Value value;
        value.aBytes.assign(nSize, 0xEE);
        value.nSize = nSize;
        value.nResult =
            Api().GetPropertyValue(m_api, hDevice, nId, nIndex, value.aBytes.data(), &value.nSize);
        return value;
    }

    // The next message posted to the window, waiting up to `timeout`.
    std::optional<platform::WindowMessage> NextMessage(std::chrono::milliseconds timeout = 2000ms)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        platform::WindowMessage message;
        while (!m_pWindow->PeekMessage(message))
        {
            if (std::chrono::steady_clock::now() >= deadline)
                return std::nullopt;
            m_pWindow->WaitMessage(10);
        }
        return message;
    }

    void ExpectEvent(std::uint32_t wParam, std::uint32_t lParam)
    {
        const auto message = NextMessage();
        ASSERT_TRUE(message.has_value()) << "no event posted";
        EXPECT_EQ(message->nMessage, kDeviceEventMessage);
        EXPECT_EQ(message->wParam, wParam);
        EXPECT_EQ(message->lParam, lParam);
    }

    std::string DevicePath(int nNumber) const
    {
        return m_strFolder + "/device-" + std::to_string(nNumber) + ".sock";
    }

    std::string m_strFolder;
    std::unique_ptr<platform::INotificationWindow> m_pWindow;
    DJApiValue m_api = 0;
    pid_t m_nForeground = 0;
    CCrashCleanup m_cleanup;
};

TEST_F(ConsoleTest, InterfaceRefusesNewerVersionAndReleaseCountsDownToZero)
{
    const std::uintptr_t hWnd = m_pWindow->Handle();
    EXPECT_EQ(Api().CreateInterface(hWnd, kDeviceEventMessage, kRequiredDJApiVersion + 1, 0), 0u);
    EXPECT_EQ(Api().CreateInterface(hWnd, kDeviceEventMessage, 0x03000000, 0), 0u);

    const DJApiValue first = Api().CreateInterface(hWnd, kDeviceEventMessage, kRequiredDJApiVersion, 0);
    const DJApiValue second = Api().CreateInterface(hWnd, kDeviceEventMessage, 0x02000000, 0);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_EQ(Api().Release(), 1u);
    EXPECT_EQ(Api().Release(), 0u);
    EXPECT_EQ(Api().Release(), 0u);
    // A released interface reports nothing.
    EXPECT_EQ(Api().GetDeviceCount(second), 0u);
}

TEST_F(ConsoleTest, EnumeratesDevicesWithTheirTextsAndChecksTheSizeWord)
{
    StartConsole("belvik,ardo");
    CreateInterface();
    ASSERT_EQ(Api().GetDeviceCount(m_api), 2u);

    DeviceInfo info = EmptyInfo();
    ASSERT_EQ(Api().GetDeviceInfo(m_api, 0, &info), 0);
    EXPECT_STREQ(info.szDisplayText, "Velmaran Mixdeck Belvik (1)");
    EXPECT_STREQ(info.szModelName, "Velmaran Mixdeck Belvik");
    info = EmptyInfo();
    ASSERT_EQ(Api().GetDeviceInfo(m_api, 1, &info), 0);
    EXPECT_STREQ(info.szDisplayText, "Velmaran Mixdeck Ardo (2)");
    EXPECT_STREQ(info.szModelName, "Velmaran Mixdeck Ardo");

    info = EmptyInfo();
    EXPECT_NE(Api().GetDeviceInfo(m_api, 2, &info), 0);
    info.nSize = kDeviceInfoSize - 1;
    EXPECT_NE(Api().GetDeviceInfo(m_api, 0, &info), 0);
    EXPECT_NE(Api().GetDeviceInfo(m_api, 0, nullptr), 0);
}

TEST_F(ConsoleTest, OpenFailsForAFailOpenDeviceAndAnIndexOutOfRange)
{
    StartConsole("belvik,ardo:fail-open");
    CreateInterface();
    DJDeviceHandle hDevice = 0;
    EXPECT_NE(Api().Open(m_api, 1, &hDevice), 0);
    EXPECT_NE(Api().Open(m_api, 2, &hDevice), 0);
    EXPECT_EQ(hDevice, 0);

    const DJDeviceHandle hBelvik = OpenDevice(0);
    EXPECT_EQ(Api().GetDeviceIndex(m_api, hBelvik), 0);

    // A device plugged later can be set to fail as well.
    ASSERT_EQ(Console({"plug", "ardo", "--fail-open"}).strOut, "3\n");
    ASSERT_EQ(Api().GetDeviceCount(m_api), 3u);
    EXPECT_NE(Api().Open(m_api, 2, &hDevice), 0);

    EXPECT_EQ(Api().Close(m_api, hBelvik), 0);
    EXPECT_EQ(Api().GetDeviceIndex(m_api, hBelvik), -1);
    EXPECT_NE(Api().Close(m_api, hBelvik), 0);
}

int CollectProperty(const PropertyRecord* pRecord, DJEnumContext* pContext)
{
    reinterpret_cast<std::vector<PropertyRecord>*>(pContext)->push_back(*pRecord);
    return 1;
}

int StopAfterFirst(const PropertyRecord* pRecord, DJEnumContext* pContext)
{
    CollectProperty(pRecord, pContext);
    return 0;
}

TEST_F(ConsoleTest, EnumeratesPropertiesWithKindFlagsAndDeckMask)
{
    StartConsole("belvik");
    CreateInterface();
    const DJDeviceHandle hDevice = OpenDevice(0);

    std::vector<PropertyRecord> aRecords;
    auto* pContext = reinterpret_cast<DJEnumContext*>(&aRecords);
    ASSERT_EQ(Api().EnumDeviceProperties(m_api, hDevice, CollectProperty, pContext), 0);
    auto find = [&](std::uint16_t nId, std::uint16_t nIndex) -> const PropertyRecord*
    {
        for (const PropertyRecord& record : aRecords)
            if (record.nId == nId && record.nIndex == nIndex)
                return &record;
        return nullptr;
    };
    struct Expected
    {
        std::uint16_t nId, nIndex;
        std::uint32_t nKind, nDeckMask;
    };
    for (const Expected& expected :
         {Expected{kSymbolicLink, 0, kPropertyKindText, 0}, Expected{kFirmwareVersion, 0, 2, 0},
          Expected{kDriverVersion, 0, 2, 0}, Expected{kAsioBufferRange, 0, kPropertyKindThreeIntegers, 0},
          Expected{kShiftState, 0, 2, 1}, Expected{kShiftState, 1, 2, 2}, Expected{kCtrlState, 0, 2, 3}})
    {
        const PropertyRecord* pRecord = find(expected.nId, expected.nIndex);
        ASSERT_NE(pRecord, nullptr) << expected.nId << " " << expected.nIndex;
        EXPECT_EQ(pRecord->nKind, expected.nKind) << expected.nId;
        EXPECT_EQ(pRecord->nFlags & 1u, 1u) << expected.nId;
        EXPECT_EQ(pRecord->nDeckMask, expected.nDeckMask) << expected.nId;
    }

    // A callback result other than 1 ends the enumeration.
    aRecords.clear();
    ASSERT_EQ(Api().EnumDeviceProperties(m_api, hDevice, StopAfterFirst, pContext), 0);
    EXPECT_EQ(aRecords.size(), 1u);
}

TEST_F(ConsoleTest, PropertyValuesUseTheLayoutOfTheirKind)
{
    StartConsole("belvik,ardo");
    CreateInterface();
    const DJDeviceHandle hDevice = OpenDevice(1);

    const Value link = Get(hDevice, kSymbolicLink, 0, kPropertyTextSize);
    ASSERT_EQ(link.nResult, 0);
    EXPECT_EQ(link.nSize, kPropertyTextSize);
    EXPECT_EQ(link.Text(), DevicePath(2));
    EXPECT_EQ(link.Integer(256), 0); // marker
    EXPECT_TRUE(std::filesystem::exists(link.Text()));

    const Value firmware = Get(hDevice, kFirmwareVersion, 0, kPropertyIntSize);
    ASSERT_EQ(firmware.nResult, 0);
    EXPECT_EQ(firmware.nSize, kPropertyIntSize);
    EXPECT_NE(firmware.Integer(0), 0);
    EXPECT_EQ(firmware.Integer(4), 0);

    const Value range = Get(hDevice, kAsioBufferRange, 0, kPropertyTripleSize);
    ASSERT_EQ(range.nResult, 0);
    EXPECT_EQ(range.nSize, kPropertyTripleSize);
    EXPECT_EQ(range.Integer(12), 0);
    EXPECT_LT(range.Integer(0), range.Integer(4));

    // A buffer too small is refused and told the size it needs.
    const Value small = Get(hDevice, kSymbolicLink, 0, kPropertyIntSize);
    EXPECT_NE(small.nResult, 0);
    EXPECT_EQ(small.nSize, kPropertyTextSize);
    EXPECT_EQ(small.aBytes, std::vector<std::uint8_t>(kPropertyIntSize, 0xEE));
    EXPECT_NE(Get(hDevice, kDriverVersion, 0, 4).nResult, 0);
    EXPECT_NE(Get(hDevice, 700, 0, kPropertyTextSize).nResult, 0);
    EXPECT_NE(Get(hDevice, kShiftState, 2, kPropertyIntSize).nResult, 0);

    ASSERT_EQ(Api().Close(m_api, hDevice), 0);
    EXPECT_NE(Get(hDevice, kSymbolicLink, 0, kPropertyTextSize).nResult, 0);
}

TEST_F(ConsoleTest, ShiftAndCtrlStateFollowTheConsoleAndTheProgram)
{
    StartConsole("belvik");
    CreateInterface();
    const DJDeviceHandle hDevice = OpenDevice(0);
    auto state = [&](std::uint16_t nId, std::uint16_t nIndex)
    {
        const Value value = Get(hDevice, nId, nIndex, kPropertyIntSize);
        EXPECT_EQ(value.nResult, 0);
        return value.Integer(0);
    };
    EXPECT_EQ(state(kShiftState, 0), 0);
    EXPECT_EQ(state(kShiftState, 1), 0);
    EXPECT_EQ(state(kCtrlState, 0), 0);

    ASSERT_EQ(Console({"shift", "B", "on"}).nExit, 0);
    ASSERT_EQ(Console({"ctrl", "3"}).nExit, 0);
    EXPECT_EQ(state(kShiftState, 0), 0);
    EXPECT_EQ(state(kShiftState, 1), 1);
    EXPECT_EQ(state(kCtrlState, 0), 2);

    const std::int32_t aOn[2] = {1, 0};
    const auto* pOn = reinterpret_cast<const std::uint8_t*>(aOn);
    EXPECT_EQ(Api().SetPropertyValue(m_api, hDevice, kShiftState, 0, pOn, sizeof(aOn)), 0);
    EXPECT_EQ(state(kShiftState, 0), 1);
    EXPECT_NE(Api().SetPropertyValue(m_api, hDevice, kFirmwareVersion, 0, pOn, sizeof(aOn)), 0);
    const std::int32_t aTooHigh[2] = {7, 0};
    EXPECT_NE(Api().SetPropertyValue(m_api, hDevice, kCtrlState, 0,
                                     reinterpret_cast<const std::uint8_t*>(aTooHigh), sizeof(aTooHigh)),
              0);
}

TEST_F(ConsoleTest, ControlEventsArePostedWithIdInstanceAndState)
{
    StartConsole("belvik");
    CreateInterface();
    struct Case
    {
        std::vector<std::string> aCommand;
        std::uint32_t wParam;
        std::uint32_t lParam;
    };
    const Case aCases[] = {
        {{"touch", "PLAY_PAUSE 1", "127"}, kPlayPause | 1u << 16, 127u << 16},
        {{"touch", "KILL TREBLE 1", "127"}, kKillTreble | 1u << 16, 127u << 16},
        {{"touch", "KILL TREBLE", "0"}, kKillTreble, 0},
        {{"touch", "VOLUME 65535", "65535"}, 518u | 0xFFFFu << 16, 0xFFFFu << 16},
        {{"shift", "A", "on"}, kShiftState, 1u << 16},
        {{"shift", "B", "off"}, kShiftState | 1u << 16, 0},
        {{"ctrl", "1"}, kCtrlState, 0},
        {{"ctrl", "3"}, kCtrlState, 2u << 16},
    };
    for (const Case& test : aCases)
    {
        SCOPED_TRACE(test.aCommand[1]);
        ASSERT_EQ(Console(test.aCommand).nExit, 0);
        ExpectEvent(test.wParam, test.lParam);
    }

    // Malformed commands post nothing.
    for (const std::vector<std::string>& aBad :
         std::vector<std::vector<std::string>>{{"touch", "NO_SUCH_CONTROL", "1"},
                                               {"touch", "PLAY_PAUSE 65536", "1"},
                                               {"touch", "PLAY_PAUSE 1", "65536"},
                                               {"touch", "PLAY_PAUSE 1", "-1"},
                                               {"shift", "C", "on"},
                                               {"ctrl", "4"},
                                               {"touch", "PLAY_PAUSE", "1", "--device", "9"}})
        EXPECT_NE(Console(aBad).nExit, 0) << aBad[1];
    EXPECT_FALSE(NextMessage(100ms).has_value());
}

TEST_F(ConsoleTest, UnplugAndReplugKeepTheSymbolicLinkAndTheMapping)
{
    StartConsole("belvik,ardo");
    CreateInterface();
    const DJDeviceHandle hArdo = OpenDevice(1);
    const std::string strLink = Get(hArdo, kSymbolicLink, 0, kPropertyTextSize).Text();

    // A user message written through the driver's socket must survive the unplug.
    {
        const auto pIo = platform::OpenDeviceIo(strLink, platform::DeviceIoMode::Build);
        ASSERT_NE(pIo, nullptr);
        const auto write = ToBytes(MakeWriteRecord(7, 0x901234u, std::nullopt));
        std::uint32_t nReturned = 0;
        ASSERT_TRUE(pIo->Request(kWriteControlMapping, write, {}, nReturned));
    }
    const std::string strTable = Console({"table", "2"}).strOut;

    ASSERT_EQ(Console({"unplug", "2"}).nExit, 0);
    ExpectEvent(kDeviceRemove, 0);
    EXPECT_FALSE(std::filesystem::exists(strLink));
    EXPECT_EQ(Api().GetDeviceCount(m_api), 1u);
    EXPECT_EQ(Api().GetDeviceIndex(m_api, hArdo), -1);
    EXPECT_NE(Get(hArdo, kSymbolicLink, 0, kPropertyTextSize).nResult, 0);
    EXPECT_NE(Console({"unplug", "2"}).nExit, 0);
    EXPECT_NE(Console({"touch", "PLAY_PAUSE", "1", "--device", "2"}).nExit, 0);
    EXPECT_EQ(Lines(Console({"list"}).strOut).at(1).find("2\tardo\tunplugged"), 0u);

    ASSERT_EQ(Console({"replug", "2"}).nExit, 0);
    ExpectEvent(kDeviceAttach, 0);
    ASSERT_EQ(Api().GetDeviceCount(m_api), 2u);
    EXPECT_EQ(Api().GetDeviceIndex(m_api, hArdo), 1);
    const DJDeviceHandle hAgain = OpenDevice(1);
    EXPECT_EQ(Get(hAgain, kSymbolicLink, 0, kPropertyTextSize).Text(), strLink);
    EXPECT_TRUE(std::filesystem::exists(strLink));
    EXPECT_EQ(Console({"table", "2"}).strOut, strTable);
    EXPECT_NE(Console({"replug", "2"}).nExit, 0);

    ASSERT_EQ(Console({"plug", "belvik"}).nExit, 0);
    ExpectEvent(kDeviceAttach, 0);
    EXPECT_EQ(Api().GetDeviceCount(m_api), 3u);
}

TEST_F(ConsoleTest, TableAndLogShowTheDriversStateAfterARequest)
{
    StartConsole("ardo");
    const std::string strLink = DevicePath(1);
    {
        const auto pIo = platform::OpenDeviceIo(strLink, platform::DeviceIoMode::Edit);
        ASSERT_NE(pIo, nullptr);
        const auto write = ToBytes(MakeWriteRecord(12, 0x904c7fu, 0x904c00u));
        std::uint32_t nReturned = 0;
        ASSERT_TRUE(pIo->Request(kWriteControlMapping, write, {}, nReturned));
        EXPECT_FALSE(pIo->Request(0x123456, write, {}, nReturned));
    }

    const std::vector<std::string> aTable = Lines(Console({"table", "1"}).strOut);
    ASSERT_EQ(aTable.size(), 94u);
    EXPECT_EQ(aTable[12], "12  factory 90 0c 7f / 90 0c 00  user 90 4c 7f / 90 4c 00");
    EXPECT_EQ(aTable[13], "13  factory 90 0d 7f / 90 0d 00  user - / -");

    const std::vector<std::string> aLog = Lines(Console({"log", "1"}).strOut);
    ASSERT_EQ(aLog.size(), 3u);
    EXPECT_EQ(aLog[0], "1  open edit");
    EXPECT_EQ(aLog[1], "2  write control 12 (36 bytes in) ok");
    EXPECT_EQ(aLog[2].rfind("3  request 0x123456", 0), 0u);
    EXPECT_NE(aLog[2].find("failed"), std::string::npos);

    // --clear prints the same log and empties it: the next request is the log's first entry.
    EXPECT_EQ(Lines(Console({"log", "1", "--clear"}).strOut), aLog);
    EXPECT_TRUE(Lines(Console({"log", "1"}).strOut).empty());
    ASSERT_NE(platform::OpenDeviceIo(strLink, platform::DeviceIoMode::Build), nullptr);
    EXPECT_EQ(Lines(Console({"log", "1"}).strOut), std::vector<std::string>{"1  open build"});

    EXPECT_NE(Console({"table", "2"}).nExit, 0);
    EXPECT_NE(Console({"log", "x"}).nExit, 0);
}

TEST_F(ConsoleTest, ASecondConsoleInTheSameFolderIsRefused)
{
    StartConsole("belvik");
    EXPECT_EQ(Console({"serve", "--detach"}).nExit, 1);
    EXPECT_EQ(Console({"serve"}).nExit, 1);
    // The first one still serves.
    EXPECT_EQ(Lines(Console({"list"}).strOut).size(), 1u);
    EXPECT_EQ(Console({"serve", "--devices", "walkman"}).nExit, 2);
}

TEST_F(ConsoleTest, AConsoleThatStopsLeavesNoDevicesAndFailedOpens)
{
    CreateInterface();
    // No console at all yet.
    EXPECT_EQ(Api().GetDeviceCount(m_api), 0u);
    DJDeviceHandle hDevice = 0;
    EXPECT_NE(Api().Open(m_api, 0, &hDevice), 0);

    StartConsole("belvik");
    ASSERT_EQ(Api().GetDeviceCount(m_api), 1u);
    hDevice = OpenDevice(0);
    ASSERT_EQ(Console({"stop"}).nExit, 0);
    EXPECT_FALSE(std::filesystem::exists(DevicePath(1)));

    EXPECT_EQ(Api().GetDeviceCount(m_api), 0u);
    DeviceInfo info = EmptyInfo();
    EXPECT_NE(Api().GetDeviceInfo(m_api, 0, &info), 0);
    DJDeviceHandle hOther = 0;
    EXPECT_NE(Api().Open(m_api, 0, &hOther), 0);
    EXPECT_NE(Get(hDevice, kSymbolicLink, 0, kPropertyTextSize).nResult, 0);
    EXPECT_EQ(Api().GetDeviceIndex(m_api, hDevice), -1);

    // The library subscribes again to a console started later.
    StartConsole("ardo");
    std::optional<platform::WindowMessage> message;
    for (int nTry = 0; nTry < 40 && !message; ++nTry)
    {
        ASSERT_EQ(Console({"touch", "CUE 2", "1"}).nExit, 0);
        message = NextMessage(50ms);
    }
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->wParam, 524u | 2u << 16);
}

TEST_F(ConsoleTest, AConsoleThatCrashesLeavesNoDevicesAndCanBeStartedAgain)
{
    const CommandResult ready =
        RunProgram({SORVANTINE_CONSOLE_PROGRAM, "serve", "--devices", "belvik,belvik"}, &m_nForeground);
    ASSERT_EQ(ready.strOut, "ready\n");
    CreateInterface();
    ASSERT_EQ(Api().GetDeviceCount(m_api), 2u);
    const DJDeviceHandle hDevice = OpenDevice(1);

    kill(m_nForeground, SIGKILL);
    waitpid(m_nForeground, nullptr, 0);
    m_nForeground = 0;

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Api().GetDeviceCount(m_api), 0u);
    DJDeviceHandle hOther = 0;
    EXPECT_NE(Api().Open(m_api, 0, &hOther), 0);
    EXPECT_NE(Get(hDevice, kFirmwareVersion, 0, kPropertyIntSize).nResult, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);

    // The sockets left behind do not keep a new console out.
    StartConsole("ardo");
    EXPECT_EQ(Api().GetDeviceCount(m_api), 1u);
}

TEST_F(ConsoleTest, BurstReportsASendTimePerEventAndPostsThemAll)
{
    StartConsole("belvik");
    CreateInterface();
    const std::string strOut = m_strFolder + "/burst.txt";
    ASSERT_EQ(Console({"burst", "300", "8", "--out", strOut}).nExit, 0);

    std::FILE* pFile = std::fopen(strOut.c_str(), "r");
    ASSERT_NE(pFile, nullptr);
    long long nSequence = 0, nPrevious = 0;
    unsigned long wParam = 0, lParam = 0;
    long long nSent = 0;
    int nLines = 0;
    while (std::fscanf(pFile, "%lld %lu %lu %lld", &nSequence, &wParam, &lParam, &nSent) == 4)
    {
        EXPECT_EQ(nSequence, nLines);
        EXPECT_EQ(wParam, 518u | static_cast<unsigned long>(nSequence % 8) << 16);
        EXPECT_EQ(lParam, static_cast<unsigned long>(nSequence) << 16);
        EXPECT_GE(nSent, nPrevious);
        nPrevious = nSent;
        ++nLines;
    }
    std::fclose(pFile);
    EXPECT_EQ(nLines, 300);

    for (int i = 0; i < 300; ++i)
    {
        const auto message = NextMessage();
        ASSERT_TRUE(message.has_value()) << i;
        ASSERT_EQ(message->lParam >> 16, static_cast<std::uint32_t>(i));
    }
}

TEST_F(ConsoleTest, ReleaseDoesNotHangOnAWindowNobodyReads)
{
    StartConsole("belvik");
    CreateInterface();
    // Far more events than the window's queue holds: the library's thread ends up waiting for room.
    ASSERT_EQ(Console({"burst", "5000", "4"}).nExit, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Api().Release(), 0u);
    m_api = 0;
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    // The console still serves.
    EXPECT_EQ(Console({"touch", "CUE", "1"}).nExit, 0);
}

TEST_F(ConsoleTest, AWindowNobodyReadsHoldsUpNeitherTheConsoleNorItsEvents)
{
    StartConsole("belvik");
    CreateInterface();
    // Ten times what the window's queue holds. A console held up by its subscriber would wait
    // for it until it gives it up (two seconds), losing the events not yet sent.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Console({"burst", "3000", "4"}).nExit, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
    for (std::uint32_t i = 0; i < 3000; ++i)
    {
        const auto message = NextMessage();
        ASSERT_TRUE(message.has_value()) << i;
        ASSERT_EQ(message->wParam, 518u | (i % 4) << 16) << i;
        ASSERT_EQ(message->lParam, i << 16) << i;
    }
}

// Takes one subscription on the listening control socket as the console would: reads the
// request line and answers "OK", followed by strAfterOk in the same send.
platform::CUniqueFd AcceptSubscription(int nListen, const std::string& strAfterOk)
{
    platform::CUniqueFd client(accept4(nListen, nullptr, nullptr, SOCK_CLOEXEC));
    std::string strRequest;
    char c = 0;
    while (client.IsValid() && recv(client.Get(), &c, 1, 0) == 1 && c != '\n')
        strRequest += c;
    EXPECT_EQ(strRequest, "subscribe");
    const std::string strAnswer = "OK\n" + strAfterOk;
    EXPECT_EQ(send(client.Get(), strAnswer.data(), strAnswer.size(), MSG_NOSIGNAL),
              static_cast<ssize_t>(strAnswer.size()));
    return client;
}

TEST_F(ConsoleTest, EventRecordsCutByAReceiveOrByTheConsolesEndStayWhole)
{
    std::string strError;
    platform::SocketFileId fileId;
    const platform::CUniqueFd listen =
        platform::ListenUnixSocket(sim::ControlSocketPath(m_strFolder), fileId, strError);
    ASSERT_TRUE(listen.IsValid()) << strError;
    std::string strRecords;
    sim::AppendEventRecord(strRecords, 0x11223344, 0x55667788);
    sim::AppendEventRecord(strRecords, 518u | 3u << 16, 7u << 16);
    sim::AppendEventRecord(strRecords, 0xDEADBEEF, 1);
    std::string strLast;
    sim::AppendEventRecord(strLast, 524u | 2u << 16, 1u << 16);

    platform::CUniqueFd second;
    std::thread console(
        [&]
        {
            // The second record is cut by a pause; the console then ends inside the third.
            platform::CUniqueFd first = AcceptSubscription(listen.Get(), strRecords.substr(0, 11));
            std::this_thread::sleep_for(50ms);
            send(first.Get(), strRecords.data() + 11, 9, MSG_NOSIGNAL);
            std::this_thread::sleep_for(50ms);
            first.Reset();
            second = AcceptSubscription(listen.Get(), strLast);
        });
    CreateInterface();
    ExpectEvent(0x11223344, 0x55667788);
    ExpectEvent(518u | 3u << 16, 7u << 16);
    // The library subscribes again, and the new stream starts on a record of its own.
    ExpectEvent(524u | 2u << 16, 1u << 16);
    console.join();
    EXPECT_FALSE(NextMessage(100ms).has_value());
}

using Bytes = std::vector<std::uint8_t>;

template <std::size_t N> Bytes AsBytes(const std::array<std::uint8_t, N>& bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

// One read request through an open channel; no value when it failed.
std::optional<MappingReadRecord> ReadThrough(platform::IDeviceIo& channel, std::uint32_t nDriverIndex,
                                             std::uint32_t nPressedLength = 0,
                                             std::uint32_t nReleasedLength = 0)
{
    Bytes bytes = AsBytes(ToBytes(MakeReadRequest(nDriverIndex, nPressedLength, nReleasedLength)));
    std::uint32_t nReturned = 0;
    if (!channel.Request(kReadControlMapping, bytes, bytes, nReturned) || nReturned != kMappingReadRecordSize)
        return std::nullopt;
    return MappingReadRecordFromBytes(bytes);
}

// The two-step read of the program: lengths first, then the entries.
std::optional<MappingReadRecord> ReadControl(platform::IDeviceIo& channel, std::uint32_t nDriverIndex)
{
    const auto first = ReadThrough(channel, nDriverIndex);
    if (!first)
        return std::nullopt;
    return ReadThrough(channel, nDriverIndex, first->userPressed.nLength, first->userReleased.nLength);
}

bool WriteThrough(platform::IDeviceIo& channel, std::uint32_t nDriverIndex, std::uint32_t nPacked)
{
    const Bytes bytes = AsBytes(ToBytes(MakeWriteRecord(nDriverIndex, nPacked, nPacked)));
    std::uint32_t nReturned = 0;
    return channel.Request(kWriteControlMapping, bytes, {}, nReturned);
}

// Frames as a client of a driver socket sends them, for clients that misbehave.
Bytes OpenFrame()
{
    Bytes frame;
    platform::EncodeOpenFrame(frame, platform::DeviceIoMode::Build);
    return frame;
}

Bytes ReadFrame(std::uint32_t nDriverIndex)
{
    Bytes frame;
    platform::EncodeRequestFrame(frame, kReadControlMapping, AsBytes(ToBytes(MakeReadRequest(nDriverIndex))),
                                 kMappingReadRecordSize);
    return frame;
}

bool SendBytes(int hSocket, const Bytes& bytes)
{
    return platform::SendAll(hSocket, bytes);
}

// Whether something arrives on hSocket within `wait`.
bool Readable(int hSocket, std::chrono::milliseconds wait)
{
    pollfd entry{hSocket, POLLIN, 0};
    return poll(&entry, 1, static_cast<int>(wait.count())) > 0;
}

TEST_F(ConsoleTest, StalledClientsHoldUpNoneOfTheProgramsRequests)
{
    StartConsole("belvik");
    const std::string strLink = DevicePath(1);
    enum class Stall
    {
        Silent,      // connected, and silent
        HalfRequest, // opened, then half a request
        Greedy,      // requests without end, their answers never read
    };
    // The driver serves the first client that comes on a thread of its own: each kind of stall
    // has its turn at being that client.
    const std::vector<Stall> aOrders[] = {
        {Stall::Silent, Stall::HalfRequest, Stall::Greedy},
        {Stall::Greedy, Stall::Silent, Stall::HalfRequest},
        {Stall::HalfRequest, Stall::Greedy, Stall::Silent},
    };
    for (const std::vector<Stall>& aOrder : aOrders)
    {
        SCOPED_TRACE(static_cast<int>(aOrder.front()));
        std::vector<platform::CUniqueFd> aStalled;
        for (const Stall stall : aOrder)
        {
            aStalled.push_back(platform::ConnectUnixSocket(strLink));
            const int hClient = aStalled.back().Get();
            ASSERT_TRUE(aStalled.back().IsValid());
            if (stall == Stall::HalfRequest)
            {
                Bytes half = ReadFrame(0);
                half.resize(half.size() / 2);
                ASSERT_TRUE(SendBytes(hClient, OpenFrame()));
                ASSERT_TRUE(SendBytes(hClient, half));
            }
            else if (stall == Stall::Greedy)
            {
                // They fill the socket until the driver's sends to this client block and it
                // reads no more.
                ASSERT_TRUE(SendBytes(hClient, OpenFrame()));
                const Bytes request = ReadFrame(1);
                for (auto lastTaken = std::chrono::steady_clock::now();
                     std::chrono::steady_clock::now() - lastTaken < 200ms;)
                {
                    if (send(hClient, request.data(), request.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0)
                        lastTaken = std::chrono::steady_clock::now();
                    else
                        std::this_thread::sleep_for(5ms);
                }
            }
        }

        // The program's table build beside them: one channel, two reads per control.
        const auto start = std::chrono::steady_clock::now();
        const auto pIo = platform::OpenDeviceIo(strLink, platform::DeviceIoMode::Build);
        ASSERT_NE(pIo, nullptr);
        for (std::uint32_t n = 0; n < 186; ++n)
        {
            const auto record = ReadControl(*pIo, n);
            ASSERT_TRUE(record.has_value()) << n;
            EXPECT_EQ(record->nDriverIndex, n);
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    }
    EXPECT_EQ(Console({"log", "1"}).nExit, 0);
}

TEST_F(ConsoleTest, AStartThatCannotCreateASocketFailsAtOnceAndLeavesNoLock)
{
    const std::string strLong = m_strFolder + "/" + std::string(100, 'x');
    const std::string strBlocked = m_strFolder + "/blocked";
    struct Case
    {
        const char* pszName;
        std::string strFolder;
        std::vector<std::string> aTexts; // in the message
    };
    const Case aCases[] = {
        {"a folder too long for its socket paths", strLong, {strLong + "/console.sock", "at most 107 bytes"}},
        {"a folder named like a device's socket", strBlocked, {strBlocked + "/device-2.sock"}},
    };
    std::filesystem::create_directories(strBlocked + "/device-2.sock");
    for (const Case& test : aCases)
    {
        setenv("SORVANTINE_CONSOLE_DIR", test.strFolder.c_str(), 1);
        for (const bool bDetach : {false, true})
        {
            SCOPED_TRACE(std::string(test.pszName) + (bDetach ? ", detached" : ", foreground"));
            std::vector<std::string> aArgs = {SORVANTINE_CONSOLE_PROGRAM, "serve", "--devices",
                                              "ardo,belvik"};
            if (bDetach)
                aArgs.emplace_back("--detach");
            const CommandResult result = RunProgram(aArgs, nullptr, 10s);
            ASSERT_FALSE(result.bTimedOut);
            EXPECT_EQ(result.nExit, 1);
            for (const std::string& strText : test.aTexts)
                EXPECT_NE(result.strErr.find(strText), std::string::npos) << result.strErr;
            // Nothing is left serving or holding the folder.
            EXPECT_FALSE(std::filesystem::exists(test.strFolder + "/device-1.sock"));
            EXPECT_FALSE(std::filesystem::exists(test.strFolder + "/console.sock"));
            const platform::CUniqueFd lock(
                open((test.strFolder + "/console.lock").c_str(), O_RDWR | O_CLOEXEC));
            if (lock.IsValid())
            {
                EXPECT_EQ(flock(lock.Get(), LOCK_EX | LOCK_NB), 0);
            }
        }
    }
    // Refused before anything was made.
    EXPECT_FALSE(std::filesystem::exists(strLong));
    // Once the way is clear the folder serves again.
    std::filesystem::remove(strBlocked + "/device-2.sock");
    EXPECT_EQ(Console({"serve", "--detach", "--devices", "ardo,belvik"}).nExit, 0);
    EXPECT_EQ(Console({"stop"}).nExit, 0);
    setenv("SORVANTINE_CONSOLE_DIR", m_strFolder.c_str(), 1);
}

// A console folder someone else could have prepared is not used, neither by the console nor by
// its clients (the command and the library), and the reason is given; a folder the console
// makes is private, and its log is never written through a link.
TEST_F(ConsoleTest, AConsoleFolderOthersCanChangeIsRefusedWithTheReason)
{
    const std::string strNew = m_strFolder + "/new/console";
    setenv("SORVANTINE_CONSOLE_DIR", strNew.c_str(), 1);
    StartConsole("belvik");
    EXPECT_EQ(std::filesystem::status(strNew).permissions(), std::filesystem::perms::owner_all);
    ASSERT_EQ(Console({"list"}).nExit, 0);
    CreateInterface();
    ASSERT_EQ(Api().GetDeviceCount(m_api), 1u);

    // A running console whose folder became writable by others answers nobody.
    std::filesystem::permissions(strNew, std::filesystem::perms(0777));
    CommandResult result = Console({"list"});
    EXPECT_EQ(result.nExit, 1);
    EXPECT_NE(
        result.strErr.find("the console folder " + strNew + " can be written by other users (mode 0777)"),
        std::string::npos)
        << result.strErr;
    EXPECT_EQ(Api().GetDeviceCount(m_api), 0u);
    std::filesystem::permissions(strNew, std::filesystem::perms::owner_all);
    ASSERT_EQ(Console({"stop"}).nExit, 0);
    while (m_api != 0)
        m_api = Api().Release();

    const std::string strOpen = m_strFolder + "/open";
    const std::string strLinked = m_strFolder + "/linked";
    const std::string strOthers = m_strFolder + "/others";
    std::filesystem::create_directory(strOpen);
    std::filesystem::permissions(strOpen, std::filesystem::perms(0775));
    const std::string strTarget = m_strFolder + "/target";
    std::filesystem::create_directory(strTarget);
    std::filesystem::permissions(strTarget, std::filesystem::perms::owner_all);
    std::filesystem::create_directory_symlink(strTarget, strLinked);
    std::filesystem::create_directory(strOthers);
    const bool bCanChown = ::chown(strOthers.c_str(), 65534, 65534) == 0;
    struct Case
    {
        std::string strFolder;
        std::string strReason;
    };
    std::vector<Case> aCases = {
        {strOpen, "the console folder " + strOpen + " can be written by other users (mode 0775)"},
        {strLinked, "the console folder " + strLinked + " is a symbolic link"},
    };
    if (bCanChown)
        aCases.push_back(
            {strOthers, "the console folder " + strOthers + " belongs to another user (uid 65534)"});
    for (const Case& test : aCases)
    {
        SCOPED_TRACE(test.strFolder);
        setenv("SORVANTINE_CONSOLE_DIR", test.strFolder.c_str(), 1);
        for (const std::vector<std::string>& aArgs :
             {std::vector<std::string>{"serve", "--detach"}, std::vector<std::string>{"serve"},
              std::vector<std::string>{"list"}})
        {
            result = Console(aArgs);
            EXPECT_EQ(result.nExit, 1) << aArgs.size();
            EXPECT_NE(result.strErr.find("refused: " + test.strReason), std::string::npos) << result.strErr;
        }
        EXPECT_FALSE(std::filesystem::exists(test.strFolder + "/console.lock"));
    }
    EXPECT_TRUE(std::filesystem::is_empty(strTarget));

    // The log is a file of the console's own: a link standing in its place is not followed.
    const std::string strVictim = m_strFolder + "/victim";
    std::ofstream(strVictim) << "kept";
    std::filesystem::create_symlink(strVictim, strTarget + "/console.log");
    setenv("SORVANTINE_CONSOLE_DIR", strTarget.c_str(), 1);
    result = Console({"serve", "--detach"});
    EXPECT_EQ(result.nExit, 1);
    EXPECT_NE(result.strErr.find("cannot open " + strTarget + "/console.log"), std::string::npos)
        << result.strErr;
    std::ifstream victim(strVictim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "kept");
    EXPECT_NE(Console({"list"}).nExit, 0);
    setenv("SORVANTINE_CONSOLE_DIR", m_strFolder.c_str(), 1);
}

TEST_F(ConsoleTest, WrongCallsShowTheUsageLinesOfHelp)
{
    StartConsole("ardo");
    const std::string strHelp = Console({"--help"}).strOut;
    const std::string strTable = Console({"table", "1"}).strOut;
    // Whether --help shows this command line, alone or before its description.
    const auto inHelp = [&](const std::string& strLine)
    {
        const std::size_t nAt = strHelp.find("\n  " + strLine);
        const std::size_t nEnd = nAt + 3 + strLine.size();
        return nAt != std::string::npos && nEnd < strHelp.size() &&
               (strHelp[nEnd] == '\n' || strHelp[nEnd] == ' ');
    };
    const std::vector<std::vector<std::string>> aCalls = {
        {"shift", "C", "on"},
        {"shift", "A"},
        {"shift", "A", "on", "--device", "9"},
        {"ctrl", "4"},
        {"touch", "NO_SUCH_CONTROL", "1"},
        {"touch", "PLAY_PAUSE", "70000"},
        {"plug", "walkman"},
        {"unplug", "0"},
        {"replug", "7"},
        {"table", "x"},
        {"log"},
        {"log", "1", "--all"},
        {"controls", "walkman"},
        {"map", "1", "94", "--factory"},
        {"map", "2", "1", "--factory"},
        {"map", "1", "-1", "--factory"},
        {"map", "1", "1", "b0 07", "-"},
        {"map", "1", "1", "b 007 7f", "-"},
        {"map", "1", "1", "3c 7f 00", "-"},
        {"map", "1", "1", "b0 07 7f"},
        {"fault", "1", "3", "explode"},
        {"fault", "1", "3", "slow", "0"},
        {"fault", "1", "3", "slow", "ten"},
        {"fault", "1", "3", "slow"},
        {"fault", "1", "3", "write-fails", "9"},
        {"fault", "1", "94", "none"},
        {"fault", "2", "hang"},
        {"fault", "1", "sleep"},
        {"burst", "0", "1"},
        {"serve", "--devices", "walkman"},
        {"stop", "now"},
    };
    for (const std::vector<std::string>& aCall : aCalls)
    {
        std::string strCall;
        for (const std::string& strArg : aCall)
            strCall += strArg + " ";
        SCOPED_TRACE(strCall);
        const CommandResult result = Console(aCall);
        EXPECT_EQ(result.nExit, 2);
        const std::vector<std::string> aLines = Lines(result.strErr);
        ASSERT_GE(aLines.size(), 2u) << result.strErr;
        EXPECT_EQ(aLines[0].rfind("sorvantine-console: ", 0), 0u);
        for (std::size_t i = 1; i < aLines.size(); ++i)
        {
            const std::string strPrefix = std::string(i == 1 ? "usage: " : "       ") + "sorvantine-console ";
            ASSERT_EQ(aLines[i].rfind(strPrefix, 0), 0u) << aLines[i];
            const std::string strLine = aLines[i].substr(strPrefix.size());
            EXPECT_EQ(strLine.rfind(aCall[0], 0), 0u) << strLine;
            EXPECT_TRUE(inHelp(strLine)) << strLine;
        }
    }
    EXPECT_EQ(Console({"table", "1"}).strOut, strTable);
}

TEST_F(ConsoleTest, MapSetsTheUserPairTheDriverReportsAndTableShows)
{
    StartConsole("ardo");
    struct Case
    {
        std::vector<std::string> aMessages;
        std::optional<std::uint32_t> pressed;
        std::optional<std::uint32_t> released;
        const char* pszTable;
    };
    const Case aCases[] = {
        {{"b0 07 7f", "B0077F"},
         0xB0077F,
         0xB0077F,
         "12  factory 90 0c 7f / 90 0c 00  user b0 07 7f / b0 07 7f"},
        {{"-", "90 4c00"}, std::nullopt, 0x904C00, "12  factory 90 0c 7f / 90 0c 00  user - / 90 4c 00"},
        {{"--factory"}, std::nullopt, std::nullopt, "12  factory 90 0c 7f / 90 0c 00  user - / -"},
    };
    for (const Case& test : aCases)
    {
        SCOPED_TRACE(test.aMessages[0]);
        std::vector<std::string> aCall = {"map", "1", "12"};
        aCall.insert(aCall.end(), test.aMessages.begin(), test.aMessages.end());
        ASSERT_EQ(Console(aCall).nExit, 0);
        EXPECT_EQ(Lines(Console({"table", "1"}).strOut).at(12), test.pszTable);

        const auto pIo = platform::OpenDeviceIo(DevicePath(1), platform::DeviceIoMode::Build);
        ASSERT_NE(pIo, nullptr);
        const auto record = ReadControl(*pIo, 12);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->nFactoryPressed, 0x900C7Fu);
        for (const auto& [entry, expected] :
             {std::pair{record->userPressed, test.pressed}, std::pair{record->userReleased, test.released}})
        {
            EXPECT_EQ(entry.nPresent, expected ? 1 : 0);
            EXPECT_EQ(entry.nMessage, expected.value_or(0));
            EXPECT_EQ(entry.nLength, expected ? 3u : 0u);
        }
    }
}

TEST_F(ConsoleTest, FaultsMakeOneControlsRequestsMisbehaveUntilCleared)
{
    StartConsole("ardo");
    const auto pIo = platform::OpenDeviceIo(DevicePath(1), platform::DeviceIoMode::Edit);
    ASSERT_NE(pIo, nullptr);
    const auto table = [&](std::size_t nLine) { return Lines(Console({"table", "1"}).strOut).at(nLine); };

    // write-fails: that control's writes fail and change nothing; its reads and other writes work.
    ASSERT_EQ(Console({"fault", "1", "12", "write-fails"}).nExit, 0);
    EXPECT_FALSE(WriteThrough(*pIo, 12, 0x904C7F));
    EXPECT_TRUE(pIo->IsConnected());
    EXPECT_TRUE(ReadControl(*pIo, 12).has_value());
    EXPECT_TRUE(WriteThrough(*pIo, 13, 0x904D7F));
    EXPECT_EQ(table(12), "12  factory 90 0c 7f / 90 0c 00  user - / -  fault write-fails");

    // read-length-5: the first read tells a user-entry length of 5.
    ASSERT_EQ(Console({"fault", "1", "14", "read-length-5"}).nExit, 0);
    const auto lengths = ReadThrough(*pIo, 14);
    ASSERT_TRUE(lengths.has_value());
    EXPECT_EQ(lengths->userPressed.nLength, 5u);
    EXPECT_EQ(lengths->userReleased.nLength, 5u);

    // bad-status: the user messages read back have a status below 0x80, so their hex text is
    // not six digits; the factory pair is untouched.
    ASSERT_EQ(Console({"fault", "1", "15", "bad-status"}).nExit, 0);
    const auto bad = ReadControl(*pIo, 15);
    ASSERT_TRUE(bad.has_value());
    EXPECT_EQ(bad->nFactoryPressed, 0x900F7Fu);
    for (const MappingEntry& entry : {bad->userPressed, bad->userReleased})
    {
        EXPECT_EQ(entry.nPresent, 1);
        EXPECT_EQ(entry.nLength, 3u);
        char szHex[16];
        std::snprintf(szHex, sizeof(szHex), "%x", entry.nMessage);
        EXPECT_NE(std::strlen(szHex), 6u) << szHex;
    }

    // slow: that control's requests are answered late; another channel is served meanwhile.
    ASSERT_EQ(Console({"fault", "1", "16", "slow", "400"}).nExit, 0);
    std::chrono::steady_clock::duration slowTime{};
    std::thread slowRead(
        [&]
        {
            const auto pSlow = platform::OpenDeviceIo(DevicePath(1), platform::DeviceIoMode::Build);
            const auto start = std::chrono::steady_clock::now();
            if (pSlow != nullptr && ReadThrough(*pSlow, 16))
                slowTime = std::chrono::steady_clock::now() - start;
        });
    std::this_thread::sleep_for(50ms);
    const auto fastStart = std::chrono::steady_clock::now();
    EXPECT_TRUE(ReadThrough(*pIo, 17).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - fastStart, 200ms);
    slowRead.join();
    EXPECT_GE(slowTime, 400ms);
    EXPECT_LT(slowTime, 2s);

    // none clears one control; "fault N none" every control of the device.
    ASSERT_EQ(Console({"fault", "1", "12", "none"}).nExit, 0);
    EXPECT_TRUE(WriteThrough(*pIo, 12, 0x904C7F));
    EXPECT_EQ(ReadThrough(*pIo, 14)->userPressed.nLength, 5u);
    ASSERT_EQ(Console({"fault", "1", "none"}).nExit, 0);
    EXPECT_EQ(ReadThrough(*pIo, 14)->userPressed.nLength, 0u);
    EXPECT_EQ(ReadControl(*pIo, 15)->userPressed.nPresent, 0);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ReadThrough(*pIo, 16).has_value());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms);
    for (std::size_t n = 12; n <= 16; ++n)
        EXPECT_EQ(table(n).find("fault"), std::string::npos) << n;
}

TEST_F(ConsoleTest, AHangingDriverAcceptsButAnswersNothingUntilCleared)
{
    StartConsole("belvik");
    ASSERT_EQ(Console({"fault", "1", "hang"}).nExit, 0);
    platform::CUniqueFd client = platform::ConnectUnixSocket(DevicePath(1));
    ASSERT_TRUE(client.IsValid());
    ASSERT_TRUE(SendBytes(client.Get(), OpenFrame()));
    EXPECT_FALSE(Readable(client.Get(), 300ms));
    // The console itself still answers.
    EXPECT_EQ(Console({"list"}).nExit, 0);

    // Cleared, the driver answers what waited.
    ASSERT_EQ(Console({"fault", "1", "none"}).nExit, 0);
    platform::CFrameReader reader;
    std::span<const std::uint8_t> body;
    ASSERT_EQ(reader.Read(client.Get(), body), platform::FrameReadStatus::Frame);
    const auto answer = platform::DecodeAnswerBody(body, 0);
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->bSuccess);

    // A console whose driver hangs with a client waiting still stops.
    ASSERT_EQ(Console({"fault", "1", "hang"}).nExit, 0);
    ASSERT_TRUE(SendBytes(client.Get(), ReadFrame(3)));
    EXPECT_FALSE(Readable(client.Get(), 100ms));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Console({"stop"}).nExit, 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(reader.Read(client.Get(), body), platform::FrameReadStatus::Closed);
}

TEST_F(ConsoleTest, ControlsListsEveryTouchableControlWithItsPictureReference)
{
    const std::vector<std::string> aLines = Lines(Console({"controls", "belvik"}).strOut);
    ASSERT_EQ(aLines.size(), 83u);
    EXPECT_EQ(aLines[54], "PLAY_PAUSE\tB55\tPlay / Pause DA\t10");
    EXPECT_EQ(aLines[57], "PLAY_PAUSE 1\tB58\tPlay / Pause DB\t34");
    EXPECT_EQ(aLines.back(), "JOG_WHEEL 1\tJ02\tJog Wheel DB\t47");

    // Every control of both models, the Belvik's state switches aside (their driver names are no
    // event): each name is one a touch takes, each reference one hot spot's.
    struct Case
    {
        sim::SimModel model;
        std::size_t nCount;
    };
    for (const Case& test : {Case{sim::SimModel::Ardo, 63}, Case{sim::SimModel::Belvik, 83}})
    {
        SCOPED_TRACE(sim::ModelShortName(test.model));
        const std::vector<sim::TouchableControl> aControls = sim::TouchableControls(test.model);
        EXPECT_EQ(aControls.size(), test.nCount);
        std::set<std::string> aReferences;
        std::set<int> aDriverIndices;
        for (const sim::TouchableControl& control : aControls)
        {
            std::string strError;
            EXPECT_TRUE(sim::ParseControlName(control.strEvent, strError).has_value()) << control.strEvent;
            EXPECT_EQ(control.strReference.size(), 3u) << control.strEvent;
            EXPECT_NE(std::string("BPFJ").find(control.strReference[0]), std::string::npos)
                << control.strEvent;
            EXPECT_FALSE(control.strName.empty());
            aReferences.insert(control.strReference);
            aDriverIndices.insert(control.nDriverIndex);
        }
        EXPECT_EQ(aReferences.size(), aControls.size());
        EXPECT_EQ(aDriverIndices.size(), aControls.size());
    }
}

TEST(ConsoleProtocol, EventRecordsAreWParamThenLParamLittleEndian)
{
    struct Case
    {
        std::uint32_t wParam;
        std::uint32_t lParam;
        std::vector<std::uint8_t> aBytes;
    };
    const Case aCases[] = {
        {0x01020304, 0xA0B0C0D0, {0x04, 0x03, 0x02, 0x01, 0xD0, 0xC0, 0xB0, 0xA0}},
        {0, 0xFFFFFFFF, {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    std::string strRecords;
    for (const Case& test : aCases)
        sim::AppendEventRecord(strRecords, test.wParam, test.lParam);
    ASSERT_EQ(strRecords.size(), 2 * sim::kEventRecordSize);
    for (std::size_t i = 0; i < std::size(aCases); ++i)
    {
        const auto* pRecord =
            reinterpret_cast<const std::uint8_t*>(strRecords.data()) + i * sim::kEventRecordSize;
        EXPECT_EQ(std::vector<std::uint8_t>(pRecord, pRecord + sim::kEventRecordSize), aCases[i].aBytes);
        std::uint32_t wParam = 0;
        std::uint32_t lParam = 0;
        sim::DecodeEventRecord(pRecord, wParam, lParam);
        EXPECT_EQ(wParam, aCases[i].wParam);
        EXPECT_EQ(lParam, aCases[i].lParam);
    }
}

TEST(ConsoleNames, ControlNamesWithBlanksAndInstances)
{
    struct Case
    {
        const char* pszText;
        std::optional<std::uint16_t> nId;
        std::uint16_t nInstance;
    };
    const Case aCases[] = {
        {"PLAY_PAUSE", 525, 0},
        {"PLAY_PAUSE 1", 525, 1},
        {"KILL TREBLE", 596, 0},
        {"KILL TREBLE 1", 596, 1},
        {"CUE SELECT 2", 553, 2},
        {"HOLD JOGS", 579, 0},
        {"SHIFT_STATE 1", 641, 1},
        {"PLAY_PAUSE x", {}, 0},
        {"PLAY_PAUSE 65536", {}, 0},
        {"PLAY_PAUSE -1", {}, 0},
        {"play_pause", {}, 0},
        {"KILL", {}, 0},
        {"???", {}, 0},
        {"", {}, 0},
    };
    for (const Case& test : aCases)
    {
        std::string strError;
        const auto name = sim::ParseControlName(test.pszText, strError);
        ASSERT_EQ(name.has_value(), test.nId.has_value()) << test.pszText;
        if (name)
        {
            EXPECT_EQ(name->nId, *test.nId) << test.pszText;
            EXPECT_EQ(name->nInstance, test.nInstance) << test.pszText;
        }
        else
            EXPECT_FALSE(strError.empty()) << test.pszText;
    }
}

TEST(ConsoleNames, DeviceLists)
{
    std::string strError;
    const auto aDevices = sim::ParseDeviceList("belvik,ARDO:fail-open,Velmaran Mixdeck Ardo", strError);
    ASSERT_TRUE(aDevices.has_value()) << strError;
    ASSERT_EQ(aDevices->size(), 3u);
    EXPECT_EQ((*aDevices)[0].model, sim::SimModel::Belvik);
    EXPECT_FALSE((*aDevices)[0].bFailOpen);
    EXPECT_EQ((*aDevices)[1].model, sim::SimModel::Ardo);
    EXPECT_TRUE((*aDevices)[1].bFailOpen);
    EXPECT_EQ((*aDevices)[2].model, sim::SimModel::Ardo);
    for (const char* pszBad : {"", "belvik,", "belvik:fast", "walkman"})
        EXPECT_FALSE(sim::ParseDeviceList(pszBad, strError).has_value()) << pszBad;
}

} // namespace
