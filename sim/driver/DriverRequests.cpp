#include "sim/driver/DriverRequests.h"

namespace sim
{

namespace
{

constexpr std::uint32_t kDriverMessageLength = kMappingMessageLength;

constexpr std::size_t kReadPressed = offsetof(MappingReadRecord, userPressed);
constexpr std::size_t kReadReleased = offsetof(MappingReadRecord, userReleased);
constexpr std::size_t kWritePressed = offsetof(MappingWriteRecord, pressed);
constexpr std::size_t kWriteReleased = offsetof(MappingWriteRecord, released);
constexpr std::size_t kEntryMessage = offsetof(MappingEntry, nMessage);
constexpr std::size_t kEntryLength = offsetof(MappingEntry, nLength);

std::uint32_t Load32(const std::uint8_t* pBytes, std::size_t nOffset)
{
    return static_cast<std::uint32_t>(pBytes[nOffset]) |
           static_cast<std::uint32_t>(pBytes[nOffset + 1]) << 8 |
           static_cast<std::uint32_t>(pBytes[nOffset + 2]) << 16 |
           static_cast<std::uint32_t>(pBytes[nOffset + 3]) << 24;
}

void Store32(std::uint8_t* pBytes, std::size_t nOffset, std::uint32_t nValue)
{
    for (std::size_t i = 0; i < 4; ++i)
        pBytes[nOffset + i] = static_cast<std::uint8_t>(nValue >> (8 * i));
}

bool IsMidiStatus(std::uint32_t nPacked)
{
    return nPacked <= 0xFFFFFF && (nPacked >> 16) >= 0x80;
}

// Writes one user entry of a read answer: the whole entry when the caller asked for at least its
// length, else only its length.
void ReportEntry(std::uint8_t* pOut, std::size_t nOffset, const DriverEntry& stored, std::uint32_t nRequested)
{
    const bool bWhole = stored.bPresent && nRequested != 0 && nRequested >= stored.nLength;
    pOut[nOffset] = bWhole ? 1 : 0;
    Store32(pOut, nOffset + kEntryMessage, bWhole ? stored.nMessage : 0);
    Store32(pOut, nOffset + kEntryLength, stored.bPresent ? stored.nLength : 0);
}

// The control as a read reports it: the stored pair with the faults laid over it.
DriverControl WithFaults(DriverControl control, const DriverFaults& faults)
{
    const auto message = [&](DriverSlot slot, std::uint32_t nStored)
    { return faults.HasMessage(slot) ? faults.aMessages[static_cast<std::size_t>(slot)] : nStored; };
    control.nFactoryPressed = message(DriverSlot::FactoryPressed, control.nFactoryPressed);
    control.nFactoryReleased = message(DriverSlot::FactoryReleased, control.nFactoryReleased);
    if (faults.HasMessage(DriverSlot::UserPressed))
        control.userPressed = {true, faults.aMessages[static_cast<std::size_t>(DriverSlot::UserPressed)],
                               kDriverMessageLength};
    if (faults.HasMessage(DriverSlot::UserReleased))
        control.userReleased = {true, faults.aMessages[static_cast<std::size_t>(DriverSlot::UserReleased)],
                                kDriverMessageLength};
    if (faults.bUserLength)
    {
        for (DriverEntry* pEntry : {&control.userPressed, &control.userReleased})
        {
            pEntry->nLength = faults.nUserLength;
            pEntry->bPresent = true;
        }
    }
    return control;
}

DriverStatus Read(const DriverTable& table, const std::uint8_t* pInput, std::uint8_t* pOutput,
                  std::size_t& nWritten)
{
    const std::uint32_t nIndex = Load32(pInput, 0);
    if (nIndex >= table.nCount)
        return DriverStatus::OutOfRange;
    const std::uint32_t nPressedLength = Load32(pInput, kReadPressed + kEntryLength);
    const std::uint32_t nReleasedLength = Load32(pInput, kReadReleased + kEntryLength);
    const DriverControl control = table.aFaults != nullptr
                                      ? WithFaults(table.aControls[nIndex], table.aFaults[nIndex])
                                      : table.aControls[nIndex];
    // The input may be the output: everything it holds has been read above.
    for (std::size_t i = 0; i < kMappingReadRecordSize; ++i)
        pOutput[i] = 0;
    Store32(pOutput, offsetof(MappingReadRecord, nDriverIndex), nIndex);
    Store32(pOutput, offsetof(MappingReadRecord, nFactoryPressed), control.nFactoryPressed);
    Store32(pOutput, offsetof(MappingReadRecord, nFactoryReleased), control.nFactoryReleased);
    ReportEntry(pOutput, kReadPressed, control.userPressed, nPressedLength);
    ReportEntry(pOutput, kReadReleased, control.userReleased, nReleasedLength);
    nWritten = kMappingReadRecordSize;
    return DriverStatus::Success;
}

DriverStatus Write(const DriverTable& table, const std::uint8_t* pInput)
{
    const std::uint32_t nIndex = Load32(pInput, 0);
    if (nIndex >= table.nCount)
        return DriverStatus::OutOfRange;
    if (table.aFaults != nullptr && table.aFaults[nIndex].bWriteFails)
        return DriverStatus::WriteRefused;
    for (const std::size_t nEntry : {kWritePressed, kWriteReleased})
    {
        const std::uint8_t nPresent = pInput[nEntry];
        if (nPresent > 1 || (nPresent == 1 && !IsMidiStatus(Load32(pInput, nEntry + kEntryMessage))))
            return DriverStatus::BadRecord;
    }
    DriverControl& control = table.aControls[nIndex];
    if (pInput[kWritePressed] == 1)
        control.userPressed = {true, Load32(pInput, kWritePressed + kEntryMessage), kDriverMessageLength};
    if (pInput[kWriteReleased] == 1)
        control.userReleased = {true, Load32(pInput, kWriteReleased + kEntryMessage), kDriverMessageLength};
    return DriverStatus::Success;
}

DriverStatus Reset(const DriverTable& table, const std::uint8_t* pInput)
{
    const std::uint32_t nIndex = Load32(pInput, 0);
    if (nIndex >= table.nCount)
        return DriverStatus::OutOfRange;
    table.aControls[nIndex].userPressed = {};
    table.aControls[nIndex].userReleased = {};
    return DriverStatus::Success;
}

} // namespace

bool RequestedControl(const std::uint8_t* pInput, std::size_t nInput, std::uint32_t& nDriverIndex)
{
    if (pInput == nullptr || nInput < 4)
        return false;
    nDriverIndex = Load32(pInput, 0);
    return true;
}

DriverStatus ServeMappingRequest(const DriverTable& table, std::uint32_t nCode, const std::uint8_t* pInput,
                                 std::size_t nInput, std::size_t nOutput, std::uint8_t* pOutput,
                                 std::size_t& nWritten)
{
    nWritten = 0;
    std::size_t nInputSize = 0;
    std::size_t nOutputSize = 0;
    switch (nCode)
    {
    case kReadControlMapping:
        nInputSize = kMappingReadRecordSize;
        nOutputSize = kMappingReadRecordSize;
        break;
    case kWriteControlMapping:
        nInputSize = kMappingWriteRecordSize;
        break;
    case kResetControlMapping:
        nInputSize = kMappingResetRecordSize;
        break;
    default:
        return DriverStatus::UnknownRequest;
    }
    if (pInput == nullptr || nInput != nInputSize)
        return DriverStatus::BadInputLength;
    if (nOutput != nOutputSize || (nOutputSize != 0 && pOutput == nullptr))
        return DriverStatus::BadOutputLength;
    switch (nCode)
    {
    case kReadControlMapping:
        return Read(table, pInput, pOutput, nWritten);
    case kWriteControlMapping:
        return Write(table, pInput);
    default:
        return Reset(table, pInput);
    }
}

} // namespace sim
