#include "model/MappingChannel.h"
#include "model/ModelTables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace
{

constexpr const char* kLink = "/tmp/fake-driver-link";

struct LoggedRequest
{
    std::uint32_t nCode;
    std::vector<std::uint8_t> in;
    std::size_t nOutSize;
};

// The mapping a driver holds for one control number.
struct DriverSlot
{
    std::uint32_t nFactoryPressed = 0;
    std::uint32_t nFactoryReleased = 0;
    std::optional<std::uint32_t> userPressed;
    std::optional<std::uint32_t> userReleased;
    std::optional<std::uint32_t> forcedLength; // answered as both user lengths instead of 3 / 0
};

// An in-memory driver: answers the three mapping requests from its slots and logs them.
struct FakeDriver
{
    std::map<std::uint32_t, DriverSlot> aSlots;
    std::vector<LoggedRequest> aLog;
    std::vector<platform::DeviceIoMode> aOpens;
    int nOpenChannels = 0;
    bool bOpenFails = false;
    bool bWriteFails = false;
    bool bResetFails = false;
    std::optional<std::uint32_t> readBackLength; // length answered after a write
    bool bWriteIgnored = false;                  // writes succeed and change nothing
    int nUnreadableAnswers = 0;                  // reads answered with a length of 5 before true ones

    // A plausible factory scheme: notes for every number, one channel per 128 numbers.
    DriverSlot& Slot(std::uint32_t nNumber)
    {
        auto it = aSlots.find(nNumber);
        if (it == aSlots.end())
        {
            const std::uint32_t nBase = (0x90u + nNumber / 128) << 16 | (nNumber % 128) << 8;
            it = aSlots.emplace(nNumber, DriverSlot{nBase | 0x7F, nBase, {}, {}, {}}).first;
        }
        return it->second;
    }

    bool Answer(std::uint32_t nCode, std::span<const std::uint8_t> in, std::span<std::uint8_t> out)
    {
        aLog.push_back({nCode, {in.begin(), in.end()}, out.size()});
        if (nCode == kReadControlMapping)
        {
            auto request = MappingReadRecordFromBytes(in);
            if (!request || out.size() != kMappingReadRecordSize)
            {
                return false;
            }
            DriverSlot& slot = Slot(request->nDriverIndex);
            MappingReadRecord answer = *request;
            answer.nFactoryPressed = slot.nFactoryPressed;
            answer.nFactoryReleased = slot.nFactoryReleased;
            const auto forcedLength =
                nUnreadableAnswers > 0 ? std::optional<std::uint32_t>(5) : slot.forcedLength;
            nUnreadableAnswers = std::max(nUnreadableAnswers - 1, 0);
            answer.userPressed = Entry(slot.userPressed, forcedLength);
            answer.userReleased = Entry(slot.userReleased, forcedLength);
            const MappingReadBytes bytes = ToBytes(answer);
            std::copy(bytes.begin(), bytes.end(), out.begin());
            return true;
        }
        if (nCode == kWriteControlMapping)
        {
            auto record = MappingWriteRecordFromBytes(in);
            if (!record || bWriteFails)
            {
                return false;
            }
            if (bWriteIgnored)
            {
                return true;
            }
            DriverSlot& slot = Slot(record->nDriverIndex);
            if (record->pressed.nPresent)
            {
                slot.userPressed = record->pressed.nMessage;
            }
            if (record->released.nPresent)
            {
                slot.userReleased = record->released.nMessage;
            }
            slot.forcedLength = readBackLength;
            return true;
        }
        if (nCode == kResetControlMapping)
        {
            auto record = MappingResetRecordFromBytes(in);
            if (!record || bResetFails)
            {
                return false;
            }
            DriverSlot& slot = Slot(record->nDriverIndex);
            slot.userPressed.reset();
            slot.userReleased.reset();
            return true;
        }
        return false;
    }

    static MappingEntry Entry(std::optional<std::uint32_t> message, std::optional<std::uint32_t> forcedLength)
    {
        MappingEntry entry;
        if (message)
        {
            entry.nPresent = 1;
            entry.nMessage = *message;
            entry.nLength = 3;
        }
        if (forcedLength)
        {
            entry.nLength = *forcedLength;
        }
        return entry;
    }

    std::size_t CountOf(std::uint32_t nCode) const
    {
        return static_cast<std::size_t>(std::count_if(
            aLog.begin(), aLog.end(), [&](const LoggedRequest& r) { return r.nCode == nCode; }));
    }
};

class FakeChannel : public platform::IDeviceIo
{
public:
    explicit FakeChannel(FakeDriver& driver) : m_driver(driver) { ++m_driver.nOpenChannels; }
    ~FakeChannel() override { --m_driver.nOpenChannels; }

    bool Request(std::uint32_t nCode, std::span<const std::uint8_t> in, std::span<std::uint8_t> out,
                 std::uint32_t& nReturned) override
    {
        // in and out may be the same bytes: answer from a copy of the input.
        const std::vector<std::uint8_t> input(in.begin(), in.end());
        const bool bOk = m_driver.Answer(nCode, input, out);
        nReturned = bOk ? static_cast<std::uint32_t>(out.size()) : 0;
        return bOk;
    }

private:
    FakeDriver& m_driver;
};

class MappingChannelTest : public testing::Test
{
protected:
    FakeDriver m_driver;
    std::string m_strLink = kLink;
    std::vector<std::string> m_aOpenedLinks;

    DeviceIoOpener Opener()
    {
        return [this](const std::string& strLink,
                      platform::DeviceIoMode mode) -> std::unique_ptr<platform::IDeviceIo>
        {
            m_aOpenedLinks.push_back(strLink);
            m_driver.aOpens.push_back(mode);
            if (m_driver.bOpenFails || strLink != kLink)
            {
                return nullptr;
            }
            return std::make_unique<FakeChannel>(m_driver);
        };
    }

    CMapState PreparedState(int nModel, bool bDecimalView = true)
    {
        CMapState state;
        state.m_nModel = nModel;
        state.m_bDecimalView = bDecimalView;
        state.SetModelCounts(nModel);
        return state;
    }

    // A build for the device at a position, by default the one device connected.
    BuildResult Build(CMapState& state, DevicePosition device = {0, 1})
    {
        return BuildControlTable(state, m_strLink, Opener(), device);
    }
};

TEST_F(MappingChannelTest, OpenUsesTheLinkItIsGivenEachTime)
{
    auto pFirst = OpenMappingChannel(m_strLink, platform::DeviceIoMode::Build, Opener());
    pFirst.reset();
    auto pSecond = OpenMappingChannel(m_strLink, platform::DeviceIoMode::Edit, Opener());
    EXPECT_TRUE(pSecond);
    EXPECT_EQ(m_aOpenedLinks, (std::vector<std::string>{kLink, kLink}));
    EXPECT_EQ(m_driver.aOpens, (std::vector<platform::DeviceIoMode>{platform::DeviceIoMode::Build,
                                                                    platform::DeviceIoMode::Edit}));

    // No device in use: nothing is opened at all.
    EXPECT_FALSE(OpenMappingChannel("", platform::DeviceIoMode::Edit, Opener()));
    EXPECT_EQ(m_aOpenedLinks.size(), 2u);
}

TEST_F(MappingChannelTest, ReadSendsTheFirstAnswersLengthsInTheSecondStep)
{
    m_driver.Slot(7).userReleased = 0xB50740;
    auto pChannel = OpenMappingChannel(m_strLink, platform::DeviceIoMode::Build, Opener());
    const auto record = ReadControlMapping(pChannel.get(), 7);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->userReleased.nMessage, 0xB50740u);
    EXPECT_EQ(record->userPressed.nPresent, 0);

    ASSERT_EQ(m_driver.aLog.size(), 2u);
    MappingReadBytes first{};
    first[0] = 7;
    MappingReadBytes second = first;
    second[568] = 3;
    for (const auto& request : m_driver.aLog)
    {
        EXPECT_EQ(request.nCode, kReadControlMapping);
        EXPECT_EQ(request.nOutSize, kMappingReadRecordSize);
    }
    EXPECT_EQ(m_driver.aLog[0].in, std::vector<std::uint8_t>(first.begin(), first.end()));
    EXPECT_EQ(m_driver.aLog[1].in, std::vector<std::uint8_t>(second.begin(), second.end()));
}

