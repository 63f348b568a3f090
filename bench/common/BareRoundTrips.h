#pragma once

#include "BenchStats.h"

// The baseline of the driver benchmarks: bare round trips of device I/O frames over a Unix socket
// to a server that answers each request at once, measured beside the program's own requests in
// the same run. A failing socket ends the benchmark with a message.

#include "platform/posix/DeviceIoSocket.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace bench
{

// One request frame (header included) with nInputSize input bytes asking for nOutputSize output
// bytes, and the size of the answer frame that carries them back.
struct BareRequest
{
    std::vector<std::uint8_t> aFrame;
    std::size_t nAnswerSize = 0;
};

BareRequest MakeBareRequest(std::uint32_t nCode, std::size_t nInputSize, std::size_t nOutputSize);

// The mapping requests of the driver: the read of one record, and the write of a control with
// the read-back of both its entries, as Apply, Load and Undo send them.
BareRequest BareMappingRead();
std::vector<BareRequest> BareWriteAndReadBack();

// Where the answering server runs: on a thread of this process, or in a process of its own, as
// the console is a process of its own for the program. Across processes each round trip also
// pays for waking a thread on another processor, which the program's requests to the console
// pay as well.
enum class AnswerIn
{
    ThisProcess,
    OwnProcess,
};

// Listens at strPath and answers every request frame with a successful answer of the output
// size the request asks for, one connection at a time, until destroyed.
class CAnsweringServer
{
public:
    CAnsweringServer(const std::string& strPath, AnswerIn where);
    ~CAnsweringServer();
    CAnsweringServer(const CAnsweringServer&) = delete;
    CAnsweringServer& operator=(const CAnsweringServer&) = delete;

private:
    std::string m_strPath;
    // In this process:
    platform::CUniqueFd m_listen;
    platform::SocketFileId m_fileId;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
    // In a process of its own, which ends when its input closes:
    pid_t m_nProcess = -1;
    platform::CUniqueFd m_processInput;
};

// The two baselines a driver benchmark prints: the same bare requests answered by a server
// process of its own (the one the ratio is taken against, since the console is a process of its
// own too) and answered on a thread of the benchmark, for comparison. The servers listen in
// strFolder.
class CBareBaselines
{
public:
    explicit CBareBaselines(const std::string& strFolder);

    // Times run(path) against each server, in milliseconds; keeps the times when bKeep.
    void Time(const std::function<void(const std::string& strPath)>& run, bool bKeep);
    double OwnProcessMedian() const { return Median(m_aOwnProcess); }
    double ThisProcessMedian() const { return Median(m_aThisProcess); }

private:
    std::string m_strOwnProcessPath;
    std::string m_strThisProcessPath;
    CAnsweringServer m_ownProcess;
    CAnsweringServer m_thisProcess;
    std::vector<double> m_aOwnProcess;
    std::vector<double> m_aThisProcess;
};

// The command line of a driver benchmark: [--runs N] [--any-processor].
struct DriverBenchOptions
{
    int nRuns = 0;
    bool bAnyProcessor = false;
};
DriverBenchOptions ParseDriverBenchOptions(int argc, char** argv, int nDefaultRuns, const char* pszProgram);

// Unless bAnyProcessor, puts this process, and every process it starts from now on (the console,
// the answering servers), on one processor, and returns a line saying so for the report. The
// program's requests and the bare round trips are then measured for the work both sides do and
// the switches between them, rather than for how soon a virtual machine wakes another processor:
// left to the scheduler, the same bare round trips took from 12 to 45 ms from one repetition to
// the next on the machines these run on.
std::string PlaceProcesses(const DriverBenchOptions& options);

// Connects to strPath once, then sends the requests in order, nRepeat times over, each after the
// whole answer of the one before. Returns the microseconds from before the connect to the last
// answer.
double TimeBareRoundTrips(const std::string& strPath, std::span<const BareRequest> aRequests,
                          int nRepeat = 1);

} // namespace bench
