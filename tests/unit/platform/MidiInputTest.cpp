// MIDI input on real ports: each test runs its own JACK server (dummy driver) and sends through
// a MIDI output port of the jack-midi-sender tool.
#include "support/JackServer.h"

#include "platform/MidiInput.h"
#include "platform/UiThread.h"

#include <gtest/gtest.h>

#include <atomic>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;
using platform::MidiInputStatus;
using platform::MidiShortMessage;

// What the callback received, and on which threads.
class CReceived
{
public:
    platform::MidiInputCallback Callback()
    {
        return [this](MidiShortMessage message)
        {
            {
                std::lock_guard lock(m_mutex);
                m_aMessages.push_back(message);
                m_bOffTestThread = m_bOffTestThread && std::this_thread::get_id() != m_testThread;
            }
            m_arrived.notify_all();
        };
    }

    bool WaitFor(std::size_t nCount, std::chrono::milliseconds timeout = 10s)
    {
        std::unique_lock lock(m_mutex);
        return m_arrived.wait_for(lock, timeout, [&] { return m_aMessages.size() >= nCount; });
    }

    std::vector<MidiShortMessage> Bytes() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<MidiShortMessage> aBytes = m_aMessages;
        for (MidiShortMessage& message : aBytes)
            message.nTime = 0;
        return aBytes;
    }

    bool OffTestThread() const
    {
        std::lock_guard lock(m_mutex);
        return m_bOffTestThread;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<MidiShortMessage> m_aMessages;
    const std::thread::id m_testThread = std::this_thread::get_id();
    bool m_bOffTestThread = true;
};

class MidiInputOnJack : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_server.Start()) << m_server.Log();
        ASSERT_TRUE(m_sender.Start("sorvantine-test-sender", "keys"));
        ASSERT_EQ(m_sender.PortName(), "sorvantine-test-sender:keys");
    }

    // The device number of the sender's port in the service's list.
    std::optional<unsigned> SenderDevice()
    {
        const unsigned nCount = m_pService->GetDeviceCount();
        for (unsigned n = 0; n < nCount; ++n)
            if (m_pService->GetProductName(n) == m_sender.PortName())
                return n;
        return std::nullopt;
    }

    platform::MidiInputOpenResult OpenSender(CReceived& received)
    {
        const std::optional<unsigned> nDevice = SenderDevice();
        if (!nDevice)
            return {};
        return m_pService->Open(*nDevice, received.Callback());
    }

    CJackServer m_server;
    CJackMidiSender m_sender;
    std::unique_ptr<platform::IMidiInputService> m_pService = platform::CreateMidiInputService();
};

std::vector<std::string> ProductNames(platform::IMidiInputService& service)
{
    std::vector<std::string> aNames;
    const unsigned nCount = service.GetDeviceCount();
    for (unsigned n = 0; n < nCount; ++n)
        aNames.push_back(service.GetProductName(n).value_or("(none)"));
    EXPECT_EQ(service.GetProductName(nCount), std::nullopt);
    return aNames;
}

// The service looks for a JACK server at every count: its ports once it runs, the ALSA
// sequencer's (if any) again once it has gone.
TEST(MidiInputService, ListsTheJackPortsWhileAServerRuns)
{
    CJackServer server;
    auto pService = platform::CreateMidiInputService();
    const std::vector<std::string> aWithoutJack = ProductNames(*pService);
    ASSERT_TRUE(server.Start()) << server.Log();
    {
        CJackMidiSender sender;
        ASSERT_TRUE(sender.Start("sorvantine-test-sender", "pads"));
        EXPECT_EQ(ProductNames(*pService), std::vector<std::string>{"sorvantine-test-sender:pads"});
    }
    server.Stop();
    EXPECT_EQ(ProductNames(*pService), aWithoutJack);
}

TEST_F(MidiInputOnJack, DataMessagesArriveIntactBetweenStartAndReset)
{
    CReceived received;
    auto opened = OpenSender(received);
    ASSERT_EQ(opened.status, MidiInputStatus::Ok);

    // Nothing arrives before Start.
    ASSERT_TRUE(m_sender.Send({0x90, 0x01, 0x01}));
    ASSERT_TRUE(m_sender.Sync());
    std::this_thread::sleep_for(30ms);
    ASSERT_EQ(opened.pInput->Start(), MidiInputStatus::Ok);

    ASSERT_TRUE(m_sender.Send({0x92, 0x3C, 0x64}));
    ASSERT_TRUE(m_sender.Send({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}));
    ASSERT_TRUE(m_sender.Send({0xF8}));
    ASSERT_TRUE(m_sender.Send({0xFE}));
    ASSERT_TRUE(m_sender.Send({0xFA}));
    ASSERT_TRUE(m_sender.Send({0xC2, 0x05}));
    ASSERT_TRUE(m_sender.Send({0xF3, 0x01}));
    ASSERT_TRUE(m_sender.Send({0x90, 0x3C, 0x80})); // malformed
    ASSERT_TRUE(m_sender.Send({0xB1, 0x07, 0x7F}));
    ASSERT_TRUE(m_sender.Sync());
    ASSERT_TRUE(received.WaitFor(4));

    EXPECT_EQ(opened.pInput->Reset(), MidiInputStatus::Ok);
    ASSERT_TRUE(m_sender.Send({0x80, 0x3C, 0x00}));
    ASSERT_TRUE(m_sender.Sync());
    EXPECT_EQ(opened.pInput->Close(), MidiInputStatus::Ok);

    const std::vector<MidiShortMessage> expected = {
        {0x92, 0x3C, 0x64, 0}, {0xC2, 0x05, 0x00, 0}, {0xF3, 0x01, 0x00, 0}, {0xB1, 0x07, 0x7F, 0}};
    EXPECT_EQ(received.Bytes(), expected);
    EXPECT_TRUE(received.OffTestThread());
    EXPECT_EQ(opened.pInput->Start(), MidiInputStatus::Failed);
    EXPECT_EQ(opened.pInput->Close(), MidiInputStatus::Failed);
}