TEST_F(MappingChannelTest, ReadFailsOnALengthAboveFour)
{
    auto pChannel = OpenMappingChannel(m_strLink, platform::DeviceIoMode::Build, Opener());
    m_driver.Slot(3).forcedLength = 4;
    EXPECT_TRUE(ReadControlMapping(pChannel.get(), 3));
    m_driver.Slot(3).forcedLength = 5;
    m_driver.aLog.clear();
    EXPECT_FALSE(ReadControlMapping(pChannel.get(), 3));
    EXPECT_EQ(m_driver.aLog.size(), 1u);
    m_driver.Slot(3).forcedLength = 0xFFFFFFFF; // unsigned: not a small negative length
    EXPECT_FALSE(ReadControlMapping(pChannel.get(), 3));
}

TEST_F(MappingChannelTest, ReadWithoutChannelGivesTheZeroRecord)
{
    const auto record = ReadControlMapping(nullptr, 9);
    ASSERT_TRUE(record);
    EXPECT_EQ(ToBytes(*record), ToBytes(MakeReadRequest(9)));
}

TEST_F(MappingChannelTest, BuildFillsEveryRowAndList)
{
    CMapState state = PreparedState(0);
    const BuildResult result = Build(state);
    EXPECT_TRUE(result.Built());
    EXPECT_TRUE(result.strError.empty());
    ASSERT_EQ(state.m_aControls.size(), 93u);
    EXPECT_EQ(state.m_aDriverNames.size(), 93u);
    EXPECT_EQ(state.m_aDriverIndices.size(), 93u);
    EXPECT_EQ(state.m_aLedButtons.size(), 30u);
    EXPECT_EQ(state.m_aNoteNames.size(), 128u);
    EXPECT_EQ(state.m_aNoteNames[60], "C4");
    EXPECT_FALSE(state.m_bConsoleChanged);

    // One channel in build mode for the whole table, two reads per row, closed at the end.
    EXPECT_EQ(m_driver.aOpens, std::vector<platform::DeviceIoMode>{platform::DeviceIoMode::Build});
    EXPECT_EQ(m_driver.CountOf(kReadControlMapping), 186u);
    EXPECT_EQ(m_driver.aLog.size(), 186u);
    EXPECT_EQ(m_driver.nOpenChannels, 0);

    const ModelTable& table = GetModelTable(0);
    for (std::size_t n = 0; n < state.m_aControls.size(); ++n)
    {
        const Control& control = state.m_aControls[n];
        EXPECT_EQ(control.m_nRow, static_cast<int>(n));
        EXPECT_EQ(control.m_nDriverIndex, table.aDriverIndices[n]);
        EXPECT_EQ(control.m_kind, table.aKinds[n]);
        EXPECT_EQ(control.m_strReference, table.aRows[n].pszReference);
        EXPECT_EQ(control.m_strUserMidi, control.m_strMidi);
    }

    const Control& first = state.m_aControls[0]; // driver number 18
    EXPECT_EQ(first.m_strName, "Out Audio Src DA");
    EXPECT_EQ(first.m_strUserName, "Out Audio Src DA");
    EXPECT_EQ(first.m_strType, "Toggle ON/OFF");
    EXPECT_EQ(first.m_strDirection, "Sent");
    EXPECT_EQ(first.m_strMidi, "90 12");
    EXPECT_EQ(first.m_strMsgType, "Note On");
    EXPECT_EQ(first.m_strData1, "F#0");
    EXPECT_EQ(first.m_strPressed, "127");
    EXPECT_EQ(first.m_strReleased, "00");
    EXPECT_EQ(first.m_strUserPressed, "127");
    EXPECT_EQ(first.m_strUserReleased, "00");
    EXPECT_EQ(first.m_strUserMsgType, "Note On");
    EXPECT_EQ(first.m_strUserData1, "F#0");
    EXPECT_TRUE(first.m_strCwSlow.empty());
    EXPECT_TRUE(first.m_strUserCwFast.empty());
}

