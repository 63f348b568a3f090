// jack-midi-sender CLIENT PORT: a JACK client with one MIDI output port that sends the bytes a
// test writes to its standard input, one message a line. It runs as a process of its own, so
// that the sender's thread never shares the test's address space (ThreadSanitizer cannot see
// JACK's own synchronisation between two clients of one process).
//
// Prints "ready CLIENT:PORT" once the port is registered (the name JACK gave it), then reads:
//   send HH HH ...          one message of these hex bytes
//   repeat N HH HH ...      the same message N times, at most kPerCycle a cycle
//   sync                    answers "synced" once everything queued has gone out
//   quit                    ends (as does the end of the input)
// An unreadable line is answered with "error".
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr std::size_t kPerCycle = 64;

struct Sender
{
    jack_port_t* pPort = nullptr;
    std::mutex mutex;
    std::deque<std::vector<std::uint8_t>> aQueue; // guarded by mutex
    std::atomic<std::uint64_t> nCycles{0};
};

// JACK's process thread: never waits for the main thread; a cycle that finds the queue busy
// sends nothing.
int Process(jack_nframes_t nFrames, void* pArg)
{
    auto* pSender = static_cast<Sender*>(pArg);
    void* pBuffer = jack_port_get_buffer(pSender->pPort, nFrames);
    jack_midi_clear_buffer(pBuffer);
    std::unique_lock lock(pSender->mutex, std::try_to_lock);
    if (lock.owns_lock())
    {
        for (jack_nframes_t nTime = 0; nTime < kPerCycle && nTime < nFrames && !pSender->aQueue.empty();
             ++nTime)
        {
            const std::vector<std::uint8_t>& message = pSender->aQueue.front();
            if (jack_midi_event_write(pBuffer, nTime, message.data(), message.size()) != 0)
                break;
            pSender->aQueue.pop_front();
        }
    }
    pSender->nCycles.fetch_add(1, std::memory_order_release);
    return 0;
}

bool ParseBytes(std::istringstream& words, std::vector<std::uint8_t>& bytes)
{
    std::string word;
    while (words >> word)
    {
        std::size_t nUsed = 0;
        unsigned long nValue = 0;
        try
        {
            nValue = std::stoul(word, &nUsed, 16);
        }
        catch (const std::exception&)
        {
            return false;
        }
        if (nUsed != word.size() || nValue > 0xFF)
            return false;
        bytes.push_back(static_cast<std::uint8_t>(nValue));
    }
    return !bytes.empty();
}

// Waits until the queue is empty and two more cycles have run, so that the last messages
// reached the connected ports.
void Sync(Sender& sender)
{
    for (;;)
    {
        {
            std::lock_guard lock(sender.mutex);
            if (sender.aQueue.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const std::uint64_t nAfter = sender.nCycles.load(std::memory_order_acquire) + 2;
    while (sender.nCycles.load(std::memory_order_acquire) < nAfter)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: jack-midi-sender CLIENT PORT\n");
        return 2;
    }
    jack_status_t status{};
    jack_client_t* pClient = jack_client_open(argv[1], JackNoStartServer, &status);
    if (!pClient)
    {
        std::printf("error: no JACK server (status 0x%x)\n", static_cast<unsigned>(status));
        return 1;
    }
    Sender sender;
    sender.pPort = jack_port_register(pClient, argv[2], JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    if (!sender.pPort || jack_set_process_callback(pClient, &Process, &sender) != 0 ||
        jack_activate(pClient) != 0)
    {
        std::printf("error: cannot register the port\n");
        jack_client_close(pClient);
        return 1;
    }
    std::printf("ready %s\n", jack_port_name(sender.pPort));
    std::fflush(stdout);

    std::string line;
    while (std::getline(std::cin, line))
    {
        std::istringstream words(line);
        std::string command;
        words >> command;
        if (command == "quit")
            break;
        if (command == "sync")
        {
            Sync(sender);
            std::printf("synced\n");
            std::fflush(stdout);
            continue;
        }
        unsigned long nCount = 1;
        if (command == "repeat" && !(words >> nCount))
            command.clear();
        std::vector<std::uint8_t> bytes;
        if ((command != "send" && command != "repeat") || !ParseBytes(words, bytes))
        {
            std::printf("error\n");
            std::fflush(stdout);
            continue;
        }
        std::lock_guard lock(sender.mutex);
        for (unsigned long i = 0; i < nCount; ++i)
            sender.aQueue.push_back(bytes);
    }
    jack_client_close(pClient);
    return 0;
}
