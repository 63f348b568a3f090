#include "platform/MidiInput.h"
#include "platform/ScriptedMidiInput.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace
{

using platform::MidiInputStatus;
using platform::MidiShortMessage;

std::optional<MidiShortMessage> Message(std::uint8_t nStatus, std::uint8_t nData1, std::uint8_t nData2)
{
    return MidiShortMessage{nStatus, nData1, nData2, 0};
}

TEST(MidiShortMessages, OnlyCompleteDataMessagesAreDelivered)
{
    const struct
    {
        std::vector<std::uint8_t> bytes;
        std::optional<MidiShortMessage> expected;
    } cases[] = {
        {{0x92, 0x3C, 0x64}, Message(0x92, 0x3C, 0x64)},
        {{0x80, 0x00, 0x00}, Message(0x80, 0x00, 0x00)},
        {{0xB0, 0x07, 0x7F}, Message(0xB0, 0x07, 0x7F)},
        {{0xC5, 0x07}, Message(0xC5, 0x07, 0x00)},
        {{0xDF, 0x40}, Message(0xDF, 0x40, 0x00)},
        {{0xEF, 0x00, 0x40}, Message(0xEF, 0x00, 0x40)},
        {{0xF1, 0x23}, Message(0xF1, 0x23, 0x00)},
        {{0xF2, 0x10, 0x20}, Message(0xF2, 0x10, 0x20)},
        {{0xF3, 0x05}, Message(0xF3, 0x05, 0x00)},
        {{0xF6}, Message(0xF6, 0x00, 0x00)},
        // System exclusive and real-time bytes.
        {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, std::nullopt},
        {{0xF7}, std::nullopt},
        {{0xF8}, std::nullopt},
        {{0xFA}, std::nullopt},
        {{0xFE}, std::nullopt},
        {{0xFF}, std::nullopt},
        // Malformed: wrong length, data byte with the top bit, no status.
        {{0x90, 0x3C}, std::nullopt},
        {{0x90, 0x3C, 0x64, 0x00}, std::nullopt},
        {{0xC0}, std::nullopt},
        {{0x90, 0xBC, 0x64}, std::nullopt},
        {{0x90, 0x3C, 0x80}, std::nullopt},
        {{0x3C, 0x64}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto& c : cases)
    {
        std::string strBytes;
        for (const std::uint8_t n : c.bytes)
            strBytes += std::to_string(n) + " ";
        EXPECT_EQ(platform::ShortMessageFromBytes(c.bytes), c.expected) << strBytes;
    }
    EXPECT_EQ(platform::ShortMessageFromBytes(std::vector<std::uint8_t>{0x90, 1, 2}, 1234)->nTime, 1234u);
}

TEST(MidiShortMessages, PackedMessagesKeepOnlyTheirOwnBytes)
{
    const struct
    {
        std::uint32_t nPacked;
        std::optional<MidiShortMessage> expected;
    } cases[] = {
        {0x00643C92, Message(0x92, 0x3C, 0x64)},
        {0xFF643C92, Message(0x92, 0x3C, 0x64)},
        {0x00550AC0, Message(0xC0, 0x0A, 0x00)}, // program change: the third byte is not its own
        {0x00FFFFF6, Message(0xF6, 0x00, 0x00)},
        {0x000000F8, std::nullopt},
        {0x000000FE, std::nullopt},
        {0x000000F0, std::nullopt},
        {0x00803C90, std::nullopt},
        {0x00643C12, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ShortMessageFromPacked(c.nPacked), c.expected) << std::hex << c.nPacked;
}

// The fake service a consumer's tests use: bytes pushed reach the started port's callback on
// another thread, only while it is started, and a device is open once at a time.
TEST(ScriptedMidiInputs, PushedBytesReachTheStartedPortOnly)
{
    platform::CScriptedMidiInputs service({"Velmaran Mixdeck Belvik", std::nullopt});
    EXPECT_EQ(service.GetDeviceCount(), 2u);
    EXPECT_EQ(service.GetProductName(0), "Velmaran Mixdeck Belvik");
    EXPECT_EQ(service.GetProductName(1), std::nullopt);
    EXPECT_EQ(service.GetProductName(2), std::nullopt);

    std::mutex mutex;
    std::vector<MidiShortMessage> aReceived;
    std::vector<std::thread::id> aThreads;
    auto opened = service.Open(0,
                               [&](MidiShortMessage message)
                               {
                                   std::lock_guard lock(mutex);
                                   aReceived.push_back(message);
                                   aThreads.push_back(std::this_thread::get_id());
                               });
    ASSERT_EQ(opened.status, MidiInputStatus::Ok);
    const std::uint8_t note[] = {0x92, 0x3C, 0x64};
    EXPECT_FALSE(service.Push(0, note)); // not started
    EXPECT_EQ(opened.pInput->Start(), MidiInputStatus::Ok);
    EXPECT_TRUE(service.Push(0, note));
    const std::uint8_t clock[] = {0xF8};
    EXPECT_FALSE(service.Push(0, clock));
    EXPECT_FALSE(service.Push(1, note)); // not open

    EXPECT_EQ(service.Open(0, [](MidiShortMessage) {}).status, MidiInputStatus::Unavailable);
    EXPECT_EQ(service.Open(2, [](MidiShortMessage) {}).status, MidiInputStatus::BadDevice);
    service.FailNextOpen(MidiInputStatus::Failed);
    EXPECT_EQ(service.Open(1, [](MidiShortMessage) {}).status, MidiInputStatus::Failed);
    EXPECT_FALSE(service.IsOpen(1));

    EXPECT_EQ(opened.pInput->Reset(), MidiInputStatus::Ok);
    EXPECT_FALSE(service.Push(0, note));
    EXPECT_EQ(opened.pInput->Close(), MidiInputStatus::Ok);
    EXPECT_FALSE(service.IsOpen(0));
    EXPECT_EQ(opened.pInput->Start(), MidiInputStatus::Failed);

    EXPECT_EQ(aReceived, std::vector{*Message(0x92, 0x3C, 0x64)});
    EXPECT_NE(aThreads.at(0), std::this_thread::get_id());
    const std::vector<std::string> expectedCalls = {"open 0", "start 0", "open 0", "open 2",
                                                    "open 1", "reset 0", "close 0"};
    EXPECT_EQ(service.Calls(), expectedCalls);
}

} // namespace