TEST_F(MappingChannelTest, BuildWritesValuesAndJogTextsInTheView)
{
    const struct
    {
        bool bDecimalView;
        const char* pszPressed;
        const char* pszReleased;
        const char* pszCwFast;
    } aCases[] = {{true, "127", "05", "63"}, {false, "7f", "05", "3f"}};
    for (const auto& c : aCases)
    {
        FakeDriver driver;
        m_driver = driver;
        m_driver.Slot(46) = DriverSlot{0x903C7F, 0x903C05, {}, {}, {}}; // J 01 of the Ardo
        CMapState state = PreparedState(0, c.bDecimalView);
        ASSERT_TRUE(Build(state).Built());
        const Control& jog = state.m_aControls[61];
        EXPECT_STREQ(KindText(jog.m_kind), "J");
        EXPECT_EQ(jog.m_strType, "Incremental Coarse \x96"
                                 " 128 values");
        EXPECT_EQ(jog.m_strMidi, "90 3c");
        EXPECT_EQ(jog.m_strMsgType, "Note On");
        EXPECT_EQ(jog.m_strData1, "C4");
        EXPECT_EQ(jog.m_strPressed, c.pszPressed);
        EXPECT_EQ(jog.m_strReleased, c.pszReleased);
        EXPECT_EQ(jog.m_strCwSlow, "01");
        EXPECT_EQ(jog.m_strUserCwSlow, "01");
        EXPECT_EQ(jog.m_strCwFast, c.pszCwFast);
        EXPECT_EQ(jog.m_strUserCwFast, c.pszCwFast);
    }
}

