// Times the program from process start to its main window's first processed paint, beside a bare
// QDialog of the same size, in the same run and alternating, and reports both medians, their
// ratio and the peak memory (ru_maxrss) of each, with the ratio of the peak memories. Both ratios
// have a target, and each is said to be met or not. A third subject, the bare dialog with one line
// of text, shows how much of the difference is the font system's start, which any window with
// text pays and the empty dialog does not. The program runs against a simulated console
// and with a private runtime folder, so a copy that is already running does not stop it.
//
// Usage: bench_startup [--runs N] [--platform xcb|offscreen] [--bin FOLDER]
// With a DISPLAY (a desktop, or an Xvfb) the windows are shown on it by the xcb platform, as a
// user sees them; that is the measurement the target is for. Without one the offscreen platform
// paints into memory only: there an empty dialog costs little more than loading Qt, so the
// font system's first load (some 8 ms) weighs far more in the ratio.
// The program, the bare dialog and the console are taken from FOLDER (default: this
// executable's folder).
// Peak memory includes the pages of the executable and its libraries that are mapped in. A kernel
// that keeps files in large page-cache folios maps a whole folio for one byte read, so these
// pages also follow how the files were read into the cache: compare figures of one session.
#include "BenchStats.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

using bench::Median;
using bench::Milliseconds;
using bench::Percentile;

constexpr int kDefaultRuns = 25; // window-system start times vary by a third from run to run
constexpr int kWarmUpRuns = 2;
constexpr double kTargetRatio = 1.2;       // start-up time against the empty dialog
constexpr double kTargetMemoryRatio = 1.2; // peak memory against the empty dialog
constexpr int kRunTimeoutMs = 30000;

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct RunResult
{
    double nShownMs = 0; // from just before the spawn to the reported first paint
    long nPeakKiB = 0;   // ru_maxrss of the child
    std::string strSize; // "<width>x<height>" of the window shown
};

// Environment of the children: ours with some variables replaced.
class CEnvironment
{
public:
    CEnvironment()
    {
        for (char** p = environ; *p; ++p)
        {
            const std::string entry = *p;
            const std::size_t nEq = entry.find('=');
            if (nEq != std::string::npos)
                m_aValues[entry.substr(0, nEq)] = entry.substr(nEq + 1);
        }
    }

    void Set(const std::string& strName, const std::string& strValue) { m_aValues[strName] = strValue; }

    std::vector<std::string> Entries() const
    {
        std::vector<std::string> aEntries;
        for (const auto& [name, value] : m_aValues)
            aEntries.push_back(name + "=" + value);
        return aEntries;
    }

private:
    std::map<std::string, std::string> m_aValues;
};

std::vector<char*> ToArgv(std::vector<std::string>& aStrings)
{
    std::vector<char*> aPointers;
    for (std::string& s : aStrings)
        aPointers.push_back(s.data());
    aPointers.push_back(nullptr);
    return aPointers;
}

// Runs a command to its end; its output goes to ours. Returns its exit code, or -1.
int RunToEnd(std::vector<std::string> aArgs, const CEnvironment& env)
{
    std::vector<std::string> aEnv = env.Entries();
    std::vector<char*> argv = ToArgv(aArgs);
    std::vector<char*> envp = ToArgv(aEnv);
    pid_t pid = 0;
    if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int nStatus = 0;
    while (::waitpid(pid, &nStatus, 0) < 0)
        if (errno != EINTR)
            return -1;
    return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
}

