#include "ConsoleMidi.h"

#include "model/MidiText.h"

#include <jack/jack.h>
#include <jack/midiport.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>

namespace sim
{

namespace
{

constexpr const char* kClientName = "sorvantine-console";
constexpr std::size_t kMaxPorts = 64;
// Each port's queue: records of a 16-bit length and the bytes. Room for thousands of messages,
// far more than a cycle sends.
constexpr std::size_t kQueueBytes = 1 << 17;
constexpr std::chrono::milliseconds kFullWait{1000};

void IgnoreJackMessage(const char*) {}

// Opens a client of the server without starting one, keeping the library's complaints about a
// missing server off the error stream.
jack_client_t* OpenClient(const char* pszName)
{
    void (*const previous)(const char*) = jack_error_callback;
    jack_set_error_function(&IgnoreJackMessage);
    jack_status_t status{};
    jack_client_t* pClient = jack_client_open(pszName, JackNoStartServer, &status);
    jack_set_error_function(previous);
    return pClient;
}

bool ServerRuns()
{
    jack_client_t* pProbe = OpenClient("sorvantine-console probe");
    if (pProbe == nullptr)
        return false;
    jack_client_close(pProbe);
    return true;
}

// The records queued on one port, from the console's command thread to JACK's process thread:
// a ring of bytes whose two positions only grow. Each record is its length (16 bits, little
// endian) and its bytes; the writer moves its position past a record only once the record is
// whole, so the reader never sees half of one.
class CRecordQueue
{
public:
    explicit CRecordQueue(std::size_t nSize) : m_aBytes(nSize) {}

    // Writer only: false when there is no room for the record now.
    bool Write(std::span<const std::uint8_t> bytes)
    {
        const std::size_t nWrite = m_nWrite.load(std::memory_order_relaxed);
        const std::size_t nFree = m_aBytes.size() - (nWrite - m_nRead.load(std::memory_order_acquire));
        if (nFree < 2 + bytes.size())
            return false;
        At(nWrite) = static_cast<std::uint8_t>(bytes.size() & 0xFF);
        At(nWrite + 1) = static_cast<std::uint8_t>(bytes.size() >> 8);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            At(nWrite + 2 + i) = bytes[i];
        m_nWrite.store(nWrite + 2 + bytes.size(), std::memory_order_release);
        return true;
    }

    // Reader only: hands each whole record, oldest first, to take(pointer, length), which
    // returns false to keep it (and the rest) for later.
    template <class TTake> void Read(TTake take)
    {
        std::size_t nRead = m_nRead.load(std::memory_order_relaxed);
        const std::size_t nWrite = m_nWrite.load(std::memory_order_acquire);
        while (nWrite - nRead >= 2)
        {
            const std::size_t nLength = At(nRead) | std::size_t{At(nRead + 1)} << 8;
            std::uint8_t* pData = take(nLength);
            if (pData == nullptr)
                break;
            for (std::size_t i = 0; i < nLength; ++i)
                pData[i] = At(nRead + 2 + i);
            nRead += 2 + nLength;
            m_nRead.store(nRead, std::memory_order_release);
        }
    }

private:
    std::uint8_t& At(std::size_t nPosition) { return m_aBytes[nPosition % m_aBytes.size()]; }

    std::vector<std::uint8_t> m_aBytes;
    std::atomic<std::size_t> m_nWrite{0};
    std::atomic<std::size_t> m_nRead{0};
};

} // namespace

// One JACK client and its ports. Ports are filled in before they are published to the process
// thread by nPorts, and never move or go while the client runs.
struct CConsoleMidi::Client
{
    struct Port
    {
        jack_port_t* pPort = nullptr;
        std::unique_ptr<CRecordQueue> pQueue;
    };

    jack_client_t* pClient = nullptr;
    std::array<Port, kMaxPorts> aPorts{};
    std::atomic<std::size_t> nPorts{0};
    std::atomic<bool> bServerGone{false};

