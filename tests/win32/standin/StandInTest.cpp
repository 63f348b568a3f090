// The Windows stand-ins under Wine: the kernel-mode driver loaded by sorvantine-console.exe into
// Wine's device host, reached through the program's own device I/O and mapping channel, and the
// stand-in DJ library reached through the program's device access, with its events in the
// program's notification window. The test binary lies beside the stand-ins (bin/standin).
#include "device/DeviceAccess.h"
#include "device/PropertyNames.h"
#include "model/MappingChannel.h"
#include "model/MappingRecords.h"
#include "model/ModelTables.h"
#include "platform/DeviceIo.h"
#include "platform/ScriptedMessageBox.h"
#include "sim/win32/StandInControl.h"
#include "tests/support/ConsoleProcess.h"
#include "tests/win32/TestSupport.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;

struct ConsoleRun
{
    DWORD nExit = 0;
    std::string strOut;
};

// Runs sorvantine-console.exe beside the test binary with the arguments.
ConsoleRun Console(const std::string& strArgs)
{
    ConsoleRun run;
    run.nExit = static_cast<DWORD>(test_support::RunConsoleCommand(ProgramFolder(), strArgs, &run.strOut));
    return run;
}

std::vector<std::string> Lines(const std::string& strText)
{
    std::vector<std::string> aLines;
    std::istringstream stream(strText);
    for (std::string strLine; std::getline(stream, strLine);)
    {
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        aLines.push_back(strLine);
    }
    return aLines;
}

// The field of device nNumber's line of `list` (0 number ... 5 symbolic link).
std::string ListField(std::uint32_t nNumber, std::size_t nField)
{
    for (const std::string& strLine : Lines(Console("list").strOut))
    {
        std::vector<std::string> aFields;
        std::istringstream stream(strLine);
        for (std::string strField; std::getline(stream, strField, '\t');)
            aFields.push_back(strField);
        if (aFields.size() == 6 && aFields[0] == std::to_string(nNumber))
            return aFields[nField];
    }
    return {};
}

// The driver loaded once for the whole binary.
class CStandInEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        const ConsoleRun run = Console("serve --devices belvik --detach");
        ASSERT_EQ(run.nExit, 0u) << run.strOut;
        ASSERT_EQ(Lines(run.strOut), std::vector<std::string>{"ready"});
    }
    void TearDown() override { EXPECT_EQ(Console("stop").nExit, 0u); }
};

const auto* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new CStandInEnvironment);

// A device plugged for one test and unplugged at its end, so that the library's enumeration
// holds only the devices of the test that runs.
class CPluggedDevice
{
public:
    explicit CPluggedDevice(const std::string& strModel)
    {
        const ConsoleRun run = Console("plug " + strModel);
        m_nNumber = static_cast<std::uint32_t>(std::stoul(run.strOut));
        m_strLink = ListField(m_nNumber, 5);
    }
    ~CPluggedDevice()
    {
        if (ListField(m_nNumber, 2) == "plugged")
            Console("unplug " + N());
    }
    CPluggedDevice(const CPluggedDevice&) = delete;
    CPluggedDevice& operator=(const CPluggedDevice&) = delete;

    std::string N() const { return std::to_string(m_nNumber); }
    const std::string& Link() const { return m_strLink; }
    std::vector<std::string> Log() const { return Lines(Console("log " + N() + " --clear").strOut); }
    std::string TableLine(int nDriverIndex) const
    {
        return Lines(Console("table " + N()).strOut).at(static_cast<std::size_t>(nDriverIndex));
    }

private:
    std::uint32_t m_nNumber = 0;
    std::string m_strLink;
};

// The device serves the first device of the console: the one serve plugged, unplugged for the
// others' sake.
class StandInTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (ListField(1, 2) == "plugged")
            Console("unplug 1");
    }
};

