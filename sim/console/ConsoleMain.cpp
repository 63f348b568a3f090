// sorvantine-console: runs the simulated console (serve) and plays it (every other command).

#include "ConsoleCommands.h"
#include "ConsoleFormat.h"
#include "ConsoleProtocol.h"
#include "ConsoleServer.h"

#include <array>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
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

constexpr const char* kIntroduction = R"(usage: sorvantine-console COMMAND [ARGUMENTS]

Runs and plays the simulated console: the controllers, their drivers and the events that the
stand-in DJ library (libQDJAPI.so) hands to the program. The console lives in one folder:
$SORVANTINE_CONSOLE_DIR, else $XDG_RUNTIME_DIR/sorvantine-console, else
/tmp/sorvantine-console-<uid>. Devices are numbered from 1, as `list` shows them; each keeps its
number, symbolic link (its driver's socket) and mapping for as long as the console runs.

)";

constexpr const char* kClosing = R"(
Without --device, touch, shift and ctrl act on the first plugged device. Exit status: 0 done,
1 failed (no console runs, or it refused), 2 wrong arguments (the usage line is shown).
)";

// One command of --help and of the usage lines printed for a wrong call.
struct CommandHelp
{
    std::string_view name;
    std::array<std::string_view, 2> aForms; // its arguments; a second form may follow
    std::string_view text;                  // lines separated by '\n'
};

constexpr CommandHelp kCommands[] = {
    {"serve",
     {"[--devices LIST] [--detach]"},
     "runs the console; LIST is models separated by commas, each\n"
     "optionally followed by \":fail-open\" (a device whose open fails),\n"
     "default \"belvik\". In the foreground it prints \"ready\" once the\n"
     "console accepts commands and runs until `stop`, SIGINT or SIGTERM;\n"
     "with --detach it returns once the console is ready and leaves it\n"
     "running in the background (its output goes to console.log in the\n"
     "folder). Fails when a console already runs there, or when the\n"
     "folder is too long for a socket path"},
    {"list",
     {""},
     "one line per device: number, model, plugged or unplugged,\n"
     "fail-open or -, display text, symbolic link"},
    {"controls",
     {"ardo|belvik"},
     "one line per control the console can touch: its event name (for\n"
     "touch), the reference its hot spot shows on the picture, its\n"
     "factory name and its driver control number (for map and fault)"},
    {"plug", {"ardo|belvik [--fail-open]"}, "plugs a new device (DEVICE_ATTACH) and prints its number"},
    {"unplug", {"N"}, "removes device N: its driver socket goes away (DEVICE_REMOVE)"},
    {"replug", {"N"}, "brings device N back with the same symbolic link (DEVICE_ATTACH)"},
    {"touch",
     {"\"NAME [INSTANCE]\" STATE [--device N]"},
     "a control is used: e.g. touch \"PLAY_PAUSE 1\" 127,\n"
     "touch \"KILL TREBLE 1\" 127; STATE 0..65535. The device's MIDI\n"
     "port sends the message its driver holds for the control: the\n"
     "pressed one for a STATE above 0, the released one for 0"},
    {"shift", {"A|B on|off [--device N]"}, "shift of deck A or B (SHIFT_STATE, instance 0 or 1)"},
    {"ctrl", {"1|2|3 [--device N]"}, "ctrl button (CTRL_STATE 0, 1 or 2)"},
    {"table",
     {"N"},
     "driver table of device N: one line per driver control number,\n"
     "\"N  factory PRESSED / RELEASED  user PRESSED / RELEASED\", followed\n"
     "by \"  fault ...\" when the control has faults"},
    {"map",
     {"N NUMBER PRESSED RELEASED", "N NUMBER --factory"},
     "sets the user pair of driver control NUMBER of device N, as a\n"
     "program writing it would: each message three hex bytes with a\n"
     "status of 80 or above (\"b0 07 7f\", blanks optional), or - for\n"
     "none; --factory clears it"},
    {"fault",
     {"N NUMBER write-fails|read-length-5|bad-status|slow MS|none", "N hang|none"},
     "makes the requests for driver control NUMBER of device N\n"
     "misbehave until cleared (faults add up): writes fail; reads carry\n"
     "a user-entry length of 5; reads carry user messages whose status\n"
     "is below 80, so their hex text is not six digits; each request is\n"
     "answered MS milliseconds late (1..3600000); none clears them.\n"
     "hang: the driver accepts connections and answers nothing, not even\n"
     "an open, until `fault N none`, which clears every fault of device N"},
    {"log",
     {"N [--clear]"},
     "the requests device N's driver has served, numbered from 1;\n"
     "--clear empties the log once it is printed, so that the next\n"
     "log shows only what came after"},
    {"burst",
     {"COUNT IDENTITIES [--out FILE]"},
     "sends COUNT events (VOLUME, instance = sequence % IDENTITIES,\n"
     "state = sequence % 65536) in one burst and writes one line per\n"
     "event: \"sequence wParam lParam send-time\", the send time in\n"
     "CLOCK_MONOTONIC nanoseconds (to FILE, else standard output)"},
    {"midi",
     {"N BYTES [--repeat COUNT] [--over MS]"},
     "sends raw bytes from the MIDI port of device N, e.g. midi 1\n"
     "\"92 3c 64\" (hex, blanks optional; \"f8\" and system exclusive\n"
     "too); --repeat sends them COUNT times, spread evenly over MS\n"
     "milliseconds (0..30000). Prints the time of the last send in\n"
     "CLOCK_MONOTONIC nanoseconds and the JACK period (frames, sample\n"
     "rate). Each device's port, on the JACK server, is named after its\n"
     "display text (see list); without a JACK server there is none"},
    {"stop", {""}, "stops the console and waits until it has ended"},
};