    bool Register(const std::string& strName)
    {
        const std::size_t n = nPorts.load(std::memory_order_relaxed);
        if (n == kMaxPorts)
            return false;
        Port& port = aPorts[n];
        port.pPort = jack_port_register(pClient, strName.c_str(), JACK_DEFAULT_MIDI_TYPE,
                                        JackPortIsOutput | JackPortIsTerminal, 0);
        if (port.pPort == nullptr)
            return false;
        port.pQueue = std::make_unique<CRecordQueue>(kQueueBytes);
        nPorts.store(n + 1, std::memory_order_release);
        return true;
    }

    // JACK's process thread: every port sends what its queue holds, as much as its buffer takes.
    static int Process(jack_nframes_t nFrames, void* pArg)
    {
        auto* pSelf = static_cast<Client*>(pArg);
        const std::size_t nCount = pSelf->nPorts.load(std::memory_order_acquire);
        for (std::size_t i = 0; i < nCount; ++i)
        {
            const Port& port = pSelf->aPorts[i];
            void* pBuffer = jack_port_get_buffer(port.pPort, nFrames);
            jack_midi_clear_buffer(pBuffer);
            // A full buffer keeps the rest for the next cycle.
            port.pQueue->Read([pBuffer](std::size_t nLength)
                              { return jack_midi_event_reserve(pBuffer, 0, nLength); });
        }
        return 0;
    }

    static void OnShutdown(void* pArg) { static_cast<Client*>(pArg)->bServerGone.store(true); }

    // Closes the client when its server still runs; false when it has to be left as it is.
    bool Close()
    {
        if (bServerGone.load() || !ServerRuns())
            return false;
        jack_deactivate(pClient);
        jack_client_close(pClient);
        return true;
    }
};

CConsoleMidi::CConsoleMidi() = default;

CConsoleMidi::~CConsoleMidi()
{
    Close();
}

void CConsoleMidi::Close()
{
    if (m_pClient && !m_pClient->Close())
        (void)m_pClient.release(); // its server has gone; see the class comment
    m_pClient.reset();
}

bool CConsoleMidi::Connect()
{
    if (m_pClient && !m_pClient->bServerGone.load())
        return true;
    if (m_pClient)
        (void)m_pClient.release();
    jack_client_t* pJack = OpenClient(kClientName);
    if (pJack == nullptr)
        return false;
    auto pClient = std::make_unique<Client>();
    pClient->pClient = pJack;
    jack_set_process_callback(pJack, &Client::Process, pClient.get());
    jack_on_shutdown(pJack, &Client::OnShutdown, pClient.get());
    if (jack_activate(pJack) != 0)
    {
        jack_client_close(pJack);
        return false;
    }
    for (const std::string& strName : m_aNames)
        pClient->Register(strName);
    m_pClient = std::move(pClient);
    return true;
}

void CConsoleMidi::AddPort(const std::string& strName)
{
    m_aNames.push_back(strName);
    if (m_pClient && !m_pClient->bServerGone.load())
        m_pClient->Register(strName);
    else
        Connect();
}

std::string CConsoleMidi::Send(int nNumber, std::span<const std::uint8_t> bytes)
{
    if (!Connect())
        return "no JACK server runs, so the devices have no MIDI ports";
    const std::size_t nIndex = static_cast<std::size_t>(nNumber - 1);
    if (nNumber < 1 || nIndex >= m_pClient->nPorts.load())
        return "device " + std::to_string(nNumber) + " has no MIDI port";
    if (bytes.empty() || bytes.size() > kMaxMidiBytes)
        return "a message has 1 to " + std::to_string(kMaxMidiBytes) + " bytes";
    CRecordQueue& queue = *m_pClient->aPorts[nIndex].pQueue;
    const auto end = std::chrono::steady_clock::now() + kFullWait;
    while (!queue.Write(bytes))
    {
        if (std::chrono::steady_clock::now() >= end || m_pClient->bServerGone.load())
            return "the MIDI port of device " + std::to_string(nNumber) + " does not send";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {};
}

std::optional<MidiPeriod> CConsoleMidi::Period()
{
    if (!Connect())
        return std::nullopt;
    return MidiPeriod{jack_get_buffer_size(m_pClient->pClient), jack_get_sample_rate(m_pClient->pClient)};
}

} // namespace sim
