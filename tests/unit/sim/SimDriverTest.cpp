// The simulated driver as the channel's socket client sees it, and the client's handling of a
// driver that misbehaves.
#include "support/DriverFixture.h"
#include "support/ShortDeviceIoTimeout.h"

#include "model/MappingRecords.h"
#include "platform/ByteOrder.h"
#include "platform/DeviceIo.h"
#include "platform/posix/DeviceIoFrames.h"
#include "platform/posix/DeviceIoSocket.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace platform;
using sim::DriverControl;
using sim::DriverEntry;
using sim::DriverLogEntry;

namespace
{

using Bytes = std::vector<std::uint8_t>;

struct Answer
{
    bool bSuccess = false;
    Bytes aOutput;
};

// A raw connection to a driver socket, for bytes the real client never sends.
class CRawClient
{
public:
    explicit CRawClient(const std::string& strPath) : m_socket(ConnectUnixSocket(strPath)) {}

    bool Connected() const { return m_socket.IsValid(); }
    bool Send(const Bytes& bytes) { return SendAll(m_socket.Get(), bytes); }

    // The next answer; no value when the stream ended or was not an answer.
    std::optional<Answer> Receive()
    {
        std::span<const std::uint8_t> body;
        if (m_reader.Read(m_socket.Get(), body) != FrameReadStatus::Frame)
            return std::nullopt;
        const auto answer = DecodeAnswerBody(body, kMaxAnswerOutput);
        if (!answer)
            return std::nullopt;
        return Answer{answer->bSuccess, Bytes(answer->output.begin(), answer->output.end())};
    }

    // True when the driver closed the connection.
    bool Closed()
    {
        std::span<const std::uint8_t> body;
        return m_reader.Read(m_socket.Get(), body) == FrameReadStatus::Closed;
    }

private:
    CUniqueFd m_socket;
    CFrameReader m_reader;
};

Bytes MakeOpenFrame(DeviceIoMode mode)
{
    Bytes frame;
    EncodeOpenFrame(frame, mode);
    return frame;
}

Bytes MakeRequestFrame(std::uint32_t nCode, std::span<const std::uint8_t> input, std::uint32_t nOutputSize)
{
    Bytes frame;
    EncodeRequestFrame(frame, nCode, input, nOutputSize);
    return frame;
}

template <std::size_t N> Bytes AsBytes(const std::array<std::uint8_t, N>& bytes)
{
    return Bytes(bytes.begin(), bytes.end());
}

Bytes ReadInput(std::uint32_t nDriverIndex, std::uint32_t nPressedLength = 0,
                std::uint32_t nReleasedLength = 0)
{
    return AsBytes(ToBytes(MakeReadRequest(nDriverIndex, nPressedLength, nReleasedLength)));
}

// One read through an open channel; no value when the request failed.
std::optional<MappingReadRecord> ReadThrough(IDeviceIo& channel, std::uint32_t nDriverIndex,
                                             std::uint32_t nPressedLength = 0,
                                             std::uint32_t nReleasedLength = 0)
{
    Bytes bytes = ReadInput(nDriverIndex, nPressedLength, nReleasedLength);
    std::uint32_t nReturned = 0;
    if (!channel.Request(kReadControlMapping, bytes, bytes, nReturned) || nReturned != kMappingReadRecordSize)
        return std::nullopt;
    return MappingReadRecordFromBytes(bytes);
}

// A socket at a path whose single connection is handled by a script, standing in for a driver
// that misbehaves.
class CScriptedDriver
{
public:
    CScriptedDriver(const std::string& strPath, std::function<void(int hConnection)> script)
    {
        SocketFileId fileId;
        std::string strError;
        m_listen = ListenUnixSocket(strPath, fileId, strError);
        if (!m_listen.IsValid())
            throw std::runtime_error(strError);
        m_thread = std::thread(
            [this, script = std::move(script)]
            {
                CUniqueFd connection(::accept(m_listen.Get(), nullptr, nullptr));
                if (connection.IsValid())
                    script(connection.Get());
            });
    }
    ~CScriptedDriver() { m_thread.join(); }
    CScriptedDriver(const CScriptedDriver&) = delete;
    CScriptedDriver& operator=(const CScriptedDriver&) = delete;

private:
    CUniqueFd m_listen;
    std::thread m_thread;
};

// Accepts the open, then answers the first request with the given bytes and hangs up.
std::function<void(int)> AcceptOpenThenAnswer(Bytes aReply)
{
    return [aReply = std::move(aReply)](int hConnection)
    {
        CFrameReader reader;
        std::span<const std::uint8_t> body;
        Bytes ok;
        EncodeAnswerFrame(ok, true, {});
        if (reader.Read(hConnection, body) != FrameReadStatus::Frame || !SendAll(hConnection, ok))
            return;
        if (reader.Read(hConnection, body) != FrameReadStatus::Frame)
            return;
        SendAll(hConnection, aReply);
    };
}

} // namespace

