// Device events under load: the console sends a burst of events over a few identities to the
// program's binding, whose OnDeviceEvent runs on a user-interface thread stand-in. Reports the
// events delivered and merged, the latency from the console's send to OnDeviceEvent, the bare
// cost of the same blocking hand-off without merging (measured in the same run), and the
// longest pending queue.

#include "device/DeviceAccess.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/UiThread.h"
#include "platform/posix/PostedMessage.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace
{

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr int kEventCount = 20000;
constexpr int kIdentities = 8;
constexpr int kBaselineHandOffs = 2000;
constexpr double kTargetP99Ms = 2.0;

// CLOCK_MONOTONIC nanoseconds, the clock the console stamps its sends with.
std::int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double Percentile(std::vector<std::int64_t> values, double p)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t n = std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())));
    return static_cast<double>(values[n]) / 1e6;
}

std::string Quote(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// A console in a folder of its own, stopped when destroyed.
class CConsole
{
public:
    CConsole(fs::path binDir, fs::path folder) : m_console(binDir / "sorvantine-console"), m_folder(std::move(folder))
    {
        ::setenv("SORVANTINE_CONSOLE_DIR", m_folder.c_str(), 1);
        m_bRunning = Run("serve --devices belvik --detach") == 0;
    }
    ~CConsole()
    {
        if (m_bRunning)
            Run("stop");
    }
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    bool IsRunning() const { return m_bRunning; }
    int Run(const std::string& strArguments) const
    {
        return std::system((Quote(m_console) + " " + strArguments + " >/dev/null 2>&1").c_str());
    }

private:
    fs::path m_console;
    fs::path m_folder;
    bool m_bRunning = false;
};

// The bare hand-off: a thread posts a call to the user-interface stand-in and waits until it
// ran, like a delivery, with no window, no queue and no merging. Returns post-to-run latencies.
std::vector<std::int64_t> MeasureBareHandOff(platform::CPumpedUiThread& ui)
{
    std::vector<std::int64_t> aLatencies;
    std::atomic<bool> bDone{false};
    std::thread sender(
        [&]
        {
            for (int i = 0; i < kBaselineHandOffs; ++i)
            {
                struct HandOff
                {
                    std::mutex mutex;
                    std::condition_variable ran;
                    bool bRan = false;
                };
                auto pHandOff = std::make_shared<HandOff>();
                const std::int64_t nSent = NowNanoseconds();
                ui.Post(
                    [pHandOff, nSent, &aLatencies]
                    {
                        aLatencies.push_back(NowNanoseconds() - nSent);
                        {
                            std::lock_guard lock(pHandOff->mutex);
                            pHandOff->bRan = true;
                        }
                        pHandOff->ran.notify_all();
                    });
                std::unique_lock lock(pHandOff->mutex);
                pHandOff->ran.wait(lock, [&] { return pHandOff->bRan; });
            }
            bDone = true;
        });
    while (!bDone)
        ui.WaitAndPump(1ms);
    sender.join();
    ui.Pump();
    return aLatencies;
}

} // namespace

