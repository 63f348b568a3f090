// The tests' crash cleanup: it runs when the test process dies without its destructors, also when
// a time-out kills the process with every descendant, and not at all once dismissed.
#include "support/CrashCleanup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace
{

// SIGKILL to the process and every descendant it has, deepest first, as ctest ends a test.
void KillTree(pid_t pid)
{
    const std::string strChildren =
        "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
    if (FILE* pFile = std::fopen(strChildren.c_str(), "r"))
    {
        int nChild = 0;
        while (std::fscanf(pFile, "%d", &nChild) == 1)
            KillTree(nChild);
        std::fclose(pFile);
    }
    ::kill(pid, SIGKILL);
}

bool AppearsWithin(const std::filesystem::path& path, std::chrono::milliseconds wait)
{
    const auto end = std::chrono::steady_clock::now() + wait;
    while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return std::filesystem::exists(path);
}

TEST(CrashCleanup, RunsWhenTheProcessTreeIsKilledAndNotOnceDismissed)
{
    char szTemplate[] = "/tmp/sorvantine-crash-cleanup-XXXXXX";
    const std::filesystem::path folder = ::mkdtemp(szTemplate);
    for (const bool bDismiss : {false, true})
    {
        const std::filesystem::path mark = folder / (bDismiss ? "dismissed" : "killed");
        int aReady[2] = {-1, -1};
        ASSERT_EQ(::pipe(aReady), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            CCrashCleanup cleanup("touch " + CCrashCleanup::Quoted(mark.string()));
            if (bDismiss)
                cleanup.Dismiss();
            [[maybe_unused]] const ssize_t n = ::write(aReady[1], "x", 1);
            ::pause();
            std::_Exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(aReady[0], &c, 1), 1);
        ::close(aReady[0]);
        ::close(aReady[1]);
        KillTree(pid);
        int nStatus = 0;
        ::waitpid(pid, &nStatus, 0);
        EXPECT_EQ(AppearsWithin(mark, std::chrono::seconds(bDismiss ? 1 : 5)), !bDismiss) << mark;
    }
    std::filesystem::remove_all(folder);
}

} // namespace
