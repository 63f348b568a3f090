#pragma once

#include "platform/DeviceIo.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The byte frames a client of a driver socket and the driver exchange. Every frame is a 4-byte
// little-endian body length followed by the body; the body starts with its kind byte.
//   open    (client, once after connecting): kind 1, mode (0 build, 1 edit)
//   request (client):                        kind 2, code (4), output size (4), input bytes
//   answer  (driver, to an open or request): kind 3, success (0 or 1), output bytes
// Multi-byte fields are little-endian. These functions are pure: they build and check bytes only.

namespace platform
{

inline constexpr std::size_t kFrameHeaderSize = 4;
// Largest body either side accepts; a header announcing more means the stream is not ours.
inline constexpr std::uint32_t kMaxFrameBody = 64 * 1024;

inline constexpr std::uint8_t kFrameOpen = 1;
inline constexpr std::uint8_t kFrameRequest = 2;
inline constexpr std::uint8_t kFrameAnswer = 3;

inline constexpr std::size_t kOpenBodySize = 2;
inline constexpr std::size_t kRequestBodyFixedSize = 9;
inline constexpr std::size_t kAnswerBodyFixedSize = 2;

// Largest input or output one request can carry.
inline constexpr std::size_t kMaxRequestInput = kMaxFrameBody - kRequestBodyFixedSize;
inline constexpr std::size_t kMaxAnswerOutput = kMaxFrameBody - kAnswerBodyFixedSize;

struct RequestFrame
{
    std::uint32_t nCode = 0;
    std::uint32_t nOutputSize = 0;
    std::span<const std::uint8_t> input; // points into the decoded body
};

struct AnswerFrame
{
    bool bSuccess = false;
    std::span<const std::uint8_t> output; // points into the decoded body
};

// Each Encode function replaces the contents of frame with one whole frame (header included), so
// that a caller can reuse one buffer. The request and answer encoders return false, leaving frame
// empty, when the bytes do not fit in one frame.
void EncodeOpenFrame(std::vector<std::uint8_t>& frame, DeviceIoMode mode);
bool EncodeRequestFrame(std::vector<std::uint8_t>& frame, std::uint32_t nCode,
                        std::span<const std::uint8_t> input, std::uint32_t nOutputSize);
bool EncodeAnswerFrame(std::vector<std::uint8_t>& frame, bool bSuccess, std::span<const std::uint8_t> output);

// Body length announced by a header; no value when it is 0 or above kMaxFrameBody.
std::optional<std::uint32_t> DecodeFrameHeader(std::span<const std::uint8_t, kFrameHeaderSize> header);

// Body decoders (the body without its header). No value when the kind, the size or a flag is
// wrong.
std::optional<DeviceIoMode> DecodeOpenBody(std::span<const std::uint8_t> body);
std::optional<RequestFrame> DecodeRequestBody(std::span<const std::uint8_t> body);
// Also refuses an answer carrying more than nMaxOutput output bytes.
std::optional<AnswerFrame> DecodeAnswerBody(std::span<const std::uint8_t> body, std::size_t nMaxOutput);

} // namespace platform
