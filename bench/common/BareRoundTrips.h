#pragma once

#include "BenchStats.h"

// The baseline of the driver benchmarks: bare round trips of device I/O frames over a Unix socket
// to a server that answers each request at once, measured beside the program's own requests in
// the same run. A failing socket ends the benchmark with a message.

#include "platform/posix/DeviceIoSocket.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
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

// Listens at strPath and, on a thread of its own, answers every request frame with a successful
// answer of the output size the request asks for, one connection at a time, until destroyed.
class CAnsweringServer
{
public:
    explicit CAnsweringServer(const std::string& strPath);
    ~CAnsweringServer();
    CAnsweringServer(const CAnsweringServer&) = delete;
    CAnsweringServer& operator=(const CAnsweringServer&) = delete;

private:
    void Serve();

    std::string m_strPath;
    platform::CUniqueFd m_listen;
    platform::SocketFileId m_fileId;
    std::atomic<bool> m_bStop{false};
    std::thread m_thread;
};

// Connects to strPath once, then sends the requests in order, nRepeat times over, each after the
// whole answer of the one before. Returns the microseconds from before the connect to the last
// answer.
double TimeBareRoundTrips(const std::string& strPath, std::span<const BareRequest> aRequests, int nRepeat = 1);


} // namespace bench