// Starts a program that reports "shown <ns> <w>x<h>" and ends; reads its report and its rusage.
std::optional<RunResult> RunShown(std::vector<std::string> aArgs, const CEnvironment& env,
                                  std::string& strError)
{
    int aPipe[2];
    if (::pipe(aPipe) != 0)
    {
        strError = "pipe failed";
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, aPipe[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, aPipe[0]);
    ::posix_spawn_file_actions_addclose(&actions, aPipe[1]);

    std::vector<std::string> aEnv = env.Entries();
    std::vector<char*> argv = ToArgv(aArgs);
    std::vector<char*> envp = ToArgv(aEnv);
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    const int nSpawn = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(aPipe[1]);
    if (nSpawn != 0)
    {
        ::close(aPipe[0]);
        strError = "cannot start " + aArgs[0];
        return std::nullopt;
    }

    std::string strOutput;
    bool bTimedOut = false;
    for (;;)
    {
        pollfd fd = {aPipe[0], POLLIN, 0};
        const int nReady = ::poll(&fd, 1, kRunTimeoutMs);
        if (nReady < 0 && errno == EINTR)
            continue;
        if (nReady <= 0)
        {
            bTimedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
        char aBuffer[512];
        const ssize_t nRead = ::read(aPipe[0], aBuffer, sizeof aBuffer);
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        strOutput.append(aBuffer, static_cast<std::size_t>(nRead));
    }
    ::close(aPipe[0]);

    int nStatus = 0;
    rusage usage = {};
    while (::wait4(pid, &nStatus, 0, &usage) < 0)
        if (errno != EINTR)
            break;

    if (bTimedOut)
    {
        strError = aArgs[0] + " showed nothing within " + std::to_string(kRunTimeoutMs / 1000) + " s";
        return std::nullopt;
    }
    if (!WIFEXITED(nStatus) || WEXITSTATUS(nStatus) != 0)
    {
        strError = aArgs[0] + " did not end with 0";
        return std::nullopt;
    }
    const std::size_t nLine = strOutput.find("shown ");
    long long nShownNs = 0;
    char aSize[32] = {};
    if (nLine == std::string::npos ||
        std::sscanf(strOutput.c_str() + nLine, "shown %lld %31s", &nShownNs, aSize) != 2)
    {
        strError = aArgs[0] + " reported no first paint";
        return std::nullopt;
    }
    RunResult result;
    const long long nStartNs =
        std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
    result.nShownMs = static_cast<double>(nShownNs - nStartNs) / 1e6;
    result.nPeakKiB = usage.ru_maxrss;
    result.strSize = aSize;
    return result;
}

// A private folder for the console and the single-instance lock, removed at the end.
class CWorkFolder
{
public:
    CWorkFolder()
    {
        std::random_device random;
        m_path = fs::temp_directory_path() / ("sorvantine-bench-startup-" + std::to_string(random()));
        fs::create_directories(m_path / "runtime");
        fs::permissions(m_path / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }
    ~CWorkFolder()
    {
        std::error_code error;
        fs::remove_all(m_path, error);
    }
    CWorkFolder(const CWorkFolder&) = delete;
    CWorkFolder& operator=(const CWorkFolder&) = delete;

    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// A simulated console with one Belvik for the length of the benchmark.
class CConsole
{
public:
    CConsole(std::string strConsole, const CEnvironment& env)
        : m_strConsole(std::move(strConsole)), m_env(env)
    {
        m_bRunning = RunToEnd({m_strConsole, "serve", "--devices", "belvik", "--detach"}, m_env) == 0;
    }
    ~CConsole()
    {
        if (m_bRunning)
            RunToEnd({m_strConsole, "stop"}, m_env);
    }
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    bool Running() const { return m_bRunning; }

private:
    std::string m_strConsole;
    const CEnvironment& m_env;
    bool m_bRunning = false;
};

struct Options
{
    int nRuns = kDefaultRuns;
    std::string strPlatform; // xcb with a DISPLAY, else offscreen
    fs::path bin;
};

std::optional<Options> ParseOptions(int argc, char** argv)
{
    Options options;
    std::error_code error;
    options.bin = fs::read_symlink("/proc/self/exe", error).parent_path();
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const std::string value = argv[++i];
        if (arg == "--runs")
            options.nRuns = std::atoi(value.c_str());
        else if (arg == "--platform")
            options.strPlatform = value;
        else if (arg == "--bin")
            options.bin = value;
        else
            return std::nullopt;
    }
    if (options.nRuns < 1 || options.bin.empty())
        return std::nullopt;
    if (options.strPlatform.empty())
    {
        const char* pszDisplay = std::getenv("DISPLAY");
        options.strPlatform = pszDisplay && *pszDisplay ? "xcb" : "offscreen";
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const std::optional<Options> options = ParseOptions(argc, argv);
    if (!options)
    {
        std::fprintf(stderr, "usage: bench_startup [--runs N] [--platform xcb|offscreen] [--bin FOLDER]\n");
        return 2;
    }
    const std::string strProgram = (options->bin / "sorvantine").string();
    const std::string strBare = (options->bin / "bench_bare_dialog").string();
    const std::string strConsole = (options->bin / "sorvantine-console").string();

    CWorkFolder work;
    CEnvironment env;
    env.Set("SORVANTINE_CONSOLE_DIR", (work.Path() / "console").string());
    env.Set("XDG_RUNTIME_DIR", (work.Path() / "runtime").string());
    env.Set("QT_QPA_PLATFORM", options->strPlatform);
    env.Set("SORVANTINE_SHOWN_PROBE", "exit");

    CConsole console(strConsole, env);
    if (!console.Running())
    {
        std::fprintf(stderr, "cannot start the console %s\n", strConsole.c_str());
        return 1;
    }

    std::string strError;
    // The first run of the program tells the size the bare dialog gets.
    const std::optional<RunResult> first = RunShown({strProgram}, env, strError);
    if (!first)
    {
        std::fprintf(stderr, "%s\n", strError.c_str());
        return 1;
    }
    const std::string strSize = first->strSize;

    // The program, the empty dialog and the dialog with one line of text.
    struct Subject
    {
        const char* pszName;
        std::vector<std::string> aArgs;
        std::vector<double> aMs;
        std::vector<double> aKiB;
    };
    Subject aSubjects[] = {{"sorvantine", {strProgram}, {}, {}},
                           {"bench_bare_dialog", {strBare, strSize}, {}, {}},
                           {"bench_bare_dialog --text", {strBare, strSize, "--text"}, {}, {}}};
    constexpr int kSubjects = static_cast<int>(std::size(aSubjects));
    for (int nRun = 0; nRun < kWarmUpRuns + options->nRuns; ++nRun)
    {
        // Rotate which one goes first, so that drift of the machine falls on all of them.
        for (int k = 0; k < kSubjects; ++k)
        {
            Subject& subject = aSubjects[(nRun + k) % kSubjects];
            const std::optional<RunResult> result = RunShown(subject.aArgs, env, strError);
            if (!result)
            {
                std::fprintf(stderr, "%s\n", strError.c_str());
                return 1;
            }
            if (result->strSize != strSize)
            {
                std::fprintf(stderr, "%s showed %s, the program %s\n", subject.pszName,
                             result->strSize.c_str(), strSize.c_str());
                return 1;
            }
            if (nRun < kWarmUpRuns)
                continue;
            subject.aMs.push_back(result->nShownMs);
            subject.aKiB.push_back(static_cast<double>(result->nPeakKiB));
        }
    }

    std::printf("Start-up to first paint, %s platform, window %s, %d runs each, alternating\n",
                options->strPlatform.c_str(), strSize.c_str(), options->nRuns);
    for (const Subject& subject : aSubjects)
        std::printf("%-26s median %6.1f ms (min %.1f, max %.1f), peak memory median %.1f MiB (max %.1f)\n",
                    subject.pszName, Median(subject.aMs),
                    *std::min_element(subject.aMs.begin(), subject.aMs.end()),
                    *std::max_element(subject.aMs.begin(), subject.aMs.end()), Median(subject.aKiB) / 1024,
                    *std::max_element(subject.aKiB.begin(), subject.aKiB.end()) / 1024);
    const double nProgram = Median(aSubjects[0].aMs);
    const double nRatio = nProgram / Median(aSubjects[1].aMs);
    std::printf("Ratio: %.2f (target at most %.1f) against the empty dialog: %s\n", nRatio, kTargetRatio,
                nRatio <= kTargetRatio ? "met" : "not met");
    std::printf("Ratio: %.2f against the dialog with text (the font system's start taken out)\n",
                nProgram / Median(aSubjects[2].aMs));
    const double nMemoryRatio = Median(aSubjects[0].aKiB) / Median(aSubjects[1].aKiB);
    std::printf("Peak memory ratio: %.2f (target at most %.1f) against the empty dialog: %s\n", nMemoryRatio,
                kTargetMemoryRatio, nMemoryRatio <= kTargetMemoryRatio ? "met" : "not met");
    if (options->strPlatform == "offscreen")
        std::printf(
            "These are offscreen figures, painted into memory: they are not the user's start-up, which\n"
            "a display gives (for instance xvfb-run -a bench_startup); the target is for that one.\n");
    return 0;
}
