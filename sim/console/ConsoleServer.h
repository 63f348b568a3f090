#pragma once

// The console daemon: the simulated devices with their drivers, served to the sorvantine-console
// command and to the stand-in DJ library over the control socket of the console folder (see
// ConsoleProtocol.h for the wire format).

#include "ConsoleDevice.h"
#include "ConsoleEvents.h"
#include "ConsoleFormat.h"
#include "ConsoleMidi.h"
#include "SimSocket.h"
#include "sim/driver/SimDriver.h"

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sim
{

// The property a burst moves, like a row of faders: VOLUME, instances 0..IDENTITIES-1.
inline constexpr std::uint16_t kBurstPropertyId = 518;

class CConsoleServer
{
public:
    explicit CConsoleServer(std::string strFolder);
    ~CConsoleServer();
    CConsoleServer(const CConsoleServer&) = delete;
    CConsoleServer& operator=(const CConsoleServer&) = delete;

    // Creates the folder, takes its lock, starts the devices' drivers and listens on the control
    // socket. False with strError set when another console runs in the folder or something
    // cannot be created; nothing is left running then.
    bool Start(const std::vector<DeviceSetup>& aDevices, std::string& strError);
    // Serves requests until a "stop" request or RequestStop, then stops every connection and
    // driver and removes the sockets. Runs on the thread that called Start.
    void Run();
    // Async-signal-safe: may be called from a signal handler.
    void RequestStop();

private:
    struct Connection
    {
        CUniqueFd fd;
        std::thread thread;
        std::atomic<bool> bDone{false};
    };
    struct Device
    {
        std::unique_ptr<CSimDevice> pDevice;
        std::unique_ptr<CSimDriver> pDriver;
    };

    void Serve(Connection& connection);
    // One whole answer to one request; sets bStop for a stop request.
    std::string Handle(const std::vector<std::string>& aFields, bool& bStop);
    void ServeSubscriber(int fd, CLineReader& reader);
    void Broadcast(const SimEvent& event);
    void Shutdown();

    // Request handlers, run under m_commandMutex.
    std::string AddDevice(const DeviceSetup& setup, std::string& strError);
    Device* FindDevice(const std::string& strNumber, std::string& strError);
    Device* PluggedAt(const std::string& strIndex);
    // The device named by field nField, else the first plugged one; nullptr when it does not exist
    // (bNoSuchDevice set) or is unplugged.
    Device* TargetDevice(const std::vector<std::string>& aFields, std::size_t nField, std::string& strError,
                         bool& bNoSuchDevice);
    std::string Burst(const std::vector<std::string>& aFields);
    // The midi request: its bytes from the device's MIDI port, once or repeated over a time.
    std::string Midi(const Device& device, const std::vector<std::string>& aFields);
    // The message the driver holds for a control touched, from the device's MIDI port.
    void SendTouchMessage(const Device& device, const ControlName& control, std::uint16_t nState);

    const std::string m_strFolder;
    CUniqueFd m_lock;
    CUniqueFd m_listen;
    platform::SocketFileId m_listenFileId;
    CUniqueFd m_stopEvent;
    bool m_bStarted = false;

    std::mutex m_commandMutex; // serializes requests: devices and the events they send
    std::vector<Device> m_aDevices;
    CConsoleMidi m_midi; // a port per device, by number

    std::mutex m_subscriberMutex;
    std::vector<int> m_aSubscribers;

    std::list<Connection> m_aConnections; // the Run thread's own
};

} // namespace sim
