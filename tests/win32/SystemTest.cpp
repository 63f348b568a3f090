#include "platform/System.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{

using platform::SingleInstanceResult;

TEST(Win32SingleInstance, ASecondClaimFailsWhileTheFirstIsHeld)
{
    platform::SingleInstanceLock first = platform::AcquireSingleInstance("Sorvantine");
    ASSERT_EQ(first.result, SingleInstanceResult::Acquired);
    EXPECT_TRUE(first.pLock);

    const platform::SingleInstanceLock second = platform::AcquireSingleInstance("Sorvantine");
    EXPECT_EQ(second.result, SingleInstanceResult::AlreadyExists);
    EXPECT_FALSE(second.pLock);
    // The refused claim left the first one's name held.
    EXPECT_EQ(platform::AcquireSingleInstance("Sorvantine").result, SingleInstanceResult::AlreadyExists);

    first.pLock.reset();
    const platform::SingleInstanceLock third = platform::AcquireSingleInstance("Sorvantine");
    EXPECT_EQ(third.result, SingleInstanceResult::Acquired);
    EXPECT_TRUE(third.pLock);
}

TEST(Win32Environment, ProgramFilesExpandsToTheSystemsFolder)
{
    const char* pszProgramFiles = std::getenv("ProgramFiles");
    ASSERT_NE(pszProgramFiles, nullptr);
    const std::string strFolder = pszProgramFiles;
    ASSERT_FALSE(strFolder.empty());

    const std::string strMaps = "\\Velmaran\\Audio\\Mixdeck Series\\Sorvantine\\Maps";
    EXPECT_EQ(platform::ExpandEnvironmentStrings("%ProgramFiles%"), strFolder);
    EXPECT_EQ(platform::ExpandEnvironmentStrings("%ProgramFiles%" + strMaps), strFolder + strMaps);
    // A path past the length of a classic path buffer expands as well.
    const std::string strLong = "\\" + std::string(300, 'x') + "\\Manual.pdf";
    EXPECT_EQ(platform::ExpandEnvironmentStrings("%ProgramFiles%" + strLong), strFolder + strLong);
    EXPECT_EQ(platform::ExpandEnvironmentStrings("%SorvantineNoSuchVariable%\\x"),
              "%SorvantineNoSuchVariable%\\x");
    EXPECT_EQ(platform::ExpandEnvironmentStrings(""), "");
}

TEST(Win32OsVersion, IsAnNtSystemThatTheProgramRuns)
{
    const auto version = platform::GetOsVersion();
    ASSERT_TRUE(version);
    EXPECT_EQ(version->platform, platform::OsPlatformId::WindowsNT);
    EXPECT_GE(version->nMajor * 100 + version->nMinor, 501);
}

} // namespace

namespace
{

TEST(Win32RunningCopy, ALaterCopysRequestReachesTheListenerUntilItGoes)
{
    EXPECT_FALSE(platform::AskRunningCopyForward("SorvantineTest")); // nobody listens
    std::atomic<int> nForward{0};
    {
        auto pListener = platform::ListenForLaterCopies("SorvantineTest", [&nForward] { ++nForward; });
        ASSERT_TRUE(pListener);
        for (int nAsked = 1; nAsked <= 2; ++nAsked)
        {
            EXPECT_TRUE(platform::AskRunningCopyForward("SorvantineTest"));
            for (int i = 0; i < 100 && nForward.load() < nAsked; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_EQ(nForward.load(), nAsked);
        }
    }
    EXPECT_FALSE(platform::AskRunningCopyForward("SorvantineTest"));
}

} // namespace
