#include "platform/DeviceIo.h"
#include "model/MappingChannel.h"
#include "tests/win32/StandInDJApi.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using platform::DeviceIoMode;

TEST(Win32DeviceIo, ALinkWithNoDeviceObjectFailsToOpenAtOnceInBothModes)
{
    for (const DeviceIoMode mode : {DeviceIoMode::Build, DeviceIoMode::Edit})
    {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(platform::OpenDeviceIo(kStandInSymbolicLink, mode));
        EXPECT_FALSE(platform::OpenDeviceIo(
            "\\\\?\\usb#vid_0000&pid_0000#0#{00000000-0000-0000-0000-000000000000}", mode));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    }
}

// The mapping channel over the real back end: each operation stops with the result its caller
// turns into a message.
TEST(Win32DeviceIo, TheMappingChannelReportsTheDriverUnreachable)
{
    CMapState state;
    state.m_nModel = 0;
    state.SetModelCounts(0);
    const BuildResult build = BuildControlTable(state, kStandInSymbolicLink, DefaultDeviceIoOpener(), {0, 1});
    EXPECT_EQ(build.status, BuildResult::Status::Unreachable);
    EXPECT_NE(BuildErrorText(build, kStandInDisplayText).find("could not be reached"), std::string::npos);
    EXPECT_TRUE(state.m_aControls.empty());

    EXPECT_EQ(ResetControlMapping(kStandInSymbolicLink, 1), ResetResult::Unreachable);
}

} // namespace
