// Apply on the Belvik, in the real main window on the offscreen platform, against a console of
// its own: a new message typed into the property panel of push button 2 in Hex View, from the
// Apply click until the window has painted the marks, alternating two messages so that every
// Apply writes. Beside it, in the same run and interleaved, the bare round trips of the requests
// that Apply sends (one connection, the write and the two reads of its read-back) to a server
// that answers at once; the ratio of the medians is the figure. In the same window it then times
// the Dec View and Hex View switches of the 186 records, from the click until the panel has been
// repainted.
//
// Usage: bench_apply [--runs N]

#include "app/SorvantineDlg.h"
#include "editor/picture/ControllerPicture.h"
#include "model/MappingChannel.h"
#include "model/MappingRecords.h"
#include "model/MidiText.h"
#include "platform/ScriptedMessageBox.h"
#include "res/Layout.h"
#include "res/ResourceIds.h"
#include "support/ConsoleProcess.h"

#include "BareRoundTrips.h"
#include "BenchFailure.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "ConsoleWindowBench.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using bench::Median;
using bench::Milliseconds;
using bench::Percentile;

constexpr int kDefaultRuns = 50;
constexpr int kWarmUpRuns = 5;
// What an Apply may take from the click to the marks drawn, and at most how many times the bare
// round trips of its three requests.
constexpr double kTargetApplyMs = 0.5;
constexpr double kTargetRatio = 3.0;
constexpr double kSwitchTargetMs = 10.0;
constexpr int kButton = 2; // push button 1 of the Belvik cannot be edited
constexpr int kBelvikRows = 186;
// Two messages no other control uses, so that Apply asks nothing.
constexpr std::array<const char*, 2> kMessages = {"9e 10", "9e 11"};
constexpr const char* kReleased = "00";
constexpr const char* kPressed = "7f";
constexpr auto kPaintTimeout = std::chrono::seconds(5);

using Clock = std::chrono::steady_clock;

using bench::Fail;

// Notes the first paint of one widget after Arm.
class CPaintWatch final : public QObject
{
public:
    explicit CPaintWatch(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~CPaintWatch() override { m_widget.removeEventFilter(this); }

    void Arm() { m_bPainted = false; }
    // Processes events until the widget has been painted; the pass that paints it paints every
    // other pending widget of the window too.
    void Wait()
    {
        const auto deadline = Clock::now() + kPaintTimeout;
        do
            QApplication::processEvents();
        while (!m_bPainted && Clock::now() < deadline);
        if (!m_bPainted)
            Fail("the window did not repaint " + m_widget.objectName().toStdString());
    }

    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        if (pObject == &m_widget && pEvent->type() == QEvent::Paint)
            m_bPainted = true;
        return false;
    }

private:
    QWidget& m_widget;
    bool m_bPainted = false;
};

// Types a text into an edit field as the user would: it replaces the text and counts as an edit.
void Type(CSorvantineDlg& dlg, int nId, const char* pszText)
{
    auto* pEdit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(nId));
    if (pEdit == nullptr || !pEdit->isVisible() || !pEdit->isEnabled())
        Fail("field " + std::to_string(nId) + " cannot be typed into");
    pEdit->selectAll();
    pEdit->insert(QString::fromLatin1(pszText));
}

} // namespace

