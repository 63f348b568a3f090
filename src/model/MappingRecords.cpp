#include "model/MappingRecords.h"

#include "platform/ByteOrder.h"

#include <algorithm>
#include <iterator>

namespace
{

void PutEntry(std::span<std::uint8_t> out, std::size_t nOffset, const MappingEntry& entry)
{
    out[nOffset] = entry.nPresent;
    std::copy(std::begin(entry.aPadding), std::end(entry.aPadding), out.begin() + nOffset + 1);
    platform::StoreLe32(out, nOffset + 4, entry.nMessage);
    platform::StoreLe32(out, nOffset + 8, entry.nLength);
}

MappingEntry GetEntry(std::span<const std::uint8_t> in, std::size_t nOffset)
{
    MappingEntry entry;
    entry.nPresent = in[nOffset];
    std::copy_n(in.begin() + nOffset + 1, 3, entry.aPadding);
    entry.nMessage = platform::LoadLe32(in, nOffset + 4);
    entry.nLength = platform::LoadLe32(in, nOffset + 8);
    return entry;
}

MappingEntry MakeEntry(std::optional<std::uint32_t> message)
{
    MappingEntry entry;
    if (message)
    {
        entry.nPresent = 1;
        entry.nMessage = *message;
        entry.nLength = kMappingMessageLength;
    }
    return entry;
}

} // namespace

MappingReadBytes ToBytes(const MappingReadRecord& record)
{
    MappingReadBytes bytes{};
    platform::StoreLe32(bytes, 0, record.nDriverIndex);
    std::copy(std::begin(record.aReserved), std::end(record.aReserved), bytes.begin() + 4);
    platform::StoreLe32(bytes, 540, record.nFactoryPressed);
    platform::StoreLe32(bytes, 544, record.nFactoryReleased);
    PutEntry(bytes, 548, record.userPressed);
    PutEntry(bytes, 560, record.userReleased);
    return bytes;
}

MappingWriteBytes ToBytes(const MappingWriteRecord& record)
{
    MappingWriteBytes bytes{};
    platform::StoreLe32(bytes, 0, record.nDriverIndex);
    PutEntry(bytes, 4, record.pressed);
    PutEntry(bytes, 16, record.released);
    bytes[28] = record.nFlag;
    std::copy(std::begin(record.aReserved), std::end(record.aReserved), bytes.begin() + 29);
    return bytes;
}

MappingResetBytes ToBytes(const MappingResetRecord& record)
{
    MappingResetBytes bytes{};
    platform::StoreLe32(bytes, 0, record.nDriverIndex);
    bytes[4] = record.nFlag4;
    bytes[5] = record.nFlag5;
    bytes[6] = record.nFlag6;
    bytes[7] = record.nReserved7;
    return bytes;
}

std::optional<MappingReadRecord> MappingReadRecordFromBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kMappingReadRecordSize)
    {
        return std::nullopt;
    }
    MappingReadRecord record;
    record.nDriverIndex = platform::LoadLe32(bytes, 0);
    std::copy_n(bytes.begin() + 4, std::size(record.aReserved), record.aReserved);
    record.nFactoryPressed = platform::LoadLe32(bytes, 540);
    record.nFactoryReleased = platform::LoadLe32(bytes, 544);
    record.userPressed = GetEntry(bytes, 548);
    record.userReleased = GetEntry(bytes, 560);
    return record;
}

std::optional<MappingWriteRecord> MappingWriteRecordFromBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kMappingWriteRecordSize)
    {
        return std::nullopt;
    }
    MappingWriteRecord record;
    record.nDriverIndex = platform::LoadLe32(bytes, 0);
    record.pressed = GetEntry(bytes, 4);
    record.released = GetEntry(bytes, 16);
    record.nFlag = bytes[28];
    std::copy_n(bytes.begin() + 29, std::size(record.aReserved), record.aReserved);
    return record;
}

std::optional<MappingResetRecord> MappingResetRecordFromBytes(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() != kMappingResetRecordSize)
    {
        return std::nullopt;
    }
    MappingResetRecord record;
    record.nDriverIndex = platform::LoadLe32(bytes, 0);
    record.nFlag4 = bytes[4];
    record.nFlag5 = bytes[5];
    record.nFlag6 = bytes[6];
    record.nReserved7 = bytes[7];
    return record;
}

MappingReadRecord MakeReadRequest(std::uint32_t nDriverIndex, std::uint32_t nPressedLength,
                                  std::uint32_t nReleasedLength)
{
    MappingReadRecord record;
    record.nDriverIndex = nDriverIndex;
    record.userPressed.nLength = nPressedLength;
    record.userReleased.nLength = nReleasedLength;
    return record;
}

MappingWriteRecord MakeWriteRecord(std::uint32_t nDriverIndex, std::optional<std::uint32_t> pressed,
                                   std::optional<std::uint32_t> released)
{
    MappingWriteRecord record;
    record.nDriverIndex = nDriverIndex;
    record.pressed = MakeEntry(pressed);
    record.released = MakeEntry(released);
    return record;
}

MappingResetRecord MakeResetRecord(std::uint32_t nDriverIndex)
{
    MappingResetRecord record;
    record.nDriverIndex = nDriverIndex;
    return record;
}
