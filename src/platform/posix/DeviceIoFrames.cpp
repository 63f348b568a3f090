#include "platform/posix/DeviceIoFrames.h"

#include "platform/ByteOrder.h"

namespace platform
{

namespace
{

void StartFrame(std::vector<std::uint8_t>& frame, std::size_t nBodySize, std::uint8_t nKind)
{
    frame.clear();
    frame.reserve(kFrameHeaderSize + nBodySize);
    AppendLe32(frame, static_cast<std::uint32_t>(nBodySize));
    frame.push_back(nKind);
}

} // namespace

void EncodeOpenFrame(std::vector<std::uint8_t>& frame, DeviceIoMode mode)
{
    StartFrame(frame, kOpenBodySize, kFrameOpen);
    frame.push_back(mode == DeviceIoMode::Build ? 0 : 1);
}

bool EncodeRequestFrame(std::vector<std::uint8_t>& frame, std::uint32_t nCode,
                        std::span<const std::uint8_t> input, std::uint32_t nOutputSize)
{
    if (input.size() > kMaxRequestInput || nOutputSize > kMaxAnswerOutput)
    {
        frame.clear();
        return false;
    }
    StartFrame(frame, kRequestBodyFixedSize + input.size(), kFrameRequest);
    AppendLe32(frame, nCode);
    AppendLe32(frame, nOutputSize);
    frame.insert(frame.end(), input.begin(), input.end());
    return true;
}

bool EncodeAnswerFrame(std::vector<std::uint8_t>& frame, bool bSuccess, std::span<const std::uint8_t> output)
{
    if (output.size() > kMaxAnswerOutput)
    {
        frame.clear();
        return false;
    }
    StartFrame(frame, kAnswerBodyFixedSize + output.size(), kFrameAnswer);
    frame.push_back(bSuccess ? 1 : 0);
    frame.insert(frame.end(), output.begin(), output.end());
    return true;
}

std::optional<std::uint32_t> DecodeFrameHeader(std::span<const std::uint8_t, kFrameHeaderSize> header)
{
    const std::uint32_t nLength = LoadLe32(header, 0);
    if (nLength == 0 || nLength > kMaxFrameBody)
        return std::nullopt;
    return nLength;
}

std::optional<DeviceIoMode> DecodeOpenBody(std::span<const std::uint8_t> body)
{
    if (body.size() != kOpenBodySize || body[0] != kFrameOpen)
        return std::nullopt;
    switch (body[1])
    {
    case 0:
        return DeviceIoMode::Build;
    case 1:
        return DeviceIoMode::Edit;
    default:
        return std::nullopt;
    }
}

std::optional<RequestFrame> DecodeRequestBody(std::span<const std::uint8_t> body)
{
    if (body.size() < kRequestBodyFixedSize || body.size() > kMaxFrameBody || body[0] != kFrameRequest)
        return std::nullopt;
    RequestFrame request;
    request.nCode = LoadLe32(body, 1);
    request.nOutputSize = LoadLe32(body, 5);
    if (request.nOutputSize > kMaxAnswerOutput)
        return std::nullopt;
    request.input = body.subspan(kRequestBodyFixedSize);
    return request;
}

std::optional<AnswerFrame> DecodeAnswerBody(std::span<const std::uint8_t> body, std::size_t nMaxOutput)
{
    if (body.size() < kAnswerBodyFixedSize || body[0] != kFrameAnswer || body[1] > 1)
        return std::nullopt;
    AnswerFrame answer;
    answer.bSuccess = body[1] == 1;
    answer.output = body.subspan(kAnswerBodyFixedSize);
    if (answer.output.size() > nMaxOutput)
        return std::nullopt;
    return answer;
}

} // namespace platform
