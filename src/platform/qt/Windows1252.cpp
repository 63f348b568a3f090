#include "platform/qt/Windows1252.h"

#include "platform/Windows1252.h"

#include <QList>

namespace platform::qt
{

QString FromWindows1252(const std::string& strText)
{
    QString result;
    result.reserve(static_cast<qsizetype>(strText.size()));
    for (const char c : strText)
        result.append(QChar(Windows1252ToUnicode(static_cast<unsigned char>(c))));
    return result;
}

std::optional<std::string> ToWindows1252(const QString& text)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t codePoint : text.toUcs4())
    {
        const auto byte = UnicodeToWindows1252(codePoint);
        if (!byte)
            return std::nullopt;
        result += static_cast<char>(*byte);
    }
    return result;
}

} // namespace platform::qt
