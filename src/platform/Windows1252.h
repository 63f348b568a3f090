#pragma once

// The program's 8-bit texts are Windows-1252. These turn them into Unicode and back where a text
// leaves the program: file names on a UTF-8 file system, names the system reports in UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace platform
{

// The Unicode code point of one Windows-1252 byte (the five unassigned bytes keep their value).
char16_t Windows1252ToUnicode(unsigned char byte);

// The Windows-1252 byte of a code point; no value when the code page has none.
std::optional<unsigned char> UnicodeToWindows1252(char32_t codePoint);

std::string Windows1252ToUtf8(std::string_view text);

// No value when the text is not valid UTF-8 or holds a character Windows-1252 has not.
std::optional<std::string> Utf8ToWindows1252(std::string_view text);

// As above, with '?' in place of each character that cannot be kept (as the system's own 8-bit
// interfaces report such names); invalid bytes count as one character each.
std::string Utf8ToWindows1252Lossy(std::string_view text);

} // namespace platform
