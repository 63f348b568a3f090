// Device I/O frames: the input is tried as a header and as the body of each frame kind, and is
// sent as a byte stream through a socket pair to the frame reader that both ends of a driver
// socket use.

#include "FuzzSupport.h"

#include "platform/posix/DeviceIoFrames.h"
#include "platform/posix/DeviceIoSocket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

namespace
{

// One largest frame and a little more, well below a socket pair's buffer, so that the whole
// stream can be written before it is read.
constexpr std::size_t kMaxStream = platform::kFrameHeaderSize + platform::kMaxFrameBody + 64;

std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t nOffset)
{
    std::uint32_t nValue = 0;
    for (std::size_t i = 0; i < 4; ++i)
        nValue |= static_cast<std::uint32_t>(bytes[nOffset + i]) << (8 * i);
    return nValue;
}

// A decoded body encodes back to the same frame.
bool IsFrameOf(const std::vector<std::uint8_t>& frame, std::span<const std::uint8_t> body)
{
    return frame.size() == platform::kFrameHeaderSize + body.size() && U32At(frame, 0) == body.size() &&
           std::equal(body.begin(), body.end(), frame.begin() + platform::kFrameHeaderSize);
}

bool Within(std::span<const std::uint8_t> part, std::span<const std::uint8_t> whole)
{
    return part.data() >= whole.data() && part.data() + part.size() <= whole.data() + whole.size();
}

void CheckHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < platform::kFrameHeaderSize)
        return;
    const std::uint32_t nLength = U32At(bytes, 0);
    const auto decoded = platform::DecodeFrameHeader(
        std::span<const std::uint8_t, platform::kFrameHeaderSize>(bytes.data(), 4));
    FUZZ_CHECK(decoded.has_value() == (nLength >= 1 && nLength <= platform::kMaxFrameBody));
    FUZZ_CHECK(!decoded || *decoded == nLength);
}

void CheckBodies(std::span<const std::uint8_t> body)
{
    std::vector<std::uint8_t> frame;
    if (const auto mode = platform::DecodeOpenBody(body))
    {
        platform::EncodeOpenFrame(frame, *mode);
        FUZZ_CHECK(IsFrameOf(frame, body));
    }
    if (const auto request = platform::DecodeRequestBody(body))
    {
        FUZZ_CHECK(Within(request->input, body));
        FUZZ_CHECK(platform::EncodeRequestFrame(frame, request->nCode, request->input, request->nOutputSize));
        FUZZ_CHECK(IsFrameOf(frame, body));
    }
    else if (body.size() >= platform::kRequestBodyFixedSize && body.size() <= platform::kMaxFrameBody &&
             body[0] == platform::kFrameRequest)
    {
        FUZZ_CHECK(U32At(body, 5) > platform::kMaxAnswerOutput);
    }

    const auto answer = platform::DecodeAnswerBody(body, platform::kMaxAnswerOutput);
    if (answer)
    {
        FUZZ_CHECK(Within(answer->output, body));
        FUZZ_CHECK(platform::EncodeAnswerFrame(frame, answer->bSuccess, answer->output));
        FUZZ_CHECK(IsFrameOf(frame, body));
    }
    // A smaller limit refuses exactly the answers whose output exceeds it.
    const std::size_t nLimit = body.size() / 2;
    const auto limited = platform::DecodeAnswerBody(body, nLimit);
    FUZZ_CHECK(limited.has_value() == (answer.has_value() && answer->output.size() <= nLimit));
}

// What the reader must report at each point of the stream.
platform::FrameReadStatus ExpectedStatus(std::span<const std::uint8_t> rest, std::size_t& nFrameSize)
{
    if (rest.empty())
        return platform::FrameReadStatus::Closed;
    if (rest.size() < platform::kFrameHeaderSize)
        return platform::FrameReadStatus::Failed;
    const std::uint32_t nBody = U32At(rest, 0);
    if (nBody == 0 || nBody > platform::kMaxFrameBody)
        return platform::FrameReadStatus::Malformed;
    nFrameSize = platform::kFrameHeaderSize + nBody;
    return rest.size() < nFrameSize ? platform::FrameReadStatus::Failed : platform::FrameReadStatus::Frame;
}

void CheckStream(std::span<const std::uint8_t> stream)
{
    int aSockets[2] = {-1, -1};
    FUZZ_CHECK(::socketpair(AF_UNIX, SOCK_STREAM, 0, aSockets) == 0);
    platform::CUniqueFd reading(aSockets[0]);
    platform::CUniqueFd writing(aSockets[1]);
    FUZZ_CHECK(platform::SendAll(writing.Get(), stream));
    FUZZ_CHECK(::shutdown(writing.Get(), SHUT_WR) == 0);

    platform::CFrameReader reader;
    std::span<const std::uint8_t> rest = stream;
    for (;;)
    {
        std::size_t nFrameSize = 0;
        const auto expected = ExpectedStatus(rest, nFrameSize);
        std::span<const std::uint8_t> body;
        const auto status = reader.Read(reading.Get(), body);
        FUZZ_CHECK(status == expected);
        if (status != platform::FrameReadStatus::Frame)
            return;
        const auto expectedBody =
            rest.subspan(platform::kFrameHeaderSize, nFrameSize - platform::kFrameHeaderSize);
        FUZZ_CHECK(std::equal(body.begin(), body.end(), expectedBody.begin(), expectedBody.end()));
        CheckBodies(body);
        rest = rest.subspan(nFrameSize);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const std::span<const std::uint8_t> bytes(pData, nSize);
    CheckHeader(bytes);
    CheckBodies(bytes);
    if (bytes.size() > platform::kFrameHeaderSize)
        CheckBodies(bytes.subspan(platform::kFrameHeaderSize));
    CheckStream(bytes.first(std::min(bytes.size(), kMaxStream)));
    return 0;
}
