// sorvantine-console: runs the simulated console (serve) and plays it (every other command).

#include "ConsoleProtocol.h"
#include "ConsoleServer.h"

#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr std::chrono::milliseconds kCommandTimeout{5000};
constexpr std::chrono::milliseconds kBurstTimeout{60000};
constexpr std::chrono::milliseconds kStopWait{5000};

constexpr const char* kUsage = R"(usage: sorvantine-console COMMAND [ARGUMENTS]

Runs and plays the simulated console: the controllers, their drivers and the events that the
stand-in DJ library (libQDJAPI.so) hands to the program. The console lives in one folder:
$SORVANTINE_CONSOLE_DIR, else $XDG_RUNTIME_DIR/sorvantine-console, else
/tmp/sorvantine-console-<uid>. Devices are numbered from 1, as `list` shows them; each keeps its
number, symbolic link (its driver's socket) and mapping for as long as the console runs.

  serve [--devices LIST] [--detach]
        Runs the console; LIST is models separated by commas, each optionally followed by
        ":fail-open" (a device whose open fails), default "belvik". In the foreground it prints
        "ready" once the console accepts commands and runs until `stop`, SIGINT or SIGTERM; with
        --detach it returns once the console is ready and leaves it running in the background
        (its output goes to console.log in the folder). Fails when a console already runs there.
  list                          one line per device: number, model, plugged or unplugged,
                                fail-open or -, display text, symbolic link
  plug ardo|belvik [--fail-open]  plugs a new device (DEVICE_ATTACH) and prints its number
  unplug N                      removes device N: its driver socket goes away (DEVICE_REMOVE)
  replug N                      brings device N back with the same symbolic link (DEVICE_ATTACH)
  touch "NAME [INSTANCE]" STATE [--device N]
                                a control is used: e.g. touch "PLAY_PAUSE 1" 127,
                                touch "KILL TREBLE 1" 127; STATE 0..65535
  shift A|B on|off [--device N] shift of deck A or B (SHIFT_STATE, instance 0 or 1)
  ctrl 1|2|3 [--device N]       ctrl button (CTRL_STATE 0, 1 or 2)
  table N                       driver table of device N: one line per driver control number,
                                "N  factory PRESSED / RELEASED  user PRESSED / RELEASED"
  log N                         the requests device N's driver has served
  burst COUNT IDENTITIES [--out FILE]
                                sends COUNT events (VOLUME, instance = sequence % IDENTITIES,
                                state = sequence % 65536) in one burst and writes one line per
                                event: "sequence wParam lParam send-time", the send time in
                                CLOCK_MONOTONIC nanoseconds (to FILE, else standard output)
  stop                          stops the console and waits until it has ended
Without --device, touch, shift and ctrl act on the first plugged device.
)";

sim::CConsoleServer* g_pServer = nullptr;

void OnStopSignal(int)
{
    if (g_pServer != nullptr)
        g_pServer->RequestStop();
}

int Usage(const std::string& strError)
{
    std::cerr << "sorvantine-console: " << strError << "\n(sorvantine-console --help shows the commands)\n";
    return kExitUsage;
}

// Takes "--name VALUE" out of aArgs; false when the option is there without a value.
bool TakeOption(std::vector<std::string>& aArgs, const std::string& strName,
                std::optional<std::string>& value)
{
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        if (aArgs[i] != strName)
            continue;
        if (i + 1 >= aArgs.size())
            return false;
        value = aArgs[i + 1];
        aArgs.erase(aArgs.begin() + static_cast<std::ptrdiff_t>(i),
                    aArgs.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        return true;
    }
    return true;
}

