#pragma once

// Real MIDI ports for tests on machines without a sound card.
//
// CJackServer: a JACK server of the test's own with the dummy driver, without realtime
// scheduling, under a name unique to the process: SORVANTINE_TEST_JACK_SERVER (when set, so
// that runs sharing a machine keep to their own names; default "sorvantine-test"), the process
// id and a count. Constructing one points JACK_DEFAULT_SERVER at that name for the whole process,
// so that every JACK client of the test reaches it; it is stopped, and the variable put back,
// when the object goes, and stopped as well when the test process dies first (CCrashCleanup). JACK's library
// shares one registry among all servers of a user, and clients fail to connect now and then while another
// server starts or stops; so a running server holds a lock file in the temporary folder that every
// CJackServer of the machine takes in turn (tests that use one run one after another).
//
// CJackMidiSender: a MIDI output port on that server, played by the jack-midi-sender tool from
// the test binary's folder (add_dependencies(<test> sorvantine_jack_midi_sender)); the test
// writes the bytes of each message and they arrive on every port connected to it.
//
// Needs jackd and jack_wait (Debian jackd2). Neither class links JACK or RtMidi into the test.

#include "support/CrashCleanup.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace jack_test
{

// Starts a program with its arguments; its standard input and output are the given file
// descriptors (-1: inherited) and its standard error goes to strErrorFile ("" inherited).
// Returns the process id, or -1.
inline pid_t Spawn(const std::vector<std::string>& aArguments, int fdIn, int fdOut,
                   const std::string& strErrorFile)
{
    std::vector<char*> argv;
    for (const std::string& strArgument : aArguments)
        argv.push_back(const_cast<char*>(strArgument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (fdIn >= 0)
        posix_spawn_file_actions_adddup2(&actions, fdIn, STDIN_FILENO);
    if (fdOut >= 0)
        posix_spawn_file_actions_adddup2(&actions, fdOut, STDOUT_FILENO);
    if (!strErrorFile.empty())
    {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, strErrorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fdOut < 0)
            posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
    }
    pid_t pid = -1;
    const int nError = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return nError == 0 ? pid : -1;
}

// Ends a child: SIGTERM, then SIGKILL when it has not gone within the grace time.
inline void Terminate(pid_t pid, std::chrono::milliseconds grace = std::chrono::seconds(5))
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    const auto end = std::chrono::steady_clock::now() + grace;
    int nStatus = 0;
    while (::waitpid(pid, &nStatus, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() >= end)
        {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &nStatus, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// The whole standard output of a shell command.
inline std::string Output(const std::string& strCommand)
{
    std::string strOutput;
    FILE* pPipe = ::popen(strCommand.c_str(), "r");
    if (!pPipe)
        return strOutput;
    std::array<char, 256> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pPipe)) > 0)
        strOutput.append(buffer.data(), n);
    ::pclose(pPipe);
    return strOutput;
}

} // namespace jack_test

class CJackServer
{
public:
    CJackServer()
    {
        static std::atomic<int> s_nServers{0};
        const char* pszPrefix = std::getenv("SORVANTINE_TEST_JACK_SERVER");
        m_strBase = pszPrefix && *pszPrefix ? pszPrefix : "sorvantine-test";
        m_strName = NameOfSlot(0);
        m_logPath = std::filesystem::temp_directory_path() / (m_strBase + "-" + std::to_string(::getpid()) +
                                                              "-" + std::to_string(s_nServers++) + ".log");
        if (const char* pszPrevious = std::getenv("JACK_DEFAULT_SERVER"))
            m_previous = pszPrevious;
        ::setenv("JACK_DEFAULT_SERVER", m_strName.c_str(), 1);
        // Clients never start a server of their own when this one is missing.
        ::setenv("JACK_NO_START_SERVER", "1", 1);
        // The dummy driver needs no sound device, so none is reserved over D-Bus.
        ::setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    }
    ~CJackServer()
    {
        Stop();
        std::error_code error;
        std::filesystem::remove(m_logPath, error);
        if (m_previous)
            ::setenv("JACK_DEFAULT_SERVER", m_previous->c_str(), 1);
        else
            ::unsetenv("JACK_DEFAULT_SERVER");
    }
    CJackServer(const CJackServer&) = delete;
    CJackServer& operator=(const CJackServer&) = delete;

