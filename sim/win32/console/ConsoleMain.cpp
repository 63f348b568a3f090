// sorvantine-console.exe: the simulated console on Windows. `serve` loads the stand-in
// kernel-mode driver (sorvantinesim.sys, beside this program) as a service and plugs the first
// devices; every other command plays the devices through the driver's control device, with the
// same arguments and output as the Linux console.

#include "ConsoleCommands.h"
#include "ConsoleEvents.h"
#include "ConsoleFormat.h"
#include "ConsoleProtocol.h"
#include "device/PropertyNames.h"
#include "sim/driver/FactoryControl.h"
#include "sim/win32/StandInClient.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cctype>
#include <chrono>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace sim;
using namespace sim::win32;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
// How long a start waits for the service database, which Wine locks while a new prefix boots.
constexpr std::chrono::milliseconds kStartWait{20000};
constexpr std::chrono::milliseconds kStopWait{10000};

constexpr const char* kHelp = R"(usage: sorvantine-console COMMAND [ARGUMENTS]

Runs and plays the simulated console on Windows: the stand-in kernel-mode driver
(sorvantinesim.sys, loaded as the service SorvantineSim), its devices and the events that the
stand-in DJ library (QDJAPI.dll) posts to the program. Devices are numbered from 1.

  serve [--devices LIST] [--detach]  loads the driver and plugs LIST (default "belvik"; models
                                  separated by commas, each optionally ":fail-open"); prints
                                  "ready", then runs until `stop` or Ctrl+C, or with --detach
                                  returns and leaves the driver running
  stop                            unloads the driver: every device goes
  list                            number, model, plugged, fail-open, display text, link
  controls ardo|belvik            the controls touch can use
  plug ardo|belvik [--fail-open]  plugs a new device (DEVICE_ATTACH), prints its number
  unplug N / replug N             removes device N (DEVICE_REMOVE) / brings it back
  touch "NAME [INSTANCE]" STATE [--device N]
  shift A|B on|off [--device N] / ctrl 1|2|3 [--device N]
  table N                         driver table of device N
  map N NUMBER PRESSED RELEASED / map N NUMBER --factory
  fault N NUMBER write-fails|read-length-5|bad-status|slow MS|none / fault N hang|none
  log N [--clear]                 the requests device N's driver has served
)";

int Usage(const std::string& strError)
{
    std::cerr << "sorvantine-console: " << strError << "\n(sorvantine-console --help shows the commands)\n";
    return kExitUsage;
}

int Failure(const std::string& strError)
{
    std::cerr << "sorvantine-console: " << strError << "\n";
    return kExitFailure;
}

std::string ErrorText(std::uint32_t nError)
{
    char szText[256] = {};
    ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, nError, 0, szText,
                     sizeof(szText), nullptr);
    std::string strText = szText;
    while (!strText.empty() && (strText.back() == '\n' || strText.back() == '\r' || strText.back() == ' '))
        strText.pop_back();
    return strText + " (error " + std::to_string(nError) + ")";
}

// ---- the service -------------------------------------------------------------------------

struct CServiceHandle
{
    SC_HANDLE h = nullptr;
    ~CServiceHandle()
    {
        if (h != nullptr)
            ::CloseServiceHandle(h);
    }
};

std::string DriverPath()
{
    char szPath[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, szPath, MAX_PATH);
    std::string strPath = szPath;
    strPath.resize(strPath.find_last_of('\\') + 1);
    return strPath + kDriverFileName;
}

bool IsRunning(SC_HANDLE hService)
{
    SERVICE_STATUS status{};
    return ::QueryServiceStatus(hService, &status) && status.dwCurrentState == SERVICE_RUNNING;
}