bool TakeFlag(std::vector<std::string>& aArgs, const std::string& strName)
{
    for (std::size_t i = 0; i < aArgs.size(); ++i)
    {
        if (aArgs[i] == strName)
        {
            aArgs.erase(aArgs.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    }
    return false;
}

void InstallSignals(sim::CConsoleServer& server)
{
    g_pServer = &server;
    struct sigaction action
    {
    };
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
}

int Serve(std::vector<std::string> aArgs, const std::string& strFolder)
{
    std::optional<std::string> devices;
    if (!TakeOption(aArgs, "--devices", devices))
        return Usage("--devices needs a list, e.g. --devices belvik,ardo:fail-open");
    const bool bDetach = TakeFlag(aArgs, "--detach");
    if (!aArgs.empty())
        return Usage("serve takes no argument \"" + aArgs[0] + "\"");
    std::string strError;
    const auto aDevices = sim::ParseDeviceList(devices.value_or("belvik"), strError);
    if (!aDevices)
        return Usage(strError);

    if (!bDetach)
    {
        sim::CConsoleServer server(strFolder);
        if (!server.Start(*aDevices, strError))
        {
            std::cerr << "sorvantine-console: " << strError << "\n";
            return kExitFailure;
        }
        InstallSignals(server);
        std::cout << "ready" << std::endl;
        server.Run();
        g_pServer = nullptr;
        return 0;
    }

    // The child runs the console and tells the parent through a pipe whether it started: an
    // empty message is success, anything else is the error text.
    int aPipe[2];
    if (pipe2(aPipe, O_CLOEXEC) != 0)
    {
        std::cerr << "sorvantine-console: cannot create a pipe\n";
        return kExitFailure;
    }
    std::cout.flush();
    const pid_t pid = fork();
    if (pid < 0)
    {
        std::cerr << "sorvantine-console: cannot fork\n";
        return kExitFailure;
    }
    if (pid == 0)
    {
        close(aPipe[0]);
        setsid();
        // A grandchild, so that the console is not a child of whoever started the command.
        if (fork() != 0)
            _exit(0);
        sim::CConsoleServer server(strFolder);
        const bool bStarted = server.Start(*aDevices, strError);
        if (bStarted)
        {
            const std::string strLog = strFolder + "/console.log";
            const int fdLog = open(strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            const int fdNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fdNull >= 0)
                dup2(fdNull, STDIN_FILENO);
            if (fdLog >= 0)
            {
                dup2(fdLog, STDOUT_FILENO);
                dup2(fdLog, STDERR_FILENO);
            }
            InstallSignals(server);
        }
        [[maybe_unused]] const ssize_t n = write(aPipe[1], strError.data(), strError.size());
        close(aPipe[1]);
        if (!bStarted)
            _exit(kExitFailure);
        server.Run();
        _exit(0);
    }
    close(aPipe[1]);
    waitpid(pid, nullptr, 0);
    std::string strMessage;
    char aChunk[512];
    ssize_t n;
    while ((n = read(aPipe[0], aChunk, sizeof(aChunk))) > 0)
        strMessage.append(aChunk, static_cast<std::size_t>(n));
    close(aPipe[0]);
    // The child closes its end only after Start has finished, so a closed pipe without a message
    // means the console is ready, unless it died before writing anything.
    if (!strMessage.empty() || !sim::CallConsole(strFolder, {"ping"}, kCommandTimeout).bOk)
    {
        std::cerr << "sorvantine-console: " << (strMessage.empty() ? "the console did not start" : strMessage)
                  << "\n";
        return kExitFailure;
    }
    return 0;
}

// Waits until the console in strFolder has ended: its lock is free.
bool WaitForEnd(const std::string& strFolder)
{
    const std::string strLock = strFolder + "/" + sim::kLockFileName;
    const auto deadline = std::chrono::steady_clock::now() + kStopWait;
    while (std::chrono::steady_clock::now() < deadline)
    {
        const int fd = open(strLock.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return true;
        const bool bFree = flock(fd, LOCK_EX | LOCK_NB) == 0;
        close(fd);
        if (bFree)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

int Run(const std::string& strFolder, const std::vector<std::string>& aRequest,
        std::chrono::milliseconds timeout = kCommandTimeout, std::ostream& out = std::cout,
        const char* pszSeparator = "  ")
{
    const sim::ConsoleReply reply = sim::CallConsole(strFolder, aRequest, timeout);
    if (!reply.bOk)
    {
        std::cerr << "sorvantine-console: " << reply.strError << "\n";
        return kExitFailure;
    }
    for (const auto& aLine : reply.aData)
    {
        for (std::size_t i = 0; i < aLine.size(); ++i)
            out << (i > 0 ? pszSeparator : "") << aLine[i];
        out << "\n";
    }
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
        std::cout << kUsage;
        return 0;
    }
    const std::string strFolder = sim::ConsoleFolder();
    for (const std::string& strArg : aArgs)
        if (!sim::IsValidField(strArg))
            return Usage("arguments cannot hold tabs or line breaks");

    if (strCommand == "serve")
        return Serve(aArgs, strFolder);
    if (strCommand == "list" && aArgs.empty())
        return Run(strFolder, {"list"}, kCommandTimeout, std::cout, "\t");
    if (strCommand == "plug")
    {
        const bool bFailOpen = TakeFlag(aArgs, "--fail-open");
        if (aArgs.size() != 1)
            return Usage("usage: plug ardo|belvik [--fail-open]");
        std::vector<std::string> aRequest = {"plug", aArgs[0]};
        if (bFailOpen)
            aRequest.emplace_back("fail-open");
        return Run(strFolder, aRequest);
    }
    if ((strCommand == "unplug" || strCommand == "replug" || strCommand == "table" || strCommand == "log") &&
        aArgs.size() == 1)
        return Run(strFolder, {strCommand, aArgs[0]});
    if (strCommand == "touch" || strCommand == "shift" || strCommand == "ctrl")
    {
        std::optional<std::string> device;
        if (!TakeOption(aArgs, "--device", device))
            return Usage("--device needs a device number");
        const std::size_t nExpected = strCommand == "touch" || strCommand == "shift" ? 2 : 1;
        if (aArgs.size() != nExpected)
            return Usage(strCommand == "touch"   ? "usage: touch \"NAME [INSTANCE]\" STATE [--device N]"
                         : strCommand == "shift" ? "usage: shift A|B on|off [--device N]"
                                                 : "usage: ctrl 1|2|3 [--device N]");
        std::vector<std::string> aRequest = {strCommand};
        aRequest.insert(aRequest.end(), aArgs.begin(), aArgs.end());
        if (strCommand == "shift" && aRequest[1].size() == 1)
            aRequest[1][0] = static_cast<char>(std::toupper(static_cast<unsigned char>(aRequest[1][0])));
        if (device)
            aRequest.push_back(*device);
        return Run(strFolder, aRequest);
    }
    if (strCommand == "burst")
    {
        std::optional<std::string> outPath;
        if (!TakeOption(aArgs, "--out", outPath) || aArgs.size() != 2)
            return Usage("usage: burst COUNT IDENTITIES [--out FILE]");
        const std::vector<std::string> aRequest = {"burst", aArgs[0], aArgs[1]};
        if (!outPath)
            return Run(strFolder, aRequest, kBurstTimeout, std::cout, " ");
        std::ofstream file(*outPath);
        if (!file)
        {
            std::cerr << "sorvantine-console: cannot write " << *outPath << "\n";
            return kExitFailure;
        }
        const int nResult = Run(strFolder, aRequest, kBurstTimeout, file, " ");
        file.close();
        return file.fail() ? kExitFailure : nResult;
    }
    if (strCommand == "stop" && aArgs.empty())
    {
        const int nResult = Run(strFolder, {"stop"});
        if (nResult != 0)
            return nResult;
        if (!WaitForEnd(strFolder))
        {
            std::cerr << "sorvantine-console: the console did not end within 5 seconds\n";
            return kExitFailure;
        }
        return 0;
    }
    return Usage("unknown command or wrong arguments: " + strCommand);
}
