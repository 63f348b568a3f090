// The running copy's listener, a later copy's request and the single-instance lock, through a
// runtime folder of the test's own.
#include "platform/System.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace
{

class RunningCopyTest : public testing::Test
{
protected:
    RunningCopyTest()
    {
        char szTemplate[] = "/tmp/sorvantine-running-copy-XXXXXX";
        m_folder = ::mkdtemp(szTemplate);
        const char* pszOld = std::getenv("XDG_RUNTIME_DIR");
        m_strOld = pszOld != nullptr ? pszOld : "";
        m_bHadOld = pszOld != nullptr;
        ::setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    ~RunningCopyTest() override
    {
        if (m_bHadOld)
            ::setenv("XDG_RUNTIME_DIR", m_strOld.c_str(), 1);
        else
            ::unsetenv("XDG_RUNTIME_DIR");
        std::filesystem::remove_all(m_folder);
    }

    // Waits up to a second for the count to reach n.
    static bool WaitFor(const std::atomic<int>& nCount, int n)
    {
        for (int i = 0; i < 100 && nCount.load() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return nCount.load() >= n;
    }

    std::filesystem::path m_folder;
    std::string m_strOld;
    bool m_bHadOld = false;
};

TEST_F(RunningCopyTest, EachLaterCopyThatAsksIsHeardUntilTheListenerGoes)
{
    EXPECT_FALSE(platform::AskRunningCopyForward("Test")); // nobody listens
    std::atomic<int> nForward{0};
    {
        auto pListener = platform::ListenForLaterCopies("Test", [&nForward] { ++nForward; });
        ASSERT_TRUE(pListener);
        const auto socket = m_folder / "Test.sock";
        struct stat info = {};
        ASSERT_EQ(::stat(socket.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        EXPECT_TRUE(platform::AskRunningCopyForward("Test"));
        EXPECT_TRUE(WaitFor(nForward, 1));
        EXPECT_TRUE(platform::AskRunningCopyForward("Test"));
        EXPECT_TRUE(WaitFor(nForward, 2));

        // A peer that says something else, or nothing, changes nothing and blocks nobody.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", socket.c_str());
        ASSERT_EQ(::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        ASSERT_EQ(::send(fd, "hello\n", 6, MSG_NOSIGNAL), 6);
        EXPECT_TRUE(platform::AskRunningCopyForward("Test"));
        EXPECT_TRUE(WaitFor(nForward, 3));
        ::close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_EQ(nForward.load(), 3);
    }
    // The socket went with the listener.
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Test.sock"));
    EXPECT_FALSE(platform::AskRunningCopyForward("Test"));
}

TEST_F(RunningCopyTest, AFolderOthersMayEnterIsNotUsed)
{
    ASSERT_EQ(::chmod(m_folder.c_str(), 0755), 0);
    std::atomic<int> nForward{0};
    EXPECT_FALSE(platform::ListenForLaterCopies("Test", [&nForward] { ++nForward; }));
    EXPECT_FALSE(platform::AskRunningCopyForward("Test"));
    // Nor a link to a private folder.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0700), 0);
    const auto link = m_folder.string() + "-link";
    ASSERT_EQ(::symlink(m_folder.c_str(), link.c_str()), 0);
    ::setenv("XDG_RUNTIME_DIR", link.c_str(), 1);
    EXPECT_FALSE(platform::ListenForLaterCopies("Test", [&nForward] { ++nForward; }));
    ::unlink(link.c_str());
}

TEST_F(RunningCopyTest, ASocketLeftByACopyThatDiedIsReplaced)
{
    // What a copy that crashed leaves: a bound socket file nobody listens on.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", (m_folder / "Test.sock").c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    EXPECT_FALSE(platform::AskRunningCopyForward("Test"));

    std::atomic<int> nForward{0};
    auto pListener = platform::ListenForLaterCopies("Test", [&nForward] { ++nForward; });
    ASSERT_TRUE(pListener);
    EXPECT_TRUE(platform::AskRunningCopyForward("Test"));
    EXPECT_TRUE(WaitFor(nForward, 1));
}

TEST_F(RunningCopyTest, TheSingleInstanceLockIsTakenOnlyInAPrivateFolderAndNeverThroughALink)
{
    {
        const platform::SingleInstanceLock first = platform::AcquireSingleInstance("Test");
        EXPECT_EQ(first.result, platform::SingleInstanceResult::Acquired);
        EXPECT_EQ(platform::AcquireSingleInstance("Test").result,
                  platform::SingleInstanceResult::AlreadyExists);
    }
    EXPECT_EQ(platform::AcquireSingleInstance("Test").result, platform::SingleInstanceResult::Acquired);

    // A lock name that is a link is not followed, and what it points at is not made.
    const auto target = m_folder.string() + "-elsewhere";
    ASSERT_EQ(::symlink(target.c_str(), (m_folder / "Linked.lock").c_str()), 0);
    EXPECT_EQ(platform::AcquireSingleInstance("Linked").result, platform::SingleInstanceResult::AccessDenied);
    EXPECT_FALSE(std::filesystem::exists(target));

    // A folder others may enter is not used.
    ASSERT_EQ(::chmod(m_folder.c_str(), 0733), 0);
    EXPECT_EQ(platform::AcquireSingleInstance("Other").result, platform::SingleInstanceResult::AccessDenied);
    EXPECT_FALSE(std::filesystem::exists(m_folder / "Other.lock"));
}

} // namespace