    // Takes the lock, starts the server and waits until it accepts clients; false when it did not
    // come up in time (Log tells why).
    bool Start(std::chrono::milliseconds timeout = std::chrono::seconds(60))
    {
        if (m_pid > 0)
            return true;
        const auto end = std::chrono::steady_clock::now() + timeout;
        if (!Lock(end))
            return false;
        // JACK keeps one registry of at most eight servers per machine, and frees the entry of a
        // server that was killed only when a server of the same name starts. The names come from
        // a few slots of the prefix, so a test killed outright costs no entry for good; a slot
        // that a live server still holds is passed over.
        for (int nSlot = 0; nSlot < kNameSlots; ++nSlot)
        {
            m_strName = NameOfSlot(nSlot);
            if (Running())
                continue;
            ::setenv("JACK_DEFAULT_SERVER", m_strName.c_str(), 1);
            switch (Spawn(end))
            {
            case Started::Yes:
                return true;
            case Started::NameTaken:
                continue;
            case Started::No:
                Stop();
                return false;
            }
        }
        Stop();
        return false;
    }

    // Stops the server; the semaphores of clients still connected to it are removed with it.
    void Stop()
    {
        if (m_pid > 0)
        {
            m_cleanup.Dismiss();
            jack_test::Terminate(m_pid);
            m_pid = -1;
            std::error_code error;
            const std::string strPart = "_" + m_strName + "_";
            for (const auto& entry : std::filesystem::directory_iterator("/dev/shm", error))
            {
                const std::string strFile = entry.path().filename().string();
                if (strFile.starts_with("jack_sem.") && strFile.find(strPart) != std::string::npos)
                    std::filesystem::remove(entry.path(), error);
            }
        }
        if (m_fdLock >= 0)
        {
            ::close(m_fdLock);
            m_fdLock = -1;
        }
    }

    const std::string& Name() const { return m_strName; }

