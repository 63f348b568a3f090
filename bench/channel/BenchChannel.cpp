// Times a whole Belvik table build (one build open, 186 rows, 372 read requests) against the
// simulated driver, and beside it the same number of bare round trips of frames of the same
// sizes over the same kind of socket to a server that only answers. Both are measured in this
// run, interleaved, and their medians compared.
#include "model/MappingChannel.h"
#include "model/MappingRecords.h"
#include "model/ModelTables.h"
#include "platform/posix/DeviceIoFrames.h"
#include "platform/posix/DeviceIoSocket.h"
#include "sim/driver/SimDriver.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kRuns = 30;
constexpr int kWarmUpRuns = 3;
constexpr int kBelvik = 1;
constexpr double kTargetRatio = 1.5;

// The frame sizes of one read request and its answer.
constexpr std::size_t kRequestFrameSize =
    platform::kFrameHeaderSize + platform::kRequestBodyFixedSize + kMappingReadRecordSize;
constexpr std::size_t kAnswerFrameSize =
    platform::kFrameHeaderSize + platform::kAnswerBodyFixedSize + kMappingReadRecordSize;

using Clock = std::chrono::steady_clock;

bool ReceiveExactly(int hSocket, std::uint8_t* pBytes, std::size_t nCount)
{
    while (nCount > 0)
    {
        const ssize_t nReceived = ::recv(hSocket, pBytes, nCount, 0);
        if (nReceived < 0 && errno == EINTR)
            continue;
        if (nReceived <= 0)
            return false;
        pBytes += nReceived;
        nCount -= static_cast<std::size_t>(nReceived);
    }
    return true;
}

// Answers every request-sized chunk with an answer-sized chunk, one connection at a time.
class CAnsweringServer
{
public:
    explicit CAnsweringServer(const std::string& strPath)
    {
        std::string strError;
        m_listen = platform::ListenUnixSocket(strPath, m_fileId, strError);
        if (!m_listen.IsValid())
        {
            std::fprintf(stderr, "bench_channel: %s\n", strError.c_str());
            std::exit(1);
        }
        m_strPath = strPath;
        m_thread = std::thread([this] { Serve(); });
    }
    ~CAnsweringServer()
    {
        m_bStop = true;
        platform::ConnectUnixSocket(m_strPath); // wakes the accept
        m_thread.join();
        platform::RemoveUnixSocketFile(m_strPath, m_fileId);
    }
    CAnsweringServer(const CAnsweringServer&) = delete;
    CAnsweringServer& operator=(const CAnsweringServer&) = delete;

private:
    void Serve()
    {
        std::vector<std::uint8_t> aRequest(kRequestFrameSize);
        const std::vector<std::uint8_t> aAnswer(kAnswerFrameSize, 0x11);
        while (!m_bStop)
        {
            platform::CUniqueFd connection(::accept(m_listen.Get(), nullptr, nullptr));
            while (connection.IsValid() &&
                   ReceiveExactly(connection.Get(), aRequest.data(), aRequest.size()) &&
                   platform::SendAll(connection.Get(), aAnswer))
            {
            }
        }
    }

    platform::CUniqueFd m_listen;
    platform::SocketFileId m_fileId;
    std::string m_strPath;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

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

// One connection, then one round trip per request the build sends.
double RoundTripsOnce(const std::string& strPath, int nRoundTrips)
{
    std::vector<std::uint8_t> aRequest(kRequestFrameSize, 0x22);
    std::vector<std::uint8_t> aAnswer(kAnswerFrameSize);
    const auto start = Clock::now();
    platform::CUniqueFd socket = platform::ConnectUnixSocket(strPath);
    for (int n = 0; n < nRoundTrips; ++n)
    {
        if (!platform::SendAll(socket.Get(), aRequest) ||
            !ReceiveExactly(socket.Get(), aAnswer.data(), aAnswer.size()))
        {
            std::fprintf(stderr, "bench_channel: the answering server went away\n");
            std::exit(1);
        }
    }
    const auto elapsed = Clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count();
}

double Median(std::vector<double> aValues)
{
    std::sort(aValues.begin(), aValues.end());
    const std::size_t nMiddle = aValues.size() / 2;
    return aValues.size() % 2 ? aValues[nMiddle] : (aValues[nMiddle - 1] + aValues[nMiddle]) / 2;
}

} // namespace

int main()
{
    std::string strFolder = (std::filesystem::temp_directory_path() / "sorvantine-bench-XXXXXX").string();
    if (::mkdtemp(strFolder.data()) == nullptr)
    {
        std::perror("bench_channel: mkdtemp");
        return 1;
    }
    const std::string strDriverPath = strFolder + "/driver.sock";
    const std::string strEchoPath = strFolder + "/answer.sock";
    const int nRequests = 2 * GetModelTable(kBelvik).ControlCount();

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
        CAnsweringServer answering(strEchoPath);

        std::vector<double> aBuild;
        std::vector<double> aBaseline;
        for (int nRun = 0; nRun < kWarmUpRuns + kRuns; ++nRun)
        {
            const double nBuild = BuildOnce(strDriverPath);
            const double nBaseline = RoundTripsOnce(strEchoPath, nRequests);
            driver.ClearLog();
            if (nRun < kWarmUpRuns)
                continue;
            aBuild.push_back(nBuild);
            aBaseline.push_back(nBaseline);
        }
        nBuildMedian = Median(aBuild);
        nBaselineMedian = Median(aBaseline);
    }
    std::filesystem::remove_all(strFolder);

    const double nRatio = nBuildMedian / nBaselineMedian;
    std::printf("BuildControlTable, Belvik, %d requests: median %.0f us over %d runs\n", nRequests,
                nBuildMedian, kRuns);
    std::printf("Baseline, %d bare round trips of %zu / %zu bytes: median %.0f us\n", nRequests,
                kRequestFrameSize, kAnswerFrameSize, nBaselineMedian);
    std::printf("Ratio: %.2f (target at most %.1f)\n", nRatio, kTargetRatio);
    return 0;
}
