#pragma once

#include <QString>
#include <string>

namespace platform::qt
{

// The program's 8-bit texts are Windows-1252; Qt shows Unicode.
QString FromWindows1252(const std::string& strText);

} // namespace platform::qt