TEST_F(MappingChannelTest, BuildTakesUserEntries)
{
    // Belvik: row 0 is driver 18, row 1 driver 13, row 2 driver 37.
    m_driver.Slot(18).userPressed = 0x901240; // pressed value only
    m_driver.Slot(13).userPressed = 0xB5077F; // both: the message comes from the released entry
    m_driver.Slot(13).userReleased = 0xB50700;
    m_driver.Slot(37).userReleased = 0x802500; // released only, equal to the factory value
    CMapState state = PreparedState(1);
    ASSERT_TRUE(Build(state).Built());

    const Control& pressedOnly = state.m_aControls[0];
    EXPECT_EQ(pressedOnly.m_strUserPressed, "64");
    EXPECT_EQ(pressedOnly.m_strUserReleased, pressedOnly.m_strReleased);
    EXPECT_EQ(pressedOnly.m_strUserMidi, pressedOnly.m_strMidi);
    EXPECT_EQ(pressedOnly.m_strUserMsgType, pressedOnly.m_strMsgType);
    EXPECT_EQ(pressedOnly.m_strUserData1, pressedOnly.m_strData1);

    const Control& both = state.m_aControls[1];
    EXPECT_EQ(both.m_strUserMidi, "b5 07");
    EXPECT_EQ(both.m_strUserMsgType, "CC");
    EXPECT_EQ(both.m_strUserData1, "7");
    EXPECT_EQ(both.m_strUserPressed, "127");
    EXPECT_EQ(both.m_strUserReleased, "00");

    const Control& releasedOnly = state.m_aControls[2];
    EXPECT_EQ(releasedOnly.m_strUserMidi, releasedOnly.m_strMidi);
    EXPECT_EQ(releasedOnly.m_strUserReleased, "00");

    EXPECT_TRUE(state.m_bConsoleChanged);
}

