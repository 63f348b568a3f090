#pragma once

#include <string>

// The folder of the test binary, with its trailing backslash. The stand-in libraries are built
// beside it: QDJAPI.dll itself, and the one lacking an export in kNoSetFolder.
std::string ProgramFolder();

inline constexpr const char* kNoSetFolder = "standin-noset\\";