TEST(SimDriverFactory, FollowsTheDocumentedScheme)
{
    struct Case
    {
        int nModel;
        std::uint32_t nDriverIndex;
        std::uint32_t nReleased;
        std::uint32_t nPressed;
    };
    const Case aCases[] = {
        {0, 18, 0x901200, 0x90127F},  // push button
        {0, 45, 0x902D00, 0x902D7F},  // the Ardo's number without a row
        {0, 50, 0xB0327F, 0xB03200},  // potentiometer
        {0, 48, 0xB03000, 0xB0307F},  // fader
        {0, 46, 0xB02E7F, 0xB02E41},  // jog wheel
        {0, 74, 0x904A00, 0x904A7F},  // LED
        {1, 83, 0x905300, 0x90537F},  // state switch
        {1, 64, 0xB0407F, 0xB04000},  // encoder
        {1, 162, 0x912200, 0x91227F}, // LED on the second channel
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(testing::Message() << "model " << c.nModel << " number " << c.nDriverIndex);
        const DriverControl control = sim::FactoryControl(c.nModel, c.nDriverIndex);
        EXPECT_EQ(control.nFactoryReleased, c.nReleased);
        EXPECT_EQ(control.nFactoryPressed, c.nPressed);
        EXPECT_FALSE(control.userPressed.bPresent);
        EXPECT_FALSE(control.userReleased.bPresent);
    }
    EXPECT_EQ(sim::CSimDriver(0, "unused").ControlCount(), 94u);
    EXPECT_EQ(sim::CSimDriver(1, "unused").ControlCount(), 186u);
}

TEST(SimDriver, ReadReportsLengthsFirstAndEntriesWhenAskedWithThem)
{
    CDriverHost host(0);
    DriverControl control = sim::FactoryControl(0, 7);
    control.userReleased = {true, 0x913C05, 3};
    ASSERT_TRUE(host.Driver().SetControl(7, control));

    const auto pChannel = OpenDeviceIo(host.Path(), DeviceIoMode::Build);
    ASSERT_TRUE(pChannel);
    const auto first = ReadThrough(*pChannel, 7);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nDriverIndex, 7u);
    EXPECT_EQ(first->nFactoryPressed, 0x90077Fu);
    EXPECT_EQ(first->nFactoryReleased, 0x900700u);
    EXPECT_EQ(first->userPressed.nLength, 0u);
    EXPECT_EQ(first->userReleased.nLength, 3u);
    EXPECT_EQ(first->userReleased.nPresent, 0);
    EXPECT_EQ(first->userReleased.nMessage, 0u);

    const auto second = ReadThrough(*pChannel, 7, 0, 3);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->userPressed.nPresent, 0);
    EXPECT_EQ(second->userReleased.nPresent, 1);
    EXPECT_EQ(second->userReleased.nMessage, 0x913C05u);
    EXPECT_EQ(second->userReleased.nLength, 3u);
    EXPECT_EQ(second->nFactoryPressed, 0x90077Fu);

    const auto log = host.Driver().Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, DriverLogEntry::Kind::Open);
    EXPECT_EQ(log[0].mode, DeviceIoMode::Build);
    EXPECT_EQ(log[1].kind, DriverLogEntry::Kind::Request);
    EXPECT_EQ(log[1].nCode, kReadControlMapping);
    EXPECT_EQ(log[1].nDriverIndex, 7u);
    EXPECT_EQ(log[2].aInput, ReadInput(7, 0, 3));
    EXPECT_TRUE(log[2].bSuccess);
}

