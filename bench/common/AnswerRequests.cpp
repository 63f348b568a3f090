#include "AnswerRequests.h"

#include "platform/posix/DeviceIoFrames.h"
#include "platform/posix/DeviceIoSocket.h"

#include <span>
#include <sys/socket.h>
#include <vector>

namespace bench
{

void AnswerRequests(int hListen, const std::atomic<bool>& bStop)
{
    std::vector<std::uint8_t> aAnswer;
    std::vector<std::uint8_t> aOutput;
    while (!bStop)
    {
        platform::CUniqueFd connection(::accept(hListen, nullptr, nullptr));
        platform::CFrameReader reader;
        std::span<const std::uint8_t> body;
        while (connection.IsValid() &&
               reader.Read(connection.Get(), body) == platform::FrameReadStatus::Frame)
        {
            const auto request = platform::DecodeRequestBody(body);
            aOutput.assign(request ? request->nOutputSize : 0, 0x11);
            if (!platform::EncodeAnswerFrame(aAnswer, request.has_value(), aOutput) ||
                !platform::SendAll(connection.Get(), aAnswer))
                break;
        }
    }
}

} // namespace bench
