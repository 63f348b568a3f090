#pragma once

#include <QString>
#include <optional>
#include <string>

namespace platform::qt
{

// The program's 8-bit texts are Windows-1252; Qt shows Unicode.
QString FromWindows1252(const std::string& strText);

// The Windows-1252 text of what Qt holds; no value when it has a character the code page has not.
std::optional<std::string> ToWindows1252(const QString& text);

} // namespace platform::qt
