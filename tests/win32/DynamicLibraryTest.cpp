#include "platform/DynamicLibrary.h"
#include "device/DJApi.h"
#include "tests/win32/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

TEST(Win32DynamicLibrary, BareNameLoadsTheLibraryBesideTheProgramWithItsTenExports)
{
    const auto pLibrary = platform::LoadDynamicLibrary("QDJAPI.dll");
    ASSERT_TRUE(pLibrary);
    for (const char* pszName : kDJApiExportNames)
        EXPECT_NE(pLibrary->FindExport(pszName), nullptr) << pszName;
    EXPECT_EQ(pLibrary->FindExport("cdecl_NoSuchExport"), nullptr);

    // Records and a callback cross the library boundary with the layout both sides compile.
    const auto create =
        reinterpret_cast<PFN_cdecl_CreateInterface>(pLibrary->FindExport("cdecl_CreateInterface"));
    const auto release = reinterpret_cast<PFN_cdecl_Release>(pLibrary->FindExport("cdecl_Release"));
    const auto getInfo =
        reinterpret_cast<PFN_cdecl_GetDeviceInfo>(pLibrary->FindExport("cdecl_GetDeviceInfo"));
    const auto enumProperties =
        reinterpret_cast<PFN_cdecl_EnumDeviceProperties>(pLibrary->FindExport("cdecl_EnumDeviceProperties"));
    const DJApiValue api = create(0, kDeviceEventMessage, kRequiredDJApiVersion, 0);
    ASSERT_NE(api, 0u);

    DeviceInfo info{};
    info.nSize = kDeviceInfoSize;
    ASSERT_EQ(getInfo(api, 0, &info), 0);
    const char* pBytes = reinterpret_cast<const char*>(&info);
    EXPECT_STREQ(pBytes + kDeviceInfoTextOffset, "Mixdeck Ardo (stand-in)");
    EXPECT_STREQ(pBytes + kDeviceInfoModelOffset, "Velmaran Mixdeck Ardo");

    struct Seen
    {
        int nCalls = 0;
        std::uint16_t nId = 0;
    };
    Seen seen;
    const PFN_DJEnumCallback callback = [](const PropertyRecord* pRecord, DJEnumContext* pContext) -> int
    {
        Seen& s = *reinterpret_cast<Seen*>(pContext);
        ++s.nCalls;
        s.nId = pRecord->nId;
        return 1;
    };
    EXPECT_EQ(enumProperties(api, 7, callback, reinterpret_cast<DJEnumContext*>(&seen)), 0);
    EXPECT_EQ(seen.nCalls, 1);
    EXPECT_EQ(seen.nId, 622);
    EXPECT_EQ(release(), 0u);
}

TEST(Win32DynamicLibrary, AMissingExportIsNullAndTheOthersStayBound)
{
    const auto pLibrary = platform::LoadDynamicLibrary(ProgramFolder() + kNoSetFolder + "QDJAPI.dll");
    ASSERT_TRUE(pLibrary);
    for (const char* pszName : kDJApiExportNames)
    {
        if (std::strcmp(pszName, "cdecl_SetPropertyValue") == 0)
            EXPECT_EQ(pLibrary->FindExport(pszName), nullptr);
        else
            EXPECT_NE(pLibrary->FindExport(pszName), nullptr) << pszName;
    }
}

TEST(Win32DynamicLibrary, AMissingLibraryFailsToLoad)
{
    EXPECT_FALSE(platform::LoadDynamicLibrary("SorvantineNoSuchLibrary.dll"));
    EXPECT_FALSE(platform::LoadDynamicLibrary(ProgramFolder() + "no-such-folder\\QDJAPI.dll"));
}

} // namespace
