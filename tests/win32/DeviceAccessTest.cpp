#include "device/DeviceAccess.h"
#include "device/PropertyNames.h"
#include "platform/DynamicLibrary.h"
#include "platform/ScriptedMessageBox.h"
#include "tests/win32/StandInDJApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace
{

using namespace std::chrono_literals;

// The program's binding over the stand-in library found beside the program: the notification
// thread's own hidden window takes the events the library posts and hands them to the
// user-interface thread, and shutdown takes the thread, the window and its class away.
TEST(Win32DeviceAccess, TheNotificationThreadDeliversTheLibrarysEventsAndShutdownRemovesItsWindow)
{
    auto pBoxes = std::make_shared<platform::CScriptedMessageBoxes>();
    const platform::CMessageBoxPresenterScope scope(pBoxes);
    CMapState state;
    platform::CPumpedUiThread ui;
    CDeviceAccess access(state, ui);
    ASSERT_TRUE(access.BindDJApi());

    const HWND hWnd = ::FindWindowA("SorvantineWindowClass", "SorvantineWindowName");
    ASSERT_NE(hWnd, nullptr);
    EXPECT_EQ(reinterpret_cast<DJWindowHandle>(hWnd), access.WindowHandle());
    EXPECT_NE(::GetWindowThreadProcessId(hWnd, nullptr), ::GetCurrentThreadId());

    state.m_bMapOpen = true;
    std::vector<DeviceEvent> aLive;
    access.SetLiveEventHandler(
        [&](std::uint32_t wParam, std::uint32_t lParam) {
            aLive.push_back({wParam, lParam});
        });
    // One control on many instances: distinct events, none merged.
    const std::uint32_t nPlayPause = *FindPropertyId("PLAY_PAUSE");
    std::vector<StandInEvent> aPosted;
    for (std::uint32_t i = 0; i < 200; ++i)
        aPosted.push_back({(0x8000u + i) << 16 | nPlayPause, (0xFFFFu - i) << 16 | 1});
    const auto pLibrary = platform::LoadDynamicLibrary("QDJAPI.dll");
    ASSERT_TRUE(pLibrary);
    const auto post = reinterpret_cast<PFN_StandInPostEvents>(pLibrary->FindExport(kStandInPostEventsName));
    ASSERT_NE(post, nullptr);
    ASSERT_EQ(post(aPosted.data(), static_cast<std::uint32_t>(aPosted.size())), aPosted.size());

    ASSERT_TRUE(ui.PumpUntil([&] { return aLive.size() >= aPosted.size(); }, 5s)) << aLive.size();
    ASSERT_EQ(aLive.size(), aPosted.size());
    for (std::size_t i = 0; i < aPosted.size(); ++i)
        EXPECT_EQ(aLive[i], (DeviceEvent{aPosted[i].wParam, aPosted[i].lParam})) << i;

    access.Shutdown();
    EXPECT_FALSE(access.IsNotificationThreadRunning());
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(::FindWindowA("SorvantineWindowClass", "SorvantineWindowName"), nullptr);
    WNDCLASSA windowClass{};
    EXPECT_FALSE(::GetClassInfoA(::GetModuleHandleA(nullptr), "SorvantineWindowClass", &windowClass));
    EXPECT_EQ(post(aPosted.data(), 1), 0u);
    EXPECT_TRUE(pBoxes->Shown().empty());
}

} // namespace
