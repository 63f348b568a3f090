#include "ConsoleServer.h"

#include "ConsoleCommands.h"
#include "ConsoleFormat.h"
#include "ConsoleProtocol.h"
#include "device/LiveControls.h"
#include "device/PropertyNames.h"
#include "model/MappingRecords.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace sim
{

namespace
{

constexpr int kSendTimeoutSeconds = 2;
// Events of a burst go out this many to a send.
constexpr std::int64_t kBurstChunkEvents = 8;
// A subscription's send buffer is kept near the smallest the system allows (a few chunks of a
// burst): a subscriber that reads slower than the console sends holds the console back, instead
// of a queue of stale events building up between them.
constexpr int kSubscriberSendBuffer = 2048;

std::string Data(const std::vector<std::string>& aFields)
{
    std::vector<std::string> aLine;
    aLine.reserve(aFields.size() + 1);
    aLine.emplace_back(kDataTag);
    aLine.insert(aLine.end(), aFields.begin(), aFields.end());
    return JoinFields(aLine);
}

std::string Ok()
{
    return JoinFields({std::string(kOkTag)});
}

std::string Error(const std::string& strText, ConsoleFault fault = ConsoleFault::Failed)
{
    return JoinFields({std::string(kErrorTag), strText, std::to_string(static_cast<int>(fault))});
}

std::string EventRecord(const SimEvent& event)
{
    std::string strRecord;
    AppendEventRecord(strRecord, event.wParam, event.lParam);
    return strRecord;
}

// mkdir -p with mode 0700 for what it creates.
bool MakeFolder(const std::string& strFolder, std::string& strError)
{
    for (std::size_t nSlash = 1; nSlash != std::string::npos;)
    {
        nSlash = strFolder.find('/', nSlash + 1);
        const std::string strPart = strFolder.substr(0, nSlash);
        if (mkdir(strPart.c_str(), 0700) != 0 && errno != EEXIST)
        {
            strError = "cannot create the folder " + strPart + ": " + std::strerror(errno);
            return false;
        }
    }
    struct stat info
    {
    };
    if (stat(strFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    {
        strError = strFolder + " is not a folder";
        return false;
    }
    return true;
}

std::string DeviceSocketPath(const std::string& strFolder, int nNumber)
{
    return strFolder + "/device-" + std::to_string(nNumber) + ".sock";
}

// Socket files left behind by a console that crashed in this folder.
void RemoveStaleSockets(const std::string& strFolder)
{
    DIR* pDir = opendir(strFolder.c_str());
    if (pDir == nullptr)
        return;
    while (const dirent* pEntry = readdir(pDir))
    {
        const std::string_view name = pEntry->d_name;
        if (name.starts_with("device-") && name.ends_with(".sock"))
            unlink((strFolder + "/" + std::string(name)).c_str());
    }
    closedir(pDir);
    unlink(ControlSocketPath(strFolder).c_str());
}

std::int64_t MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

} // namespace

CConsoleServer::CConsoleServer(std::string strFolder)
    : m_strFolder(std::move(strFolder)), m_stopEvent(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

CConsoleServer::~CConsoleServer()
{
    Shutdown();
}

bool CConsoleServer::Start(const std::vector<DeviceSetup>& aDevices, std::string& strError)
{
    // Refused before anything is created: a socket path that cannot be bound would only fail
    // once the folder and its lock exist.
    for (const std::string& strPath :
         {ControlSocketPath(m_strFolder), DeviceSocketPath(m_strFolder, static_cast<int>(aDevices.size()))})
    {
        if (std::string strTooLong = SocketPathLengthError(strPath); !strTooLong.empty())
        {
            strError = "the console folder " + m_strFolder + " is too long for its sockets: " + strTooLong;
            return false;
        }
    }
    if (!MakeFolder(m_strFolder, strError))
        return false;
    if (strError = ConsoleFolderTrustError(m_strFolder); !strError.empty())
    {
        strError = "refused: " + strError;
        return false;
    }
    const std::string strLockPath = m_strFolder + "/" + kLockFileName;
    m_lock = CUniqueFd(open(strLockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!m_lock.IsValid())
    {
        strError = "cannot create " + strLockPath + ": " + std::strerror(errno);
        return false;
    }
    if (flock(m_lock.Get(), LOCK_EX | LOCK_NB) != 0)
    {
        strError = "a console already runs in " + m_strFolder;
        m_lock.Reset();
        return false;
    }
    RemoveStaleSockets(m_strFolder);
    m_bStarted = true;
    bool bDevicesStarted = true;
    {
        std::lock_guard lock(m_commandMutex);
        for (const DeviceSetup& setup : aDevices)
        {
            bDevicesStarted = !AddDevice(setup, strError).empty();
            if (!bDevicesStarted)
                break;
        }
    }
    // Shutdown takes the command lock itself.
    if (!bDevicesStarted)
    {
        Shutdown();
        return false;
    }
    m_listen = platform::ListenUnixSocket(ControlSocketPath(m_strFolder), m_listenFileId, strError);
    if (!m_listen.IsValid())
    {
        Shutdown();
        return false;
    }
    return true;
}

void CConsoleServer::RequestStop()
{
    const std::uint64_t nOne = 1;
    [[maybe_unused]] const ssize_t n = write(m_stopEvent.Get(), &nOne, sizeof(nOne));
}

void CConsoleServer::Run()
{
    for (;;)
    {
        pollfd aEntries[2] = {{m_stopEvent.Get(), POLLIN, 0}, {m_listen.Get(), POLLIN, 0}};
        const int n = poll(aEntries, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || aEntries[0].revents != 0)
            break;
        if ((aEntries[1].revents & POLLIN) == 0)
            continue;
        CUniqueFd client(accept4(m_listen.Get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client.IsValid())
            continue;
        const timeval timeout{kSendTimeoutSeconds, 0};
        setsockopt(client.Get(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof(timeout));
        // Finished connections are joined here, so their count stays small.
        m_aConnections.remove_if(
            [](Connection& connection)
            {
                if (!connection.bDone)
                    return false;
                connection.thread.join();
                return true;
            });
        Connection& connection = m_aConnections.emplace_back();
        connection.fd = std::move(client);
        connection.thread = std::thread([this, &connection] { Serve(connection); });
    }
    Shutdown();
}

void CConsoleServer::Serve(Connection& connection)
{
    const int fd = connection.fd.Get();
    CLineReader reader(fd);
    while (auto line = reader.ReadLine())
    {
        const std::vector<std::string> aFields = SplitFields(*line);
        if (aFields[0] == "subscribe")
        {
            ServeSubscriber(fd, reader);
            break;
        }
        bool bStop = false;
        const std::string strAnswer = Handle(aFields, bStop);
        if (!SendAll(fd, strAnswer))
            break;
        if (bStop)
        {
            RequestStop();
            break;
        }
    }
    connection.bDone = true;
}

void CConsoleServer::ServeSubscriber(int fd, CLineReader& reader)
{
    setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &kSubscriberSendBuffer, sizeof(kSubscriberSendBuffer));
    {
        std::lock_guard lock(m_subscriberMutex);
        if (!SendAll(fd, Ok()))
            return;
        m_aSubscribers.push_back(fd);
    }
    // A subscriber only listens; its end of stream (or Shutdown) ends the subscription.
    while (reader.ReadLine())
    {
    }
    std::lock_guard lock(m_subscriberMutex);
    std::erase(m_aSubscribers, fd);
}

void CConsoleServer::Broadcast(const SimEvent& event)
{
    const std::string strRecord = EventRecord(event);
    std::lock_guard lock(m_subscriberMutex);
    for (const int fd : m_aSubscribers)
        if (!SendAll(fd, strRecord))
            shutdown(fd, SHUT_RDWR); // a subscriber that cannot keep up is dropped
}

void CConsoleServer::Shutdown()
{
    if (!m_bStarted)
        return;
    m_bStarted = false;
    m_listen.Reset();
    for (Connection& connection : m_aConnections)
        shutdown(connection.fd.Get(), SHUT_RDWR);
    for (Connection& connection : m_aConnections)
        connection.thread.join();
    m_aConnections.clear();
    {
        std::lock_guard lock(m_commandMutex);
        for (Device& device : m_aDevices)
            device.pDriver->Stop();
        m_aDevices.clear();
        // Before the lock goes: whoever waits for the console's end may stop the JACK server next.
        m_midi.Close();
    }
    platform::RemoveUnixSocketFile(ControlSocketPath(m_strFolder), m_listenFileId);
    m_lock.Reset();
}

std::string CConsoleServer::AddDevice(const DeviceSetup& setup, std::string& strError)
{
    const int nNumber = static_cast<int>(m_aDevices.size()) + 1;
    const std::string strLink = DeviceSocketPath(m_strFolder, nNumber);
    Device device;
    device.pDevice = std::make_unique<CSimDevice>(nNumber, setup.model, strLink, setup.bFailOpen);
    device.pDriver = std::make_unique<CSimDriver>(static_cast<int>(setup.model), strLink);
    if (!device.pDriver->Start(strError))
    {
        strError = "cannot start the driver of device " + std::to_string(nNumber) + ": " + strError;
        return {};
    }
    m_aDevices.push_back(std::move(device));
    m_midi.AddPort(m_aDevices.back().pDevice->DisplayText());
    return std::to_string(nNumber);
}

CConsoleServer::Device* CConsoleServer::FindDevice(const std::string& strNumber, std::string& strError)
{
    std::int64_t nNumber = 0;
    if (!ParseInteger(strNumber, nNumber) || nNumber < 1 ||
        nNumber > static_cast<std::int64_t>(m_aDevices.size()))
    {
        strError = "there is no device " + strNumber + " (see list)";
        return nullptr;
    }
    return &m_aDevices[static_cast<std::size_t>(nNumber - 1)];
}

CConsoleServer::Device* CConsoleServer::PluggedAt(const std::string& strIndex)
{
    std::int64_t nIndex = 0;
    if (!ParseInteger(strIndex, nIndex) || nIndex < 0)
        return nullptr;
    for (Device& device : m_aDevices)
        if (device.pDevice->IsPlugged() && nIndex-- == 0)
            return &device;
    return nullptr;
}

CConsoleServer::Device* CConsoleServer::TargetDevice(const std::vector<std::string>& aFields,
                                                     std::size_t nField, std::string& strError,
                                                     bool& bNoSuchDevice)
{
    Device* pDevice = nullptr;
    if (aFields.size() > nField)
    {
        pDevice = FindDevice(aFields[nField], strError);
        bNoSuchDevice = pDevice == nullptr;
    }
    else
    {
        pDevice = PluggedAt("0");
        if (pDevice == nullptr)
            strError = "no device is plugged";
    }
    if (pDevice != nullptr && !pDevice->pDevice->IsPlugged())
    {
        strError = "device " + std::to_string(pDevice->pDevice->Number()) + " is unplugged";
        return nullptr;
    }
    return pDevice;
}

std::string CConsoleServer::Burst(const std::vector<std::string>& aFields)
{
    // The arguments are checked already.
    std::int64_t nCount = 0;
    std::int64_t nIdentities = 0;
    ParseInteger(aFields[1], nCount);
    ParseInteger(aFields[2], nIdentities);
    std::string strAnswer;
    std::string strRecords;
    std::vector<SimEvent> aChunk;
    std::lock_guard lock(m_subscriberMutex);
    for (std::int64_t nFirst = 0; nFirst < nCount; nFirst += kBurstChunkEvents)
    {
        aChunk.clear();
        strRecords.clear();
        for (std::int64_t nSequence = nFirst; nSequence < std::min(nCount, nFirst + kBurstChunkEvents);
             ++nSequence)
        {
            aChunk.push_back(MakeEvent(kBurstPropertyId, static_cast<std::uint16_t>(nSequence % nIdentities),
                                       static_cast<std::uint16_t>(nSequence & 0xFFFF)));
            AppendEventRecord(strRecords, aChunk.back().wParam, aChunk.back().lParam);
        }
        // Taken before the send, so time spent waiting for a slow subscriber counts.
        const std::int64_t nSent = MonotonicNanoseconds();
        for (const int fd : m_aSubscribers)
            if (!SendAll(fd, strRecords))
                shutdown(fd, SHUT_RDWR);
        for (std::size_t i = 0; i < aChunk.size(); ++i)
            strAnswer +=
                Data({std::to_string(nFirst + static_cast<std::int64_t>(i)), std::to_string(aChunk[i].wParam),
                      std::to_string(aChunk[i].lParam), std::to_string(nSent)});
    }
    return strAnswer + Ok();
}

std::string CConsoleServer::Midi(const Device& device, const std::vector<std::string>& aFields)
{
    // The arguments are checked already.
    std::string strError;
    const std::vector<std::uint8_t> aBytes = *ParseMidiBytes(aFields[2], strError);
    std::int64_t nCount = 1;
    std::int64_t nSpreadMs = 0;
    if (aFields.size() > 3)
        ParseInteger(aFields[3], nCount);
    if (aFields.size() > 4)
        ParseInteger(aFields[4], nSpreadMs);
    const auto start = std::chrono::steady_clock::now();
    std::int64_t nSent = 0;
    for (std::int64_t i = 0; i < nCount; ++i)
    {
        std::this_thread::sleep_until(start + std::chrono::microseconds(nSpreadMs * 1000 * i / nCount));
        nSent = MonotonicNanoseconds();
        if (strError = m_midi.Send(device.pDevice->Number(), aBytes); !strError.empty())
            return Error(strError);
    }
    const std::optional<MidiPeriod> period = m_midi.Period();
    return Data({std::to_string(nSent), std::to_string(period ? period->nFrames : 0),
                 std::to_string(period ? period->nRate : 0)}) +
           Ok();
}

void CConsoleServer::SendTouchMessage(const Device& device, const ControlName& control, std::uint16_t nState)
{
    const std::string strEvent = LiveEventText(MakeEvent(control.nId, control.nInstance, nState).wParam);
    for (const TouchableControl& touchable : TouchableControls(device.pDevice->Model()))
    {
        if (touchable.strEvent != strEvent)
            continue;
        const auto nDriverIndex = static_cast<std::uint32_t>(touchable.nDriverIndex);
        if (const auto driverControl = device.pDriver->Control(nDriverIndex))
            m_midi.Send(device.pDevice->Number(), MessageBytes(TouchedMessage(*driverControl, nState)));
        return;
    }
}

std::string CConsoleServer::Handle(const std::vector<std::string>& aFields, bool& bStop)
{
    std::lock_guard lock(m_commandMutex);
    const std::string& strCommand = aFields[0];
    const std::size_t nArgs = aFields.size() - 1;
    std::string strError;

    if (const std::string strWrong = CheckCommandArguments(aFields); !strWrong.empty())
        return Error(strWrong, ConsoleFault::BadArgument);
    if (strCommand == "ping")
        return Ok();
    if (strCommand == "stop")
    {
        bStop = true;
        return Ok();
    }
    if (strCommand == "list")
    {
        std::string strAnswer;
        for (const Device& device : m_aDevices)
        {
            const CSimDevice& d = *device.pDevice;
            strAnswer += Data({std::to_string(d.Number()), ModelShortName(d.Model()),
                               d.IsPlugged() ? "plugged" : "unplugged", d.FailsOpen() ? "fail-open" : "-",
                               d.DisplayText(), d.SymbolicLink()});
        }
        return strAnswer + Ok();
    }
    if (strCommand == "plug")
    {
        const std::string strNumber = AddDevice({*ParseModel(aFields[1]), nArgs == 2}, strError);
        if (strNumber.empty())
            return Error(strError);
        Broadcast(MakeEvent(kPropertyDeviceAttach, 0, 0));
        return Data({strNumber}) + Ok();
    }
    if (strCommand == "unplug" || strCommand == "replug")
    {
        Device* pDevice = FindDevice(aFields[1], strError);
        if (pDevice == nullptr)
            return Error(strError, ConsoleFault::NoSuchDevice);
        const bool bPlug = strCommand == "replug";
        if (pDevice->pDevice->IsPlugged() == bPlug)
            return Error("device " + aFields[1] + " is already " + (bPlug ? "plugged" : "unplugged"));
        if (bPlug)
        {
            if (!pDevice->pDriver->Start(strError))
                return Error(strError);
        }
        else
            pDevice->pDriver->Stop();
        pDevice->pDevice->SetPlugged(bPlug);
        Broadcast(MakeEvent(bPlug ? kPropertyDeviceAttach : kPropertyDeviceRemove, 0, 0));
        return Ok();
    }
    if (strCommand == "touch" || strCommand == "shift" || strCommand == "ctrl")
    {
        const std::size_t nDeviceField = strCommand == "ctrl" ? 2 : 3;
        bool bNoSuchDevice = false;
        Device* pDevice = TargetDevice(aFields, nDeviceField, strError, bNoSuchDevice);
        if (pDevice == nullptr)
            return Error(strError, bNoSuchDevice ? ConsoleFault::NoSuchDevice : ConsoleFault::Failed);
        if (strCommand == "touch")
        {
            const auto control = ParseControlName(aFields[1], strError);
            const std::uint16_t nState = *ParseState(aFields[2]);
            Broadcast(MakeEvent(control->nId, control->nInstance, nState));
            SendTouchMessage(*pDevice, *control, nState);
        }
        else if (strCommand == "shift")
        {
            const int nDeck = aFields[1] == "A" ? 0 : 1;
            const bool bOn = aFields[2] == "on";
            pDevice->pDevice->SetShift(nDeck, bOn);
            Broadcast(MakeEvent(kPropertyShiftState, static_cast<std::uint16_t>(nDeck), bOn ? 1 : 0));
        }
        else
        {
            const int nState = aFields[1][0] - '1';
            pDevice->pDevice->SetCtrlState(nState);
            Broadcast(MakeEvent(kPropertyCtrlState, 0, static_cast<std::uint16_t>(nState)));
        }
        return Ok();
    }
    if (strCommand == "table" || strCommand == "log" || strCommand == "map" || strCommand == "fault")
    {
        Device* pDevice = FindDevice(aFields[1], strError);
        if (pDevice == nullptr)
            return Error(strError, ConsoleFault::NoSuchDevice);
        CSimDriver& driver = *pDevice->pDriver;
        if (strCommand == "table")
        {
            std::string strAnswer;
            const std::vector<DriverControl> aTable = driver.Table();
            for (std::size_t i = 0; i < aTable.size(); ++i)
                strAnswer += Data({TableLine(i, aTable[i], driver.Faults(static_cast<std::uint32_t>(i)))});
            return strAnswer + Ok();
        }
        if (strCommand == "log")
        {
            std::string strAnswer;
            const std::vector<DriverLogEntry> aLog = aFields.size() > 2 ? driver.TakeLog() : driver.Log();
            for (std::size_t i = 0; i < aLog.size(); ++i)
                strAnswer += Data({LogLine(i + 1, aLog[i])});
            return strAnswer + Ok();
        }
        const auto setting = strCommand == "fault" ? ParseFaultSetting(aFields, strError) : std::nullopt;
        if (setting && setting->mode == FaultSetting::Mode::Hang)
        {
            driver.SetHanging(true);
            return Ok();
        }
        if (setting && setting->mode == FaultSetting::Mode::ClearAll)
        {
            driver.ClearFaults();
            return Ok();
        }
        std::int64_t nNumber = 0;
        ParseInteger(aFields[2], nNumber);
        if (nNumber >= static_cast<std::int64_t>(driver.ControlCount()))
            return Error("device " + aFields[1] + " (" + ModelShortName(pDevice->pDevice->Model()) +
                             ") has the driver control numbers 0 to " +
                             std::to_string(driver.ControlCount() - 1),
                         ConsoleFault::BadArgument);
        const auto nDriverIndex = static_cast<std::uint32_t>(nNumber);
        if (setting)
            driver.SetFaults(nDriverIndex, WithFaultSetting(driver.Faults(nDriverIndex), *setting,
                                                            FactoryControl(driver.Model(), nDriverIndex)));
        else
            driver.SetControl(nDriverIndex, MappedControl(*driver.Control(nDriverIndex), aFields));
        return Ok();
    }
    if (strCommand == "burst")
        return Burst(aFields);
    if (strCommand == "midi")
    {
        const Device* pDevice = FindDevice(aFields[1], strError);
        if (pDevice == nullptr)
            return Error(strError, ConsoleFault::NoSuchDevice);
        if (!pDevice->pDevice->IsPlugged())
            return Error("device " + aFields[1] + " is unplugged");
        return Midi(*pDevice, aFields);
    }

    // The library's requests. Devices are addressed by enumeration index (plugged devices in
    // number order) until opened, then by number.
    if (strCommand == "count")
    {
        std::size_t nCount = 0;
        for (const Device& device : m_aDevices)
            nCount += device.pDevice->IsPlugged() ? 1 : 0;
        return Data({std::to_string(nCount)}) + Ok();
    }
    if (strCommand == "info" || strCommand == "open")
    {
        Device* pDevice = nArgs == 1 ? PluggedAt(aFields[1]) : nullptr;
        if (pDevice == nullptr)
            return Error("no device at that index", ConsoleFault::NoSuchDevice);
        const CSimDevice& d = *pDevice->pDevice;
        if (strCommand == "info")
            return Data({d.DisplayText(), ModelName(d.Model())}) + Ok();
        if (d.FailsOpen())
            return Error("the device refuses to open", ConsoleFault::OpenRefused);
        return Data({std::to_string(d.Number())}) + Ok();
    }
    if (strCommand == "index")
    {
        Device* pDevice = nArgs == 1 ? FindDevice(aFields[1], strError) : nullptr;
        int nIndex = -1;
        if (pDevice != nullptr && pDevice->pDevice->IsPlugged())
        {
            nIndex = 0;
            for (const Device& device : m_aDevices)
            {
                if (&device == pDevice)
                    break;
                nIndex += device.pDevice->IsPlugged() ? 1 : 0;
            }
        }
        return Data({std::to_string(nIndex)}) + Ok();
    }
    if (strCommand == "props" || strCommand == "get" || strCommand == "set")
    {
        const std::size_t nExpected = strCommand == "props" ? 1 : strCommand == "get" ? 3 : 4;
        if (nArgs != nExpected)
            return Error("usage: " + strCommand);
        Device* pDevice = FindDevice(aFields[1], strError);
        if (pDevice == nullptr || !pDevice->pDevice->IsPlugged())
            return Error("the device is not present", ConsoleFault::NotPresent);
        CSimDevice& d = *pDevice->pDevice;
        if (strCommand == "props")
        {
            std::string strAnswer;
            for (const SimPropertyInfo& info : d.Properties())
                strAnswer +=
                    Data({std::to_string(info.nId), std::to_string(info.nIndex), std::to_string(info.nKind),
                          std::to_string(info.nFlags), std::to_string(info.nDeckMask)});
            return strAnswer + Ok();
        }
        std::int64_t nId = 0;
        std::int64_t nIndex = 0;
        if (!ParseInteger(aFields[2], nId) || !ParseInteger(aFields[3], nIndex) || nId < 0 || nId > 0xFFFF ||
            nIndex < 0 || nIndex > 0xFFFF)
            return Error("bad property", ConsoleFault::UnknownProperty);
        const auto nId16 = static_cast<std::uint16_t>(nId);
        const auto nIndex16 = static_cast<std::uint16_t>(nIndex);
        const auto value = d.PropertyValue(nId16, nIndex16);
        if (!value)
            return Error("unknown property", ConsoleFault::UnknownProperty);
        if (strCommand == "set")
        {
            std::int64_t nValue = 0;
            if (!ParseInteger(aFields[4], nValue) || !d.SetPropertyInteger(nId16, nIndex16, nValue))
                return Error("the property cannot take that value", ConsoleFault::ReadOnly);
            return Ok();
        }
        const auto& aProperties = d.Properties();
        const bool bReadable = std::any_of(aProperties.begin(), aProperties.end(),
                                           [&](const SimPropertyInfo& info) {
                                               return info.nId == nId16 && info.nIndex == nIndex16 &&
                                                      (info.nFlags & kSimReadable) != 0;
                                           });
        if (!bReadable)
            return Error("the property cannot be read");
        std::vector<std::string> aValue = {std::to_string(value->nKind), std::to_string(value->nMarker)};
        if (value->nKind == kSimKindText)
            aValue.push_back(value->strText);
        else
            for (std::size_t i = 0; i < (value->nKind == kSimKindTriple ? 3u : 1u); ++i)
                aValue.push_back(std::to_string(value->aValues[i]));
        return Data(aValue) + Ok();
    }
    return Error("unknown request \"" + strCommand + "\"");
}

} // namespace sim