// Where the descriptions of --help start.
constexpr std::size_t kHelpColumn = 32;

std::string CommandLine(const CommandHelp& command, std::string_view form)
{
    std::string strLine(command.name);
    if (!form.empty())
        strLine += " " + std::string(form);
    return strLine;
}

std::string HelpText()
{
    std::string strText = kIntroduction;
    for (const CommandHelp& command : kCommands)
    {
        std::vector<std::string> aLines;
        for (const std::string_view form : command.aForms)
            if (!form.empty() || aLines.empty())
                aLines.push_back("  " + CommandLine(command, form));
        std::string_view text = command.text;
        bool bFirst = true;
        while (!text.empty())
        {
            const std::size_t nBreak = text.find('\n');
            const std::string strPart(text.substr(0, nBreak));
            text = nBreak == std::string_view::npos ? std::string_view() : text.substr(nBreak + 1);
            if (bFirst && aLines.back().size() + 2 <= kHelpColumn)
                aLines.back() += std::string(kHelpColumn - aLines.back().size(), ' ') + strPart;
            else
                aLines.push_back(std::string(kHelpColumn, ' ') + strPart);
            bFirst = false;
        }
        for (const std::string& strLine : aLines)
            strText += strLine + "\n";
    }
    return strText + kClosing;
}

const CommandHelp* FindCommand(std::string_view name)
{
    for (const CommandHelp& command : kCommands)
        if (command.name == name)
            return &command;
    return nullptr;
}

sim::CConsoleServer* g_pServer = nullptr;

void OnStopSignal(int)
{
    if (g_pServer != nullptr)
        g_pServer->RequestStop();
}