TEST_F(MappingChannelTest, BuildNoticesAChangedConsoleByAnyUserText)
{
    const struct
    {
        std::optional<std::uint32_t> pressed;
        std::optional<std::uint32_t> released;
        bool bChanged;
    } aCases[] = {
        {0x90127F, std::nullopt, false}, // equal to the factory pressed message
        {0x90127E, std::nullopt, true},  {std::nullopt, 0x901201, true},
        {0x91127F, 0x911200, true}, // another channel, same values
        {0x90127F, 0x901200, false},
    };
    for (const auto& c : aCases)
    {
        m_driver = FakeDriver();
        m_driver.Slot(18).userPressed = c.pressed;
        m_driver.Slot(18).userReleased = c.released;
        CMapState state = PreparedState(0);
        ASSERT_TRUE(Build(state).Built());
        EXPECT_EQ(state.m_bConsoleChanged, c.bChanged);
    }
}

TEST_F(MappingChannelTest, BuildNamesTheDeviceInReferences)
{
    CMapState state = PreparedState(1);
    ASSERT_TRUE(Build(state, {1, 2}).Built());
    EXPECT_EQ(state.m_aControls[0].m_strReference, "Push Button 01 - 2");
    EXPECT_EQ(state.m_aControls[185].m_strReference, "LED 98 - 2");
}

TEST_F(MappingChannelTest, BuildStopsOnABadLength)
{
    m_driver.Slot(37).forcedLength = 5; // Ardo row 2
    CMapState state = PreparedState(0);
    const BuildResult result = Build(state);
    EXPECT_EQ(result.status, BuildResult::Status::BadLength);
    EXPECT_EQ(state.m_aControls.size(), 2u);
    EXPECT_EQ(state.m_aDriverIndices.size(), 93u);
    EXPECT_EQ(m_driver.nOpenChannels, 0);
}

TEST_F(MappingChannelTest, BuildStopsOnAMalformedMessage)
{
    const struct
    {
        DriverSlot slot;
        const char* pszWhat;
    } aCases[] = {
        {{0x3C7F, 0x903C00, {}, {}, {}}, "factory pressed too short"},
        {{0x903C7F, 0x3C00, {}, {}, {}}, "factory released too short"},
        {{0x1903C7F, 0x903C00, {}, {}, {}}, "seven digits"},
        {{0x90807F, 0x908000, {}, {}, {}}, "note number 128"},
        {{0x903C7F, 0x903C00, 0x7F, {}, {}}, "user pressed too short"},
        {{0x903C7F, 0x903C00, 0x90407F, 0xA0FF00, {}}, "user released note number 255"},
    };
    for (const auto& c : aCases)
    {
        m_driver = FakeDriver();
        m_driver.Slot(22) = c.slot; // Ardo row 3, "Push Button 04"
        CMapState state = PreparedState(0);
        const BuildResult result = Build(state, {0, 2});
        EXPECT_EQ(result.status, BuildResult::Status::MalformedMessage) << c.pszWhat;
        EXPECT_EQ(result.strError, "The driver returned an invalid MIDI message for Push Button 04 - 1.")
            << c.pszWhat;
        EXPECT_EQ(state.m_aControls.size(), 3u) << c.pszWhat;
        EXPECT_EQ(m_driver.nOpenChannels, 0);
    }
}

TEST_F(MappingChannelTest, BuildAgainstAGoneDriverStopsOnItsFirstRow)
{
    m_driver.bOpenFails = true;
    CMapState state = PreparedState(1);
    const BuildResult result = Build(state);
    EXPECT_EQ(result.status, BuildResult::Status::Unreachable);
    EXPECT_EQ(
        result.strError,
        "The driver of the device could not be reached: the mapping of Push Button 01 could not be read.");
    EXPECT_TRUE(state.m_aControls.empty());
    EXPECT_TRUE(m_driver.aLog.empty());
}

class WriteAndReadBackTest : public MappingChannelTest
{
protected:
    CMapState m_state = PreparedState(0);