// One raw request on an open handle; the Windows error code, 0 for success.
DWORD RawRequest(HANDLE hDevice, std::uint32_t nCode, std::vector<std::uint8_t> input, std::size_t nOutput,
                 DWORD* pnReturned = nullptr)
{
    std::vector<std::uint8_t> aOutput(nOutput);
    DWORD nReturned = 0;
    const BOOL bOk = ::DeviceIoControl(
        hDevice, nCode, input.empty() ? nullptr : input.data(), static_cast<DWORD>(input.size()),
        aOutput.empty() ? nullptr : aOutput.data(), static_cast<DWORD>(nOutput), &nReturned, nullptr);
    if (pnReturned != nullptr)
        *pnReturned = nReturned;
    return bOk ? 0 : ::GetLastError();
}

std::vector<std::uint8_t> ReadInput(std::uint32_t nDriverIndex)
{
    const MappingReadBytes bytes = ToBytes(MakeReadRequest(nDriverIndex));
    return {bytes.begin(), bytes.end()};
}

TEST_F(StandInTest, TheProgramsChannelBuildsATableWritesReadsBackAndResetsThroughTheDriver)
{
    const CPluggedDevice device("belvik");
    ASSERT_EQ(device.Link().rfind("\\\\?\\usb#vid_5356&pid_b000#sim", 0), 0u) << device.Link();
    EXPECT_NE(device.Link().find("#{6c1f9b52-3d8e-4a71-9b0e-5f2a7c4d8e10}"), std::string::npos);
    ASSERT_EQ(Console("map " + device.N() + " 12 \"b0 07 7f\" \"b0 07 00\"").nExit, 0u);

    CMapState state;
    state.m_nModel = 1;
    state.SetModelCounts(1);
    const BuildResult built = BuildControlTable(state, device.Link());
    ASSERT_TRUE(built.Built()) << built.strError;
    ASSERT_EQ(state.m_aControls.size(), 186u);
    EXPECT_TRUE(state.m_bConsoleChanged);
    // Row 0 is driver control 18, a push button: Note On, released 00, pressed 7f.
    EXPECT_EQ(state.m_aControls[0].m_strMidi, "90 12");
    const std::vector<std::string> aBuildLog = device.Log();
    ASSERT_EQ(aBuildLog.size(), 1u + 2 * 186);
    EXPECT_EQ(aBuildLog[0], "1  open build");
    EXPECT_EQ(aBuildLog[1], "2  read control 18 (572 bytes in) ok");
    EXPECT_EQ(aBuildLog[2], "3  read control 18 (572 bytes in) ok");
    EXPECT_EQ(aBuildLog[372], "373  read control " + std::to_string(GetModelTable(1).aDriverIndices[185]) +
                                  " (572 bytes in) ok");

    EXPECT_EQ(WriteAndReadBack(state, device.Link(), 0, 0x903C7F, 0x903C00), WriteReadBackResult::Success);
    EXPECT_EQ(state.m_aControls[0].m_strUserMidi, "90 3c");
    EXPECT_EQ(device.Log(), (std::vector<std::string>{"1  open edit", "2  write control 18 (36 bytes in) ok",
                                                      "3  read control 18 (572 bytes in) ok",
                                                      "4  read control 18 (572 bytes in) ok"}));
    EXPECT_EQ(device.TableLine(18), "18  factory 90 12 7f / 90 12 00  user 90 3c 7f / 90 3c 00");

    EXPECT_EQ(ResetControlMapping(device.Link(), 18), ResetResult::Done);
    EXPECT_EQ(device.TableLine(18), "18  factory 90 12 7f / 90 12 00  user - / -");
    EXPECT_EQ(ResetControlMapping(device.Link(), 186), ResetResult::Refused);
    EXPECT_EQ(device.Log(),
              (std::vector<std::string>{"1  open edit", "2  reset control 18 (8 bytes in) ok", "3  open edit",
                                        "4  reset control 186 (8 bytes in) failed"}));
}

