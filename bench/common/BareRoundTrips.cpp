#include "BareRoundTrips.h"

#include "AnswerRequests.h"
#include "BenchFailure.h"
#include "model/MappingRecords.h"
#include "platform/posix/DeviceIoFrames.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench
{

namespace
{

[[noreturn]] void FailBare(const std::string& strWhat)
{
    Fail("bare round trips: " + strWhat);
}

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

} // namespace

BareRequest MakeBareRequest(std::uint32_t nCode, std::size_t nInputSize, std::size_t nOutputSize)
{
    BareRequest request;
    const std::vector<std::uint8_t> aInput(nInputSize, 0x22);
    if (!platform::EncodeRequestFrame(request.aFrame, nCode, aInput, static_cast<std::uint32_t>(nOutputSize)))
        FailBare("a request does not fit in one frame");
    request.nAnswerSize = platform::kFrameHeaderSize + platform::kAnswerBodyFixedSize + nOutputSize;
    return request;
}

BareRequest BareMappingRead()
{
    return MakeBareRequest(kReadControlMapping, kMappingReadRecordSize, kMappingReadRecordSize);
}

std::vector<BareRequest> BareWriteAndReadBack()
{
    return {MakeBareRequest(kWriteControlMapping, kMappingWriteRecordSize, 0), BareMappingRead(),
            BareMappingRead()};
}

CAnsweringServer::CAnsweringServer(const std::string& strPath, AnswerIn where) : m_strPath(strPath)
{
    if (where == AnswerIn::ThisProcess)
    {
        std::string strError;
        m_listen = platform::ListenUnixSocket(strPath, m_fileId, strError);
        if (!m_listen.IsValid())
            FailBare(strError);
        m_thread = std::thread([this] { AnswerRequests(m_listen.Get(), m_bStop); });
        return;
    }
    int aInput[2];
    int aOutput[2];
    if (::pipe2(aInput, O_CLOEXEC) != 0 || ::pipe2(aOutput, O_CLOEXEC) != 0)
        FailBare("cannot create the pipes of the answering server");
    platform::CUniqueFd inputRead(aInput[0]);
    m_processInput.Reset(aInput[1]);
    platform::CUniqueFd outputRead(aOutput[0]);
    platform::CUniqueFd outputWrite(aOutput[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inputRead.Get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputWrite.Get(), STDOUT_FILENO);
    std::string strProgram = SORVANTINE_ANSWERING_SERVER;
    char* aArgs[] = {strProgram.data(), m_strPath.data(), nullptr};
    const int nError = ::posix_spawn(&m_nProcess, strProgram.c_str(), &actions, nullptr, aArgs, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (nError != 0)
        FailBare("cannot start the answering server");
    outputWrite.Reset();
    inputRead.Reset();
    // The server says it listens with one line.
    const std::string strReady = "ready\n";
    std::string strSaid(strReady.size(), '\0');
    std::size_t nRead = 0;
    while (nRead < strSaid.size())
    {
        const ssize_t n = ::read(outputRead.Get(), strSaid.data() + nRead, strSaid.size() - nRead);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        nRead += static_cast<std::size_t>(n);
    }
    if (strSaid != strReady)
        FailBare("the answering server did not start");
}

CAnsweringServer::~CAnsweringServer()
{
    if (m_nProcess > 0)
    {
        m_processInput.Reset();
        ::waitpid(m_nProcess, nullptr, 0);
        return;
    }
    m_bStop = true;
    platform::ConnectUnixSocket(m_strPath); // wakes the accept
    m_thread.join();
    platform::RemoveUnixSocketFile(m_strPath, m_fileId);
}

CBareBaselines::CBareBaselines(const std::string& strFolder)
    : m_strOwnProcessPath(strFolder + "/answer-process.sock"),
      m_strThisProcessPath(strFolder + "/answer-thread.sock"),
      m_ownProcess(m_strOwnProcessPath, AnswerIn::OwnProcess),
      m_thisProcess(m_strThisProcessPath, AnswerIn::ThisProcess)
{
}

void CBareBaselines::Time(const std::function<void(const std::string& strPath)>& run, bool bKeep)
{
    auto start = std::chrono::steady_clock::now();
    run(m_strOwnProcessPath);
    const double nOwnProcess = Milliseconds(std::chrono::steady_clock::now() - start);
    start = std::chrono::steady_clock::now();
    run(m_strThisProcessPath);
    const double nThisProcess = Milliseconds(std::chrono::steady_clock::now() - start);
    if (!bKeep)
        return;
    m_aOwnProcess.push_back(nOwnProcess);
    m_aThisProcess.push_back(nThisProcess);
}

DriverBenchOptions ParseDriverBenchOptions(int argc, char** argv, int nDefaultRuns, const char* pszProgram)
{
    DriverBenchOptions options;
    options.nRuns = nDefaultRuns;
    for (int nArg = 1; nArg < argc; ++nArg)
    {
        if (std::strcmp(argv[nArg], "--any-processor") == 0)
            options.bAnyProcessor = true;
        else if (std::strcmp(argv[nArg], "--runs") == 0 && nArg + 1 < argc && std::atoi(argv[nArg + 1]) > 0)
            options.nRuns = std::atoi(argv[++nArg]);
        else
        {
            std::fprintf(stderr, "usage: %s [--runs N] [--any-processor]\n", pszProgram);
            std::exit(2);
        }
    }
    return options;
}

std::string PlaceProcesses(const DriverBenchOptions& options)
{
    if (options.bAnyProcessor)
        return "processes placed by the scheduler";
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof(allowed), &allowed) != 0)
        FailBare("cannot read the processors this benchmark may use");
    // The last one: the first tends to take more of the system's interrupts.
    int nProcessor = CPU_SETSIZE - 1;
    while (nProcessor >= 0 && !CPU_ISSET(nProcessor, &allowed))
        --nProcessor;
    cpu_set_t one;
    CPU_ZERO(&one);
    if (nProcessor >= 0)
        CPU_SET(nProcessor, &one);
    if (nProcessor < 0 || ::sched_setaffinity(0, sizeof(one), &one) != 0)
        FailBare("cannot keep the benchmark on one processor");
    return "every process on processor " + std::to_string(nProcessor) +
           " (--any-processor lets the scheduler place them)";
}

double TimeBareRoundTrips(const std::string& strPath, std::span<const BareRequest> aRequests, int nRepeat)
{
    std::size_t nLargest = 0;
    for (const BareRequest& request : aRequests)
        nLargest = std::max(nLargest, request.nAnswerSize);
    std::vector<std::uint8_t> aAnswer(nLargest);
    const auto start = std::chrono::steady_clock::now();
    const platform::CUniqueFd socket = platform::ConnectUnixSocket(strPath);
    if (!socket.IsValid())
        FailBare("cannot connect to the answering server");
    for (int n = 0; n < nRepeat; ++n)
    {
        for (const BareRequest& request : aRequests)
        {
            if (!platform::SendAll(socket.Get(), request.aFrame) ||
                !ReceiveExactly(socket.Get(), aAnswer.data(), request.nAnswerSize))
                FailBare("the answering server went away");
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count();
}

} // namespace bench
