// Device events under load: the console sends a burst of events over a few identities to the
// program's binding, whose OnDeviceEvent runs on a user-interface thread stand-in. Reports the
// events delivered and merged, the latency from the console's send to OnDeviceEvent, the same
// burst posted straight to the window (without the console's and the library's relay), the bare
// cost of the blocking hand-off alone, all measured in the same run, the longest pending queue,
// and whether the last state sent for each identity was the last one delivered.

#include "device/DeviceAccess.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/UiThread.h"
#include "platform/posix/PostedMessage.h"
#include "support/ConsoleProcess.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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
constexpr std::uint16_t kFaderId = 518; // VOLUME, instances 0..7
constexpr int kBaselineHandOffs = 2000;
constexpr double kTargetP99Ms = 2.0;

// CLOCK_MONOTONIC nanoseconds, the clock the console stamps its sends with.
std::int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct Latencies
{
    double dMedianMs = 0;
    double dP99Ms = 0;
};

Latencies Summarise(std::vector<std::int64_t> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    auto at = [&](double p)
    {
        return static_cast<double>(
                   values[std::min(values.size() - 1, static_cast<std::size_t>(p * values.size()))]) /
               1e6;
    };
    return {at(0.5), at(0.99)};
}

std::string Quote(const fs::path& path)
{
    return "'" + path.string() + "'";
}

// Deliveries as OnDeviceEvent saw them: the identity, the sequence number carried in the state,
// and when.
struct Arrival
{
    std::uint32_t wParam;
    std::uint16_t nSequence;
    std::int64_t nAt;
};

// When each event of a burst was sent, by the sequence number its state carries, and the last
// sequence number sent for each identity.
struct SendLog
{
    std::unordered_map<std::uint16_t, std::int64_t> sentAt;
    std::unordered_map<std::uint32_t, std::uint16_t> newest;
    std::int64_t nFirst = INT64_MAX;
    std::int64_t nLast = INT64_MIN;

    void Add(long long nSequence, std::uint32_t wParam, std::int64_t nSent)
    {
        const auto nState = static_cast<std::uint16_t>(nSequence & 0xFFFF);
        sentAt[nState] = nSent;
        newest[wParam] = nState;
        nFirst = std::min(nFirst, nSent);
        nLast = std::max(nLast, nSent);
    }
    double SpanMs() const { return nLast >= nFirst ? static_cast<double>(nLast - nFirst) / 1e6 : 0.0; }
};

// True when the last delivery of every identity carried the last state sent for it: merging
// may drop intermediate states, never the final one.
bool NewestDelivered(const std::vector<Arrival>& aArrivals, const SendLog& log)
{
    std::unordered_map<std::uint32_t, std::uint16_t> lastSeen;
    for (const Arrival& arrival : aArrivals)
        lastSeen[arrival.wParam] = arrival.nSequence;
    for (const auto& [wParam, nState] : log.newest)
        if (const auto it = lastSeen.find(wParam); it == lastSeen.end() || it->second != nState)
            return false;
    return true;
}

// Pumps the user-interface stand-in until `done` holds and no delivery came for a while.
void PumpUntilQuiet(platform::CPumpedUiThread& ui, const CDeviceAccess& access, const std::atomic<bool>& done)
{
    std::uint64_t nLast = access.Stats().nDelivered;
    auto quietSince = std::chrono::steady_clock::now();
    for (;;)
    {
        ui.WaitAndPump(1ms);
        const std::uint64_t nDelivered = access.Stats().nDelivered;
        if (nDelivered != nLast)
        {
            nLast = nDelivered;
            quietSince = std::chrono::steady_clock::now();
        }
        else if (done && std::chrono::steady_clock::now() - quietSince > 300ms)
            return;
    }
}

