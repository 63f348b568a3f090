#pragma once

#include "device/DJApi.h"

#include <cstdint>

// A one-integer property record as the library's enumeration hands it over.
inline PropertyRecord PropertyRecordFor(std::uint16_t nId, std::uint32_t nDeckMask, std::uint16_t nIndex = 0,
                                        bool bReadable = true)
{
    PropertyRecord record{};
    record.nId = nId;
    record.nIndex = nIndex;
    record.nKind = 0; // one integer
    record.nFlags = bReadable ? 1U : 0U;
    record.nDeckMask = nDeckMask;
    return record;
}
