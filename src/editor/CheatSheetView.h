#pragma once

#include "formats/CheatSheetLayout.h"

#include <cstdint>
#include <vector>

// Draws a laid-out sheet as a one-page PDF and measures the texts in the font it draws them in.
// User-interface thread only.
class ICheatSheetView : public ISheetTextMeasure
{
public:
    // The paper of the system's locale.
    virtual SheetPaper Paper() const = 0;
    // The PDF file's bytes; empty when it could not be made.
    virtual std::vector<std::uint8_t> DrawCheatSheet(const CheatSheet& sheet) = 0;
};