std::vector<std::int64_t> LatenciesOf(const std::vector<Arrival>& aArrivals, const SendLog& log)
{
    std::vector<std::int64_t> aLatencies;
    for (const Arrival& arrival : aArrivals)
        if (const auto it = log.sentAt.find(arrival.nSequence); it != log.sentAt.end())
            aLatencies.push_back(arrival.nAt - it->second);
    return aLatencies;
}

// The bare hand-off: a thread posts a call to the user-interface stand-in and waits until it
// ran, as a delivery does, with no window, no queue and no merging. Post-to-run latencies.
std::vector<std::int64_t> MeasureBareHandOff(platform::CPumpedUiThread& ui)
{
    struct HandOff
    {
        std::mutex mutex;
        std::condition_variable ran;
        bool bRan = false;
        std::int64_t nLatency = 0;
    };
    std::vector<std::int64_t> aLatencies;
    std::atomic<bool> bDone{false};
    std::thread sender(
        [&]
        {
            for (int i = 0; i < kBaselineHandOffs; ++i)
            {
                auto pHandOff = std::make_shared<HandOff>();
                const std::int64_t nSent = NowNanoseconds();
                ui.Post(
                    [pHandOff, nSent]
                    {
                        std::lock_guard lock(pHandOff->mutex);
                        pHandOff->nLatency = NowNanoseconds() - nSent;
                        pHandOff->bRan = true;
                        pHandOff->ran.notify_all();
                    });
                std::unique_lock lock(pHandOff->mutex);
                pHandOff->ran.wait(lock, [&] { return pHandOff->bRan; });
                aLatencies.push_back(pHandOff->nLatency);
            }
            bDone = true;
        });
    while (!bDone)
        ui.WaitAndPump(1ms);
    sender.join();
    ui.Pump();
    return aLatencies;
}

struct BurstResult
{
    NotificationStats stats; // counted over this burst only
    std::size_t nMatched = 0;
    Latencies latency;
    double dSendSpanMs = 0;
    bool bNewestDelivered = false;
};

BurstResult ResultOf(const NotificationStats& stats, const std::vector<Arrival>& aArrivals,
                     const SendLog& log)
{
    const std::vector<std::int64_t> aLatencies = LatenciesOf(aArrivals, log);
    return {stats, aLatencies.size(), Summarise(aLatencies), log.SpanMs(), NewestDelivered(aArrivals, log)};
}

NotificationStats Difference(const NotificationStats& after, const NotificationStats& before)
{
    return {after.nReceived - before.nReceived, after.nMerged - before.nMerged,
            after.nDelivered - before.nDelivered, after.nLongestPending};
}

void PrintBurst(const char* pszTitle, const BurstResult& result)
{
    std::printf("%s\n", pszTitle);
    std::printf("  sent in                %.1f ms\n", result.dSendSpanMs);
    std::printf("  events received        %llu\n", static_cast<unsigned long long>(result.stats.nReceived));
    std::printf("  events merged          %llu\n", static_cast<unsigned long long>(result.stats.nMerged));
    std::printf("  events delivered       %llu (%zu matched to their send)\n",
                static_cast<unsigned long long>(result.stats.nDelivered), result.nMatched);
    std::printf("  send -> OnDeviceEvent  median %.3f ms, p99 %.3f ms\n", result.latency.dMedianMs,
                result.latency.dP99Ms);
    std::printf("  newest state of each identity delivered  %s\n", result.bNewestDelivered ? "yes" : "NO");
}

} // namespace

