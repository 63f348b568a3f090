// The Belvik table build of the Windows program under Wine, against the stand-in kernel-mode
// driver: File > New in the real main window (offscreen) finds the device through the stand-in
// DJ library; then, in turns, the program's table build (the mapping channel's open, 186
// two-step reads and close, as New sends them) and the bare round trips of the same requests
// (one CreateFileA, 372 synchronous DeviceIoControl reads of the same bytes, CloseHandle).
// Prints both medians and their ratio against the target of 1.5.

#include "BenchStats.h"
#include "BenchWindow.h"
#include "app/SorvantineDlg.h"
#include "model/MappingChannel.h"
#include "model/MappingRecords.h"
#include "model/ModelTables.h"
#include "res/ResourceIds.h"
#include "res/ResourceInit.h"
#include "support/ConsoleProcess.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;
constexpr double kTargetRatio = 1.5;

// The 372 reads of a Belvik table build: each control's first and second step, in row order.
std::vector<MappingReadBytes> BuildRequests()
{
    std::vector<MappingReadBytes> aRequests;
    for (const std::int16_t nIndex : GetModelTable(1).aDriverIndices)
    {
        aRequests.push_back(ToBytes(MakeReadRequest(static_cast<std::uint32_t>(nIndex))));
        aRequests.push_back(ToBytes(MakeReadRequest(static_cast<std::uint32_t>(nIndex))));
    }
    return aRequests;
}

// One bare table build; false when a request failed.
bool BareBuild(const std::string& strLink, std::vector<MappingReadBytes>& aRequests)
{
    HANDLE hDevice =
        ::CreateFileA(strLink.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hDevice == INVALID_HANDLE_VALUE)
        return false;
    bool bOk = true;
    for (MappingReadBytes& request : aRequests)
    {
        DWORD nReturned = 0;
        bOk = bOk &&
              ::DeviceIoControl(hDevice, kReadControlMapping, request.data(), kMappingReadRecordSize,
                                request.data(), kMappingReadRecordSize, &nReturned, nullptr) &&
              nReturned == kMappingReadRecordSize;
    }
    ::CloseHandle(hDevice);
    return bOk;
}

} // namespace

int main(int argc, char** argv)
{
    bench::UseOffscreenUnlessSet();
    QApplication application(argc, argv);
    InitSorvantineResources();
    bench::CReportedBoxes boxes("bench_windows_table", platform::MessageBoxResult::No);

    CConsoleProcess console;
    if (!console.Serve("belvik"))
        return 1;
    CSorvantineDlg dlg;
    if (!dlg.Create())
        return 1;
    const auto newStart = Clock::now();
    dlg.OnCommand(kCmdFileNew);
    const double newMs = bench::Milliseconds(Clock::now() - newStart);
    const std::string strLink = dlg.Device().DeviceInUse().Link();
    if (dlg.State().map.m_aControls.size() != 186u || strLink.empty())
    {
        std::fprintf(stderr, "bench_windows_table: File > New did not build the Belvik map\n");
        return 1;
    }

    constexpr int kRuns = 21;
    std::vector<MappingReadBytes> aRequests = BuildRequests();
    std::vector<double> aProgram, aBare;
    for (int nRun = 0; nRun < kRuns; ++nRun)
    {
        CMapState table;
        table.m_nModel = 1;
        table.SetModelCounts(1);
        auto start = Clock::now();
        const BuildResult built = BuildControlTable(table, strLink);
        aProgram.push_back(bench::Milliseconds(Clock::now() - start));
        start = Clock::now();
        const bool bBare = BareBuild(strLink, aRequests);
        aBare.push_back(bench::Milliseconds(Clock::now() - start));
        if (!built.Built() || !bBare)
        {
            std::fprintf(stderr, "bench_windows_table: a table build failed\n");
            return 1;
        }
    }
    const double program = bench::Median(aProgram);
    const double bare = bench::Median(aBare);
    const double ratio = program / bare;
    std::printf("Belvik table build under Wine against the stand-in driver, %d runs, medians:\n", kRuns);
    std::printf("  program's table build (open, 372 reads, close)  %8.2f ms\n", program);
    std::printf("  bare round trips of the same requests           %8.2f ms\n", bare);
    std::printf("  ratio %.2f (target at most %.1f: %s)\n", ratio, kTargetRatio,
                ratio <= kTargetRatio ? "met" : "NOT met");
    std::printf("  (the first File > New in the window, binding the library, took %.2f ms)\n", newMs);
    return 0;
}
