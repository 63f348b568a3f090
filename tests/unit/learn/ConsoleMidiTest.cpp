// The console's MIDI output: the bytes of the midi command, the message a touch sends, and both
// arriving on a real port of a JACK server of the test's own.
#include "ConsoleMidi.h"
#include "support/ConsoleProcess.h"
#include "support/JackServer.h"

#include "platform/MidiInput.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <sstream>

namespace
{

using namespace std::chrono_literals;
using platform::MidiShortMessage;

TEST(ConsoleMidiBytes, HexBytesWithOrWithoutBlanks)
{
    std::string strError;
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(sim::ParseMidiBytes("92 3c 64", strError), (Bytes{0x92, 0x3C, 0x64}));
    EXPECT_EQ(sim::ParseMidiBytes("F8", strError), (Bytes{0xF8}));
    EXPECT_EQ(sim::ParseMidiBytes(" f07e7f0601f7 ", strError), (Bytes{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    for (const char* pszWrong : {"", "  ", "9", "92 3", "9 23", "0x92", "92,3c"})
    {
        strError.clear();
        EXPECT_EQ(sim::ParseMidiBytes(pszWrong, strError), std::nullopt) << pszWrong;
        EXPECT_FALSE(strError.empty()) << pszWrong;
    }
    EXPECT_TRUE(sim::ParseMidiBytes(std::string(2 * sim::kMaxMidiBytes, '0'), strError));
    EXPECT_FALSE(sim::ParseMidiBytes(std::string(2 * sim::kMaxMidiBytes + 2, '0'), strError));
}

// Each slot's user message when there is one, else the factory message; the released message
// for state 0 only.
TEST(ConsoleMidiBytes, ATouchSendsTheSlotOfItsState)
{
    sim::DriverControl control;
    control.nFactoryPressed = 0x90227F;
    control.nFactoryReleased = 0x902200;
    EXPECT_EQ(sim::TouchedMessage(control, 127), 0x90227Fu);
    EXPECT_EQ(sim::TouchedMessage(control, 1), 0x90227Fu);
    EXPECT_EQ(sim::TouchedMessage(control, 0), 0x902200u);
    control.userPressed = {true, 0xB10740, 3};
    EXPECT_EQ(sim::TouchedMessage(control, 2), 0xB10740u);
    EXPECT_EQ(sim::TouchedMessage(control, 0), 0x902200u);
    control.userReleased = {true, 0xC30500, 3};
    EXPECT_EQ(sim::TouchedMessage(control, 0), 0xC30500u);

    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(sim::MessageBytes(0x923C64), (Bytes{0x92, 0x3C, 0x64}));
    EXPECT_EQ(sim::MessageBytes(0xC30500), (Bytes{0xC3, 0x05}));
    EXPECT_EQ(sim::MessageBytes(0xDF4000), (Bytes{0xDF, 0x40}));
    EXPECT_EQ(sim::MessageBytes(0xE00040), (Bytes{0xE0, 0x00, 0x40}));
}

// What arrives on an input port.
class CArrivals
{
public:
    platform::MidiInputCallback Callback()
    {
        return [this](MidiShortMessage message)
        {
            message.nTime = 0;
            {
                std::lock_guard lock(m_mutex);
                m_aMessages.push_back(message);
            }
            m_arrived.notify_all();
        };
    }
    bool WaitFor(std::size_t nCount, std::chrono::milliseconds timeout = 10s)
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, timeout, [&] { return m_aMessages.size() >= nCount; });
    }
    std::vector<MidiShortMessage> Take()
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_aMessages, {});
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<MidiShortMessage> m_aMessages;
};

class ConsoleMidiOnJack : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start()) << m_server.Log();
        ASSERT_TRUE(m_console.Serve("belvik,ardo"));
    }

    // The input device named strName, opened and started.
    std::unique_ptr<platform::IMidiInput> Listen(const std::string& strName, CArrivals& arrivals)
    {
        const unsigned nCount = m_pService->GetDeviceCount();
        for (unsigned n = 0; n < nCount; ++n)
        {
            if (m_pService->GetProductName(n) != strName)
                continue;
            auto opened = m_pService->Open(n, arrivals.Callback());
            if (opened.status != platform::MidiInputStatus::Ok ||
                opened.pInput->Start() != platform::MidiInputStatus::Ok)
                return nullptr;
            return std::move(opened.pInput);
        }
        return nullptr;
    }

    std::string DriverIndex(const std::string& strEvent)
    {
        EXPECT_EQ(m_console.Run("controls belvik"), 0);
        std::istringstream lines(m_console.Output());
        for (std::string strLine; std::getline(lines, strLine);)
            if (strLine.starts_with(strEvent + "\t"))
                return strLine.substr(strLine.rfind('\t') + 1);
        ADD_FAILURE() << "no control " << strEvent;
        return {};
    }

    CJackServer m_server;
    CConsoleProcess m_console;
    std::unique_ptr<platform::IMidiInputService> m_pService = platform::CreateMidiInputService();
};

