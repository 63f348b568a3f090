// MIDI input on posix through RtMidi: the JACK ports when a JACK server runs (the default server,
// or the one JACK_DEFAULT_SERVER names), else the ALSA sequencer's. RtMidi reports errors by
// exception or through its error callback; both end here as status values. Built as a module of
// its own (see MidiInputModule.cpp), whose one export makes the service.
#include "platform/MidiInput.h"

#include "platform/Windows1252.h"

#include <RtMidi.h>
#include <jack/jack.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{

constexpr const char* kClientName = "Sorvantine";
constexpr const char* kPortName = "MIDI In";

// The JACK server clients of this process reach: JACK_DEFAULT_SERVER, else JACK's default.
std::string DefaultJackServer()
{
    const char* pszName = std::getenv("JACK_DEFAULT_SERVER");
    return pszName && *pszName ? pszName : "default";
}

// True when the JACK server accepts clients and, when strClient is given, still holds the client
// of that name. Asks without starting a server, and keeps the library's complaint about a missing
// server off the error stream.
bool JackServerRuns(const std::string& strServer, const std::string& strClient = {})
{
    void (*const previous)(const char*) = jack_error_callback;
    jack_set_error_function([](const char*) {});
    jack_status_t status{};
    jack_client_t* pClient =
        jack_client_open("Sorvantine probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                         &status, strServer.c_str());
    bool bRuns = pClient != nullptr;
    if (pClient && !strClient.empty())
    {
        char* pszUuid = jack_get_uuid_for_client_name(pClient, strClient.c_str());
        bRuns = pszUuid != nullptr;
        if (pszUuid)
            jack_free(pszUuid);
    }
    if (pClient)
        jack_client_close(pClient);
    jack_set_error_function(previous);
    return bRuns;
}

// A client name of its own for every client this process opens, so that the server can be asked
// whether it still holds that very client: JACK would rename a second "Sorvantine" itself.
std::string UniqueClientName()
{
    static std::atomic<unsigned> s_nClients{0};
    return std::string(kClientName) + " " + std::to_string(::getpid()) + "." + std::to_string(s_nClients++);
}

// The sequencer device is missing on machines without sound hardware; RtMidi would fail there
// only after the sound library has printed its own complaint.
bool AlsaSequencerPresent()
{
    return ::access("/dev/snd/seq", R_OK | W_OK) == 0;
}

// Errors RtMidi reports through its callback while it has one: remembered, never thrown.
struct RtMidiErrors
{
    bool bFailed = false;

    static void Report(RtMidiError::Type type, const std::string& /*strText*/, void* pUserData)
    {
        if (type != RtMidiError::WARNING && type != RtMidiError::DEBUG_WARNING)
            static_cast<RtMidiErrors*>(pUserData)->bFailed = true;
    }
};

// Clients left open because their JACK server has gone, with what their callbacks use: kept
// reachable for the rest of the process and never closed.
void KeepForever(std::unique_ptr<RtMidiIn> pClient, std::shared_ptr<void> pCallbackData)
{
    struct Orphan
    {
        std::unique_ptr<RtMidiIn> pClient;
        std::shared_ptr<void> pCallbackData;
    };
    static std::mutex s_mutex;
    static auto* s_pOrphans = new std::vector<Orphan>; // never destroyed, not even at exit
    std::lock_guard lock(s_mutex);
    s_pOrphans->push_back({std::move(pClient), std::move(pCallbackData)});
}

// An RtMidi input client and the JACK server it belongs to (none on ALSA). Closing a JACK
// client whose server has gone, or that its server has dropped (a client the server found too
// slow, under load, is thrown out while the server goes on), crashes inside JACK's library; so
// such a client is kept as it is: no cycle of that server calls it any more.
class CMidiClient
{
public:
    // A client on the API, with its errors reported to `errors` (which must outlive it); no
    // client (Get() is null) when the API cannot be reached.
    CMidiClient(RtMidi::Api api, RtMidiErrors& errors)
    {
        if (api == RtMidi::LINUX_ALSA && !AlsaSequencerPresent())
            return;
        try
        {
            const std::string strName =
                api == RtMidi::UNIX_JACK ? UniqueClientName() : std::string(kClientName);
            m_pClient = std::make_unique<RtMidiIn>(api, strName);
            m_pClient->setErrorCallback(&RtMidiErrors::Report, &errors);
            if (api == RtMidi::UNIX_JACK)
            {
                m_strJackServer = DefaultJackServer();
                m_strJackClient = strName;
            }
        }
        catch (const std::exception&)
        {
            m_pClient.reset();
        }
    }
    ~CMidiClient() { Close({}); }
    CMidiClient(const CMidiClient&) = delete;
    CMidiClient& operator=(const CMidiClient&) = delete;

    RtMidiIn* Get() const { return m_pClient.get(); }

    // Closes the client, which ends its thread (waiting for a running callback). A client kept
    // because its server has gone keeps pCallbackData with it. The error callback is not
    // called again either way.
    void Close(std::shared_ptr<void> pCallbackData)
    {
        if (!m_pClient)
            return;
        if (m_strJackServer && !JackServerRuns(*m_strJackServer, m_strJackClient))
        {
            m_pClient->setErrorCallback(nullptr, nullptr);
            KeepForever(std::move(m_pClient), std::move(pCallbackData));
        }
        m_pClient.reset();
    }

private:
    std::unique_ptr<RtMidiIn> m_pClient;
    std::optional<std::string> m_strJackServer;
    std::string m_strJackClient; // the client's name on that server
};

class CRtMidiInput final : public IMidiInput
{
public:
    explicit CRtMidiInput(MidiInputCallback callback)
        : m_pTarget(std::make_shared<Target>(std::move(callback)))
    {
    }
    ~CRtMidiInput() override { Close(); }

    MidiInputStatus Open(RtMidi::Api api, unsigned nDevice)
    {
        m_pClient = std::make_unique<CMidiClient>(api, m_errors);
        RtMidiIn* pIn = m_pClient->Get();
        MidiInputStatus status = MidiInputStatus::Unavailable;
        try
        {
            if (!pIn)
                status = MidiInputStatus::Unavailable;
            else if (nDevice >= pIn->getPortCount())
                status = MidiInputStatus::BadDevice;
            else
            {
                // System exclusive messages are never collected; everything else is sorted here.
                pIn->ignoreTypes(true, false, false);
                pIn->setCallback(&CRtMidiInput::Receive, m_pTarget.get());
                pIn->openPort(nDevice, kPortName);
                if (!m_errors.bFailed && pIn->isPortOpen())
                    return MidiInputStatus::Ok;
            }
        }
        catch (const std::exception&)
        {
        }
        Close();
        return status;
    }

    MidiInputStatus Start() override
    {
        if (!m_pClient)
            return MidiInputStatus::Failed;
        m_pTarget->nStartTicks.store(Now().count(), std::memory_order_relaxed);
        m_pTarget->bStarted.store(true, std::memory_order_release);
        return MidiInputStatus::Ok;
    }

    MidiInputStatus Reset() override
    {
        if (!m_pClient)
            return MidiInputStatus::Failed;
        m_pTarget->Stop();
        return MidiInputStatus::Ok;
    }

    MidiInputStatus Close() override
    {
        if (!m_pClient)
            return MidiInputStatus::Failed;
        // A client kept because its server seems gone is not closed, so closing it cannot be
        // relied on to wait for a running callback: Stop does.
        m_pTarget->Stop();
        m_pClient->Close(m_pTarget);
        m_pClient.reset();
        return MidiInputStatus::Ok;
    }

private:
    using Ticks = std::chrono::milliseconds;

    // What RtMidi's thread reads: written before the client exists, then only the atomics.
    struct Target
    {
        explicit Target(MidiInputCallback callbackIn) : callback(std::move(callbackIn)) {}

        // Ends the callbacks: none starts after it, and it returns once a running one has
        // returned (callbacks never wait, so neither does this for long). Sequentially
        // consistent, so a callback either sees bStarted cleared or is counted in nBusy.
        void Stop()
        {
            bStarted.store(false);
            while (nBusy.load() != 0)
                std::this_thread::yield();
        }

        const MidiInputCallback callback;
        std::atomic<bool> bStarted{false};
        std::atomic<int> nBusy{0}; // callbacks running
        std::atomic<Ticks::rep> nStartTicks{0};
    };

    static Ticks Now()
    {
        return std::chrono::duration_cast<Ticks>(std::chrono::steady_clock::now().time_since_epoch());
    }

    // Runs on RtMidi's thread (JACK's process thread or the ALSA input thread).
    static void Receive(double /*deltaSeconds*/, std::vector<unsigned char>* pBytes, void* pUserData)
    {
        auto* pTarget = static_cast<Target*>(pUserData);
        if (!pBytes)
            return;
        pTarget->nBusy.fetch_add(1);
        if (pTarget->bStarted.load())
        {
            const auto nTime = static_cast<std::uint32_t>(
                Now().count() - pTarget->nStartTicks.load(std::memory_order_relaxed));
            if (const auto message = ShortMessageFromBytes(*pBytes, nTime))
                pTarget->callback(*message);
        }
        pTarget->nBusy.fetch_sub(1);
    }

    const std::shared_ptr<Target> m_pTarget;
    RtMidiErrors m_errors;
    std::unique_ptr<CMidiClient> m_pClient;
};

class CRtMidiInputService final : public IMidiInputService
{
public:
    // Chooses the API afresh: a JACK server may have started or ended since the last count.
    unsigned GetDeviceCount() override
    {
        m_api = JackServerRuns(DefaultJackServer()) ? RtMidi::UNIX_JACK : RtMidi::LINUX_ALSA;
        m_pLister.reset();
        m_errors = {};
        m_pLister = std::make_unique<CMidiClient>(m_api, m_errors);
        try
        {
            return m_pLister->Get() ? m_pLister->Get()->getPortCount() : 0;
        }
        catch (const std::exception&)
        {
            return 0;
        }
    }

    std::optional<std::string> GetProductName(unsigned nDevice) override
    {
        if (!m_pLister)
            GetDeviceCount();
        if (!m_pLister->Get())
            return std::nullopt;
        try
        {
            // A number past the end gives a warning and an empty name.
            const std::string strName = m_pLister->Get()->getPortName(nDevice);
            if (strName.empty())
                return std::nullopt;
            return Utf8ToWindows1252Lossy(strName);
        }
        catch (const std::exception&)
        {
            return std::nullopt;
        }
    }

    MidiInputOpenResult Open(unsigned nDevice, MidiInputCallback callback) override
    {
        if (!m_pLister)
            GetDeviceCount();
        MidiInputOpenResult result;
        auto pInput = std::make_unique<CRtMidiInput>(std::move(callback));
        result.status = pInput->Open(m_api, nDevice);
        if (result.status == MidiInputStatus::Ok)
            result.pInput = std::move(pInput);
        return result;
    }

private:
    RtMidi::Api m_api = RtMidi::LINUX_ALSA;
    RtMidiErrors m_errors;
    std::unique_ptr<CMidiClient> m_pLister;
};

} // namespace

} // namespace platform

// The module's one export; the caller owns the service.
extern "C" __attribute__((visibility("default"))) platform::IMidiInputService*
SorvantineCreateRtMidiInputService()
{
    return new platform::CRtMidiInputService();
}