TEST(SimDriver, RefusesWrongRequestsAndServesTheNextOne)
{
    CDriverHost host(0);
    const auto pChannel = OpenDeviceIo(host.Path(), DeviceIoMode::Edit);
    ASSERT_TRUE(pChannel);

    MappingWriteRecord badFlag = MakeWriteRecord(3, 0x903C7F, std::nullopt);
    badFlag.pressed.nPresent = 2;
    const Bytes goodWrite = AsBytes(ToBytes(MakeWriteRecord(3, 0x913C7F, std::nullopt)));
    const Bytes reset = AsBytes(ToBytes(MakeResetRecord(3)));
    struct Case
    {
        const char* pszName;
        std::uint32_t nCode;
        Bytes aInput;
        std::size_t nOutput;
    };
    const Case aCases[] = {
        {"unknown code", 0x222150, ReadInput(3), kMappingReadRecordSize},
        {"read input short", kReadControlMapping, Bytes(kMappingReadRecordSize - 1), kMappingReadRecordSize},
        {"read without output", kReadControlMapping, ReadInput(3), 0},
        {"read of number 94", kReadControlMapping, ReadInput(94), kMappingReadRecordSize},
        {"write with output", kWriteControlMapping, goodWrite, 4},
        {"write input long", kWriteControlMapping, Bytes(kMappingWriteRecordSize + 1), 0},
        {"write flag 2", kWriteControlMapping, AsBytes(ToBytes(badFlag)), 0},
        {"write status below 0x80", kWriteControlMapping,
         AsBytes(ToBytes(MakeWriteRecord(3, std::nullopt, 0x003C7F))), 0},
        {"reset input short", kResetControlMapping, Bytes(reset.begin(), reset.end() - 1), 0},
        {"reset of number 200", kResetControlMapping, AsBytes(ToBytes(MakeResetRecord(200))), 0},
        {"empty input", kReadControlMapping, {}, kMappingReadRecordSize},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        Bytes output(c.nOutput, 0xEE);
        std::uint32_t nReturned = 99;
        EXPECT_FALSE(pChannel->Request(c.nCode, c.aInput, output, nReturned));
        EXPECT_EQ(nReturned, 0u);
        EXPECT_EQ(output, Bytes(c.nOutput, 0xEE));
        EXPECT_EQ(host.Driver().Control(3), sim::FactoryControl(0, 3));
        ASSERT_TRUE(ReadThrough(*pChannel, 3));
    }

    std::uint32_t nReturned = 0;
    EXPECT_TRUE(pChannel->Request(kWriteControlMapping, goodWrite, {}, nReturned));
    EXPECT_EQ(host.Driver().Control(3)->userPressed, (DriverEntry{true, 0x913C7F, 3}));
    const auto log = host.Driver().Log();
    ASSERT_EQ(log.size(), 2 * std::size(aCases) + 2);
    EXPECT_EQ(log[0].mode, DeviceIoMode::Edit);
    EXPECT_EQ(log[1].nCode, 0x222150u);
    EXPECT_FALSE(log[1].bSuccess);
    EXPECT_TRUE(log[2].bSuccess);
}

TEST(SimDriver, SurvivesMalformedFrames)
{
    CDriverHost host(1);
    struct Case
    {
        const char* pszName;
        Bytes aFirst;          // sent after connecting
        bool bOpenFirst;       // an open frame goes before aFirst
        bool bConnectionStays; // the driver keeps serving this connection
    };
    const Case aCases[] = {
        {"request before open", MakeRequestFrame(kReadControlMapping, ReadInput(0), 572), false, false},
        {"unknown mode", Bytes{0x02, 0, 0, 0, 0x01, 0x07}, false, false},
        {"impossible length", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x02}, true, false},
        {"zero length", Bytes{0, 0, 0, 0}, true, false},
        {"second open", MakeOpenFrame(DeviceIoMode::Build), true, true},
        {"answer kind from the client", Bytes{0x02, 0, 0, 0, 0x03, 0x01}, true, true},
        {"request body short", Bytes{0x03, 0, 0, 0, 0x02, 0x54, 0x21}, true, true},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        {
            CRawClient client(host.Path());
            ASSERT_TRUE(client.Connected());
            if (c.bOpenFirst)
            {
                ASSERT_TRUE(client.Send(MakeOpenFrame(DeviceIoMode::Build)));
                const auto opened = client.Receive();
                ASSERT_TRUE(opened && opened->bSuccess);
            }
            ASSERT_TRUE(client.Send(c.aFirst));
            const auto refused = client.Receive();
            ASSERT_TRUE(refused);
            EXPECT_FALSE(refused->bSuccess);
            if (c.bConnectionStays)
            {
                ASSERT_TRUE(client.Send(MakeRequestFrame(kReadControlMapping, ReadInput(5), 572)));
                const auto served = client.Receive();
                ASSERT_TRUE(served);
                EXPECT_TRUE(served->bSuccess);
                EXPECT_EQ(served->aOutput.size(), kMappingReadRecordSize);
            }
            else
                EXPECT_TRUE(client.Closed());
        }
        // A fresh connection is served as usual.
        const auto pChannel = OpenDeviceIo(host.Path(), DeviceIoMode::Build);
        ASSERT_TRUE(pChannel);
        EXPECT_TRUE(ReadThrough(*pChannel, 185));
    }
    const auto log = host.Driver().Log();
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const DriverLogEntry& e)
                            { return e.kind == DriverLogEntry::Kind::Malformed; }),
              static_cast<long>(std::size(aCases)));
}

