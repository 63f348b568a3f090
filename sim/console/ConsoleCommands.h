#pragma once

// The console's commands as the sorvantine-console command sends them on the control socket
// ("shift<tab>A<tab>on<tab>2"): their argument checks, shared by the command (which checks before
// it calls the console) and the console (which checks again for any other caller), and the
// controls a user can touch.

#include "ConsoleDevice.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sim
{

// Why the arguments of a command are wrong, checked without the console's state (whether a
// device exists, the range of a model's control numbers); empty when they are well formed or
// the request is not one of the command's. aFields starts with the command's name.
std::string CheckCommandArguments(const std::vector<std::string>& aFields);

// Takes "--name VALUE" out of the command line's arguments; false when the option is there
// without a value (value is left alone when the option is not there).
bool TakeOption(std::vector<std::string>& aArgs, const std::string& strName,
                std::optional<std::string>& value);

// A device number: a whole number from 1.
std::optional<int> ParseDeviceNumber(std::string_view text);

// A MIDI message of three hex bytes in either case, blanks optional between them ("b0 07 7f",
// "B0077F"), with a status byte of 80 or above; packed as status << 16 | data1 << 8 | data2.
// No value, and strError set, for anything else.
std::optional<std::uint32_t> ParseMessageBytes(std::string_view text, std::string& strError);

// Most messages of one midi request and the longest time it may spread them over.
inline constexpr std::int64_t kMaxMidiRepeat = 1'000'000;
inline constexpr std::int64_t kMaxMidiSpreadMs = 30'000;

// Longest delay of the fault "slow MS".
inline constexpr std::chrono::milliseconds kMaxFaultDelay{3'600'000};

// The fault of "fault N NUMBER MODE [MS]" (WriteFails to None) or of "fault N hang|none" (Hang
// and ClearAll).
struct FaultSetting
{
    enum class Mode
    {
        WriteFails,  // write requests fail
        ReadLength5, // reads carry a user-entry length of 5
        BadStatus,   // reads carry user messages whose status is below 0x10
        Slow,        // every request is answered `delay` later
        None,        // the control's faults are cleared
        Hang,        // the driver accepts connections and never answers
        ClearAll,    // every fault of the device and the hang are cleared
    };
    Mode mode = Mode::None;
    std::chrono::milliseconds delay{0};
};

// The fault a whole "fault" request names (its device and control numbers are not looked at);
// no value, and strError set, for anything else.
std::optional<FaultSetting> ParseFaultSetting(const std::vector<std::string>& aFields, std::string& strError);

// One control the console can touch: its event name ("PLAY_PAUSE 1"), the reference its hot
// spot shows on the picture ("B55"), its factory name and its driver control number.
struct TouchableControl
{
    std::string strEvent;
    std::string strReference;
    std::string strName;
    int nDriverIndex = 0;
};

// Every control of the model whose driver name is an event a touch can send, in the model's row
// order (the LEDs have no driver name; those of the Belvik's state switches are no event).
std::vector<TouchableControl> TouchableControls(SimModel model);

} // namespace sim
