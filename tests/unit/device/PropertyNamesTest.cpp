#include "device/PropertyNames.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{

TEST(PropertyNames, NamesAtTheEdgesAndThoseWithBlanks)
{
    const struct
    {
        std::uint32_t nId;
        const char* pszName;
    } cases[] = {
        {0, "???"},
        {511, "???"},
        {512, "TREBLE"},
        {546, "ON_AIR"},
        {553, "CUE SELECT"},
        {571, "DEVICE_ATTACH"},
        {572, "DEVICE_REMOVE"},
        {579, "HOLD JOGS"},
        {596, "KILL TREBLE"},
        {598, "KILL BASS"},
        {622, "BASE_SYMB_LINK"},
        {639, "CTRL_STATE"},
        {641, "SHIFT_STATE"},
        {642, "VIRT_ENC"},
        {643, "???"},
        {0x10000 + 512, "???"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPropertyName(c.nId), c.pszName) << c.nId;
}

TEST(PropertyNames, EveryNamedIdIsFoundByItsNameAndNamesAreUnique)
{
    std::set<std::string> names;
    for (std::uint32_t id = kFirstPropertyId; id <= kLastPropertyId; ++id)
    {
        const std::string_view name = GetPropertyName(id);
        ASSERT_NE(name, "???") << id;
        EXPECT_TRUE(names.insert(std::string(name)).second) << name;
        EXPECT_EQ(FindPropertyId(name), id) << name;
    }
    EXPECT_EQ(names.size(), 131u);
    EXPECT_FALSE(FindPropertyId("???"));
    EXPECT_FALSE(FindPropertyId("KILL_TREBLE"));
    EXPECT_FALSE(FindPropertyId("play_pause"));
}

} // namespace