TEST(SimDriver, SurvivesAClientHangingUpInsideAFrame)
{
    CDriverHost host(0);
    {
        CRawClient client(host.Path());
        ASSERT_TRUE(client.Send(MakeOpenFrame(DeviceIoMode::Build)));
        ASSERT_TRUE(client.Receive());
        Bytes partial = MakeRequestFrame(kReadControlMapping, ReadInput(0), 572);
        partial.resize(100);
        ASSERT_TRUE(client.Send(partial));
    }
    const auto pChannel = OpenDeviceIo(host.Path(), DeviceIoMode::Build);
    ASSERT_TRUE(pChannel);
    EXPECT_TRUE(ReadThrough(*pChannel, 0));
}

TEST(SimDriver, ClientsStalledInsideAFrameOrSilentKeepNobodyWaiting)
{
    CDriverHost host(0);
    const Bytes request = MakeRequestFrame(kReadControlMapping, ReadInput(0), 572);
    CRawClient stalled(host.Path());
    ASSERT_TRUE(stalled.Send(MakeOpenFrame(DeviceIoMode::Build)));
    ASSERT_TRUE(stalled.Receive());
    ASSERT_TRUE(stalled.Send(Bytes(request.begin(), request.begin() + 100)));
    CRawClient silent(host.Path());
    ASSERT_TRUE(silent.Connected());
    // One channel after another, as the program opens them, each answered at once.
    for (int n = 0; n < 3; ++n)
    {
        const auto pChannel = OpenDeviceIo(host.Path(), DeviceIoMode::Build);
        ASSERT_TRUE(pChannel);
        EXPECT_TRUE(ReadThrough(*pChannel, 0));
    }
    // The rest of the stalled frame still gets its answer.
    ASSERT_TRUE(stalled.Send(Bytes(request.begin() + 100, request.end())));
    const auto answer = stalled.Receive();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->bSuccess);
}

TEST(SimDriver, OwnsItsSocketFileOnly)
{
    CTempFolder folder;
    const std::string strPath = folder.File("driver.sock");
    std::string strError;
    {
        sim::CSimDriver driver(0, strPath);
        ASSERT_TRUE(driver.Start(strError)) << strError;
        EXPECT_TRUE(std::filesystem::exists(strPath));

        sim::CSimDriver rival(1, strPath);
        EXPECT_FALSE(rival.Start(strError));
        EXPECT_FALSE(strError.empty());
        EXPECT_TRUE(OpenDeviceIo(strPath, DeviceIoMode::Build));

        driver.Stop();
        EXPECT_FALSE(std::filesystem::exists(strPath));
        EXPECT_FALSE(OpenDeviceIo(strPath, DeviceIoMode::Build));
        ASSERT_TRUE(driver.Start(strError)) << strError; // restartable
    }
    EXPECT_FALSE(std::filesystem::exists(strPath));

    // A socket file nobody serves any more is taken over; a file of another kind is not.
    {
        SocketFileId fileId;
        ASSERT_TRUE(ListenUnixSocket(strPath, fileId, strError).IsValid());
    }
    ASSERT_TRUE(std::filesystem::exists(strPath));
    sim::CSimDriver stale(0, strPath);
    EXPECT_TRUE(stale.Start(strError)) << strError;
    stale.Stop();

    const std::string strPlain = folder.File("plain");
    {
        std::ofstream(strPlain) << "x";
    }
    sim::CSimDriver notSocket(0, strPlain);
    EXPECT_FALSE(notSocket.Start(strError));
    EXPECT_TRUE(std::filesystem::is_regular_file(strPlain));

    sim::CSimDriver tooLong(0, folder.File(std::string(120, 'x')));
    EXPECT_FALSE(tooLong.Start(strError));
}