TEST_F(MidiInputOnJack, OpeningADeviceNumberPastTheEndFails)
{
    const unsigned nCount = m_pService->GetDeviceCount();
    ASSERT_GE(nCount, 1u);
    CReceived received;
    for (const unsigned nDevice : {nCount, nCount + 7})
    {
        auto opened = m_pService->Open(nDevice, received.Callback());
        EXPECT_EQ(opened.status, MidiInputStatus::BadDevice) << nDevice;
        EXPECT_FALSE(opened.pInput);
    }
}

// JACK's library crashes when a client of a server that has gone is closed; the port is left
// to the dead server instead, and the next count finds no JACK port.
TEST_F(MidiInputOnJack, ServerEndingUnderAnOpenPortLeavesCloseSafe)
{
    CReceived received;
    auto opened = OpenSender(received);
    ASSERT_EQ(opened.status, MidiInputStatus::Ok);
    ASSERT_EQ(opened.pInput->Start(), MidiInputStatus::Ok);
    m_server.Stop();
    EXPECT_EQ(opened.pInput->Reset(), MidiInputStatus::Ok);
    EXPECT_EQ(opened.pInput->Close(), MidiInputStatus::Ok);
    EXPECT_EQ(SenderDevice(), std::nullopt);
}

// Reset (and Close, which may have to keep a client whose server seems gone) returns only once
// a callback already running has returned: what the callback uses may go right after.
TEST_F(MidiInputOnJack, ResetReturnsOnceARunningCallbackHasReturned)
{
    std::atomic<bool> bEntered{false};
    std::atomic<bool> bReturned{false};
    const std::optional<unsigned> nDevice = SenderDevice();
    ASSERT_TRUE(nDevice);
    auto opened = m_pService->Open(*nDevice,
                                   [&](MidiShortMessage)
                                   {
                                       if (bEntered.exchange(true))
                                           return;
                                       std::this_thread::sleep_for(300ms);
                                       bReturned = true;
                                   });
    ASSERT_EQ(opened.status, MidiInputStatus::Ok);
    ASSERT_EQ(opened.pInput->Start(), MidiInputStatus::Ok);
    ASSERT_TRUE(m_sender.Send({0x90, 0x3C, 0x64}));
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!bEntered && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    ASSERT_TRUE(bEntered);
    EXPECT_EQ(opened.pInput->Reset(), MidiInputStatus::Ok);
    EXPECT_TRUE(bReturned);
    EXPECT_EQ(opened.pInput->Close(), MidiInputStatus::Ok);
}

// The callback hands each message to the user-interface thread as the program does; closing
// while messages stream in returns promptly, and nothing arrives after it.
TEST_F(MidiInputOnJack, CloseWhileMessagesStreamInReturns)
{
    platform::CPumpedUiThread uiThread;
    std::vector<MidiShortMessage> aShown; // user-interface thread only
    const std::optional<unsigned> nDevice = SenderDevice();
    ASSERT_TRUE(nDevice);
    auto opened = m_pService->Open(*nDevice, [&uiThread, &aShown](MidiShortMessage message)
                                   { uiThread.Post([&aShown, message] { aShown.push_back(message); }); });
    ASSERT_EQ(opened.status, MidiInputStatus::Ok);
    ASSERT_EQ(opened.pInput->Start(), MidiInputStatus::Ok);
    ASSERT_TRUE(m_sender.Repeat(200000, {0xB0, 0x07, 0x40}));
    ASSERT_TRUE(uiThread.PumpUntil([&] { return aShown.size() >= 500; }, 10s));

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(opened.pInput->Reset(), MidiInputStatus::Ok);
    EXPECT_EQ(opened.pInput->Close(), MidiInputStatus::Ok);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);

    uiThread.Pump();
    const std::size_t nShown = aShown.size();
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(uiThread.Pump(), 0u);
    EXPECT_EQ(aShown.size(), nShown);
    for (const MidiShortMessage& message : aShown)
        ASSERT_EQ(message, (MidiShortMessage{0xB0, 0x07, 0x40, message.nTime}));
}

} // namespace