int main()
{
    const fs::path binDir = fs::canonical("/proc/self/exe").parent_path();
    const fs::path folder = fs::temp_directory_path() / ("sorvantine-bench-events-" + std::to_string(NowNanoseconds()));
    fs::create_directories(folder);
    const fs::path sendTimes = folder / "burst.txt";

    int nResult = 1;
    {
        CConsole console(binDir, folder);
        if (!console.IsRunning())
        {
            std::fprintf(stderr, "bench_events: the console did not start (is sorvantine-console built?)\n");
            fs::remove_all(folder);
            return 1;
        }

        platform::CMessageBoxPresenterScope boxes(std::make_shared<platform::CScriptedMessageBoxes>());
        platform::CPumpedUiThread ui;
        CMapState state;
        CDeviceAccess access(state, ui);
        if (!access.BindDJApi())
        {
            std::fprintf(stderr, "bench_events: binding the DJ library failed\n");
            return 1;
        }
        access.m_bMapOpen = true;

        // Runs on the user-interface stand-in: the sequence number is the event's state.
        std::vector<std::pair<std::uint16_t, std::int64_t>> aReceived;
        aReceived.reserve(kEventCount);
        access.SetLiveEventHandler([&](std::uint32_t, std::uint32_t lParam)
                                   { aReceived.emplace_back(static_cast<std::uint16_t>(lParam >> 16), NowNanoseconds()); });

        std::atomic<bool> bBurstDone{false};
        int nBurstResult = 0;
        std::thread burst(
            [&]
            {
                nBurstResult = console.Run("burst " + std::to_string(kEventCount) + " " + std::to_string(kIdentities) +
                                           " --out " + Quote(sendTimes));
                bBurstDone = true;
            });
        // Pump until the burst has ended and nothing more arrives for a while.
        std::uint64_t nLastDelivered = 0;
        auto quietSince = std::chrono::steady_clock::now();
        for (;;)
        {
            ui.WaitAndPump(1ms);
            const std::uint64_t nDelivered = access.Stats().nDelivered;
            if (nDelivered != nLastDelivered)
            {
                nLastDelivered = nDelivered;
                quietSince = std::chrono::steady_clock::now();
            }
            else if (bBurstDone && std::chrono::steady_clock::now() - quietSince > 300ms)
                break;
        }
        burst.join();
        const NotificationStats stats = access.Stats();
        {
            // Experiment: the same burst posted straight to the window.
            const std::size_t nBefore = aReceived.size();
            std::vector<std::int64_t> aSent(kEventCount);
            std::atomic<bool> bPosted{false};
            std::thread poster([&] {
                for (int i = 0; i < kEventCount; ++i)
                {
                    aSent[i] = NowNanoseconds();
                    platform::posix::PostToNotificationWindow(access.WindowHandle(), 0x500, 518 | ((i % 8) << 16), (std::uint32_t(i) << 16));
                }
                bPosted = true;
            });
            auto quiet = std::chrono::steady_clock::now();
            std::size_t nLast = aReceived.size();
            for (;;)
            {
                ui.WaitAndPump(1ms);
                if (aReceived.size() != nLast) { nLast = aReceived.size(); quiet = std::chrono::steady_clock::now(); }
                else if (bPosted && std::chrono::steady_clock::now() - quiet > 300ms) break;
            }
            poster.join();
            std::vector<std::int64_t> aLat;
            for (std::size_t i = nBefore; i < aReceived.size(); ++i)
                aLat.push_back(aReceived[i].second - aSent[aReceived[i].first]);
            std::printf("DIRECT: delivered %zu posted in %.3f ms median %.3f p99 %.3f\n", aLat.size(), (aSent.back()-aSent.front())/1e6, Percentile(aLat, .5), Percentile(aLat, .99));
        }
        const std::vector<std::int64_t> aBare = MeasureBareHandOff(ui);
        access.Shutdown();

        std::unordered_map<std::uint16_t, std::int64_t> sentAt;
        std::ifstream file(sendTimes);
        std::string strLine;
        while (std::getline(file, strLine))
        {
            std::istringstream fields(strLine);
            long long nSequence = 0, nW = 0, nL = 0, nSent = 0;
            if (fields >> nSequence >> nW >> nL >> nSent)
                sentAt[static_cast<std::uint16_t>(nSequence & 0xFFFF)] = nSent;
        }
        std::int64_t nFirstSend = INT64_MAX, nLastSend = 0;
        for (const auto& [nSequence, nSent] : sentAt)
            nFirstSend = std::min(nFirstSend, nSent), nLastSend = std::max(nLastSend, nSent);
        std::vector<std::int64_t> aLatencies;
        for (const auto& [nSequence, nAt] : aReceived)
            if (const auto it = sentAt.find(nSequence); it != sentAt.end())
                aLatencies.push_back(nAt - it->second);

        const double p50 = Percentile(aLatencies, 0.50), p99 = Percentile(aLatencies, 0.99);
        const double bare50 = Percentile(aBare, 0.50), bare99 = Percentile(aBare, 0.99);
        std::printf("events sent            %d over %d identities (console exit %d, %zu send times read)\n",
                    kEventCount, kIdentities, nBurstResult, sentAt.size());
        std::printf("events received        %llu\n", static_cast<unsigned long long>(stats.nReceived));
        if (!aReceived.empty() && !sentAt.empty())
            std::printf("burst sent in          %.3f ms, last delivery %.3f ms after the last send\n",
                        static_cast<double>(nLastSend - nFirstSend) / 1e6,
                        static_cast<double>(aReceived.back().second - nLastSend) / 1e6);
        std::printf("events merged          %llu\n", static_cast<unsigned long long>(stats.nMerged));
        std::printf("events delivered       %llu (%zu matched to a send)\n",
                    static_cast<unsigned long long>(stats.nDelivered), aLatencies.size());
        std::printf("send -> OnDeviceEvent  median %.3f ms, p99 %.3f ms\n", p50, p99);
        std::printf("bare hand-off          median %.3f ms, p99 %.3f ms (%d hand-offs)\n", bare50, bare99,
                    kBaselineHandOffs);
        std::printf("ratio p99 / bare p99   %.1f\n", bare99 > 0 ? p99 / bare99 : 0.0);
        std::printf("longest pending queue  %zu\n", stats.nLongestPending);

        const bool bLatencyMet = !aLatencies.empty() && p99 < kTargetP99Ms;
        const bool bQueueMet = stats.nLongestPending <= static_cast<std::size_t>(kIdentities);
        const bool bAllSent = nBurstResult == 0 && stats.nReceived == static_cast<std::uint64_t>(kEventCount);
        std::printf("target p99 < %.0f ms     %s\n", kTargetP99Ms, bLatencyMet ? "met" : "NOT met");
        std::printf("target queue <= %d      %s\n", kIdentities, bQueueMet ? "met" : "NOT met");
        std::printf("every event received   %s\n", bAllSent ? "yes" : "NO");
        nResult = bLatencyMet && bQueueMet && bAllSent ? 0 : 1;
    }
    fs::remove_all(folder);
    return nResult;
}