TEST(SimDriver, LogKeepsTheFirstBytesOfEachInputWithinItsBounds)
{
    struct Case
    {
        const char* pszName;
        sim::DriverLogLimits limits;
        std::size_t nMaxKept; // entries the bounds leave at most
    };
    const std::size_t nEntryBytes = sizeof(DriverLogEntry) + sim::kDriverLogInputBytes;
    const Case aCases[] = {
        {"bytes", {100000, 64 * nEntryBytes}, 64},
        {"entries", {10, 1 << 30}, 10},
    };
    constexpr std::uint32_t kRequests = 300;
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CTempFolder folder;
        sim::CSimDriver driver(1, folder.File("driver.sock"), c.limits);
        std::string strError;
        ASSERT_TRUE(driver.Start(strError)) << strError;
        const auto pChannel = OpenDeviceIo(driver.SocketPath(), DeviceIoMode::Build);
        ASSERT_TRUE(pChannel);
        // The largest input a request can carry, refused by the driver but logged.
        Bytes input(kMaxRequestInput, 0x5A);
        for (std::uint32_t n = 0; n < kRequests; ++n)
        {
            StoreLe32(input, 0, n);
            std::uint32_t nReturned = 0;
            ASSERT_FALSE(pChannel->Request(kWriteControlMapping, input, {}, nReturned));
        }

        const auto log = driver.Log();
        ASSERT_FALSE(log.empty());
        EXPECT_LE(log.size(), c.nMaxKept);
        EXPECT_EQ(log.back().nDriverIndex, kRequests - 1);
        for (std::size_t i = 0; i < log.size(); ++i)
        {
            const DriverLogEntry& entry = log[i];
            ASSERT_EQ(entry.kind, DriverLogEntry::Kind::Request) << i;
            EXPECT_EQ(entry.nDriverIndex, kRequests - log.size() + i);
            EXPECT_EQ(entry.nInputLength, kMaxRequestInput);
            ASSERT_EQ(entry.aInput.size(), sim::kDriverLogInputBytes);
            EXPECT_TRUE(std::equal(entry.aInput.begin() + 4, entry.aInput.end(), input.begin() + 4));
        }
    }
}

TEST(DeviceIoClient, OpenFailsWithoutADriver)
{
    CTempFolder folder;
    EXPECT_FALSE(OpenDeviceIo(folder.File("none.sock"), DeviceIoMode::Build));
    EXPECT_FALSE(OpenDeviceIo(folder.File(std::string(200, 'y')), DeviceIoMode::Edit));
    EXPECT_FALSE(OpenDeviceIo("", DeviceIoMode::Build));
    {
        std::ofstream(folder.File("plain")) << "x";
    }
    EXPECT_FALSE(OpenDeviceIo(folder.File("plain"), DeviceIoMode::Build));
}

TEST(DeviceIoClient, RequestsFailOnceTheDriverIsGone)
{
    CDriverHost host(0);
    const auto pChannel = OpenDeviceIo(host.Path(), DeviceIoMode::Build);
    ASSERT_TRUE(pChannel);
    ASSERT_TRUE(ReadThrough(*pChannel, 1));
    host.Driver().Stop();
    EXPECT_FALSE(ReadThrough(*pChannel, 1));
    // The driver coming back does not revive a channel whose stream broke.
    std::string strError;
    ASSERT_TRUE(host.Driver().Start(strError));
    EXPECT_FALSE(ReadThrough(*pChannel, 1));
}

