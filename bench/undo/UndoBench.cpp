// Edit > Undo of a File > Load on the Belvik, in the real main window on the offscreen platform,
// against a console of its own, with the file dialog answered through the platform's hook.
//
// Two map files that differ from each other, and from the factory settings, in every control are
// loaded one after the other; each run then undoes the second load, which writes all 186
// controls back to the first file's mapping (one write and the two reads of its read-back each),
// timed from the command until it returns, and redoes it untimed. Beside it, in the same run and
// interleaved, the bare round trips of the same driver requests to a server that answers at
// once: one connection per control with its write and two reads. The ratio of the medians is
// the figure; the redo's median is printed too. The same writes sent through the mapping channel
// alone (WriteAndReadBack on a copy of the state) show how much of the undo is the channel's.
//
// Usage: bench_undo [--runs N]

#include "app/SorvantineDlg.h"
#include "model/MappingChannel.h"
#include "model/MappingRecords.h"
#include "model/MidiText.h"
#include "model/ModelTables.h"
#include "platform/ScriptedFileDialog.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"
#include "support/ConsoleProcess.h"

#include "BareRoundTrips.h"
#include "BenchFailure.h"
#include "BenchStats.h"
#include "BenchWindow.h"
#include "ConsoleWindowBench.h"
#include "VariantMaps.h"

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace
{

using bench::Milliseconds;

constexpr int kDefaultRuns = 20;
constexpr int kWarmUpRuns = 3;
constexpr double kTargetRatio = 1.5;
constexpr int kBelvik = 1;

using Clock = std::chrono::steady_clock;

using bench::Fail;

// The undo's driver requests through the channel alone, on a copy of the map's state: the write
// and read-back of every control with what the driver holds already.
double TimeChannelAlone(const CMapState& map, const std::string& strLink)
{
    CMapState copy = map;
    const auto start = Clock::now();
    bench::WriteVariantRows(copy, strLink, 0);
    return Milliseconds(Clock::now() - start);
}

} // namespace

int Run(int argc, char** argv)
{
    bench::CConsoleWindowBench setup(argc, argv, kDefaultRuns, "bench_undo");
    const int nRuns = setup.Runs();
    // Nothing may ask or complain: a box would mean a step did not go through.
    std::vector<std::string>& aBoxes = setup.Answers().aBoxes;
    const auto& pDialogs = setup.Answers().pDialogs;
    CConsoleProcess& console = setup.Console();
    bench::CBareBaselines& bare = setup.Bare();
    const int nRows = GetModelTable(kBelvik).ControlCount();
    const std::vector<bench::BareRequest> aRowWrite = bench::BareWriteAndReadBack();

    CSorvantineDlg dlg;
    if (!dlg.Create())
        Fail("the main window did not open");
    dlg.OnCommand(kCmdFileNew);
    const CMapState& map = dlg.State().map;
    if (map.m_aControls.size() != static_cast<std::size_t>(nRows))
        Fail("New did not build the Belvik map");
    for (int nVariant = 0; nVariant < 2; ++nVariant)
    {
        pDialogs->Answer(bench::WriteVariantMapFile(console.Folder(), nVariant));
        dlg.OnCommand(kCmdFileLoad);
        if (!aBoxes.empty())
            Fail("Load said: " + aBoxes.front());
        if (map.m_aControls.back().m_strUserMidi != bench::VariantRowOf(nVariant, nRows - 1).strMidi)
            Fail("the load of variant " + std::to_string(nVariant) + " did not take");
    }
    bench::TakeWritesServed(console);

    std::vector<double> aUndo, aRedo, aChannel;
    std::size_t nWrites = 0;
    for (int nRun = 0; nRun < kWarmUpRuns + nRuns; ++nRun)
    {
        const auto start = Clock::now();
        dlg.OnCommand(kCmdEditUndo);
        const double nUndo = Milliseconds(Clock::now() - start);
        if (!aBoxes.empty())
            Fail("Undo said: " + aBoxes.front());
        if (map.m_aControls.back().m_strUserMidi != bench::VariantRowOf(0, nRows - 1).strMidi ||
            map.m_aControls.front().m_strUserMidi != bench::VariantRowOf(0, 0).strMidi)
            Fail("the undo did not take");

        const double nChannel = TimeChannelAlone(map, dlg.Device().DeviceInUse().Link());

        bare.Time(
            [&](const std::string& strPath)
            {
                for (int nRow = 0; nRow < nRows; ++nRow)
                    bench::TimeBareRoundTrips(strPath, aRowWrite);
            },
            nRun >= kWarmUpRuns);

        const auto redoStart = Clock::now();
        dlg.OnCommand(kCmdEditRedo);
        const double nRedo = Milliseconds(Clock::now() - redoStart);
        if (!aBoxes.empty() ||
            map.m_aControls.back().m_strUserMidi != bench::VariantRowOf(1, nRows - 1).strMidi)
            Fail("the redo did not take");
        // The undo, the redo and the channel run each wrote every control once.
        nWrites += bench::TakeWritesServed(console, static_cast<std::size_t>(3 * nRows));
        if (nRun < kWarmUpRuns)
            continue;
        aUndo.push_back(nUndo);
        aRedo.push_back(nRedo);
        aChannel.push_back(nChannel);
    }

    const double nUndo = bench::Median(aUndo);
    const double nBare = bare.OwnProcessMedian();
    const double nRatio = nUndo / nBare;
    std::printf("Undo of a Load that changed every control of a Belvik, %d runs, medians:\n", nRuns);
    std::printf("  %s\n", setup.Placement().c_str());
    std::printf("  Undo (%d writes with read-backs)          %8.2f ms  (p90 %.2f ms)\n", nRows, nUndo,
                bench::Percentile(aUndo, 0.9));
    std::printf("  Redo of the same step                     %8.2f ms\n", bench::Median(aRedo));
    std::printf("  the same writes through the channel alone %8.2f ms  (WriteAndReadBack)\n",
                bench::Median(aChannel));
    std::printf(
        "  bare round trips of the same requests     %8.2f ms  (%d connections, %d requests, answered by\n"
        "                                                        a server process, as the console answers)\n",
        nBare, nRows, 3 * nRows);
    std::printf("    the same answered in this process       %8.2f ms\n", bare.ThisProcessMedian());
    std::printf("  writes the driver served: %zu (%d undos, redos and channel runs each)\n", nWrites,
                kWarmUpRuns + nRuns);
    std::printf("  Undo over the channel alone: %.2f (what Undo adds to its driver requests)\n",
                nUndo / bench::Median(aChannel));
    std::printf("Ratio: %.2f (target at most %.1f): %s\n", nRatio, kTargetRatio,
                nRatio <= kTargetRatio ? "met" : "not met");
    return 0;
}

int main(int argc, char** argv)
{
    return bench::RunBenchmark("bench_undo", [&] { return Run(argc, argv); });
}