TEST_F(ConsoleMidiOnJack, EachDeviceHasAPortNamedAfterItsDisplayText)
{
    std::vector<std::string> aNames;
    const unsigned nCount = m_pService->GetDeviceCount();
    for (unsigned n = 0; n < nCount; ++n)
        aNames.push_back(m_pService->GetProductName(n).value_or("?"));
    EXPECT_EQ(aNames, (std::vector<std::string>{"sorvantine-console:Velmaran Mixdeck Belvik (1)",
                                                "sorvantine-console:Velmaran Mixdeck Ardo (2)"}));
    // A device plugged later gets its port as well.
    ASSERT_EQ(m_console.Run("plug ardo"), 0);
    EXPECT_EQ(m_pService->GetDeviceCount(), 3u);
    EXPECT_EQ(m_pService->GetProductName(2), "sorvantine-console:Velmaran Mixdeck Ardo (3)");
}

TEST_F(ConsoleMidiOnJack, TheMidiCommandSendsItsBytesFromTheDevicesPortOnly)
{
    CArrivals belvik;
    CArrivals ardo;
    const auto pBelvik = Listen("sorvantine-console:Velmaran Mixdeck Belvik (1)", belvik);
    const auto pArdo = Listen("sorvantine-console:Velmaran Mixdeck Ardo (2)", ardo);
    ASSERT_TRUE(pBelvik && pArdo);
    ASSERT_EQ(m_console.Run("midi 1 \"92 3c 64\""), 0) << m_console.Output();
    // The answer: the send time and the server's period, 256 frames at 48 kHz.
    EXPECT_NE(m_console.Output().find(" 256 48000"), std::string::npos) << m_console.Output();
    ASSERT_EQ(m_console.Run("midi 2 c105"), 0);
    ASSERT_TRUE(belvik.WaitFor(1));
    ASSERT_TRUE(ardo.WaitFor(1));
    EXPECT_EQ(belvik.Take(), (std::vector<MidiShortMessage>{{0x92, 0x3C, 0x64, 0}}));
    EXPECT_EQ(ardo.Take(), (std::vector<MidiShortMessage>{{0xC1, 0x05, 0x00, 0}}));

    // Repeated and spread out, every message arrives, in order with what follows.
    ASSERT_EQ(m_console.Run("midi 1 \"b0 07 01\" --repeat 3000 --over 300"), 0) << m_console.Output();
    ASSERT_EQ(m_console.Run("midi 1 \"80 3c 00\""), 0);
    ASSERT_TRUE(belvik.WaitFor(3001)) << belvik.Take().size() << " of 3001 arrived\n" << m_server.Log();
    std::this_thread::sleep_for(50ms);
    const auto aFlood = belvik.Take();
    ASSERT_EQ(aFlood.size(), 3001u);
    EXPECT_EQ(aFlood.front(), (MidiShortMessage{0xB0, 0x07, 0x01, 0}));
    EXPECT_EQ(aFlood.back(), (MidiShortMessage{0x80, 0x3C, 0x00, 0}));

    EXPECT_EQ(m_console.Run("midi 3 \"90 01 01\""), 2);
    EXPECT_EQ(m_console.Run("midi 1 \"90 0\""), 2);
    EXPECT_EQ(m_console.Run("midi 1 \"90 01 01\" --repeat 0"), 2);
    ASSERT_EQ(m_console.Run("unplug 2"), 0);
    EXPECT_EQ(m_console.Run("midi 2 \"90 01 01\""), 1);
    EXPECT_NE(m_console.Output().find("unplugged"), std::string::npos);
}