// Creates the driver's service when missing (pointing at the driver beside this program) and
// starts it. bWasRunning tells whether it ran already.
bool StartDriver(std::string& strError, bool& bWasRunning)
{
    CServiceHandle manager{::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)};
    if (manager.h == nullptr)
    {
        strError = "cannot open the service manager: " + ErrorText(::GetLastError());
        return false;
    }
    const std::string strBinary = "\\??\\" + DriverPath();
    CServiceHandle service{::CreateServiceA(manager.h, kServiceName, kServiceName, SERVICE_ALL_ACCESS,
                                            SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_NORMAL,
                                            strBinary.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr)};
    if (service.h == nullptr)
    {
        if (::GetLastError() != ERROR_SERVICE_EXISTS)
        {
            strError =
                "cannot create the service " + std::string(kServiceName) + ": " + ErrorText(::GetLastError());
            return false;
        }
        service.h = ::OpenServiceA(manager.h, kServiceName, SERVICE_ALL_ACCESS);
        // The driver may have moved with the build: the service follows this program's copy.
        if (service.h != nullptr)
            ::ChangeServiceConfigA(service.h, SERVICE_NO_CHANGE, SERVICE_NO_CHANGE, SERVICE_NO_CHANGE,
                                   strBinary.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    if (service.h == nullptr)
    {
        strError =
            "cannot open the service " + std::string(kServiceName) + ": " + ErrorText(::GetLastError());
        return false;
    }
    bWasRunning = IsRunning(service.h);
    if (bWasRunning)
        return true;
    const auto deadline = std::chrono::steady_clock::now() + kStartWait;
    for (;;)
    {
        if (::StartServiceA(service.h, 0, nullptr) || ::GetLastError() == ERROR_SERVICE_ALREADY_RUNNING)
            break;
        const DWORD nError = ::GetLastError();
        if (nError != ERROR_SERVICE_DATABASE_LOCKED || std::chrono::steady_clock::now() > deadline)
        {
            strError = "cannot start the driver " + strBinary + ": " + ErrorText(nError);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    while (!IsRunning(service.h))
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            strError = "the driver did not start";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Stops the driver's service; true once it has stopped (or did not run).
bool StopDriver(std::string& strError)
{
    CServiceHandle manager{::OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)};
    CServiceHandle service{manager.h != nullptr ? ::OpenServiceA(manager.h, kServiceName, SERVICE_ALL_ACCESS)
                                                : nullptr};
    if (service.h == nullptr)
        return true;
    SERVICE_STATUS status{};
    if (!::ControlService(service.h, SERVICE_CONTROL_STOP, &status) &&
        ::GetLastError() != ERROR_SERVICE_NOT_ACTIVE)
    {
        strError = "cannot stop the driver: " + ErrorText(::GetLastError());
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kStopWait;
    while (::QueryServiceStatus(service.h, &status) && status.dwCurrentState != SERVICE_STOPPED)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            strError = "the driver did not stop within 10 seconds";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

HANDLE g_hStop = nullptr;

BOOL WINAPI OnControlKey(DWORD)
{
    ::SetEvent(g_hStop);
    return TRUE;
}

// ---- the commands ------------------------------------------------------------------------

std::unique_ptr<CControlChannel> OpenChannel(std::string& strError)
{
    auto pChannel = CControlChannel::Open();
    if (pChannel == nullptr)
        strError = "no console runs (the driver " + std::string(kServiceName) + " is not loaded)";
    return pChannel;
}

void Broadcast(CControlChannel& channel, const SimEvent& event)
{
    channel.Send(kControlBroadcast, EventRecord{event.wParam, event.lParam});
}

std::uint32_t PlugDevice(CControlChannel& channel, const DeviceSetup& setup, std::uint32_t& nNumber)
{
    const PlugRequest request{static_cast<std::uint32_t>(setup.model), setup.bFailOpen ? 1u : 0u};
    std::uint32_t nReturned = 0;
    std::uint32_t nError = 0;
    channel.Request(kControlPlug, &request, sizeof(request), &nNumber, sizeof(nNumber), nReturned, nError);
    return nError;
}

int Serve(std::vector<std::string> aArgs)
{
    std::optional<std::string> devices;
    bool bDetach = false;
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        if (aArgs[i] == "--detach")
            bDetach = true;
        else if (aArgs[i] == "--devices" && i + 1 < aArgs.size())
            devices = aArgs[++i];
        else
            return Usage("serve takes no argument \"" + aArgs[i] + "\"");
    }
    std::string strError;
    const auto aDevices = ParseDeviceList(devices.value_or("belvik"), strError);
    if (!aDevices)
        return Usage(strError);
    bool bWasRunning = false;
    if (!StartDriver(strError, bWasRunning))
        return Failure(strError);
    auto pChannel = OpenChannel(strError);
    if (pChannel == nullptr)
        return Failure(strError);
    const auto aPresent = pChannel->List();
    if (bWasRunning && aPresent && !aPresent->empty())
        return Failure("a console already runs (the driver has devices; `stop` first)");
    for (const DeviceSetup& setup : *aDevices)
    {
        std::uint32_t nNumber = 0;
        if (const std::uint32_t nError = PlugDevice(*pChannel, setup, nNumber); nError != 0)
            return Failure("cannot plug a device: " + ErrorText(nError));
    }
    std::cout << "ready" << std::endl;
    if (bDetach)
        return 0;
    g_hStop = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ::SetConsoleCtrlHandler(OnControlKey, TRUE);
    pChannel.reset();
    // Runs until the driver is stopped by `stop`, or until Ctrl+C stops it here.
    while (::WaitForSingleObject(g_hStop, 200) == WAIT_TIMEOUT)
    {
        if (CControlChannel::Open() == nullptr)
            return 0;
    }
    return StopDriver(strError) ? 0 : Failure(strError);
}

std::optional<DeviceRecord> FindDevice(CControlChannel& channel, const std::string& strNumber,
                                       std::string& strError)
{
    const auto nNumber = ParseDeviceNumber(strNumber);
    const auto aDevices = channel.List();
    if (!aDevices)
    {
        strError = "the driver did not answer";
        return std::nullopt;
    }
    for (const DeviceRecord& record : *aDevices)
        if (nNumber && record.nNumber == static_cast<std::uint32_t>(*nNumber))
            return record;
    strError = "no device " + strNumber;
    return std::nullopt;
}

// The device of touch, shift and ctrl: the one named, else the first plugged one.
std::optional<DeviceRecord> TargetDevice(CControlChannel& channel, const std::optional<std::string>& number,
                                         std::string& strError)
{
    if (number)
    {
        auto device = FindDevice(channel, *number, strError);
        if (device && !device->bPlugged)
        {
            strError = "device " + *number + " is unplugged";
            return std::nullopt;
        }
        return device;
    }
    for (const DeviceRecord& record : channel.List().value_or(std::vector<DeviceRecord>()))
        if (record.bPlugged)
            return record;
    strError = "no device is plugged";
    return std::nullopt;
}

DriverLogEntry EntryOf(const LogRecord& record)
{
    DriverLogEntry entry;
    entry.kind =
        record.nKind == LogRecord::kRequest ? DriverLogEntry::Kind::Request : DriverLogEntry::Kind::Open;
    entry.mode =
        record.nKind == LogRecord::kOpenEdit ? platform::DeviceIoMode::Edit : platform::DeviceIoMode::Build;
    entry.nCode = record.nCode;
    if (record.bHasIndex)
        entry.nDriverIndex = record.nDriverIndex;
    entry.nInputLength = record.nInputLength;
    entry.bSuccess = record.bSuccess != 0;
    return entry;
}

int Play(const std::string& strCommand, std::vector<std::string> aArgs)
{
    std::optional<std::string> deviceOption;
    if ((strCommand == "touch" || strCommand == "shift" || strCommand == "ctrl") &&
        !TakeOption(aArgs, "--device", deviceOption))
        return Usage("--device needs a device number");
    if (strCommand == "plug" && aArgs.size() == 2 && aArgs[1] == "--fail-open")
        aArgs[1] = "fail-open";
    if (strCommand == "shift" && !aArgs.empty() && aArgs[0].size() == 1)
        aArgs[0][0] = static_cast<char>(std::toupper(static_cast<unsigned char>(aArgs[0][0])));
    std::vector<std::string> aFields = {strCommand};
    aFields.insert(aFields.end(), aArgs.begin(), aArgs.end());
    if (deviceOption)
        aFields.push_back(*deviceOption);
    if (const std::string strWrong = CheckCommandArguments(aFields); !strWrong.empty())
        return Usage(strWrong);

    std::string strError;
    auto pChannel = OpenChannel(strError);
    if (pChannel == nullptr)
        return Failure(strError);
    CControlChannel& channel = *pChannel;
    if (strCommand == "list")
    {
        for (const DeviceRecord& record : channel.List().value_or(std::vector<DeviceRecord>()))
        {
            const CSimDevice device(static_cast<int>(record.nNumber), static_cast<SimModel>(record.nModel),
                                    record.szLink, record.bFailOpen != 0);
            std::cout << record.nNumber << "\t" << ModelShortName(device.Model()) << "\t"
                      << (record.bPlugged ? "plugged" : "unplugged") << "\t"
                      << (record.bFailOpen ? "fail-open" : "-") << "\t" << device.DisplayText() << "\t"
                      << device.SymbolicLink() << "\n";
        }
        return 0;
    }
    if (strCommand == "plug")
    {
        std::uint32_t nNumber = 0;
        if (const std::uint32_t nError =
                PlugDevice(channel, {*ParseModel(aFields[1]), aFields.size() == 3}, nNumber);
            nError != 0)
            return Failure("cannot plug a device: " + ErrorText(nError));
        Broadcast(channel, MakeEvent(kPropertyDeviceAttach, 0, 0));
        std::cout << nNumber << "\n";
        return 0;
    }
    if (strCommand == "touch" || strCommand == "shift" || strCommand == "ctrl")
    {
        const auto device = TargetDevice(channel, deviceOption, strError);
        if (!device)
            return Failure(strError);
        if (strCommand == "touch")
        {
            const auto control = ParseControlName(aFields[1], strError);
            Broadcast(channel, MakeEvent(control->nId, control->nInstance, *ParseState(aFields[2])));
            return 0;
        }
        StateRequest request;
        request.nNumber = device->nNumber;
        request.bBroadcast = 1;
        SimEvent event;
        if (strCommand == "shift")
        {
            request.nWhat = StateRequest::kShift;
            request.nIndex = aFields[1] == "A" ? 0 : 1;
            request.nValue = aFields[2] == "on" ? 1 : 0;
            event = MakeEvent(kPropertyShiftState, static_cast<std::uint16_t>(request.nIndex),
                              static_cast<std::uint16_t>(request.nValue));
        }
        else
        {
            request.nWhat = StateRequest::kCtrl;
            request.nValue = static_cast<std::uint32_t>(aFields[1][0] - '1');
            event = MakeEvent(kPropertyCtrlState, 0, static_cast<std::uint16_t>(request.nValue));
        }
        request.wParam = event.wParam;
        request.lParam = event.lParam;
        const std::uint32_t nError = channel.Send(kControlSetState, request);
        return nError == 0 ? 0 : Failure(ErrorText(nError));
    }

    // The commands on one device.
    const auto device = FindDevice(channel, aFields[1], strError);
    if (!device)
        return Usage(strError);
    const std::uint32_t nNumber = device->nNumber;
    if (strCommand == "unplug" || strCommand == "replug")
    {
        const bool bPlug = strCommand == "replug";
        if ((device->bPlugged != 0) == bPlug)
            return Failure("device " + aFields[1] + " is already " + (bPlug ? "plugged" : "unplugged"));
        if (const std::uint32_t nError =
                channel.Send(bPlug ? kControlReplug : kControlUnplug, DeviceRequest{nNumber});
            nError != 0)
            return Failure(ErrorText(nError));
        Broadcast(channel, MakeEvent(bPlug ? kPropertyDeviceAttach : kPropertyDeviceRemove, 0, 0));
        return 0;
    }
    std::uint32_t nError = 0;
    if (strCommand == "log")
    {
        const auto aLog = channel.Log(nNumber, aFields.size() > 2, nError);
        if (!aLog)
            return Failure(ErrorText(nError));
        for (std::size_t i = 0; i < aLog->size(); ++i)
            std::cout << LogLine(i + 1, EntryOf((*aLog)[i])) << "\n";
        return 0;
    }
    const auto aTable = channel.Table(nNumber, nError);
    if (!aTable)
        return Failure(ErrorText(nError));
    if (strCommand == "table")
    {
        for (std::size_t i = 0; i < aTable->size(); ++i)
            std::cout << TableLine(i, (*aTable)[i].control, (*aTable)[i].faults) << "\n";
        return 0;
    }
    const auto setting = strCommand == "fault" ? ParseFaultSetting(aFields, strError) : std::nullopt;
    if (setting && setting->mode == FaultSetting::Mode::Hang)
        nError = channel.Send(kControlSetHang, HangRequest{nNumber, 1});
    else if (setting && setting->mode == FaultSetting::Mode::ClearAll)
        nError = channel.Send(kControlClearFaults, DeviceRequest{nNumber});
    else
    {
        std::int64_t nIndex = 0;
        ParseInteger(aFields[2], nIndex);
        if (nIndex >= static_cast<std::int64_t>(aTable->size()))
            return Usage("device " + aFields[1] + " (" +
                         ModelShortName(static_cast<SimModel>(device->nModel)) +
                         ") has the driver control numbers 0 to " + std::to_string(aTable->size() - 1));
        const auto nDriverIndex = static_cast<std::uint32_t>(nIndex);
        const TableRecord& record = (*aTable)[nDriverIndex];
        if (setting)
            nError =
                channel.Send(kControlSetFaults,
                             FaultsRequest{nNumber, nDriverIndex,
                                           WithFaultSetting(record.faults, *setting,
                                                            FactoryControl(static_cast<int>(device->nModel),
                                                                           nDriverIndex))});
        else
            nError = channel.Send(kControlSetControl, ControlRequest{nNumber, nDriverIndex,
                                                                     MappedControl(record.control, aFields)});
    }
    return nError == 0 ? 0 : Failure(ErrorText(nError));
}

int Controls(const std::vector<std::string>& aArgs)
{
    const auto model = aArgs.size() == 1 ? ParseModel(aArgs[0]) : std::nullopt;
    if (!model)
        return Usage("controls takes ardo or belvik");
    for (const TouchableControl& control : TouchableControls(*model))
        std::cout << ControlsLine(control) << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> aArgs(argv + 1, argv + argc);
    if (aArgs.empty())
        return Usage("no command given");
    const std::string strCommand = aArgs[0];
    aArgs.erase(aArgs.begin());
    if (strCommand == "--help" || strCommand == "-h" || strCommand == "help")
    {
        std::cout << kHelp;
        return 0;
    }
    for (const std::string& strArg : aArgs)
        if (!IsValidField(strArg))
            return Usage("arguments cannot hold tabs or line breaks");
    if (strCommand == "serve")
        return Serve(aArgs);
    if (strCommand == "controls")
        return Controls(aArgs);
    if (strCommand == "stop")
    {
        std::string strError;
        return StopDriver(strError) ? 0 : Failure(strError);
    }
    static const char* const kPlayed[] = {"list", "plug",  "unplug", "replug", "touch", "shift",
                                          "ctrl", "table", "map",    "fault",  "log"};
    for (const char* pszCommand : kPlayed)
        if (strCommand == pszCommand)
            return Play(strCommand, aArgs);
    return Usage("unknown command \"" + strCommand + "\"");
}