    // What jackd printed.
    std::string Log() const
    {
        std::ifstream file(m_logPath);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

private:
    enum class Started
    {
        Yes,
        NameTaken, // the server ended at once: another one had just taken its name
        No,
    };

    static constexpr int kNameSlots = 4;

    std::string NameOfSlot(int nSlot) const { return m_strBase + "-" + std::to_string(nSlot); }

    bool Running() const
    {
        return jack_test::Output("jack_wait --check --server '" + m_strName + "' 2>/dev/null")
            .starts_with("running");
    }

    // Starts the server under m_strName and waits until it accepts clients or `end`.
    Started Spawn(std::chrono::steady_clock::time_point end)
    {
        // 256 frames at 48 kHz: a cycle every 5.3 ms. Root in a container gets no realtime.
        // Synchronous: a client slowed down by a loaded machine (or a sanitizer) delays the cycle
        // instead of missing it, so no test loses messages to a late cycle.
        m_pid =
            jack_test::Spawn({"jackd", "--no-realtime", "--sync", "--timeout", "5000", "--name", m_strName,
                              "-d", "dummy", "--rate", "48000", "--period", "256", "--wait", "5333"},
                             -1, -1, m_logPath.string());
        if (m_pid <= 0)
            return Started::No;
        // Should the test die: the server is ended when that process id is still this server,
        // and its semaphores and log go with it.
        const std::string strPid = std::to_string(m_pid);
        m_cleanup.Watch("if tr '\\0' ' ' </proc/" + strPid + "/cmdline 2>/dev/null | grep -qF -- " +
                        CCrashCleanup::Quoted("--name " + m_strName + " ") + "; then kill -TERM " + strPid +
                        "; i=0; while kill -0 " + strPid + " 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; " +
                        "i=$((i+1)); done; kill -KILL " + strPid +
                        " 2>/dev/null; fi; rm -f /dev/shm/jack_sem.*_" + m_strName + "_* " +
                        CCrashCleanup::Quoted(m_logPath.string()));
        while (std::chrono::steady_clock::now() < end)
        {
            int nStatus = 0;
            if (::waitpid(m_pid, &nStatus, WNOHANG) == m_pid)
            {
                m_pid = -1;
                m_cleanup.Dismiss();
                return Running() ? Started::NameTaken : Started::No;
            }
            if (Running())
                return Started::Yes;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return Started::No;
    }

    // Takes the machine's JACK test lock, waiting until `end` at the most.
    bool Lock(std::chrono::steady_clock::time_point end)
    {
        const std::filesystem::path lockPath =
            std::filesystem::temp_directory_path() / "sorvantine-jack-tests.lock";
        m_fdLock = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fdLock < 0)
            return false;
        while (::flock(m_fdLock, LOCK_EX | LOCK_NB) != 0)
        {
            if (std::chrono::steady_clock::now() >= end)
            {
                ::close(m_fdLock);
                m_fdLock = -1;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::string m_strBase; // the prefix of the server names
    std::string m_strName;
    std::filesystem::path m_logPath;
    std::optional<std::string> m_previous;
    pid_t m_pid = -1;
    int m_fdLock = -1;
    CCrashCleanup m_cleanup; // while the server runs
};

class CJackMidiSender
{
public:
    CJackMidiSender() { ::signal(SIGPIPE, SIG_IGN); }
    ~CJackMidiSender()
    {
        if (m_fdIn >= 0)
        {
            Command("quit");
            ::close(m_fdIn);
        }
        if (m_pid > 0)
        {
            // It ends on "quit"; a stuck one is ended after a while.
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            int nStatus = 0;
            while (::waitpid(m_pid, &nStatus, WNOHANG) == 0 && std::chrono::steady_clock::now() < end)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (::waitpid(m_pid, &nStatus, WNOHANG) == 0)
                jack_test::Terminate(m_pid);
        }
        if (m_fdOut >= 0)
            ::close(m_fdOut);
    }
    CJackMidiSender(const CJackMidiSender&) = delete;
    CJackMidiSender& operator=(const CJackMidiSender&) = delete;

    // Registers the port strClient:strPort on the process's JACK server; true once it exists.
    bool Start(const std::string& strClient, const std::string& strPort)
    {
        int aIn[2] = {-1, -1};
        int aOut[2] = {-1, -1};
        if (::pipe2(aIn, O_CLOEXEC) != 0 || ::pipe2(aOut, O_CLOEXEC) != 0)
            return false;
        const std::filesystem::path tool =
            std::filesystem::canonical("/proc/self/exe").parent_path() / "jack-midi-sender";
        m_pid = jack_test::Spawn({tool.string(), strClient, strPort}, aIn[0], aOut[1], "");
        ::close(aIn[0]);
        ::close(aOut[1]);
        m_fdIn = aIn[1];
        m_fdOut = aOut[0];
        const std::optional<std::string> ready = ReadLine(std::chrono::seconds(10));
        if (m_pid <= 0 || !ready || !ready->starts_with("ready "))
            return false;
        m_strPortName = ready->substr(6);
        return true;
    }

    // The port's full name as JACK lists it ("client:port").
    const std::string& PortName() const { return m_strPortName; }

    // Queues one message; it goes out in one of the next cycles.
    bool Send(std::initializer_list<std::uint8_t> bytes) { return Command("send " + Hex(bytes)); }
    // Queues the message nCount times (at most 64 a cycle, so a large count streams for a while).
    bool Repeat(unsigned nCount, std::initializer_list<std::uint8_t> bytes)
    {
        return Command("repeat " + std::to_string(nCount) + " " + Hex(bytes));
    }
    // Waits until everything queued has reached the connected ports.
    bool Sync(std::chrono::milliseconds timeout = std::chrono::seconds(20))
    {
        if (!Command("sync"))
            return false;
        const std::optional<std::string> answer = ReadLine(timeout);
        return answer && *answer == "synced";
    }

private:
    static std::string Hex(std::initializer_list<std::uint8_t> bytes)
    {
        std::string strHex;
        for (const std::uint8_t nByte : bytes)
        {
            char sz[4];
            std::snprintf(sz, sizeof(sz), "%02x ", nByte);
            strHex += sz;
        }
        return strHex;
    }

    bool Command(const std::string& strLine)
    {
        const std::string strText = strLine + "\n";
        return m_fdIn >= 0 &&
               ::write(m_fdIn, strText.data(), strText.size()) == static_cast<ssize_t>(strText.size());
    }

    std::optional<std::string> ReadLine(std::chrono::milliseconds timeout)
    {
        const auto end = std::chrono::steady_clock::now() + timeout;
        for (;;)
        {
            if (const std::size_t nEnd = m_strPending.find('\n'); nEnd != std::string::npos)
            {
                std::string strLine = m_strPending.substr(0, nEnd);
                m_strPending.erase(0, nEnd + 1);
                return strLine;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            pollfd fd{m_fdOut, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
            char buffer[256];
            const ssize_t n = ::read(m_fdOut, buffer, sizeof(buffer));
            if (n <= 0)
                return std::nullopt;
            m_strPending.append(buffer, static_cast<std::size_t>(n));
        }
    }

    pid_t m_pid = -1;
    int m_fdIn = -1;
    int m_fdOut = -1;
    std::string m_strPending;
    std::string m_strPortName;
};