TEST_F(ConsoleMidiOnJack, ATouchSendsTheDriversMessageForTheControl)
{
    CArrivals arrivals;
    const auto pInput = Listen("sorvantine-console:Velmaran Mixdeck Belvik (1)", arrivals);
    ASSERT_TRUE(pInput);
    const std::string strIndex = DriverIndex("PLAY_PAUSE 1");
    ASSERT_EQ(m_console.Run("table 1"), 0);
    const std::string strTable = m_console.Output();
    // The factory pair of a button: Note On, pressed 7f, released 00.
    const std::size_t nLine = strTable.find("\n" + strIndex + "  factory ");
    ASSERT_NE(nLine, std::string::npos);
    const std::string strFactory = strTable.substr(nLine + 1 + strIndex.size() + 10, 8);
    const auto nStatus = static_cast<std::uint8_t>(std::stoi(strFactory.substr(0, 2), nullptr, 16));
    const auto nData1 = static_cast<std::uint8_t>(std::stoi(strFactory.substr(3, 2), nullptr, 16));

    ASSERT_EQ(m_console.Run("touch \"PLAY_PAUSE 1\" 127"), 0);
    ASSERT_EQ(m_console.Run("touch \"PLAY_PAUSE 1\" 0"), 0);
    ASSERT_EQ(m_console.Run("map 1 " + strIndex + " \"b2 10 41\" -"), 0);
    ASSERT_EQ(m_console.Run("touch \"PLAY_PAUSE 1\" 1"), 0);
    ASSERT_EQ(m_console.Run("touch \"PLAY_PAUSE 1\" 0"), 0);
    ASSERT_TRUE(arrivals.WaitFor(4));
    EXPECT_EQ(arrivals.Take(), (std::vector<MidiShortMessage>{{nStatus, nData1, 0x7F, 0},
                                                              {nStatus, nData1, 0x00, 0},
                                                              {0xB2, 0x10, 0x41, 0},
                                                              {nStatus, nData1, 0x00, 0}}));
}

// A test process that dies without its destructors (killed here) leaves neither its console
// nor its JACK server running: the watchers of the test support stop both.
TEST(TestProcesses, TheConsoleAndServerOfATestThatDiesAreStopped)
{
    int aPipe[2] = {-1, -1};
    ASSERT_EQ(::pipe(aPipe), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0)
    {
        ::close(aPipe[0]);
        CJackServer server;
        CConsoleProcess console;
        std::string strStarted = "failed\n";
        if (server.Start() && console.Serve("belvik"))
            strStarted = server.Name() + "\n" + console.Folder().string() + "\n";
        [[maybe_unused]] const ssize_t n = ::write(aPipe[1], strStarted.data(), strStarted.size());
        ::kill(::getpid(), SIGKILL);
    }
    ::close(aPipe[1]);
    std::string strStarted;
    char buffer[512];
    for (ssize_t n = 0; (n = ::read(aPipe[0], buffer, sizeof(buffer))) > 0;)
        strStarted.append(buffer, static_cast<std::size_t>(n));
    ::close(aPipe[0]);
    int nStatus = 0;
    ASSERT_EQ(::waitpid(pid, &nStatus, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGKILL);
    std::istringstream lines(strStarted);
    std::string strServer;
    std::string strFolder;
    std::getline(lines, strServer);
    std::getline(lines, strFolder);
    ASSERT_FALSE(strFolder.empty()) << strStarted;

    const auto end = std::chrono::steady_clock::now() + 15s;
    const auto serverRuns = [&]
    {
        return jack_test::Output("jack_wait --check --server '" + strServer + "' 2>/dev/null")
            .starts_with("running");
    };
    while ((std::filesystem::exists(strFolder) || serverRuns()) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(std::filesystem::exists(strFolder));
    EXPECT_FALSE(serverRuns());
}

} // namespace