int Run(int argc, char** argv)
{
    bench::CConsoleWindowBench setup(argc, argv, kDefaultRuns, "bench_apply");
    const int nRuns = setup.Runs();
    // New asks whether to keep the console's settings (No keeps them); nothing else may ask.
    std::vector<std::string>& aBoxes = setup.Answers().aBoxes;
    CConsoleProcess& console = setup.Console();
    bench::CBareBaselines& bare = setup.Bare();
    const std::vector<bench::BareRequest> aApplyRequests = bench::BareWriteAndReadBack();

    CSorvantineDlg dlg;
    if (!dlg.Create())
        Fail("the main window did not open");
    bench::PaintNow(dlg);
    dlg.OnCommand(kCmdFileNew);
    bench::PaintNow(dlg);
    const CMapState& map = dlg.State().map;
    if (map.m_aControls.size() != static_cast<std::size_t>(kBelvikRows) || !dlg.Picture() ||
        dlg.Picture()->BuiltModel() != 1)
        Fail("New did not build the Belvik map");
    dlg.OnCommand(kIdcButtonHotSpotFirst + kButton - 1);
    dlg.OnCommand(kIdcHexView);
    bench::PaintNow(dlg);
    const int nRow = map.RowOfSelection(ControlKind::Button, kButton);
    CHotSpotButton* pHotSpot = dlg.Picture()->HotSpot(ControlKind::Button, kButton);
    QWidget* pApply = dlg.GetDlgItem(kIdcApply);
    QWidget* pDecView = dlg.GetDlgItem(kIdcDecView);
    QWidget* pHexView = dlg.GetDlgItem(kIdcHexView);
    if (nRow < 0 || pHotSpot == nullptr || pApply == nullptr || pDecView == nullptr || pHexView == nullptr ||
        map.m_bDecimalView || !pApply->isVisible())
        Fail("push button 2 is not shown in Hex View");
    aBoxes.clear();

    // Apply: the whole command, the part until the command returns (checks, write and read-back,
    // records and marks asked for) and the paint; the channel's own sequence on the same row and
    // its opening alone; the bare round trips.
    CPaintWatch hotSpotPaint(*pHotSpot);
    std::vector<double> aApply, aCommand, aPaint, aChannel, aOpen;
    for (int nRun = 0; nRun < kWarmUpRuns + nRuns; ++nRun)
    {
        const char* pszMessage = kMessages[static_cast<std::size_t>(nRun % 2)];
        Type(dlg, kIdcUserMidi, pszMessage);
        Type(dlg, kIdcUserFirstValue, kReleased);
        Type(dlg, kIdcUserSecondValue, kPressed);
        bench::PaintNow(dlg);
        if (!pApply->isEnabled())
            Fail("typing did not enable Apply");

        hotSpotPaint.Arm();
        const auto start = Clock::now();
        dlg.OnCommand(kIdcApply);
        const auto returned = Clock::now();
        hotSpotPaint.Wait();
        const auto painted = Clock::now();

        if (!aBoxes.empty())
            Fail("Apply asked: " + aBoxes.front());
        if (map.m_aControls[static_cast<std::size_t>(nRow)].m_strUserMidi != pszMessage ||
            pApply->isEnabled() ||
            dlg.Picture()->CurrentLook(ControlKind::Button, kButton) != static_cast<int>(Look::Modified))
            Fail(std::string("Apply of ") + pszMessage + " did not take");

        // The same write and read-back again, through the channel alone: the message is unchanged.
        // Each figure below is taken, as Apply's is, right after a repaint of the whole window,
        // which leaves the caches as a user's Apply finds them; measured straight after another
        // round trip, the same requests take a quarter less.
        CMapState copy = map;
        bench::PaintNow(dlg);
        const auto channelStart = Clock::now();
        const WriteReadBackResult result = WriteAndReadBack(copy, dlg.Device().DeviceInUse().Link(), nRow,
                                                            PackMessage(pszMessage, kPressed, false),
                                                            PackMessage(pszMessage, kReleased, false));
        const auto channelEnd = Clock::now();
        if (result != WriteReadBackResult::Success)
            Fail("the channel's write and read-back failed");
        // Opening and closing the channel alone: a connection, its open frame and the answer.
        bench::PaintNow(dlg);
        const auto openStart = Clock::now();
        if (OpenMappingChannel(dlg.Device().DeviceInUse().Link(), platform::DeviceIoMode::Edit) == nullptr)
            Fail("the channel did not open");
        const auto openEnd = Clock::now();

        bench::PaintNow(dlg);
        bare.Time([&](const std::string& strPath) { bench::TimeBareRoundTrips(strPath, aApplyRequests); },
                  nRun >= kWarmUpRuns);
        if (nRun < kWarmUpRuns)
            continue;
        aApply.push_back(Milliseconds(painted - start));
        aCommand.push_back(Milliseconds(returned - start));
        aPaint.push_back(Milliseconds(painted - returned));
        aChannel.push_back(Milliseconds(channelEnd - channelStart));
        aOpen.push_back(Milliseconds(openEnd - openStart));
    }
    // The driver holds what the last Apply wrote.
    const char* pszLast = kMessages[static_cast<std::size_t>((kWarmUpRuns + nRuns - 1) % 2)];
    const std::string strUser =
        std::string("user ") + pszLast + " " + kPressed + " / " + pszLast + " " + kReleased;
    if (console.Run("table 1") != 0 ||
        console.Output().find(std::to_string(map.m_aDriverIndices[static_cast<std::size_t>(nRow)]) +
                              "  factory") == std::string::npos ||
        console.Output().find(strUser) == std::string::npos)
        Fail("the driver does not hold " + strUser);

    // The view switches, each from the click until the button it relit has been repainted.
    CPaintWatch decPaint(*pDecView);
    CPaintWatch hexPaint(*pHexView);
    std::vector<double> aDec, aHex;
    for (int nRun = 0; nRun < kWarmUpRuns + nRuns; ++nRun)
    {
        decPaint.Arm();
        auto start = Clock::now();
        dlg.OnCommand(kIdcDecView);
        decPaint.Wait();
        const double nDec = Milliseconds(Clock::now() - start);
        if (!map.m_bDecimalView)
            Fail("Dec View did not switch");

        hexPaint.Arm();
        start = Clock::now();
        dlg.OnCommand(kIdcHexView);
        hexPaint.Wait();
        const double nHex = Milliseconds(Clock::now() - start);
        if (map.m_bDecimalView)
            Fail("Hex View did not switch");
        if (!aBoxes.empty())
            Fail("a view switch asked: " + aBoxes.front());
        if (nRun < kWarmUpRuns)
            continue;
        aDec.push_back(nDec);
        aHex.push_back(nHex);
    }

    const double nApply = bench::Median(aApply);
    const double nBare = bare.OwnProcessMedian();
    const double nRatio = nApply / nBare;
    std::printf("Apply of a new message to push button 2 of the Belvik, Hex View, %d runs, medians:\n",
                nRuns);
    std::printf("  %s\n", setup.Placement().c_str());
    std::printf("  click to marks drawn          %8.3f ms\n", nApply);
    std::printf("    until the command returns   %8.3f ms\n", bench::Median(aCommand));
    std::printf("    painting                    %8.3f ms\n", bench::Median(aPaint));
    std::printf("  channel write and read-back   %8.3f ms  (WriteAndReadBack alone, same requests)\n",
                bench::Median(aChannel));
    std::printf("    of which opening and closing %7.3f ms  (connection and open frame)\n",
                bench::Median(aOpen));
    std::printf(
        "  bare round trips              %8.3f ms  (connect, then %zu / %zu, %zu / %zu and %zu / %zu bytes,\n"
        "                                           answered by a server process, as the console answers)\n",
        nBare, aApplyRequests[0].aFrame.size(), aApplyRequests[0].nAnswerSize,
        aApplyRequests[1].aFrame.size(), aApplyRequests[1].nAnswerSize, aApplyRequests[2].aFrame.size(),
        aApplyRequests[2].nAnswerSize);
    std::printf("    the same answered in this process %6.3f ms\n", bare.ThisProcessMedian());
    // How much of the ratio the driver requests take through the program's channel, before any
    // check, record or paint of the window.
    std::printf("  channel alone over the bare round trips: %.2f\n", bench::Median(aChannel) / nBare);
    std::printf("Click to marks drawn: %.3f ms (target under %.1f ms): %s\n", nApply, kTargetApplyMs,
                nApply < kTargetApplyMs ? "met" : "not met");
    std::printf("Ratio: %.2f (target at most %.1f): %s\n", nRatio, kTargetRatio,
                nRatio <= kTargetRatio ? "met" : "not met");
    const double nDec = bench::Median(aDec);
    const double nHex = bench::Median(aHex);
    std::printf("View switch with %d records, click to panel repainted, %d runs each, medians:\n",
                kBelvikRows, nRuns);
    std::printf("  Dec View                      %8.3f ms  (target under %.0f ms: %s)\n", nDec,
                kSwitchTargetMs, nDec < kSwitchTargetMs ? "met" : "not met");
    std::printf("  Hex View                      %8.3f ms  (target under %.0f ms: %s)\n", nHex,
                kSwitchTargetMs, nHex < kSwitchTargetMs ? "met" : "not met");
    return 0;
}

int main(int argc, char** argv)
{
    return bench::RunBenchmark("bench_apply", [&] { return Run(argc, argv); });
}
