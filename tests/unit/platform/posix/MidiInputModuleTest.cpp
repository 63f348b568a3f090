// The MIDI input service loads its RtMidi module only when it is first asked for ports.
#include "platform/MidiInput.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

bool Mapped(const std::string& strLibrary)
{
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(strLibrary) != std::string::npos;
}

} // namespace

TEST(MidiInputModule, IsLoadedAtTheFirstQuestionNotWithTheService)
{
    const auto pService = platform::CreateMidiInputService();
    ASSERT_TRUE(pService);
    EXPECT_FALSE(Mapped("libsorvantine_rtmidi.so"));
    EXPECT_FALSE(Mapped("librtmidi"));
    pService->GetDeviceCount();
    EXPECT_TRUE(Mapped("libsorvantine_rtmidi.so"));
    EXPECT_TRUE(Mapped("librtmidi"));
}