    void SetUp() override { ASSERT_TRUE(Build(m_state).Built()); }

    WriteReadBackResult Write(int nRow, std::optional<std::uint32_t> pressed,
                              std::optional<std::uint32_t> released)
    {
        m_driver.aLog.clear();
        m_driver.aOpens.clear();
        return WriteAndReadBack(m_state, m_strLink, nRow, pressed, released, Opener());
    }
    // The user side of a row: message, released value, pressed value, and "unknown" when marked.
    std::string UserSide(int nRow) const
    {
        const Control& control = m_state.m_aControls[static_cast<std::size_t>(nRow)];
        return control.m_strUserMidi + "|" + control.m_strUserReleased + "|" + control.m_strUserPressed +
               (control.m_bMappingUnknown ? "|unknown" : "");
    }
};

TEST_F(WriteAndReadBackTest, WritesBothEntriesAndReadsTheMessageBack)
{
    EXPECT_EQ(Write(0, 0xB5077F, 0xB50700), WriteReadBackResult::Success);
    EXPECT_EQ(m_state.m_aControls[0].m_strUserMidi, "b5 07");
    EXPECT_EQ(m_driver.aOpens, std::vector<platform::DeviceIoMode>{platform::DeviceIoMode::Edit});
    ASSERT_EQ(m_driver.aLog.size(), 3u);
    EXPECT_EQ(m_driver.aLog[0].nCode, kWriteControlMapping);
    EXPECT_EQ(m_driver.aLog[0].nOutSize, 0u);
    const MappingWriteBytes expected = ToBytes(MakeWriteRecord(18, 0xB5077F, 0xB50700));
    EXPECT_EQ(m_driver.aLog[0].in, std::vector<std::uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(m_driver.aLog[1].nCode, kReadControlMapping);
    EXPECT_EQ(m_driver.aLog[2].nCode, kReadControlMapping);
    EXPECT_EQ(m_driver.nOpenChannels, 0);
}

TEST_F(WriteAndReadBackTest, TheRowShowsTheEntriesAsATableBuildDoes)
{
    // One entry of its own keeps the factory message, with that entry's value.
    EXPECT_EQ(Write(1, std::nullopt, 0x900D05), WriteReadBackResult::Success);
    EXPECT_EQ(UserSide(1), "90 0d|05|127");
    const MappingWriteBytes releasedOnly = ToBytes(MakeWriteRecord(13, std::nullopt, 0x900D05));
    EXPECT_EQ(m_driver.aLog[0].in, std::vector<std::uint8_t>(releasedOnly.begin(), releasedOnly.end()));

    EXPECT_EQ(Write(1, 0x930D40, 0x930D00), WriteReadBackResult::Success);
    EXPECT_EQ(UserSide(1), "93 0d|00|64");
}

TEST_F(WriteAndReadBackTest, NothingToWriteOpensButSendsNothing)
{
    EXPECT_EQ(Write(0, std::nullopt, std::nullopt), WriteReadBackResult::NothingToWrite);
    EXPECT_TRUE(m_driver.aLog.empty());
    EXPECT_EQ(m_driver.aOpens.size(), 1u);
    EXPECT_EQ(m_driver.nOpenChannels, 0);
}

TEST_F(WriteAndReadBackTest, AWriteTheDriverDidNotTakeLeavesTheRowAsTheDriverHoldsIt)
{
    // The row shows a message the driver no longer holds; every failure reads the row back.
    m_state.m_aControls[0].m_strUserMidi = "b5 07";
    m_driver.Slot(18).userPressed = 0x91127F;
    m_driver.Slot(18).userReleased = 0x911200;
    m_driver.bWriteFails = true;
    EXPECT_EQ(Write(0, 0xB5077F, 0xB50700), WriteReadBackResult::WriteFailed);
    EXPECT_EQ(m_driver.aLog.size(), 3u);
    EXPECT_EQ(UserSide(0), "91 12|00|127");

    // A write the driver answered as done but did not keep.
    m_driver.bWriteFails = false;
    m_driver.bWriteIgnored = true;
    EXPECT_EQ(Write(0, 0xB6077F, 0xB60700), WriteReadBackResult::NotHeld);
    EXPECT_EQ(UserSide(0), "91 12|00|127");
    // Only the entries written are compared.
    EXPECT_EQ(Write(0, std::nullopt, 0x911200), WriteReadBackResult::Success);

    // No channel at all: the driver could not be reached, and what it holds is unknown.
    m_driver.bOpenFails = true;
    EXPECT_EQ(Write(0, 0xB5077F, 0xB50700), WriteReadBackResult::Unreachable);
    EXPECT_EQ(UserSide(0), "|||unknown");
}

TEST_F(WriteAndReadBackTest, AnUnreadableAnswerIsAskedForOnceMoreThenTheRowIsUnknown)
{
    // One unreadable answer: the second read shows what the write left.
    m_driver.nUnreadableAnswers = 1;
    EXPECT_EQ(Write(0, 0xB5077F, 0xB50700), WriteReadBackResult::Success);
    EXPECT_EQ(m_driver.CountOf(kReadControlMapping), 3u);
    EXPECT_EQ(UserSide(0), "b5 07|00|127");

    m_driver.readBackLength = 5;
    EXPECT_EQ(Write(0, 0xB6077F, std::nullopt), WriteReadBackResult::ReadBackFailed);
    EXPECT_EQ(m_driver.CountOf(kReadControlMapping), 2u);
    EXPECT_EQ(UserSide(0), "|||unknown");
    EXPECT_EQ(m_state.m_aControls[0].m_strUserName, "Out Audio Src DA");
    EXPECT_EQ(m_state.m_aControls[0].m_strMidi, "90 12");
    EXPECT_EQ(m_driver.nOpenChannels, 0);

    // A message read back without a status byte cannot be shown as a message text either.
    m_driver.readBackLength.reset();
    for (std::uint32_t nMessage : {0x0u, 0x7Fu, 0x3C7Fu, 0x83C7Fu})
    {
        EXPECT_EQ(Write(0, std::nullopt, nMessage), WriteReadBackResult::ReadBackFailed)
            << std::hex << nMessage;
        EXPECT_EQ(UserSide(0), "|||unknown");
    }

    // A read alone shows the row again once the driver answers in full.
    m_driver.Slot(18).userPressed.reset();
    m_driver.Slot(18).userReleased.reset();
    EXPECT_TRUE(ReadRowBack(m_state, m_strLink, 0, Opener()));
    EXPECT_EQ(UserSide(0), "90 12|00|127");
    m_driver.Slot(18).forcedLength = 5;
    EXPECT_FALSE(ReadRowBack(m_state, m_strLink, 0, Opener()));
    EXPECT_EQ(UserSide(0), "|||unknown");
}

TEST_F(MappingChannelTest, ResetSendsOneRecordInEditMode)
{
    EXPECT_EQ(ResetControlMapping(m_strLink, 45, Opener()), ResetResult::Done);
    EXPECT_EQ(m_driver.aOpens, std::vector<platform::DeviceIoMode>{platform::DeviceIoMode::Edit});
    ASSERT_EQ(m_driver.aLog.size(), 1u);
    EXPECT_EQ(m_driver.aLog[0].nCode, kResetControlMapping);
    EXPECT_EQ(m_driver.aLog[0].in, (std::vector<std::uint8_t>{45, 0, 0, 0, 1, 1, 0, 0}));
    EXPECT_EQ(m_driver.aLog[0].nOutSize, 0u);
    EXPECT_EQ(m_driver.nOpenChannels, 0);

    m_driver.bResetFails = true;
    EXPECT_EQ(ResetControlMapping(m_strLink, 1, Opener()), ResetResult::Refused);
    m_driver.bOpenFails = true;
    EXPECT_EQ(ResetControlMapping(m_strLink, 1, Opener()), ResetResult::Unreachable);
}

} // namespace
