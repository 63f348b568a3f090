#pragma once

#include <string>

// The program's string table. Texts are Windows-1252.

// The string with this ID; empty when the table has none (see HasResString).
std::string LoadResString(int nId);
bool HasResString(int nId);

// Caption string of hot spot element i (0-based) of a kind: "Button", "P", "Fader" or "J".
// Returns 0 for an unknown kind.
int CaptionStringId(const std::string& strKind, int nIndex);