TEST(DeviceIoClient, GarbageAnswersFailTheRequest)
{
    const auto answer = [](bool bOk, Bytes output)
    {
        Bytes frame;
        EncodeAnswerFrame(frame, bOk, output);
        return frame;
    };
    Bytes trailing = answer(true, Bytes(8, 1));
    trailing.push_back(0x42);
    struct Case
    {
        const char* pszName;
        Bytes aReply;
    };
    const Case aCases[] = {
        {"more output than asked for", answer(true, Bytes(9, 1))},
        {"request kind", Bytes{0x02, 0, 0, 0, 0x02, 0x01}},
        {"flag 7", Bytes{0x03, 0, 0, 0, 0x03, 0x07, 0x00}},
        {"zero length", Bytes{0, 0, 0, 0, 0x03, 0x01}},
        {"huge length", Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x03, 0x01}},
        {"cut off", Bytes{0x0A, 0, 0, 0, 0x03, 0x01, 1, 2}},
        {"bytes after the answer", trailing},
        {"hang-up instead of an answer", {}},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        CTempFolder folder;
        const std::string strPath = folder.File("odd.sock");
        CScriptedDriver odd(strPath, AcceptOpenThenAnswer(c.aReply));
        auto pChannel = OpenDeviceIo(strPath, DeviceIoMode::Build);
        ASSERT_TRUE(pChannel);
        Bytes output(8, 0xEE);
        std::uint32_t nReturned = 99;
        EXPECT_FALSE(pChannel->Request(kReadControlMapping, Bytes{1, 2}, output, nReturned));
        EXPECT_EQ(nReturned, 0u);
        EXPECT_EQ(output, Bytes(8, 0xEE));
    }
}

TEST(DeviceIoClient, ASilentDriverTimesOutInsteadOfHanging)
{
    const CShortDeviceIoTimeout shortWait;
    CTempFolder folder;
    const std::string strPath = folder.File("silent.sock");
    CScriptedDriver silent(strPath,
                           [](int hConnection)
                           {
                               // Swallow everything until the client gives up and hangs up.
                               std::uint8_t aBuffer[64];
                               while (::recv(hConnection, aBuffer, sizeof(aBuffer), 0) > 0)
                               {
                               }
                           });
    // The open goes out with the first request, which is the one that gives up.
    const auto start = std::chrono::steady_clock::now();
    const auto pChannel = OpenDeviceIo(strPath, DeviceIoMode::Edit);
    ASSERT_TRUE(pChannel);
    std::uint32_t nReturned = 0;
    EXPECT_FALSE(pChannel->Request(kResetControlMapping, Bytes(kMappingResetRecordSize, 0), {}, nReturned));
    EXPECT_FALSE(pChannel->IsConnected());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(DeviceIoClient, ARefusedOpenFailsTheFirstRequestAndBreaksTheChannel)
{
    CTempFolder folder;
    const std::string strPath = folder.File("refusing.sock");
    CScriptedDriver refusing(strPath,
                             [](int hConnection)
                             {
                                 // Refuses the open, then would serve the request.
                                 CFrameReader reader;
                                 std::span<const std::uint8_t> body;
                                 Bytes refused;
                                 Bytes ok;
                                 EncodeAnswerFrame(refused, false, {});
                                 EncodeAnswerFrame(ok, true, {});
                                 if (reader.Read(hConnection, body) == FrameReadStatus::Frame &&
                                     SendAll(hConnection, refused) &&
                                     reader.Read(hConnection, body) == FrameReadStatus::Frame)
                                     SendAll(hConnection, ok);
                             });
    const auto pChannel = OpenDeviceIo(strPath, DeviceIoMode::Edit);
    ASSERT_TRUE(pChannel);
    std::uint32_t nReturned = 0;
    EXPECT_FALSE(pChannel->Request(kResetControlMapping, Bytes(kMappingResetRecordSize, 0), {}, nReturned));
    EXPECT_FALSE(pChannel->IsConnected());
}

TEST(DeviceIoClient, ADriverThatAcceptsNobodyTimesOutInsteadOfHanging)
{
    const CShortDeviceIoTimeout shortWait;
    CTempFolder folder;
    const std::string strPath = folder.File("full.sock");
    SocketFileId fileId;
    std::string strError;
    const CUniqueFd listen = ListenUnixSocket(strPath, fileId, strError);
    ASSERT_TRUE(listen.IsValid()) << strError;
    // Fill the backlog of a socket that never accepts; the connect beyond it must give up.
    std::vector<CUniqueFd> aPending;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < 64; ++n)
    {
        CUniqueFd socket = ConnectUnixSocket(strPath);
        if (!socket.IsValid())
            break;
        aPending.push_back(std::move(socket));
    }
    EXPECT_LT(aPending.size(), 64u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}
