// File > Load and File > Save on the Belvik, in the real main window on the offscreen platform,
// against a console of its own, with the file dialog answered through the platform's hook.
//
// Load: two map files that differ from each other, and from the factory settings, in every
// control are loaded in turn, so that every load writes all 186 controls (one write and the two
// reads of its read-back each) after reading the driver's table. Timed from the command until it
// returns. Beside it, in the same run and interleaved, the bare round trips of the same driver
// requests to a server that answers at once: one connection with the table's 372 reads, then one
// connection per control with its write and two reads. The ratio of the medians is the figure.
// The same requests sent through the mapping channel alone (table build and WriteAndReadBack on a
// copy of the state) show how much of the load is the channel's.
//
// Save: the loaded map saved again under its name, from the command until it returns.
//
// Usage: bench_mapfile [--runs N]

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

using bench::Median;
using bench::Milliseconds;
using bench::Percentile;

constexpr int kDefaultRuns = 20;
constexpr int kWarmUpRuns = 3;
constexpr double kTargetRatio = 1.5;
constexpr double kSaveTargetMs = 5.0;
constexpr int kBelvik = 1;

using Clock = std::chrono::steady_clock;

using bench::Fail;

// The driver requests of a load through the channel alone, on a copy of the map's state: the
// table read, then the write and read-back of every control with what the driver holds already.
double TimeChannelAlone(const CMapState& map, const std::string& strLink, int nVariant)
{
    CMapState copy = map;
    copy.ClearLists();
    const auto start = Clock::now();
    if (!BuildControlTable(copy, strLink).Built())
        Fail("the table read through the channel failed");
    bench::WriteVariantRows(copy, strLink, nVariant);
    return Milliseconds(Clock::now() - start);
}

} // namespace

int Run(int argc, char** argv)
{
    bench::CConsoleWindowBench setup(argc, argv, kDefaultRuns, "bench_mapfile");
    const int nRuns = setup.Runs();
    // Nothing may ask or complain: a box would mean the load did not go through.
    std::vector<std::string>& aBoxes = setup.Answers().aBoxes;
    const auto& pDialogs = setup.Answers().pDialogs;
    CConsoleProcess& console = setup.Console();
    bench::CBareBaselines& bare = setup.Bare();
    const int nRows = GetModelTable(kBelvik).ControlCount();
    const std::vector<bench::BareRequest> aTableReads(static_cast<std::size_t>(2 * nRows),
                                                      bench::BareMappingRead());
    const std::vector<bench::BareRequest> aRowWrite = bench::BareWriteAndReadBack();

    std::string aPaths[2];
    for (int nVariant = 0; nVariant < 2; ++nVariant)
        aPaths[nVariant] = bench::WriteVariantMapFile(console.Folder(), nVariant);

    CSorvantineDlg dlg;
    if (!dlg.Create())
        Fail("the main window did not open");
    dlg.OnCommand(kCmdFileNew);
    const CMapState& map = dlg.State().map;
    if (map.m_aControls.size() != static_cast<std::size_t>(nRows))
        Fail("New did not build the Belvik map");

    std::vector<double> aLoad, aChannel, aSave;
    std::size_t nWrites = 0;
    for (int nRun = 0; nRun < kWarmUpRuns + nRuns; ++nRun)
    {
        const int nVariant = nRun % 2;
        pDialogs->Answer(aPaths[nVariant]);
        const auto start = Clock::now();
        dlg.OnCommand(kCmdFileLoad);
        const double nLoad = Milliseconds(Clock::now() - start);
        if (!aBoxes.empty())
            Fail("Load said: " + aBoxes.front());
        if (map.m_strMapPath != aPaths[nVariant] ||
            map.m_aControls.size() != static_cast<std::size_t>(nRows) ||
            map.m_aControls.back().m_strUserMidi != bench::VariantRowOf(nVariant, nRows - 1).strMidi)
            Fail("the load of variant " + std::to_string(nVariant) + " did not take");

        const double nChannel = TimeChannelAlone(map, dlg.Device().DeviceInUse().Link(), nVariant);

        bare.Time(
            [&](const std::string& strPath)
            {
                bench::TimeBareRoundTrips(strPath, aTableReads);
                for (int nRow = 0; nRow < nRows; ++nRow)
                    bench::TimeBareRoundTrips(strPath, aRowWrite);
            },
            nRun >= kWarmUpRuns);

        const auto saveStart = Clock::now();
        dlg.OnCommand(kCmdFileSave);
        const double nSave = Milliseconds(Clock::now() - saveStart);
        if (!aBoxes.empty() || map.m_bModified)
            Fail("Save did not take");
        // The load and the channel run each wrote every control once.
        nWrites += bench::TakeWritesServed(console, static_cast<std::size_t>(2 * nRows));
        if (nRun < kWarmUpRuns)
            continue;
        aLoad.push_back(nLoad);
        aChannel.push_back(nChannel);
        aSave.push_back(nSave);
    }

    const double nLoad = bench::Median(aLoad);
    const double nBare = bare.OwnProcessMedian();
    const double nRatio = nLoad / nBare;
    const double nSave = bench::Median(aSave);
    std::printf("Load of a Belvik map differing from the driver in every control, %d runs, medians:\n",
                nRuns);
    std::printf("  %s\n", setup.Placement().c_str());
    std::printf("  Load (table read, %d writes with read-backs)  %8.2f ms\n", nRows, nLoad);
    std::printf(
        "  the same requests through the channel alone  %8.2f ms  (table read and WriteAndReadBack)\n",
        bench::Median(aChannel));
    std::printf("  bare round trips of the same requests        %8.2f ms  (1 + %d connections, %d requests, "
                "answered by a\n"
                "                                                           server process, as the console "
                "answers)\n",
                nBare, nRows, 2 * nRows + 3 * nRows);
    std::printf("    the same answered in this process          %8.2f ms\n", bare.ThisProcessMedian());
    std::printf("  writes the driver served: %zu (%d loads and as many channel runs)\n", nWrites,
                kWarmUpRuns + nRuns);
    std::printf("  Load over the channel alone: %.2f (what Load adds to its driver requests)\n",
                nLoad / bench::Median(aChannel));
    std::printf("Ratio: %.2f (target at most %.1f): %s\n", nRatio, kTargetRatio,
                nRatio <= kTargetRatio ? "met" : "not met");
    std::printf("Save of the Belvik map: median %.3f ms (target under %.0f ms): %s\n", nSave, kSaveTargetMs,
                nSave < kSaveTargetMs ? "met" : "not met");
    return 0;
}

int main(int argc, char** argv)
{
    return bench::RunBenchmark("bench_mapfile", [&] { return Run(argc, argv); });
}
