#include "BareRoundTrips.h"

#include "model/MappingRecords.h"
#include "platform/posix/DeviceIoFrames.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/socket.h>

namespace bench
{

namespace
{

[[noreturn]] void Fail(const char* pszWhat)
{
    std::fprintf(stderr, "bare round trips: %s\n", pszWhat);
    std::exit(1);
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
        Fail("a request does not fit in one frame");
    request.nAnswerSize = platform::kFrameHeaderSize + platform::kAnswerBodyFixedSize + nOutputSize;
    return request;
}

BareRequest BareMappingRead()
{
    return MakeBareRequest(kReadControlMapping, kMappingReadRecordSize, kMappingReadRecordSize);
}

std::vector<BareRequest> BareWriteAndReadBack()
{
    return {MakeBareRequest(kWriteControlMapping, kMappingWriteRecordSize, 0), BareMappingRead(), BareMappingRead()};
}

CAnsweringServer::CAnsweringServer(const std::string& strPath) : m_strPath(strPath)
{
    std::string strError;
    m_listen = platform::ListenUnixSocket(strPath, m_fileId, strError);
    if (!m_listen.IsValid())
        Fail(strError.c_str());
    m_thread = std::thread([this] { Serve(); });
}

CAnsweringServer::~CAnsweringServer()
{
    m_bStop = true;
    platform::ConnectUnixSocket(m_strPath); // wakes the accept
    m_thread.join();
    platform::RemoveUnixSocketFile(m_strPath, m_fileId);
}

void CAnsweringServer::Serve()
{
    std::vector<std::uint8_t> aAnswer;
    std::vector<std::uint8_t> aOutput;
    while (!m_bStop)
    {
        platform::CUniqueFd connection(::accept(m_listen.Get(), nullptr, nullptr));
        platform::CFrameReader reader;
        std::span<const std::uint8_t> body;
        while (connection.IsValid() && reader.Read(connection.Get(), body) == platform::FrameReadStatus::Frame)
        {
            const auto request = platform::DecodeRequestBody(body);
            aOutput.assign(request ? request->nOutputSize : 0, 0x11);
            if (!platform::EncodeAnswerFrame(aAnswer, request.has_value(), aOutput) ||
                !platform::SendAll(connection.Get(), aAnswer))
                break;
        }
    }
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
        Fail("cannot connect to the answering server");
    for (int n = 0; n < nRepeat; ++n)
    {
        for (const BareRequest& request : aRequests)
        {
            if (!platform::SendAll(socket.Get(), request.aFrame) ||
                !ReceiveExactly(socket.Get(), aAnswer.data(), request.nAnswerSize))
                Fail("the answering server went away");
        }
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    return std::chrono::duration<double, std::micro>(elapsed).count();
}


} // namespace bench