// Bad requests fail with the status a driver gives and change nothing; the driver goes on.
TEST_F(StandInTest, BadRequestsFailWithTheirStatusAndTheDriverGoesOn)
{
    const CPluggedDevice device("ardo");
    HANDLE hDevice = ::CreateFileA(device.Link().c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hDevice, INVALID_HANDLE_VALUE) << ::GetLastError();
    std::vector<std::uint8_t> aRead = ReadInput(3);
    std::vector<std::uint8_t> aLongRead = aRead;
    aLongRead.push_back(0);
    const MappingWriteBytes write = ToBytes(MakeWriteRecord(3, 0x903C7F, std::nullopt));
    std::vector<std::uint8_t> aFlag2(write.begin(), write.end());
    aFlag2[4] = 2;
    std::vector<std::uint8_t> aLowStatus(write.begin(), write.end());
    aLowStatus[10] = 0x10; // status byte of the pressed message
    const MappingResetBytes reset = ToBytes(MakeResetRecord(94));
    struct Case
    {
        const char* pszWhat;
        std::uint32_t nCode;
        std::vector<std::uint8_t> input;
        std::size_t nOutput;
        DWORD nError;
    };
    const Case aCases[] = {
        {"unknown buffered code", 0x222158, aRead, 572, ERROR_INVALID_FUNCTION},
        {"unknown code, direct transfer", 0x222157, aRead, 572, ERROR_INVALID_FUNCTION},
        {"no input", kReadControlMapping, {}, 572, ERROR_BAD_LENGTH},
        {"short input", kReadControlMapping, {aRead.begin(), aRead.begin() + 4}, 572, ERROR_BAD_LENGTH},
        {"long input", kReadControlMapping, aLongRead, 573, ERROR_BAD_LENGTH},
        {"short output", kReadControlMapping, aRead, 571, ERROR_INSUFFICIENT_BUFFER},
        {"long output", kReadControlMapping, aRead, 573, ERROR_BAD_LENGTH},
        {"output of a write", kWriteControlMapping, {write.begin(), write.end()}, 4, ERROR_BAD_LENGTH},
        {"number out of range", kReadControlMapping, ReadInput(94), 572, ERROR_INVALID_PARAMETER},
        {"huge number", kReadControlMapping, ReadInput(0xFFFFFFFFu), 572, ERROR_INVALID_PARAMETER},
        {"present flag 2", kWriteControlMapping, aFlag2, 0, ERROR_INVALID_PARAMETER},
        {"status below 80", kWriteControlMapping, aLowStatus, 0, ERROR_INVALID_PARAMETER},
        {"reset out of range",
         kResetControlMapping,
         {reset.begin(), reset.end()},
         0,
         ERROR_INVALID_PARAMETER},
    };
    for (const Case& test : aCases)
    {
        EXPECT_EQ(RawRequest(hDevice, test.nCode, test.input, test.nOutput), test.nError) << test.pszWhat;
        DWORD nReturned = 0;
        EXPECT_EQ(RawRequest(hDevice, kReadControlMapping, aRead, 572, &nReturned), 0u) << test.pszWhat;
        EXPECT_EQ(nReturned, 572u);
    }
    ::CloseHandle(hDevice);
    EXPECT_EQ(device.TableLine(3), "3  factory 90 03 7f / 90 03 00  user - / -");
    const std::vector<std::string> aLog = device.Log();
    ASSERT_EQ(aLog.size(), 1u + 2 * std::size(aCases));
    EXPECT_EQ(aLog[1], "2  request 0x222158 control 3 (572 bytes in) failed");
    EXPECT_EQ(aLog[3], "4  request 0x222157 (572 bytes in) failed");
    EXPECT_EQ(aLog[5], "6  read (0 bytes in) failed");
    EXPECT_EQ(aLog[17], "18  read control 94 (572 bytes in) failed");
}

