#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The records the driver's three mapping requests exchange. Each struct mirrors its record byte
// for byte (little-endian on the wire); the ToBytes / ...FromBytes functions do the conversion
// explicitly so that neither side depends on the host's byte order or padding.
// A packed message is status << 16 | data1 << 8 | data2.

// Device I/O control codes of the three requests.
inline constexpr std::uint32_t kReadControlMapping = 0x222154;
inline constexpr std::uint32_t kWriteControlMapping = 0x22215C;
inline constexpr std::uint32_t kResetControlMapping = 0x222164;

inline constexpr std::size_t kMappingEntrySize = 12;
inline constexpr std::size_t kMappingReadRecordSize = 572;
inline constexpr std::size_t kMappingWriteRecordSize = 36;
inline constexpr std::size_t kMappingResetRecordSize = 8;

// Length the program writes into every entry it sends; a length read back above the maximum
// marks the record as invalid.
inline constexpr std::uint32_t kMappingMessageLength = 3;
inline constexpr std::uint32_t kMappingMaxMessageLength = 4;

// One optional message of a control.
struct MappingEntry
{
    std::uint8_t nPresent = 0; // 1 when the entry holds a message
    std::uint8_t aPadding[3] = {};
    std::uint32_t nMessage = 0; // packed
    std::uint32_t nLength = 0;  // bytes of the message
};

// Request and answer of a read: the control number goes in, the messages come back.
struct MappingReadRecord
{
    std::uint32_t nDriverIndex = 0;
    std::uint8_t aReserved[536] = {}; // the driver's own; zero when sent
    std::uint32_t nFactoryPressed = 0;
    std::uint32_t nFactoryReleased = 0;
    MappingEntry userPressed;
    MappingEntry userReleased;
};

// Writes the user messages of one control; an absent entry is all zero.
struct MappingWriteRecord
{
    std::uint32_t nDriverIndex = 0;
    MappingEntry pressed;
    MappingEntry released;
    std::uint8_t nFlag = 0;
    std::uint8_t aReserved[7] = {};
};

// Restores the factory messages of one control.
struct MappingResetRecord
{
    std::uint32_t nDriverIndex = 0;
    std::uint8_t nFlag4 = 1;
    std::uint8_t nFlag5 = 1;
    std::uint8_t nFlag6 = 0;
    std::uint8_t nReserved7 = 0;
};

static_assert(sizeof(MappingEntry) == kMappingEntrySize);
static_assert(offsetof(MappingEntry, nMessage) == 4);
static_assert(offsetof(MappingEntry, nLength) == 8);
static_assert(sizeof(MappingReadRecord) == kMappingReadRecordSize);
static_assert(offsetof(MappingReadRecord, nFactoryPressed) == 540);
static_assert(offsetof(MappingReadRecord, nFactoryReleased) == 544);
static_assert(offsetof(MappingReadRecord, userPressed) == 548);
static_assert(offsetof(MappingReadRecord, userReleased) == 560);
static_assert(sizeof(MappingWriteRecord) == kMappingWriteRecordSize);
static_assert(offsetof(MappingWriteRecord, pressed) == 4);
static_assert(offsetof(MappingWriteRecord, released) == 16);
static_assert(offsetof(MappingWriteRecord, nFlag) == 28);
static_assert(sizeof(MappingResetRecord) == kMappingResetRecordSize);
static_assert(offsetof(MappingResetRecord, nFlag4) == 4);

using MappingReadBytes = std::array<std::uint8_t, kMappingReadRecordSize>;
using MappingWriteBytes = std::array<std::uint8_t, kMappingWriteRecordSize>;
using MappingResetBytes = std::array<std::uint8_t, kMappingResetRecordSize>;

MappingReadBytes ToBytes(const MappingReadRecord& record);
MappingWriteBytes ToBytes(const MappingWriteRecord& record);
MappingResetBytes ToBytes(const MappingResetRecord& record);

// No value when the byte count is not the record's size.
std::optional<MappingReadRecord> MappingReadRecordFromBytes(std::span<const std::uint8_t> bytes);
std::optional<MappingWriteRecord> MappingWriteRecordFromBytes(std::span<const std::uint8_t> bytes);
std::optional<MappingResetRecord> MappingResetRecordFromBytes(std::span<const std::uint8_t> bytes);

// The records the program sends.
// A read request: the control number and, on the second step, the user lengths of the first answer.
MappingReadRecord MakeReadRequest(std::uint32_t nDriverIndex, std::uint32_t nPressedLength = 0,
                                  std::uint32_t nReleasedLength = 0);
// A write of the given messages, each with present flag 1 and length 3; absent ones stay zero.
MappingWriteRecord MakeWriteRecord(std::uint32_t nDriverIndex, std::optional<std::uint32_t> pressed,
                                   std::optional<std::uint32_t> released);
MappingResetRecord MakeResetRecord(std::uint32_t nDriverIndex);
