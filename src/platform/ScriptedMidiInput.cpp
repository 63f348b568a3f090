#include "platform/ScriptedMidiInput.h"

#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace platform
{
namespace
{

// One open port. Delivering holds m_deliver, so that closing waits for a running callback and
// no callback starts after the close, as the system's service guarantees.
struct ScriptedPort
{
    explicit ScriptedPort(MidiInputCallback callbackIn) : callback(std::move(callbackIn)) {}

    const MidiInputCallback callback;
    std::mutex deliver;
    bool bStarted = false; // guarded by deliver
    bool bOpen = true;     // guarded by deliver
};

} // namespace

struct ScriptedMidiInputState
{
    std::mutex mutex;
    std::vector<std::string> aCalls;
    std::map<unsigned, std::shared_ptr<ScriptedPort>> aOpenPorts;
    std::optional<MidiInputStatus> failNextOpen;

    void Log(const char* pszCall, unsigned nDevice)
    {
        std::lock_guard lock(mutex);
        aCalls.push_back(std::string(pszCall) + " " + std::to_string(nDevice));
    }
};

namespace
{

class CScriptedMidiInput final : public IMidiInput
{
public:
    CScriptedMidiInput(std::shared_ptr<ScriptedMidiInputState> pState, unsigned nDevice,
                       std::shared_ptr<ScriptedPort> pPort)
        : m_pState(std::move(pState)), m_nDevice(nDevice), m_pPort(std::move(pPort))
    {
    }
    ~CScriptedMidiInput() override { Close(); }

    MidiInputStatus Start() override { return SetStarted("start", true); }
    MidiInputStatus Reset() override { return SetStarted("reset", false); }

    MidiInputStatus Close() override
    {
        if (!m_pPort)
            return MidiInputStatus::Failed;
        {
            std::lock_guard lock(m_pPort->deliver);
            m_pPort->bOpen = false;
        }
        {
            std::lock_guard lock(m_pState->mutex);
            m_pState->aOpenPorts.erase(m_nDevice);
        }
        m_pState->Log("close", m_nDevice);
        m_pPort.reset();
        return MidiInputStatus::Ok;
    }

private:
    MidiInputStatus SetStarted(const char* pszCall, bool bStarted)
    {
        if (!m_pPort)
            return MidiInputStatus::Failed;
        {
            std::lock_guard lock(m_pPort->deliver);
            m_pPort->bStarted = bStarted;
        }
        m_pState->Log(pszCall, m_nDevice);
        return MidiInputStatus::Ok;
    }

    const std::shared_ptr<ScriptedMidiInputState> m_pState;
    const unsigned m_nDevice;
    std::shared_ptr<ScriptedPort> m_pPort;
};

} // namespace

CScriptedMidiInputs::CScriptedMidiInputs(std::vector<std::optional<std::string>> aNames)
    : m_aNames(std::move(aNames)), m_pState(std::make_shared<ScriptedMidiInputState>())
{
}

void CScriptedMidiInputs::FailNextOpen(MidiInputStatus status)
{
    std::lock_guard lock(m_pState->mutex);
    m_pState->failNextOpen = status;
}

bool CScriptedMidiInputs::Push(unsigned nDevice, std::span<const std::uint8_t> bytes, std::uint32_t nTime)
{
    const auto message = ShortMessageFromBytes(bytes, nTime);
    std::shared_ptr<ScriptedPort> pPort;
    {
        std::lock_guard lock(m_pState->mutex);
        const auto it = m_pState->aOpenPorts.find(nDevice);
        if (it != m_pState->aOpenPorts.end())
            pPort = it->second;
    }
    if (!message || !pPort)
        return false;
    bool bDelivered = false;
    std::thread service(
        [pPort, message = *message, &bDelivered]
        {
            std::lock_guard lock(pPort->deliver);
            if (!pPort->bOpen || !pPort->bStarted)
                return;
            pPort->callback(message);
            bDelivered = true;
        });
    service.join();
    return bDelivered;
}

std::vector<std::string> CScriptedMidiInputs::Calls() const
{
    std::lock_guard lock(m_pState->mutex);
    return m_pState->aCalls;
}

bool CScriptedMidiInputs::IsOpen(unsigned nDevice) const
{
    std::lock_guard lock(m_pState->mutex);
    return m_pState->aOpenPorts.contains(nDevice);
}

unsigned CScriptedMidiInputs::GetDeviceCount()
{
    return static_cast<unsigned>(m_aNames.size());
}

std::optional<std::string> CScriptedMidiInputs::GetProductName(unsigned nDevice)
{
    return nDevice < m_aNames.size() ? m_aNames[nDevice] : std::nullopt;
}

MidiInputOpenResult CScriptedMidiInputs::Open(unsigned nDevice, MidiInputCallback callback)
{
    m_pState->Log("open", nDevice);
    MidiInputOpenResult result;
    std::lock_guard lock(m_pState->mutex);
    if (m_pState->failNextOpen)
        result.status = *std::exchange(m_pState->failNextOpen, std::nullopt);
    else if (nDevice >= m_aNames.size())
        result.status = MidiInputStatus::BadDevice;
    else if (m_pState->aOpenPorts.contains(nDevice))
        result.status = MidiInputStatus::Unavailable;
    else
    {
        auto pPort = std::make_shared<ScriptedPort>(std::move(callback));
        m_pState->aOpenPorts[nDevice] = pPort;
        result.status = MidiInputStatus::Ok;
        result.pInput = std::make_unique<CScriptedMidiInput>(m_pState, nDevice, std::move(pPort));
    }
    return result;
}

} // namespace platform