// The faults of the console reach the program through the driver as they do on Linux.
TEST_F(StandInTest, FaultsFailWritesAndReadsAndSlowRequestsWait)
{
    const CPluggedDevice device("belvik");
    CMapState state;
    state.m_nModel = 1;
    state.SetModelCounts(1);
    ASSERT_TRUE(BuildControlTable(state, device.Link()).Built());
    // Row 0 is driver control 18.
    ASSERT_EQ(Console("fault " + device.N() + " 18 write-fails").nExit, 0u);
    EXPECT_EQ(WriteAndReadBack(state, device.Link(), 0, 0x903C7F, 0x903C00),
              WriteReadBackResult::WriteFailed);
    EXPECT_EQ(device.TableLine(18), "18  factory 90 12 7f / 90 12 00  user - / -  fault write-fails");
    ASSERT_EQ(Console("fault " + device.N() + " 18 none").nExit, 0u);
    ASSERT_EQ(Console("fault " + device.N() + " 18 read-length-5").nExit, 0u);
    EXPECT_EQ(WriteAndReadBack(state, device.Link(), 0, 0x903C7F, 0x903C00),
              WriteReadBackResult::ReadBackFailed);
    ASSERT_EQ(Console("fault " + device.N() + " 18 none").nExit, 0u);

    ASSERT_EQ(Console("fault " + device.N() + " 18 slow 400").nExit, 0u);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ResetControlMapping(device.Link(), 18), ResetResult::Done);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 400ms);
    ASSERT_EQ(Console("fault " + device.N() + " none").nExit, 0u);
}

// A driver that never answers: the program's request is given up after the same bounded wait
// as on Linux, and the build stops with the message that the device could not be reached.
TEST_F(StandInTest, AHangingDriverGivesTheBoundedWaitAndCouldNotBeReached)
{
    const CPluggedDevice device("ardo");
    ASSERT_EQ(Console("fault " + device.N() + " hang").nExit, 0u);
    CMapState state;
    state.m_nModel = 0;
    state.SetModelCounts(0);
    const auto start = std::chrono::steady_clock::now();
    const BuildResult built = BuildControlTable(state, device.Link());
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(built.status, BuildResult::Status::Unreachable);
    EXPECT_GE(waited, platform::DeviceIoTimeout());
    EXPECT_LT(waited, platform::DeviceIoTimeout() + 2s);
    EXPECT_NE(BuildErrorText(built, "Velmaran Mixdeck Ardo (2)").find("could not be reached"),
              std::string::npos);
    ASSERT_EQ(Console("fault " + device.N() + " none").nExit, 0u);
    // The cancelled requests were never served; the driver answers again.
    EXPECT_TRUE(BuildControlTable(state, device.Link()).Built());
}

// Unplugged while a request waits: the request ends at once with the removed device's error and
// the program reports the device as not reached; the link is gone until the replug.
TEST_F(StandInTest, UnplugCompletesAWaitingRequestAsUnreachable)
{
    const CPluggedDevice device("belvik");
    ASSERT_EQ(Console("fault " + device.N() + " 18 slow 2500").nExit, 0u);
    auto reset = std::async(std::launch::async, [&] { return ResetControlMapping(device.Link(), 18); });
    std::this_thread::sleep_for(300ms);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Console("unplug " + device.N()).nExit, 0u);
    EXPECT_EQ(reset.get(), ResetResult::Unreachable);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(platform::OpenDeviceIo(device.Link(), platform::DeviceIoMode::Edit), nullptr);
    ASSERT_EQ(Console("replug " + device.N()).nExit, 0u);
    ASSERT_EQ(Console("fault " + device.N() + " none").nExit, 0u);
    EXPECT_EQ(ResetControlMapping(device.Link(), 18), ResetResult::Done);
}

