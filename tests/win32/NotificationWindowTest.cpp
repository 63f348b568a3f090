#include "platform/NotificationWindow.h"
#include "device/DJApi.h"
#include "platform/DynamicLibrary.h"
#include "tests/win32/StandInDJApi.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The interface's operation names are also macros of windows.h.
#undef PeekMessage
#undef DispatchMessage

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace
{

constexpr const char* kClassName = "SorvantineWindowClass";
constexpr const char* kWindowName = "SorvantineWindowName";

// The program's notification window with the stand-in library bound to it.
class Win32NotificationWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pWindow = platform::CreateNotificationWindow(kClassName, kWindowName);
        ASSERT_TRUE(m_pWindow);
        m_pLibrary = platform::LoadDynamicLibrary("QDJAPI.dll");
        ASSERT_TRUE(m_pLibrary);
        const auto create =
            reinterpret_cast<PFN_cdecl_CreateInterface>(m_pLibrary->FindExport("cdecl_CreateInterface"));
        m_release = reinterpret_cast<PFN_cdecl_Release>(m_pLibrary->FindExport("cdecl_Release"));
        m_post = reinterpret_cast<PFN_StandInPostEvents>(m_pLibrary->FindExport(kStandInPostEventsName));
        ASSERT_TRUE(create && m_release && m_post);
        ASSERT_NE(create(m_pWindow->Handle(), kDeviceEventMessage, kRequiredDJApiVersion, 0), 0u);
    }

    void TearDown() override
    {
        while (m_release && m_release() != 0)
        {
        }
    }

    // Polls the window as the notification thread does until nCount device events have come
    // or two seconds have passed; other messages get their default handling.
    std::vector<StandInEvent> TakeDeviceEvents(std::size_t nCount)
    {
        std::vector<StandInEvent> aEvents;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (aEvents.size() < nCount && std::chrono::steady_clock::now() < end)
        {
            platform::WindowMessage message;
            if (!m_pWindow->PeekMessage(message))
            {
                m_pWindow->WaitMessage(2);
                continue;
            }
            if (message.nMessage == kDeviceEventMessage)
                aEvents.push_back({message.wParam, message.lParam});
            else
                m_pWindow->DispatchMessage(message);
        }
        return aEvents;
    }

    std::unique_ptr<platform::INotificationWindow> m_pWindow;
    std::unique_ptr<platform::IDynamicLibrary> m_pLibrary;
    PFN_cdecl_Release m_release = nullptr;
    PFN_StandInPostEvents m_post = nullptr;
};

TEST_F(Win32NotificationWindowTest, IsAHiddenWindowFoundByClassAndName)
{
    const HWND hWnd = ::FindWindowA(kClassName, kWindowName);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(hWnd), m_pWindow->Handle());
    EXPECT_FALSE(::IsWindowVisible(hWnd));
}

TEST_F(Win32NotificationWindowTest, EventsPostedByTheLibraryArriveInOrderWithTheirParameters)
{
    // Property ids with instances and states in the high halves, both with their top bit set too,
    // so that a sign-extended or truncated parameter shows.
    std::vector<StandInEvent> aPosted;
    for (std::uint32_t i = 0; i < 300; ++i)
        aPosted.push_back({(0x8000u + i) << 16 | (512 + i % 131), (0xFFFFu - i) << 16 | (i & 0xFFFFu)});
    ASSERT_EQ(m_post(aPosted.data(), static_cast<std::uint32_t>(aPosted.size())), aPosted.size());

    const std::vector<StandInEvent> aTaken = TakeDeviceEvents(aPosted.size());
    ASSERT_EQ(aTaken.size(), aPosted.size());
    for (std::size_t i = 0; i < aPosted.size(); ++i)
    {
        EXPECT_EQ(aTaken[i].wParam, aPosted[i].wParam) << i;
        EXPECT_EQ(aTaken[i].lParam, aPosted[i].lParam) << i;
    }
}

TEST_F(Win32NotificationWindowTest, ADestroyedWindowIsGoneWithItsClassAndCanBeMadeAgain)
{
    const HWND hWnd = reinterpret_cast<HWND>(m_pWindow->Handle());
    m_pWindow.reset();
    EXPECT_FALSE(::IsWindow(hWnd));
    EXPECT_EQ(::FindWindowA(kClassName, kWindowName), nullptr);
    WNDCLASSA windowClass{};
    EXPECT_FALSE(::GetClassInfoA(::GetModuleHandleA(nullptr), kClassName, &windowClass));
    // The library's later posts fail; they reach nothing.
    const StandInEvent late{571, 0};
    EXPECT_EQ(m_post(&late, 1), 0u);

    m_pWindow = platform::CreateNotificationWindow(kClassName, kWindowName);
    ASSERT_TRUE(m_pWindow);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(::FindWindowA(kClassName, kWindowName)), m_pWindow->Handle());
}

} // namespace
