#include "platform/posix/DeviceIoFrames.h"
#include "platform/posix/DeviceIoSocket.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <thread>
#include <vector>

using namespace platform;

namespace
{

using Bytes = std::vector<std::uint8_t>;

std::span<const std::uint8_t, kFrameHeaderSize> Header(const Bytes& frame)
{
    return std::span<const std::uint8_t, kFrameHeaderSize>(frame.data(), kFrameHeaderSize);
}

std::span<const std::uint8_t> Body(const Bytes& frame)
{
    return std::span<const std::uint8_t>(frame).subspan(kFrameHeaderSize);
}

} // namespace

TEST(DeviceIoFrames, EncodesEachKindAsLiteralBytes)
{
    Bytes frame;
    EncodeOpenFrame(frame, DeviceIoMode::Build);
    EXPECT_EQ(frame, (Bytes{0x02, 0, 0, 0, 0x01, 0x00}));
    EncodeOpenFrame(frame, DeviceIoMode::Edit);
    EXPECT_EQ(frame, (Bytes{0x02, 0, 0, 0, 0x01, 0x01}));

    ASSERT_TRUE(EncodeRequestFrame(frame, 0x222154, Bytes{0xAA, 0xBB}, 572));
    EXPECT_EQ(frame,
              (Bytes{0x0B, 0, 0, 0, 0x02, 0x54, 0x21, 0x22, 0x00, 0x3C, 0x02, 0x00, 0x00, 0xAA, 0xBB}));

    ASSERT_TRUE(EncodeAnswerFrame(frame, true, Bytes{1, 2, 3}));
    EXPECT_EQ(frame, (Bytes{0x05, 0, 0, 0, 0x03, 0x01, 1, 2, 3}));
    ASSERT_TRUE(EncodeAnswerFrame(frame, false, {}));
    EXPECT_EQ(frame, (Bytes{0x02, 0, 0, 0, 0x03, 0x00}));
}

TEST(DeviceIoFrames, DecodesWhatItEncodes)
{
    Bytes frame;
    EncodeOpenFrame(frame, DeviceIoMode::Edit);
    EXPECT_EQ(DecodeFrameHeader(Header(frame)), 2u);
    EXPECT_EQ(DecodeOpenBody(Body(frame)), DeviceIoMode::Edit);

    const Bytes input{9, 8, 7, 6, 5};
    ASSERT_TRUE(EncodeRequestFrame(frame, 0x22215C, input, 0));
    const auto request = DecodeRequestBody(Body(frame));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->nCode, 0x22215Cu);
    EXPECT_EQ(request->nOutputSize, 0u);
    EXPECT_EQ(Bytes(request->input.begin(), request->input.end()), input);

    ASSERT_TRUE(EncodeAnswerFrame(frame, true, Bytes{4, 5}));
    const auto answer = DecodeAnswerBody(Body(frame), 2);
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->bSuccess);
    EXPECT_EQ(Bytes(answer->output.begin(), answer->output.end()), (Bytes{4, 5}));
}

TEST(DeviceIoFrames, RefusesMalformedBytes)
{
    EXPECT_FALSE(DecodeFrameHeader(Header(Bytes{0, 0, 0, 0})));
    EXPECT_FALSE(DecodeFrameHeader(Header(Bytes{0x01, 0x00, 0x01, 0x00}))); // 65537
    EXPECT_EQ(DecodeFrameHeader(Header(Bytes{0x00, 0x00, 0x01, 0x00})), kMaxFrameBody);
    EXPECT_FALSE(DecodeFrameHeader(Header(Bytes{0xFF, 0xFF, 0xFF, 0xFF})));

    EXPECT_FALSE(DecodeOpenBody(Bytes{0x01}));
    EXPECT_FALSE(DecodeOpenBody(Bytes{0x01, 0x02}));       // no such mode
    EXPECT_FALSE(DecodeOpenBody(Bytes{0x02, 0x00}));       // a request, not an open
    EXPECT_FALSE(DecodeOpenBody(Bytes{0x01, 0x00, 0x00})); // trailing byte

    EXPECT_FALSE(DecodeRequestBody(Bytes{0x02, 0x54, 0x21, 0x22, 0x00, 0x00, 0x00, 0x00}));       // short
    EXPECT_FALSE(DecodeRequestBody(Bytes{0x03, 0x54, 0x21, 0x22, 0x00, 0x00, 0x00, 0x00, 0x00})); // kind
    EXPECT_FALSE(DecodeRequestBody(Bytes{0x02, 0x54, 0x21, 0x22, 0x00, 0x00, 0x00, 0x01, 0x00})); // output

    EXPECT_FALSE(DecodeAnswerBody(Bytes{0x03}, 16));
    EXPECT_FALSE(DecodeAnswerBody(Bytes{0x03, 0x02}, 16));         // flag neither 0 nor 1
    EXPECT_FALSE(DecodeAnswerBody(Bytes{0x02, 0x01}, 16));         // a request, not an answer
    EXPECT_FALSE(DecodeAnswerBody(Bytes{0x03, 0x01, 1, 2, 3}, 2)); // more output than asked for
}