// The program's device access over the stand-in library: it finds the devices, reads the link,
// and the console's plugs and touches reach the program's window as the library's events.
TEST_F(StandInTest, TheLibraryEnumeratesTheDriversDevicesAndPostsTheirEventsToTheWindow)
{
    const CPluggedDevice belvik("belvik");
    const CPluggedDevice ardo("ardo");
    auto pBoxes = std::make_shared<platform::CScriptedMessageBoxes>();
    pBoxes->Answer(platform::MessageBoxResult::Ok);
    pBoxes->Answer(platform::MessageBoxResult::Ok);
    const platform::CMessageBoxPresenterScope scope(pBoxes);
    CMapState state;
    platform::CPumpedUiThread ui;
    CDeviceAccess access(state, ui);
    ASSERT_TRUE(access.BindDJApi());
    CDeviceInUse& deviceState = access.DeviceInUse();
    deviceState.MarkInterfaceCreated();
    const DeviceList list = access.EnumerateDevices(false, -1);
    EXPECT_EQ(list.nFound, 2);
    EXPECT_EQ(list.Labels(), (std::vector<std::string>{"Velmaran Mixdeck Belvik (" + belvik.N() + ")",
                                                       "Velmaran Mixdeck Ardo (" + ardo.N() + ")"}));
    ASSERT_TRUE(access.OpenDevice(0));
    deviceState.Keep({0, 2}, access.ReadSymbolicLink());
    EXPECT_EQ(deviceState.Link(), belvik.Link());
    deviceState.SetAttached(true);
    state.m_bMapOpen = true;

    std::vector<DeviceEvent> aLive;
    access.SetLiveEventHandler(
        [&](std::uint32_t wParam, std::uint32_t lParam) {
            aLive.push_back({wParam, lParam});
        });
    ASSERT_EQ(Console("touch \"PLAY_PAUSE 1\" 127").nExit, 0u);
    ASSERT_EQ(Console("shift B on --device " + belvik.N()).nExit, 0u);
    ASSERT_TRUE(ui.PumpUntil([&] { return aLive.size() >= 2; }, 5s)) << aLive.size();
    const std::uint32_t nPlayPause = *FindPropertyId("PLAY_PAUSE");
    EXPECT_EQ(aLive[0], (DeviceEvent{1u << 16 | nPlayPause, 127u << 16}));
    EXPECT_EQ(aLive[1], (DeviceEvent{1u << 16 | kPropertyShiftState, 1u << 16}));
    std::vector<std::uint8_t> aValue(8);
    std::uint32_t nSize = 8;
    EXPECT_EQ(access.GetPropertyValue(kPropertyShiftState, 1, aValue, nSize), 0);
    EXPECT_EQ(aValue[0], 1);

    ASSERT_EQ(Console("unplug " + belvik.N()).nExit, 0u);
    ASSERT_TRUE(ui.PumpUntil([&] { return !pBoxes->Shown().empty(); }, 5s));
    EXPECT_FALSE(deviceState.IsAttached());
    ASSERT_EQ(Console("replug " + belvik.N()).nExit, 0u);
    ASSERT_TRUE(ui.PumpUntil([&] { return pBoxes->Shown().size() >= 2; }, 5s));
    EXPECT_TRUE(deviceState.IsAttached());
    ASSERT_EQ(pBoxes->Shown().size(), 2u);
    EXPECT_EQ(pBoxes->Shown()[0].strText, "The device you were using has been removed.");
    EXPECT_EQ(pBoxes->Shown()[1].strText, "The current device was attached");
    access.Shutdown();
}

// The console command checks its arguments as the Linux one does and prints its tables.
TEST_F(StandInTest, TheConsoleCommandRefusesWrongArgumentsAndPrintsTheDriversState)
{
    const CPluggedDevice device("ardo");
    struct Case
    {
        const char* pszArgs;
        DWORD nExit;
    };
    const Case aCases[] = {
        {"plug nomodel", 2}, {"touch \"NO_SUCH_CONTROL\" 1", 2},
        {"map 99 1 - -", 2}, {"fault 1 2 sometimes", 2},
        {"frobnicate", 2},
    };
    for (const Case& test : aCases)
        EXPECT_EQ(Console(test.pszArgs).nExit, test.nExit) << test.pszArgs;
    EXPECT_EQ(Console("map " + device.N() + " 94 - -").nExit, 2u);
    ASSERT_EQ(Console("map " + device.N() + " 93 \"b0 07 7f\" -").nExit, 0u);
    EXPECT_EQ(device.TableLine(93), "93  factory 90 5d 7f / 90 5d 00  user b0 07 7f / -");
    ASSERT_EQ(Console("map " + device.N() + " 93 --factory").nExit, 0u);
    EXPECT_EQ(device.TableLine(93), "93  factory 90 5d 7f / 90 5d 00  user - / -");
    EXPECT_EQ(ListField(static_cast<std::uint32_t>(std::stoul(device.N())), 1), "ardo");
    EXPECT_EQ(Lines(Console("table " + device.N()).strOut).size(), 94u);
}

} // namespace
