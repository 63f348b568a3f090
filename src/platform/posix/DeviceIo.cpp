// Device I/O over a Unix-domain socket at the link's path: the simulated driver listens there.
#include "platform/DeviceIo.h"

#include "platform/posix/DeviceIoFrames.h"
#include "platform/posix/DeviceIoSocket.h"

#include <algorithm>
#include <vector>

namespace platform
{

namespace
{

class CSocketDeviceIo final : public IDeviceIo
{
public:
    explicit CSocketDeviceIo(CUniqueFd socket) : m_socket(std::move(socket)) {}

    // Sends the open frame and waits for the driver to accept it.
    bool Open(DeviceIoMode mode)
    {
        EncodeOpenFrame(m_aFrame, mode);
        const auto answer = Exchange(0);
        return answer && answer->bSuccess && answer->output.empty();
    }

    bool Request(std::uint32_t nCode, std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                 std::uint32_t& nReturned) override
    {
        nReturned = 0;
        if (out.size() > kMaxAnswerOutput ||
            !EncodeRequestFrame(m_aFrame, nCode, in, static_cast<std::uint32_t>(out.size())))
            return false;
        const auto answer = Exchange(out.size());
        if (!answer || !answer->bSuccess)
            return false;
        std::copy(answer->output.begin(), answer->output.end(), out.begin());
        nReturned = static_cast<std::uint32_t>(answer->output.size());
        return true;
    }

    bool IsConnected() const override { return !m_bBroken; }

private:
    // Sends m_aFrame and reads the answer. Any fault of the stream (the driver went away, timed
    // out, or sent bytes that are not one well-formed answer) leaves the channel broken, since
    // the next answer could no longer be told apart from the rest of this one.
    std::optional<AnswerFrame> Exchange(std::size_t nMaxOutput)
    {
        if (m_bBroken || !SendAll(m_socket.Get(), m_aFrame))
            return Broken();
        std::span<const std::uint8_t> body;
        if (m_reader.Read(m_socket.Get(), body) != FrameReadStatus::Frame || m_reader.HasPending())
            return Broken();
        auto answer = DecodeAnswerBody(body, nMaxOutput);
        if (!answer)
            return Broken();
        return answer;
    }

    std::optional<AnswerFrame> Broken()
    {
        m_bBroken = true;
        return std::nullopt;
    }

    CUniqueFd m_socket;
    CFrameReader m_reader;
    std::vector<std::uint8_t> m_aFrame;
    bool m_bBroken = false;
};

} // namespace

std::unique_ptr<IDeviceIo> OpenDeviceIo(const std::string& strLink, DeviceIoMode mode)
{
    CUniqueFd socket = ConnectUnixSocket(strLink);
    if (!socket.IsValid())
        return nullptr;
    auto pDevice = std::make_unique<CSocketDeviceIo>(std::move(socket));
    if (!pDevice->Open(mode))
        return nullptr;
    return pDevice;
}

} // namespace platform
