#include "platform/DynamicLibrary.h"
#include "platform/NotificationWindow.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/posix/PostedMessage.h"

#include <gtest/gtest.h>
#include <thread>

namespace
{

using platform::MessageBoxButtons;
using platform::MessageBoxIcon;
using platform::MessageBoxRequest;
using platform::MessageBoxResult;

TEST(DynamicLibrary, WindowsNamesMapToSharedObjects)
{
    const struct
    {
        const char* pszName;
        const char* pszFile;
    } cases[] = {
        {"QDJAPI.dll", "libQDJAPI.so"},
        {"QDJAPI.DLL", "libQDJAPI.so"},
        {"/opt/x/QDJAPI.dll", "/opt/x/libQDJAPI.so"},
        {"libm.so.6", "libm.so.6"},
        {".dll", ".dll"},
        {"/opt/x/.dll", "/opt/x/.dll"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::PosixLibraryFileName(c.pszName), c.pszFile) << c.pszName;
}

TEST(DynamicLibrary, LoadsFromAFolderAndFindsExports)
{
    const auto pLibrary = platform::LoadDynamicLibrary(SORVANTINE_FAKE_DJAPI_DIR "/FakeDJAPI.dll");
    ASSERT_TRUE(pLibrary);
    EXPECT_NE(pLibrary->FindExport("cdecl_CreateInterface"), nullptr);
    EXPECT_EQ(pLibrary->FindExport("cdecl_NoSuchExport"), nullptr);
    EXPECT_FALSE(platform::LoadDynamicLibrary(SORVANTINE_FAKE_DJAPI_DIR "/Missing.dll"));
    EXPECT_FALSE(platform::LoadDynamicLibrary("NoSuchLibrary.dll"));
}

TEST(NotificationWindow, PostedMessagesArriveInOrderFromAnyThread)
{
    const auto pWindow = platform::CreateNotificationWindow("C", "W");
    ASSERT_TRUE(pWindow);
    platform::WindowMessage message;
    EXPECT_FALSE(pWindow->PeekMessage(message));

    std::thread poster(
        [hWnd = pWindow->Handle()]
        {
            for (std::uint32_t i = 0; i < 100; ++i)
                EXPECT_TRUE(platform::posix::PostToNotificationWindow(hWnd, 0x500, i, 0xFFFF0000u | i));
        });
    poster.join();
    for (std::uint32_t i = 0; i < 100; ++i)
    {
        ASSERT_TRUE(pWindow->PeekMessage(message));
        EXPECT_EQ(message.nMessage, 0x500u);
        EXPECT_EQ(message.wParam, i);
        EXPECT_EQ(message.lParam, 0xFFFF0000u | i);
    }
    EXPECT_FALSE(pWindow->PeekMessage(message));
}

TEST(NotificationWindow, PostingToAGoneWindowFailsWithoutKillingTheProcess)
{
    auto pWindow = platform::CreateNotificationWindow("C", "W");
    ASSERT_TRUE(pWindow);
    const std::uintptr_t hWnd = pWindow->Handle();
    pWindow.reset();
    EXPECT_FALSE(platform::posix::PostToNotificationWindow(hWnd, 0x500, 1, 2));
    EXPECT_FALSE(platform::posix::PostToNotificationWindow(0, 0x500, 1, 2));
    EXPECT_FALSE(platform::posix::PostToNotificationWindow(1u << 30, 0x500, 1, 2));
}

TEST(ScriptedMessageBoxes, RecordsEveryBoxAndAnswersInOrder)
{
    auto pBoxes = std::make_shared<platform::CScriptedMessageBoxes>();
    platform::CMessageBoxPresenterScope scope(pBoxes);
    pBoxes->Answer(MessageBoxResult::No);
    pBoxes->Answer(MessageBoxResult::Cancel);
    EXPECT_EQ(platform::ShowMessageBox("Save?", "Sorvantine", MessageBoxButtons::YesNoCancel,
                                       MessageBoxIcon::Question, 2),
              MessageBoxResult::No);
    EXPECT_EQ(platform::ShowMessageBox("Again?", "", MessageBoxButtons::OkCancel), MessageBoxResult::Cancel);

    std::vector<MessageBoxRequest> aUnscripted;
    pBoxes->SetUnscriptedHandler(
        [&](const MessageBoxRequest& request)
        {
            aUnscripted.push_back(request);
            return MessageBoxResult::Ok;
        });
    platform::ShowMessageBox("Surprise", "X", MessageBoxButtons::Ok, MessageBoxIcon::Error);

    const std::vector<MessageBoxRequest> expected = {
        {"Save?", "Sorvantine", MessageBoxButtons::YesNoCancel, MessageBoxIcon::Question, 2},
        {"Again?", "", MessageBoxButtons::OkCancel, MessageBoxIcon::None, 0},
        {"Surprise", "X", MessageBoxButtons::Ok, MessageBoxIcon::Error, 0},
    };
    EXPECT_EQ(pBoxes->Shown(), expected);
    EXPECT_EQ(aUnscripted, std::vector{expected[2]});
}

TEST(ScriptedMessageBoxesDeathTest, UnscriptedBoxAbortsByDefault)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            platform::CMessageBoxPresenterScope scope(std::make_shared<platform::CScriptedMessageBoxes>());
            platform::ShowMessageBox("Nobody expects this", "Sorvantine");
        },
        "unscripted message box.*Nobody expects this");
}

} // namespace
