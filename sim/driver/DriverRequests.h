#pragma once

// The simulated driver's answer to the three mapping requests, shared by the Linux driver
// (SimDriver.h) and the Windows kernel-mode stand-in (sim/win32/driver). Plain data and one
// function: no allocation, no exceptions and nothing of the library beyond the record layouts,
// so that it builds for the kernel too. Packed messages are status << 16 | data1 << 8 | data2.

#include "model/MappingRecords.h"

#include <cstddef>
#include <cstdint>

namespace sim
{

// One optional user message.
struct DriverEntry
{
    bool bPresent = false;
    std::uint32_t nMessage = 0;
    std::uint32_t nLength = 0;

    bool operator==(const DriverEntry&) const = default;
};

// What the driver holds for one control number. "Released" is the first value (released, off,
// full down-left, full clockwise, counter-clockwise slow), "pressed" the second.
struct DriverControl
{
    std::uint32_t nFactoryPressed = 0;
    std::uint32_t nFactoryReleased = 0;
    DriverEntry userPressed;
    DriverEntry userReleased;

    bool operator==(const DriverControl&) const = default;
};

// Where a message injected for a test is reported.
enum class DriverSlot
{
    FactoryPressed,
    FactoryReleased,
    UserPressed,
    UserReleased,
};
inline constexpr std::size_t kDriverSlotCount = 4;

// The faults injected into one control number, reported on every request for it until cleared
// (the stored table is not changed). The delay is the transport's to apply.
struct DriverFaults
{
    bool bUserLength = false; // both user entries read with nUserLength
    std::uint32_t nUserLength = 0;
    std::uint32_t nMessageSlots = 0; // bit 1 << DriverSlot: read aMessages[slot] in its place
    std::uint32_t aMessages[kDriverSlotCount] = {};
    bool bWriteFails = false;   // write requests fail and change nothing
    std::uint32_t nDelayMs = 0; // each request is answered this much later; 0: at once

    bool HasMessage(DriverSlot slot) const { return (nMessageSlots >> static_cast<unsigned>(slot) & 1) != 0; }
    void SetMessage(DriverSlot slot, std::uint32_t nPacked)
    {
        nMessageSlots |= 1u << static_cast<unsigned>(slot);
        aMessages[static_cast<std::size_t>(slot)] = nPacked;
    }
    bool IsEmpty() const { return !bUserLength && nMessageSlots == 0 && !bWriteFails && nDelayMs == 0; }
};

// Why a request failed, as each driver reports it (Linux: a failed answer; Windows: a status).
enum class DriverStatus
{
    Success,
    UnknownRequest,  // not one of the three codes
    BadInputLength,  // the input is not the request's record
    BadOutputLength, // the output is not the read record, or not empty for a write or reset
    OutOfRange,      // the control number is not one of the driver's
    BadRecord,       // a write with a present flag above 1 or a message whose status is below 0x80
    WriteRefused,    // a write of a control whose writes fail
};

// A table of nCount controls (index = driver control number) with their faults beside them.
struct DriverTable
{
    DriverControl* aControls = nullptr;
    const DriverFaults* aFaults = nullptr; // nCount entries, or null for none
    std::uint32_t nCount = 0;
};

// Serves one request (the sizes must be exact, the control number below table.nCount):
//   0x222154 read, 572 bytes in and out. Each user entry whose requested length (offsets 556,
//            568) is 0 or below its length reports only its length (3 when present, 0 when not);
//            otherwise it reports its present flag, message and length. The factory pair is
//            always reported.
//   0x22215C write, 36 bytes in, none out: each entry with present flag 1 becomes that user
//            entry (length 3); the other entry is left alone. A flag above 1 or a message with a
//            status below 0x80 fails the request and changes nothing.
//   0x222164 reset, 8 bytes in, none out: clears the user pair.
// On success a read writes its kMappingReadRecordSize bytes to pOutput (which may be pInput)
// and sets nWritten; nothing is written on failure.
DriverStatus ServeMappingRequest(const DriverTable& table, std::uint32_t nCode, const std::uint8_t* pInput,
                                 std::size_t nInput, std::size_t nOutput, std::uint8_t* pOutput,
                                 std::size_t& nWritten);

// The control number a request names: its input's first four bytes; false when it has fewer.
bool RequestedControl(const std::uint8_t* pInput, std::size_t nInput, std::uint32_t& nDriverIndex);

} // namespace sim
