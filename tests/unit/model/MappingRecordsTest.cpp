#include "model/MappingRecords.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

TEST(MappingRecords, RequestCodes)
{
    EXPECT_EQ(kReadControlMapping, 2236756u);
    EXPECT_EQ(kWriteControlMapping, 2236764u);
    EXPECT_EQ(kResetControlMapping, 2236772u);
}

TEST(MappingRecords, ReadRequestCarriesNumberAndLengthsOnly)
{
    const MappingReadBytes bytes = ToBytes(MakeReadRequest(0x01020304, 3, 4));
    MappingReadBytes expected{};
    expected[0] = 0x04;
    expected[1] = 0x03;
    expected[2] = 0x02;
    expected[3] = 0x01;
    expected[556] = 3;
    expected[568] = 4;
    EXPECT_EQ(bytes, expected);
}

TEST(MappingRecords, ReadAnswerDecodesLittleEndianFields)
{
    MappingReadBytes bytes{};
    bytes[0] = 45;
    bytes[4] = 0xEE; // the driver's own bytes survive a round trip
    bytes[539] = 0xDD;
    const std::uint8_t aTail[] = {
        0x7F, 0x3C, 0x90, 0x00,                                     // 540 factory pressed
        0x00, 0x3C, 0x80, 0x00,                                     // 544 factory released
        0x01, 0xAA, 0xBB, 0xCC, 0x40, 0x07, 0xB5, 0x00, 3, 0, 0, 0, // 548 user pressed
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0, 0, 0, 0, // 560 user released
    };
    std::copy(std::begin(aTail), std::end(aTail), bytes.begin() + 540);

    const auto record = MappingReadRecordFromBytes(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->nDriverIndex, 45u);
    EXPECT_EQ(record->nFactoryPressed, 0x903C7Fu);
    EXPECT_EQ(record->nFactoryReleased, 0x803C00u);
    EXPECT_EQ(record->userPressed.nPresent, 1);
    EXPECT_EQ(record->userPressed.nMessage, 0xB50740u);
    EXPECT_EQ(record->userPressed.nLength, 3u);
    EXPECT_EQ(record->userReleased.nPresent, 0);
    EXPECT_EQ(ToBytes(*record), bytes);
}

TEST(MappingRecords, WriteRecordBytes)
{
    const struct
    {
        std::optional<std::uint32_t> pressed;
        std::optional<std::uint32_t> released;
        MappingWriteBytes expected;
    } aCases[] = {
        {0x903C7F, 0x903C00, {0x12, 0, 0, 0, 1, 0, 0,    0,    0x7F, 0x3C, 0x90, 0, 3, 0,
                              0,    0, 1, 0, 0, 0, 0x00, 0x3C, 0x90, 0,    3,    0, 0, 0}},
        {std::nullopt, 0x903C00, {0x12, 0, 0, 0, 0, 0, 0, 0,    0,    0,    0, 0, 0,
                                  0,    0, 0, 1, 0, 0, 0, 0x00, 0x3C, 0x90, 0, 3}},
        {0xB5070A, std::nullopt, {0x12, 0, 0, 0, 1, 0, 0, 0, 0x0A, 0x07, 0xB5, 0, 3}},
    };
    for (const auto& c : aCases)
    {
        const MappingWriteBytes bytes = ToBytes(MakeWriteRecord(0x12, c.pressed, c.released));
        EXPECT_EQ(bytes, c.expected);
        const auto decoded = MappingWriteRecordFromBytes(bytes);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(ToBytes(*decoded), bytes);
    }
}

TEST(MappingRecords, ResetRecordBytes)
{
    const MappingResetBytes expected{0x5D, 0, 0, 0, 1, 1, 0, 0};
    EXPECT_EQ(ToBytes(MakeResetRecord(93)), expected);
    const auto decoded = MappingResetRecordFromBytes(expected);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->nDriverIndex, 93u);
    EXPECT_EQ(decoded->nFlag4, 1);
    EXPECT_EQ(decoded->nFlag5, 1);
    EXPECT_EQ(decoded->nFlag6, 0);
}

TEST(MappingRecords, DecodingRejectsWrongSizes)
{
    const std::vector<std::uint8_t> aShort(7), aLong(573);
    EXPECT_FALSE(MappingResetRecordFromBytes(aShort));
    EXPECT_FALSE(MappingWriteRecordFromBytes(std::span(aLong).first(35)));
    EXPECT_FALSE(MappingReadRecordFromBytes(aLong));
    EXPECT_FALSE(MappingReadRecordFromBytes({}));
}

} // namespace
