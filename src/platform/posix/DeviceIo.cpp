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

    // The open frame waits to go out with the first request, and the driver answers it first:
    // one round trip less per operation. A refused open fails that first request and breaks
    // the channel, as a failed open would have left no channel at all.
    void Open(DeviceIoMode mode) { EncodeOpenFrame(m_aOpenFrame, mode); }

    // A channel closed before any request still delivers its open, so the driver sees every
    // open and close of its device object.
    ~CSocketDeviceIo() override
    {
        if (!m_aOpenFrame.empty() && !m_bBroken)
            SendAll(m_socket.Get(), m_aOpenFrame);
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
    // Sends m_aFrame (after the pending open frame, if any) and reads the answer. Any fault of
    // the stream (the driver went away, timed out, refused the open, or sent bytes that are not
    // one well-formed answer) leaves the channel broken, since the next answer could no longer
    // be told apart from the rest of this one.
    std::optional<AnswerFrame> Exchange(std::size_t nMaxOutput)
    {
        if (m_bBroken)
            return Broken();
        const bool bOpening = !m_aOpenFrame.empty();
        if (bOpening)
        {
            m_aOpenFrame.insert(m_aOpenFrame.end(), m_aFrame.begin(), m_aFrame.end());
            const bool bSent = SendAll(m_socket.Get(), m_aOpenFrame);
            m_aOpenFrame.clear();
            if (!bSent)
                return Broken();
        }
        else if (!SendAll(m_socket.Get(), m_aFrame))
            return Broken();
        std::span<const std::uint8_t> body;
        if (bOpening)
        {
            if (m_reader.Read(m_socket.Get(), body) != FrameReadStatus::Frame)
                return Broken();
            const auto opened = DecodeAnswerBody(body, 0);
            if (!opened || !opened->bSuccess)
                return Broken();
        }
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
    std::vector<std::uint8_t> m_aOpenFrame; // sent with the first request
    bool m_bBroken = false;
};

} // namespace

std::unique_ptr<IDeviceIo> OpenDeviceIo(const std::string& strLink, DeviceIoMode mode)
{
    CUniqueFd socket = ConnectUnixSocket(strLink);
    if (!socket.IsValid())
        return nullptr;
    auto pDevice = std::make_unique<CSocketDeviceIo>(std::move(socket));
    pDevice->Open(mode);
    return pDevice;
}

} // namespace platform
