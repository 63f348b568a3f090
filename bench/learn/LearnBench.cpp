// Learning mode under load, in the real main window (offscreen) learning from the MIDI port of a
// console's device on a JACK server of its own (dummy driver):
//   1. latency from the console's send of a message to the popup's label showing it, median and
//      99th percentile over 2,000 messages, beside the server's own period measured in the same
//      run (target: 99th percentile below one period plus 1 ms);
//   2. a flood of 20,000 messages in one second: how long a repaint of the window waits during
//      it, beside the same repaint with no flood (target: under 50 ms), and whether the popup
//      ends on the last message sent;
//   3. five different messages sent 2.5 ms apart, 200 rounds: whether the monitor shows every
//      one in order (target: all shown), and the time from the console's send of the fifth to
//      its line in the monitor, beside the server's period.
// Prints "met" or "not met" for each target; the exit status is 0 when all are met.

#include "BenchStats.h"
#include "BenchWindow.h"

#include "ConsoleProtocol.h"
#include "app/SorvantineDlg.h"
#include "learn/ui/LearnDialog.h"
#include "learn/ui/LearningDlg.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"
#include "res/ResourceInit.h"
#include "support/ConsoleProcess.h"
#include "support/JackServer.h"
#include "widgets/Label.h"

#include <QApplication>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <thread>
#include <vector>

namespace
{

using bench::Median;
using bench::Milliseconds;
using bench::Percentile;

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kLatencyMessages = 2000;
constexpr int kFloodMessages = 20000;
constexpr int kFloodMilliseconds = 1000;
constexpr double kRepaintTargetMs = 50.0;
constexpr auto kRepaintEvery = 20ms;
constexpr int kFiveRounds = 200;
constexpr auto kFiveSpacing = 2500us;

// CLOCK_MONOTONIC nanoseconds, the clock the console stamps its sends with.
std::int64_t NowNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

const char* Verdict(bool bMet)
{
    return bMet ? "met" : "not met";
}

// The time from a window's update request to its paint.
class CRepaintProbe final : public QObject
{
public:
    explicit CRepaintProbe(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }

    void Request()
    {
        if (m_bWaiting)
            return;
        m_bWaiting = true;
        m_requested = Clock::now();
        m_widget.update();
    }
    std::vector<double> Take() { return std::exchange(m_aWaitsMs, {}); }

protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == &m_widget && pEvent->type() == QEvent::Paint && m_bWaiting)
        {
            m_bWaiting = false;
            m_aWaitsMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - m_requested).count());
        }
        return false;
    }

private:
    QWidget& m_widget;
    bool m_bWaiting = false;
    Clock::time_point m_requested;
    std::vector<double> m_aWaitsMs;
};

// Sends bytes from device 1's port, COUNT times over MS; the console's send time of the last
// one, and the server's period in milliseconds.
struct SendResult
{
    bool bOk = false;
    std::int64_t nSentAt = 0;
    double dPeriodMs = 0;
};

SendResult Send(const std::string& strFolder, const std::string& strBytes, int nCount = 1,
                int nMilliseconds = 0)
{
    const sim::ConsoleReply reply = sim::CallConsole(
        strFolder, {"midi", "1", strBytes, std::to_string(nCount), std::to_string(nMilliseconds)}, 30s);
    SendResult result;
    if (!reply.bOk || reply.aData.empty() || reply.aData[0].size() < 3)
        return result;
    result.bOk = true;
    result.nSentAt = std::stoll(reply.aData[0][0]);
    const double dRate = std::stod(reply.aData[0][2]);
    result.dPeriodMs = dRate > 0 ? std::stod(reply.aData[0][1]) * 1000.0 / dRate : 0.0;
    return result;
}

