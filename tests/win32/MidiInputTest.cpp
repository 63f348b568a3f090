#include "platform/MidiInput.h"

#include <gtest/gtest.h>

namespace
{

using platform::MidiInputStatus;

// Wine offers the MIDI devices of the machine's sound system, which here has none: the service
// answers with an empty list, and a device past the list is refused without a callback.
TEST(Win32MidiInput, TheServiceListsItsDevicesAndRefusesOnePastThem)
{
    const auto pService = platform::CreateMidiInputService();
    ASSERT_TRUE(pService);
    const unsigned nCount = pService->GetDeviceCount();
    for (unsigned i = 0; i < nCount; ++i)
        EXPECT_TRUE(pService->GetProductName(i)) << i;
    EXPECT_FALSE(pService->GetProductName(nCount));

    bool bCalled = false;
    platform::MidiInputOpenResult result =
        pService->Open(nCount, [&](platform::MidiShortMessage) { bCalled = true; });
    EXPECT_EQ(result.status, MidiInputStatus::BadDevice);
    EXPECT_FALSE(result.pInput);
    EXPECT_FALSE(bCalled);
}

} // namespace
