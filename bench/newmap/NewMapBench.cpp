// File > New on a Belvik, in the real main window on the offscreen platform, against a console
// of its own: the whole command until the picture has been painted, and its three parts
// (enumeration and open, table build, editor build) measured separately in the same run.
// Prints the median of each, the sum of the parts, and whether the whole stays under 200 ms and
// within 1.2 times the sum of its parts (the first New also binds the library and waits for the
// notification thread's window).

#include "BenchStats.h"
#include "BenchWindow.h"
#include "app/SorvantineDlg.h"
#include "editor/picture/ControllerPicture.h"
#include "model/MappingChannel.h"
#include "platform/ScriptedMessageBox.h"
#include "res/ResourceIds.h"
#include "res/ResourceInit.h"
#include "support/ConsoleProcess.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

using bench::Median;
using bench::Milliseconds;
using bench::Percentile;

using Clock = std::chrono::steady_clock;

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication application(argc, argv);
    InitSorvantineResources();
    bench::CReportedBoxes boxes("bench_newmap", platform::MessageBoxResult::No);

    CConsoleProcess console;
    if (!console.Serve("belvik"))
    {
        std::fprintf(stderr, "the console did not start\n");
        return 1;
    }

    constexpr int kRuns = 15;
    std::vector<double> aWhole, aOpen, aTable, aEditor;
    for (int nRun = 0; nRun < kRuns; ++nRun)
    {
        // The whole command, in a fresh window each time (the first New builds everything).
        {
            CSorvantineDlg dlg;
            if (!dlg.Create())
                return 1;
            bench::PaintNow(dlg);
            const auto start = Clock::now();
            dlg.OnCommand(kCmdFileNew);
            bench::PaintNow(dlg);
            aWhole.push_back(Milliseconds(Clock::now() - start));
            if (dlg.State().map.m_aControls.size() != 186u || !dlg.Picture() ||
                dlg.Picture()->BuiltModel() != 1)
            {
                std::fprintf(stderr, "New did not build the Belvik map\n");
                return 1;
            }

            // The parts, on the same window: enumeration and open, table build, editor build.
            CDeviceAccess& device = dlg.Device();
            auto t0 = Clock::now();
            device.EnumerateDevices(false, -1);
            device.OpenDevice(dlg.Device().DeviceInUse().DeviceIndex());
            device.ReadSymbolicLink();
            aOpen.push_back(Milliseconds(Clock::now() - t0));

            // The same table as the window's, read into a table of its own.
            CMapState table;
            table.m_nModel = 1;
            table.SetModelCounts(1);
            t0 = Clock::now();
            BuildControlTable(table, dlg.Device().DeviceInUse().Link());
            aTable.push_back(Milliseconds(Clock::now() - t0));

            dlg.Editor()->DestroyHotSpots();
            t0 = Clock::now();
            dlg.Editor()->BuildEditor();
            bench::PaintNow(dlg);
            aEditor.push_back(Milliseconds(Clock::now() - t0));
        }
        QApplication::processEvents();
    }

    const double whole = Median(aWhole);
    const double open = Median(aOpen), table = Median(aTable), editor = Median(aEditor);
    std::printf("New on the Belvik, %d runs, medians:\n", kRuns);
    std::printf("  enumeration and open  %8.2f ms\n", open);
    std::printf("  table build           %8.2f ms\n", table);
    std::printf("  editor build          %8.2f ms\n", editor);
    std::printf("  sum of the parts      %8.2f ms\n", open + table + editor);
    const double parts = open + table + editor;
    std::printf("  whole first command   %8.2f ms  (target under 200 ms: %s)\n", whole,
                whole < 200.0 ? "met" : "NOT met");
    std::printf("  whole / parts         %8.2f     (target within 1.2: %s)\n", whole / parts,
                whole <= 1.2 * parts ? "met" : "NOT met");
    return 0;
}