// Reports a wrong call: the error, then the usage lines of the command (all of them with --help
// when the command is unknown).
int Usage(const std::string& strError, std::string_view command = {})
{
    std::cerr << "sorvantine-console: " << strError << "\n";
    const CommandHelp* pCommand = FindCommand(command);
    if (pCommand == nullptr)
    {
        std::cerr << "(sorvantine-console --help shows the commands)\n";
        return kExitUsage;
    }
    bool bFirst = true;
    for (const std::string_view form : pCommand->aForms)
    {
        if (form.empty() && !bFirst)
            continue;
        std::cerr << (bFirst ? "usage: " : "       ") << "sorvantine-console " << CommandLine(*pCommand, form)
                  << "\n";
        bFirst = false;
    }
    return kExitUsage;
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
    if (!sim::TakeOption(aArgs, "--devices", devices))
        return Usage("--devices needs a list, e.g. --devices belvik,ardo:fail-open", "serve");
    const bool bDetach = TakeFlag(aArgs, "--detach");
    if (!aArgs.empty())
        return Usage("serve takes no argument \"" + aArgs[0] + "\"", "serve");
    std::string strError;
    const auto aDevices = sim::ParseDeviceList(devices.value_or("belvik"), strError);
    if (!aDevices)
        return Usage(strError, "serve");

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
        auto pServer = std::make_unique<sim::CConsoleServer>(strFolder);
        bool bStarted = pServer->Start(*aDevices, strError);
        if (bStarted)
        {
            // Not through a symbolic link: the log is truncated, and only a file of the console's
            // own may be.
            const std::string strLog = strFolder + "/console.log";
            const int fdLog =
                open(strLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
            const int fdNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
            if (fdNull >= 0)
                dup2(fdNull, STDIN_FILENO);
            if (fdLog >= 0)
            {
                dup2(fdLog, STDOUT_FILENO);
                dup2(fdLog, STDERR_FILENO);
                InstallSignals(*pServer);
            }
            else
            {
                strError = "cannot open " + strLog + ": " + std::strerror(errno);
                bStarted = false;
                pServer.reset();
            }
        }
        [[maybe_unused]] const ssize_t n = write(aPipe[1], strError.data(), strError.size());
        close(aPipe[1]);
        if (!bStarted)
            _exit(kExitFailure);
        pServer->Run();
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

// Sends one request of the command line and prints the data lines of its answer. Arguments the
// console finds wrong (or a device it does not have) are a usage error, as they are when checked
// here before the call.
int Run(const std::string& strFolder, const std::vector<std::string>& aRequest,
        std::chrono::milliseconds timeout = kCommandTimeout, std::ostream& out = std::cout,
        const char* pszSeparator = "  ")
{
    if (const std::string strWrong = sim::CheckCommandArguments(aRequest); !strWrong.empty())
        return Usage(strWrong, aRequest[0]);
    const sim::ConsoleReply reply = sim::CallConsole(strFolder, aRequest, timeout);
    if (!reply.bOk)
    {
        if (reply.bReached &&
            (reply.fault == sim::ConsoleFault::BadArgument || reply.fault == sim::ConsoleFault::NoSuchDevice))
            return Usage(reply.strError, aRequest[0]);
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

int Controls(const std::vector<std::string>& aArgs)
{
    const auto model = aArgs.size() == 1 ? sim::ParseModel(aArgs[0]) : std::nullopt;
    if (!model)
        return Usage(aArgs.size() == 1 ? "unknown model \"" + aArgs[0] + "\" (ardo or belvik)"
                                       : std::string("wrong number of arguments"),
                     "controls");
    for (const sim::TouchableControl& control : sim::TouchableControls(*model))
        std::cout << sim::ControlsLine(control) << "\n";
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
        std::cout << HelpText();
        return 0;
    }
    if (FindCommand(strCommand) == nullptr)
        return Usage("unknown command \"" + strCommand + "\"");
    const std::string strFolder = sim::ConsoleFolder();
    for (const std::string& strArg : aArgs)
        if (!sim::IsValidField(strArg))
            return Usage("arguments cannot hold tabs or line breaks", strCommand);

    if (strCommand == "serve")
        return Serve(aArgs, strFolder);
    if (strCommand == "controls")
        return Controls(aArgs);
    std::vector<std::string> aRequest = {strCommand};
    if (strCommand == "plug")
    {
        const bool bFailOpen = TakeFlag(aArgs, "--fail-open");
        if (aArgs.size() != 1)
            return Usage("wrong number of arguments", strCommand);
        aRequest.push_back(aArgs[0]);
        if (bFailOpen)
            aRequest.emplace_back("fail-open");
        return Run(strFolder, aRequest);
    }
    if (strCommand == "touch" || strCommand == "shift" || strCommand == "ctrl")
    {
        std::optional<std::string> device;
        if (!sim::TakeOption(aArgs, "--device", device))
            return Usage("--device needs a device number", strCommand);
        const std::size_t nExpected = strCommand == "ctrl" ? 1 : 2;
        if (aArgs.size() != nExpected)
            return Usage("wrong number of arguments", strCommand);
        aRequest.insert(aRequest.end(), aArgs.begin(), aArgs.end());
        if (strCommand == "shift" && aRequest[1].size() == 1)
            aRequest[1][0] = static_cast<char>(std::toupper(static_cast<unsigned char>(aRequest[1][0])));
        if (device)
            aRequest.push_back(*device);
        return Run(strFolder, aRequest);
    }
    if (strCommand == "midi")
    {
        std::optional<std::string> count;
        std::optional<std::string> spread;
        if (!sim::TakeOption(aArgs, "--repeat", count) || !sim::TakeOption(aArgs, "--over", spread))
            return Usage("--repeat and --over need a number", strCommand);
        if (aArgs.size() != 2)
            return Usage("wrong number of arguments", strCommand);
        aRequest.insert(aRequest.end(), aArgs.begin(), aArgs.end());
        aRequest.push_back(count.value_or("1"));
        aRequest.push_back(spread.value_or("0"));
        return Run(strFolder, aRequest, std::chrono::milliseconds(sim::kMaxMidiSpreadMs) + kCommandTimeout,
                   std::cout, " ");
    }
    if (strCommand == "burst")
    {
        std::optional<std::string> outPath;
        if (!sim::TakeOption(aArgs, "--out", outPath))
            return Usage("--out needs a file", strCommand);
        aRequest.insert(aRequest.end(), aArgs.begin(), aArgs.end());
        if (const std::string strWrong = sim::CheckCommandArguments(aRequest); !strWrong.empty())
            return Usage(strWrong, strCommand);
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
    aRequest.insert(aRequest.end(), aArgs.begin(), aArgs.end());
    const int nResult =
        Run(strFolder, aRequest, kCommandTimeout, std::cout, strCommand == "list" ? "\t" : "  ");
    if (nResult != 0 || strCommand != "stop")
        return nResult;
    if (!WaitForEnd(strFolder))
    {
        std::cerr << "sorvantine-console: the console did not end within 5 seconds\n";
        return kExitFailure;
    }
    return 0;
}
