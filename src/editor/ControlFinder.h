#pragma once

#include "model/MapState.h"
#include "model/MarkerState.h"

#include <string>
#include <vector>

// What the find field asks for: a text, and whether only modified or only conflicting controls
// are wanted.
struct FindQuery
{
    std::string strText;
    bool bOnlyModified = false;
    bool bOnlyConflicts = false;

    // Nothing asked: every control, as without a find.
    bool IsEmpty() const { return strText.empty() && !bOnlyModified && !bOnlyConflicts; }
};

// The rows, in row order, whose reference, factory name, user name or message (the hex text or
// the type and data-1 text, factory or user) holds the query's text, compared without regard to
// case, or whose caption on the picture ("B12", "S03", "P03", "F06", "J01"; an LED's reference
// "LED 05") holds it as a whole number, blanks and leading zeros aside ("b12", "LED5", "led 05");
// with the toggles, only those in the modified or the conflict list.
std::vector<int> FindControls(const CMapState& map, const MarkerState& markers, const FindQuery& query);
