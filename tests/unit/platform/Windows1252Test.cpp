#include "platform/Windows1252.h"

#include <gtest/gtest.h>

namespace
{

TEST(Windows1252, EveryByteSurvivesTheWayThroughUtf8)
{
    std::string strAll;
    for (int n = 1; n < 256; ++n)
        strAll += static_cast<char>(n);
    EXPECT_EQ(platform::Utf8ToWindows1252(platform::Windows1252ToUtf8(strAll)), strAll);
    EXPECT_EQ(platform::Windows1252ToUtf8("Analog Coarse \x96 128 values"),
              "Analog Coarse \xE2\x80\x93 128 values");
    EXPECT_EQ(platform::Windows1252ToUtf8("\x80\xE9\x81"), "\xE2\x82\xAC\xC3\xA9\xC2\x81");
}

TEST(Windows1252, Utf8ThatTheCodePageCannotHoldFailsOrBecomesQuestionMarks)
{
    const struct
    {
        const char* pszUtf8;
        std::optional<std::string> exact;
        const char* pszLossy;
    } cases[] = {
        {"Caf\xC3\xA9 \xE2\x82\xAC", "Caf\xE9 \x80", "Caf\xE9 \x80"},
        {"Port \xE6\x97\xA5\xE6\x9C\xAC", std::nullopt, "Port ??"},
        {"\xF0\x9F\x8E\xB9 keys", std::nullopt, "? keys"},
        {"cut \xC3", std::nullopt, "cut ?"},   // sequence cut short
        {"\xC0\xAF", std::nullopt, "??"},      // overlong '/'
        {"\xED\xA0\x80", std::nullopt, "???"}, // surrogate
        {"\xC3\x28", std::nullopt, "?("},      // broken continuation
        {"", std::string(), ""},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(platform::Utf8ToWindows1252(c.pszUtf8), c.exact) << c.pszUtf8;
        EXPECT_EQ(platform::Utf8ToWindows1252Lossy(c.pszUtf8), c.pszLossy) << c.pszUtf8;
    }
}

} // namespace
