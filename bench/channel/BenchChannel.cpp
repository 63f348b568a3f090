// Times a whole Belvik table build (one build open, 186 rows, 372 read requests) against the
// simulated driver, and beside it the same number of bare round trips of frames of the same
// sizes over the same kind of socket to a server that only answers. Both are measured in this
// run, interleaved, and their medians compared.
#include "model/MappingChannel.h"
#include "model/MappingRecords.h"
#include "model/ModelTables.h"
#include "sim/driver/SimDriver.h"

#include "BareRoundTrips.h"
#include "BenchFailure.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kDefaultRuns = 30;
constexpr int kWarmUpRuns = 3;
constexpr int kBelvik = 1;
constexpr double kTargetRatio = 1.5;

using Clock = std::chrono::steady_clock;

double BuildOnce(const std::string& strLink)
{
    CMapState state;
    state.m_nModel = kBelvik;
    state.SetModelCounts(kBelvik);
    const auto start = Clock::now();
    const BuildResult result = BuildControlTable(state, strLink);
    const auto elapsed = Clock::now() - start;
    if (!result.Built() || state.m_aControls.size() != 186)
    {
        std::fprintf(stderr, "bench_channel: the build failed: %s\n", result.strError.c_str());
        std::exit(1);
    }
    return std::chrono::duration<double, std::micro>(elapsed).count();
}

} // namespace

int Run(int argc, char** argv)
{
    const bench::DriverBenchOptions options =
        bench::ParseDriverBenchOptions(argc, argv, kDefaultRuns, "bench_channel");
    const int nRuns = options.nRuns;
    const std::string strPlacement = bench::PlaceProcesses(options);
    std::string strFolder = (std::filesystem::temp_directory_path() / "sorvantine-bench-XXXXXX").string();
    if (::mkdtemp(strFolder.data()) == nullptr)
    {
        std::perror("bench_channel: mkdtemp");
        return 1;
    }
    const std::string strDriverPath = strFolder + "/driver.sock";
    const std::string strEchoPath = strFolder + "/answer.sock";
    const int nRequests = 2 * GetModelTable(kBelvik).ControlCount();
    const bench::BareRequest read = bench::BareMappingRead();

    double nBuildMedian = 0;
    double nBaselineMedian = 0;
    {
        sim::CSimDriver driver(kBelvik, strDriverPath);
        std::string strError;
        if (!driver.Start(strError))
        {
            std::fprintf(stderr, "bench_channel: %s\n", strError.c_str());
            return 1;
        }
        // The driver runs in this process here, so the answering server does too.
        bench::CAnsweringServer answering(strEchoPath, bench::AnswerIn::ThisProcess);

        std::vector<double> aBuild;
        std::vector<double> aBaseline;
        for (int nRun = 0; nRun < kWarmUpRuns + nRuns; ++nRun)
        {
            const double nBuild = BuildOnce(strDriverPath);
            const double nBaseline = bench::TimeBareRoundTrips(strEchoPath, std::span(&read, 1), nRequests);
            driver.ClearLog();
            if (nRun < kWarmUpRuns)
                continue;
            aBuild.push_back(nBuild);
            aBaseline.push_back(nBaseline);
        }
        nBuildMedian = bench::Median(aBuild);
        nBaselineMedian = bench::Median(aBaseline);
    }
    std::filesystem::remove_all(strFolder);

    const double nRatio = nBuildMedian / nBaselineMedian;
    std::printf("BuildControlTable, Belvik, %d requests: median %.0f us over %d runs\n", nRequests,
                nBuildMedian, nRuns);
    std::printf("  %s\n", strPlacement.c_str());
    std::printf("Baseline, %d bare round trips of %zu / %zu bytes: median %.0f us\n", nRequests,
                read.aFrame.size(), read.nAnswerSize, nBaselineMedian);
    std::printf("Ratio: %.2f (target at most %.1f)\n", nRatio, kTargetRatio);
    return 0;
}

int main(int argc, char** argv)
{
    return bench::RunBenchmark("bench_channel", [&] { return Run(argc, argv); });
}