int main()
{
    bool bMet = false;
    {
        CConsoleProcess console;
        const fs::path sendTimes = console.Folder() / "burst.txt";
        if (!console.Serve("belvik"))
        {
            std::fprintf(stderr, "bench_events: the console did not start (is sorvantine-console built?)\n");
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
        state.m_bMapOpen = true;

        std::vector<Arrival> aArrivals;
        aArrivals.reserve(kEventCount);
        access.SetLiveEventHandler(
            [&](std::uint32_t wParam, std::uint32_t lParam) {
                aArrivals.push_back({wParam, static_cast<std::uint16_t>(lParam >> 16), NowNanoseconds()});
            });

        // 1. The console's burst, through the stand-in library.
        BurstResult console1;
        int nBurstResult = 0;
        {
            std::atomic<bool> bDone{false};
            std::thread burst(
                [&]
                {
                    nBurstResult = console.Run("burst " + std::to_string(kEventCount) + " " +
                                               std::to_string(kIdentities) + " --out " + Quote(sendTimes));
                    bDone = true;
                });
            PumpUntilQuiet(ui, access, bDone);
            burst.join();
            SendLog log;
            std::ifstream file(sendTimes);
            std::string strLine;
            while (std::getline(file, strLine))
            {
                std::istringstream fields(strLine);
                long long nSequence = 0, nW = 0, nL = 0, nSent = 0;
                if (fields >> nSequence >> nW >> nL >> nSent)
                    log.Add(nSequence, static_cast<std::uint32_t>(nW), nSent);
            }
            console1 = ResultOf(access.Stats(), aArrivals, log);
        }

        // 2. The same burst posted straight to the window by a thread of this process.
        BurstResult direct;
        {
            const NotificationStats before = access.Stats();
            aArrivals.clear();
            std::vector<std::int64_t> aSent(kEventCount);
            std::atomic<bool> bDone{false};
            std::thread poster(
                [&]
                {
                    for (int i = 0; i < kEventCount; ++i)
                    {
                        aSent[i] = NowNanoseconds();
                        platform::posix::PostToNotificationWindow(
                            access.WindowHandle(), WM_DEVICE_EVENT,
                            kFaderId | (static_cast<std::uint32_t>(i % kIdentities) << 16),
                            static_cast<std::uint32_t>(i) << 16);
                    }
                    bDone = true;
                });
            PumpUntilQuiet(ui, access, bDone);
            poster.join();
            SendLog log;
            for (int i = 0; i < kEventCount; ++i)
                log.Add(i, kFaderId | (static_cast<std::uint32_t>(i % kIdentities) << 16), aSent[i]);
            direct = ResultOf(Difference(access.Stats(), before), aArrivals, log);
        }

        // 3. The hand-off alone.
        const Latencies bare = Summarise(MeasureBareHandOff(ui));
        access.Shutdown();

        std::printf("burst of %d events over %d identities (console exit %d)\n", kEventCount, kIdentities,
                    nBurstResult);
        PrintBurst("console -> library -> window -> OnDeviceEvent", console1);
        PrintBurst("posted straight to the window -> OnDeviceEvent", direct);
        std::printf("bare hand-off to the UI thread, no merging (%d)\n", kBaselineHandOffs);
        std::printf("  post -> run            median %.3f ms, p99 %.3f ms\n", bare.dMedianMs, bare.dP99Ms);
        std::printf("  console p99 / bare p99 %.1f\n",
                    bare.dP99Ms > 0 ? console1.latency.dP99Ms / bare.dP99Ms : 0.0);
        std::printf("longest pending queue    %zu\n", console1.stats.nLongestPending);

        const bool bLatencyMet = console1.nMatched > 0 && console1.latency.dP99Ms < kTargetP99Ms;
        const bool bQueueMet = console1.stats.nLongestPending <= static_cast<std::size_t>(kIdentities);
        const bool bAllReceived =
            nBurstResult == 0 && console1.stats.nReceived == static_cast<std::uint64_t>(kEventCount);
        std::printf("target p99 < %.0f ms       %s\n", kTargetP99Ms, bLatencyMet ? "met" : "NOT met");
        std::printf("target queue <= %d        %s\n", kIdentities, bQueueMet ? "met" : "NOT met");
        std::printf("every event received     %s\n", bAllReceived ? "yes" : "NO");
        bMet = bLatencyMet && bQueueMet && bAllReceived && console1.bNewestDelivered;
    }
    return bMet ? 0 : 1;
}
