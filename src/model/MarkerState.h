#pragma once

#include <string>
#include <vector>

// The modified list and the conflict list that the picture's looks follow: the value the marker
// lists keep, snapshot by undo and read by the cheat sheet and the find.
struct MarkerState
{
    // Rows applied or found to differ from their factory settings; a row may occur more than once.
    std::vector<int> m_aModified;
    // Rows that share their message with another row of their family, and beside each the
    // message text the row had when it was listed.
    std::vector<int> m_aConflicts;
    std::vector<std::string> m_aConflictMidi;
};