TEST(DeviceIoFrames, RefusesPayloadsTooLargeForOneFrame)
{
    Bytes frame{1, 2, 3};
    EXPECT_FALSE(EncodeRequestFrame(frame, 1, Bytes(kMaxRequestInput + 1), 0));
    EXPECT_TRUE(frame.empty());
    EXPECT_FALSE(EncodeRequestFrame(frame, 1, {}, static_cast<std::uint32_t>(kMaxAnswerOutput + 1)));
    EXPECT_FALSE(EncodeAnswerFrame(frame, true, Bytes(kMaxAnswerOutput + 1)));
    EXPECT_TRUE(EncodeRequestFrame(frame, 1, Bytes(kMaxRequestInput), 0));
    EXPECT_EQ(frame.size(), kFrameHeaderSize + kMaxFrameBody);
}

// Frames arriving in pieces, several in one piece, or cut off, over a real stream.
TEST(FrameReader, ReassemblesFramesAcrossAndWithinReceives)
{
    int aPair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, aPair), 0);
    CUniqueFd reading(aPair[0]);
    CUniqueFd writing(aPair[1]);

    Bytes first;
    Bytes second;
    ASSERT_TRUE(EncodeAnswerFrame(first, true, Bytes(5000, 0x5A))); // larger than the first buffer
    ASSERT_TRUE(EncodeAnswerFrame(second, false, Bytes{7}));
    Bytes stream = first;
    stream.insert(stream.end(), second.begin(), second.end());

    // Dribble the bytes in small writes from another thread.
    std::thread writer(
        [&]
        {
            for (std::size_t n = 0; n < stream.size(); n += 3)
            {
                const std::size_t nCount = std::min<std::size_t>(3, stream.size() - n);
                ASSERT_TRUE(SendAll(writing.Get(), std::span(stream).subspan(n, nCount)));
            }
            writing.Reset();
        });

    CFrameReader reader;
    std::span<const std::uint8_t> body;
    ASSERT_EQ(reader.Read(reading.Get(), body), FrameReadStatus::Frame);
    EXPECT_EQ(Bytes(body.begin(), body.end()), Bytes(Body(first).begin(), Body(first).end()));
    ASSERT_EQ(reader.Read(reading.Get(), body), FrameReadStatus::Frame);
    EXPECT_EQ(Bytes(body.begin(), body.end()), (Bytes{0x03, 0x00, 7}));
    writer.join();
    EXPECT_FALSE(reader.HasPending());
    EXPECT_EQ(reader.Read(reading.Get(), body), FrameReadStatus::Closed);
}

TEST(FrameReader, ReportsCutOffAndImpossibleFrames)
{
    struct Case
    {
        const char* pszName;
        Bytes aStream;
        FrameReadStatus expected;
    };
    const Case aCases[] = {
        {"header cut off", {0x05, 0x00}, FrameReadStatus::Failed},
        {"body cut off", {0x05, 0x00, 0x00, 0x00, 0x03, 0x01}, FrameReadStatus::Failed},
        {"zero length", {0x00, 0x00, 0x00, 0x00, 0x03}, FrameReadStatus::Malformed},
        {"huge length", {0xFF, 0xFF, 0xFF, 0x7F, 0x03}, FrameReadStatus::Malformed},
    };
    for (const Case& c : aCases)
    {
        SCOPED_TRACE(c.pszName);
        int aPair[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, aPair), 0);
        CUniqueFd reading(aPair[0]);
        CUniqueFd writing(aPair[1]);
        ASSERT_TRUE(SendAll(writing.Get(), c.aStream));
        writing.Reset();
        CFrameReader reader;
        std::span<const std::uint8_t> body;
        EXPECT_EQ(reader.Read(reading.Get(), body), c.expected);
    }
}
