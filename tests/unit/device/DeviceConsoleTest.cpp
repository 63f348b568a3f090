// Device access against the simulated console and its stand-in DJ library, both taken from the
// program's own folder; each test runs its own console in a temporary folder.

#include "device/DeviceAccess.h"
#include "device/PropertyNames.h"
#include "platform/ScriptedMessageBox.h"
#include "support/ConsoleProcess.h"
#include "support/ScriptedHooks.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using platform::MessageBoxRequest;

class DeviceConsoleTest : public test_support::CScriptedBoxes, public testing::Test
{
protected:
    void SetUp() override
    {
        m_pBoxes->SetUnscriptedHandler([](const MessageBoxRequest&)
                                       { return platform::MessageBoxResult::Ok; });
    }

    void TearDown() override { m_pAccess.reset(); }

    int Console(const std::string& strArguments) { return m_console.Run(strArguments); }

    void Serve(const std::string& strDevices)
    {
        ASSERT_TRUE(m_console.Serve(strDevices));
        m_pAccess = std::make_unique<CDeviceAccess>(m_state, m_ui);
        ASSERT_TRUE(m_pAccess->BindDJApi());
    }

    // Runs a console command whose one event is then handled before this returns.
    void ConsoleAndDeliver(const std::string& strArguments)
    {
        const std::uint64_t nBefore = m_pAccess->Stats().nDelivered;
        ASSERT_EQ(Console(strArguments), 0) << strArguments;
        ASSERT_TRUE(m_ui.PumpUntil([&] { return m_pAccess->Stats().nDelivered > nBefore; }, 3s))
            << strArguments;
    }

    CConsoleProcess m_console;
    CMapState m_state;
    platform::CPumpedUiThread m_ui;
    std::unique_ptr<CDeviceAccess> m_pAccess;
};

TEST_F(DeviceConsoleTest, EnumerationListsTheDevicesThatOpen)
{
    Serve("ardo,belvik:fail-open,belvik");
    CDeviceAccess& access = *m_pAccess;
    const DeviceList list = access.EnumerateDevices(false, -1);
    EXPECT_EQ(list.nFound, 3);
    ASSERT_EQ(list.aLines.size(), 2u);
    EXPECT_EQ(list.aLines[0].strName, kArdoModelName);
    EXPECT_EQ(list.aLines[1].strName, kBelvikModelName);
    EXPECT_EQ(list.IndexOfLine(0), 0);
    EXPECT_EQ(list.IndexOfLine(1), 2);
    EXPECT_EQ(m_pBoxes->TakeShown(),
              (std::vector<MessageBoxRequest>{{"Cannot access the device.", "Velmaran Sorvantine",
                                               MessageBoxButtons::Ok, MessageBoxIcon::Error, 0}}));

    // Load of a map of the first model with both connected ends on the last device that opened.
    const DeviceList preferred = access.EnumerateDevices(true, 0);
    EXPECT_EQ(preferred.nFound, 3);
    EXPECT_EQ(DeviceIndexAfter(preferred, -1), 2);
    ASSERT_TRUE(access.OpenDevice(preferred.IndexOfLine(0)));
    EXPECT_EQ(fs::path(access.ReadSymbolicLink().strLink).parent_path(), m_console.Folder());
}

TEST_F(DeviceConsoleTest, UnplugAndReplugOfTheDeviceInUseAndLiveEvents)
{
    Serve("belvik,ardo,belvik");
    CDeviceAccess& access = *m_pAccess;
    ASSERT_EQ(access.EnumerateDevices(false, -1).nFound, 3);
    ASSERT_TRUE(access.OpenDevice(1));
    CDeviceInUse& inUse = access.DeviceInUse();
    inUse.Keep({1, 3}, access.ReadSymbolicLink());
    ASSERT_FALSE(inUse.Link().empty());
    inUse.SetAttached(true);
    m_state.m_bMapOpen = true;
    std::vector<DeviceEvent> aLive;
    access.SetLiveEventHandler([&](std::uint32_t w, std::uint32_t l) { aLive.push_back({w, l}); });

    ConsoleAndDeliver("unplug 1"); // another device: nothing to say
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());
    ConsoleAndDeliver("unplug 2");
    EXPECT_EQ(m_pBoxes->TakeShown(), (std::vector<MessageBoxRequest>{
                                         {"The device you were using has been removed.", "Sorvantine"}}));
    EXPECT_FALSE(inUse.IsAttached());

    ConsoleAndDeliver("replug 1"); // not the device in use
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());
    ConsoleAndDeliver("replug 2");
    EXPECT_EQ(m_pBoxes->TakeShown(),
              (std::vector<MessageBoxRequest>{{"The current device was attached", ""}}));
    EXPECT_TRUE(inUse.IsAttached());
    EXPECT_EQ(inUse.DeviceIndex(), 1);

    ConsoleAndDeliver("touch \"KILL TREBLE 1\" 127 --device 2");
    const std::uint32_t wKill = *FindPropertyId("KILL TREBLE") | (1u << 16);
    ASSERT_EQ(aLive.size(), 1u);
    EXPECT_EQ(aLive.front().wParam, wKill);
    EXPECT_EQ(aLive.front().lParam >> 16, 127u);
    EXPECT_TRUE(m_pBoxes->TakeShown().empty());
}

} // namespace
