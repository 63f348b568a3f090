#pragma once

#include "model/ControlKind.h"

#include <cstdint>
#include <span>

// Constant description of one controller model: its control rows and the driver's numbering.
// Row order: push buttons (Belvik: then its five state switches), pots, faders, jogs, LEDs
// (steady half, then blinking half).

struct ModelControlRow
{
    const char* pszReference;
    const char* pszName;
    const char* pszType;
    const char* pszDirection;
};

struct ModelTable
{
    int nModel;                // 0 Ardo, 1 Belvik
    const char* pszDeviceName; // "Velmaran Mixdeck Ardo" / "Velmaran Mixdeck Belvik"
    int nButtonCount;
    int nPotCount;
    int nFaderCount;
    int nJogCount;
    int nLedCount;
    int nDriverControlCount; // controls the driver holds: 94 for the Ardo (45 has no row), 186 for the Belvik
    std::span<const ModelControlRow> aRows;
    std::span<const ControlKind> aKinds;          // KindTable, one per row
    std::span<const std::int16_t> aDriverIndices; // DriverIndexTable, one per row
    std::span<const char* const> aDriverNames;    // DriverNameTable, one per row (LED rows: "")
    std::span<const int> aLedButtons;             // LedButtonTable, one per LED row

    int FirstFader() const { return nButtonCount + nPotCount; }
    int FirstJog() const { return FirstFader() + nFaderCount; }
    int FirstLed() const { return FirstJog() + nJogCount; }
    int ControlCount() const { return FirstLed() + nLedCount; }
};

// The table of model 0 or 1. Any other value is a programming error.
const ModelTable& GetModelTable(int nModel);
