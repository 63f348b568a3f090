#include "model/ControlKind.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

TEST(ControlKind, PrintsAndParsesTheKindTexts)
{
    const struct
    {
        ControlKind kind;
        const char* pszText;
    } aCases[] = {{ControlKind::Button, "Button"},
                  {ControlKind::Pot, "P"},
                  {ControlKind::Fader, "Fader"},
                  {ControlKind::Jog, "J"},
                  {ControlKind::Led, "LED"}};
    for (const auto& c : aCases)
    {
        EXPECT_STREQ(KindText(c.kind), c.pszText);
        EXPECT_EQ(ParseKind(c.pszText), c.kind) << c.pszText;
    }
}

TEST(ControlKind, ParsesNoOtherText)
{
    for (const char* pszText :
         {"", "button", "BUTTON", "Pot", "p", "Jog", "j", "Led", "led", "LED ", " P", "Tab"})
    {
        EXPECT_EQ(ParseKind(pszText), std::nullopt) << '"' << pszText << '"';
    }
    EXPECT_EQ(ParseKind(std::string("J\0", 2)), std::nullopt);
}

} // namespace