// Runs the event loop, busily, until pred holds or the time is up.
bool SpinUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout)
{
    const auto end = Clock::now() + timeout;
    while (!pred())
    {
        if (Clock::now() >= end)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return true;
}

int Run()
{
    CJackServer jack;
    if (!jack.Start())
    {
        std::fprintf(stderr, "bench_learn: the JACK server did not start\n%s", jack.Log().c_str());
        return 1;
    }
    CConsoleProcess console;
    if (!console.Serve("belvik"))
    {
        std::fprintf(stderr, "bench_learn: the console did not start\n");
        return 1;
    }
    const std::string strFolder = console.Folder().string();
    bench::CReportedBoxes boxes("bench_learn", platform::MessageBoxResult::Cancel);

    CSorvantineDlg dlg;
    if (!dlg.Create())
        return 1;
    dlg.OnCommand(kCmdFileNew);
    if (!dlg.State().map.m_bMapOpen)
    {
        std::fprintf(stderr, "bench_learn: New opened no map\n");
        return 1;
    }
    dlg.OnCommand(kIdcButtonHotSpotFirst + 1);
    dlg.OnCommand(kIdcHexView);
    QTimer::singleShot(0,
                       []
                       {
                           auto* pLearn = qobject_cast<CLearnDialog*>(QApplication::activeModalWidget());
                           if (!pLearn)
                               return;
                           auto* pList = pLearn->Item<QListWidget>(kIdcLearnPortList);
                           for (int i = 0; i < pList->count(); ++i)
                               if (pList->item(i)->text().contains("Velmaran Mixdeck Belvik (1)"))
                                   pList->setCurrentRow(i);
                           pLearn->OnCommand(kIdOk);
                           if (!pLearn->HasEnded())
                               pLearn->OnCommand(kIdCancel);
                       });
    dlg.OnCommand(kCmdOptionsLearn);
    const CLearningDlg* pPopup = dlg.LearnWindows()->Popup();
    if (!pPopup)
    {
        std::fprintf(stderr, "bench_learn: learning did not start on the console's port\n");
        return 1;
    }
    const CLabel* pMidi = pPopup->Item<CLabel>(kIdcLearningMidi);
    const CLabel* pValue = pPopup->Item<CLabel>(kIdcLearningValue);
    const auto shows = [&](const QString& midi, const QString& value)
    { return pMidi->StoredText() == midi && pValue->StoredText() == value; };

    // The port's connection on the server is made asynchronously: one message shown first.
    Send(strFolder, "80 7f 7f");
    if (!SpinUntil([&] { return shows("80 7F", "7F"); }, 5s))
    {
        std::fprintf(stderr, "bench_learn: the console's messages do not reach the popup\n");
        return 1;
    }

    // 1. Latency, one message at a time: a sender thread sends message i once i - 1 is shown,
    // after a pause that varies over a period, so that the sends fall at every phase of the
    // server's cycle rather than just after the cycle that delivered the last one.
    std::vector<double> aLatenciesMs;
    double dPeriodMs = 0;
    int nLost = 0;
    {
        std::atomic<int> nShown{-1};
        std::atomic<int> nAnswered{-1}; // aSent up to here is written
        std::vector<SendResult> aSent(kLatencyMessages);
        std::thread sender(
            [&]
            {
                std::minstd_rand random(12345);
                std::uniform_int_distribution<int> pause(0, 6000);
                for (int i = 0; i < kLatencyMessages; ++i)
                {
                    std::this_thread::sleep_for(std::chrono::microseconds(pause(random)));
                    char szBytes[16];
                    std::snprintf(szBytes, sizeof(szBytes), "90 %02x %02x", i % 128, i / 128 % 128);
                    aSent[static_cast<std::size_t>(i)] = Send(strFolder, szBytes);
                    nAnswered.store(i);
                    const auto end = Clock::now() + 1s;
                    while (nShown.load() < i && Clock::now() < end)
                        std::this_thread::yield();
                }
            });
        for (int i = 0; i < kLatencyMessages; ++i)
        {
            const QString midi = QString::asprintf("90 %02X", i % 128);
            const QString value = QString::asprintf("%02X", i / 128 % 128);
            if (SpinUntil([&] { return shows(midi, value); }, 1s))
            {
                const std::int64_t nShownAt = NowNanoseconds();
                // The sender stores the send time once the console has answered.
                SpinUntil([&] { return nAnswered.load() >= i; }, 1s);
                const SendResult& sent = aSent[static_cast<std::size_t>(i)];
                if (nAnswered.load() >= i && sent.bOk)
                {
                    aLatenciesMs.push_back(static_cast<double>(nShownAt - sent.nSentAt) / 1e6);
                    dPeriodMs = sent.dPeriodMs;
                }
            }
            else
                ++nLost;
            nShown = i;
        }
        sender.join();
    }

    // 2. Repaints with no flood, then during the flood.
    CRepaintProbe probe(dlg);
    const auto repaintFor = [&](std::chrono::milliseconds duration, const std::function<bool()>& stop)
    {
        const auto end = Clock::now() + duration;
        auto next = Clock::now();
        while (Clock::now() < end && !(stop && stop()))
        {
            if (Clock::now() >= next)
            {
                probe.Request();
                next += kRepaintEvery;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
    };
    repaintFor(500ms, nullptr);
    const std::vector<double> aIdleMs = probe.Take();

    std::atomic<bool> bFloodDone{false};
    SendResult flood;
    SendResult last;
    std::thread flooder(
        [&]
        {
            flood = Send(strFolder, "b0 07 01", kFloodMessages - 1, kFloodMilliseconds);
            last = Send(strFolder, "b1 08 02");
            bFloodDone = true;
        });
    const auto floodStart = Clock::now();
    repaintFor(10s, [&] { return bFloodDone.load(); });
    const double dFloodMs = std::chrono::duration<double, std::milli>(Clock::now() - floodStart).count();
    flooder.join();
    const std::vector<double> aFloodMs = probe.Take();
    const bool bLastShown = SpinUntil([&] { return shows("B1 08", "02"); }, 2s);
    // Nothing later replaces it.
    SpinUntil([] { return false; }, 100ms);
    const bool bStillLast = shows("B1 08", "02");

    // 3. Five messages 2.5 ms apart, round after round.
    const QListWidget* pMonitor = pPopup->HistoryList();
    std::vector<double> aFiveMs;
    int nFiveShown = 0;
    for (int nRound = 0; nRound < kFiveRounds && pMonitor; ++nRound)
    {
        std::vector<std::string> aBytes;
        for (int i = 0; i < 5; ++i)
        {
            char szBytes[16];
            std::snprintf(szBytes, sizeof(szBytes), "%02X %02X %02X", 0x90 + i, nRound % 128,
                          0x10 + i + nRound / 128);
            aBytes.push_back(szBytes);
        }
        SendResult lastSent;
        std::atomic<bool> bSent{false};
        std::thread sender(
            [&]
            {
                auto next = Clock::now();
                for (const std::string& strBytes : aBytes)
                {
                    std::this_thread::sleep_until(next);
                    lastSent = Send(strFolder, strBytes);
                    next += kFiveSpacing;
                }
                bSent = true;
            });
        const auto lineShows = [&](int nRow, const std::string& strBytes)
        {
            return pMonitor->count() > nRow && pMonitor->item(nRow)->text().toStdString().find(
                                                   " ms  " + strBytes + "  ") != std::string::npos;
        };
        const bool bLastShown = SpinUntil([&] { return lineShows(0, aBytes.back()); }, 2s);
        const std::int64_t nShownAt = NowNanoseconds();
        SpinUntil([&] { return bSent.load(); }, 2s);
        sender.join();
        bool bAll = bLastShown;
        for (int i = 0; i < 5; ++i)
            bAll = bAll && lineShows(4 - i, aBytes[static_cast<std::size_t>(i)]);
        nFiveShown += bAll ? 1 : 0;
        if (bLastShown && lastSent.bOk)
            aFiveMs.push_back(static_cast<double>(nShownAt - lastSent.nSentAt) / 1e6);
    }

    const double dMedian = Percentile(aLatenciesMs, 0.5);
    const double dP99 = Percentile(aLatenciesMs, 0.99);
    const double dFloodMax = aFloodMs.empty() ? 0.0 : *std::max_element(aFloodMs.begin(), aFloodMs.end());
    std::printf("learning latency, console send -> popup label (%zu of %d messages, %d not shown)\n",
                aLatenciesMs.size(), kLatencyMessages, nLost);
    std::printf("  median %.3f ms, p99 %.3f ms, max %.3f ms\n", dMedian, dP99,
                aLatenciesMs.empty() ? 0.0 : *std::max_element(aLatenciesMs.begin(), aLatenciesMs.end()));
    std::printf("  JACK period (same run)  %.3f ms\n", dPeriodMs);
    std::printf("  p99 / (period + 1 ms)   %.2f\n", dPeriodMs > 0 ? dP99 / (dPeriodMs + 1.0) : 0.0);
    std::printf("flood of %d messages over %d ms (sent: %s, took %.0f ms)\n", kFloodMessages,
                kFloodMilliseconds, flood.bOk && last.bOk ? "yes" : "NO", dFloodMs);
    std::printf("  repaint wait, no flood     median %.3f ms, max %.3f ms (%zu repaints)\n",
                Percentile(aIdleMs, 0.5),
                aIdleMs.empty() ? 0.0 : *std::max_element(aIdleMs.begin(), aIdleMs.end()), aIdleMs.size());
    std::printf("  repaint wait, during flood median %.3f ms, max %.3f ms (%zu repaints)\n",
                Percentile(aFloodMs, 0.5), dFloodMax, aFloodMs.size());
    std::printf("  popup shows the last message  %s\n", bLastShown && bStillLast ? "yes" : "NO");

    std::printf("five messages 2.5 ms apart, %d rounds: all five shown in order in %d rounds\n", kFiveRounds,
                nFiveShown);
    std::printf("  console send of the fifth -> its monitor line  median %.3f ms, p99 %.3f ms, max %.3f ms\n",
                Percentile(aFiveMs, 0.5), Percentile(aFiveMs, 0.99),
                aFiveMs.empty() ? 0.0 : *std::max_element(aFiveMs.begin(), aFiveMs.end()));
    std::printf("  p99 / (period + 1 ms)   %.2f\n",
                dPeriodMs > 0 ? Percentile(aFiveMs, 0.99) / (dPeriodMs + 1.0) : 0.0);

    const bool bLatencyMet = nLost == 0 && dPeriodMs > 0 && dP99 < dPeriodMs + 1.0;
    const bool bFiveMet = nFiveShown == kFiveRounds;
    const bool bRepaintMet = flood.bOk && !aFloodMs.empty() && dFloodMax < kRepaintTargetMs;
    const bool bLastMet = flood.bOk && last.bOk && bLastShown && bStillLast;
    std::printf("target latency p99 < period + 1 ms      %s\n", Verdict(bLatencyMet));
    std::printf("target repaint during flood < %.0f ms    %s\n", kRepaintTargetMs, Verdict(bRepaintMet));
    std::printf("target popup ends on the last message   %s\n", Verdict(bLastMet));
    std::printf("target five messages all shown          %s\n", Verdict(bFiveMet));
    return bLatencyMet && bRepaintMet && bLastMet && bFiveMet ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication application(argc, argv);
    InitSorvantineResources();
    return Run();
}
