#include "device/PropertyNames.h"

#include <array>

namespace
{

constexpr std::string_view kUnknownPropertyName = "???";

constexpr std::array<std::string_view, kLastPropertyId - kFirstPropertyId + 1> kPropertyNames = {
    // 512
    "TREBLE",
    "MEDIUM",
    "BASS",
    "PITCH",
    "PITCH_BEND_DEC",
    "PITCH_BEND_INC",
    "VOLUME",
    "PRESET_FX",
    "PRESET_SWITCH",
    "MASTER_TEMPO",
    // 522
    "PREV_TRACK",
    "NEXT_TRACK",
    "CUE",
    "PLAY_PAUSE",
    "JOG_WHEEL",
    "AUTOBEAT_DEC",
    "AUTOBEAT_INC",
    "MOUSE_X_AXIS",
    "MOUSE_Y_AXIS",
    "MOUSE_LBUTTON",
    // 532
    "MOUSE_RBUTTON",
    "CROSS_FADER",
    "LED_FX",
    "LED_CUE",
    "LED_LOOP",
    "LED_MASTER_TEMPO",
    "LED_CUE_BUTTON",
    "LED_PLAY_PAUSE",
    "LED_AUTOBEAT_INC",
    "LED_AUTOBEAT_DEC",
    // 542
    "ENABLE_DJ_MOUSE",
    "PACKAGE_VER",
    "FIRMWARE_VER",
    "DRIVER_VER",
    "ON_AIR",
    "TALKOVER_ATT",
    "ENABLE_ASIO",
    "SAMPLE_RATE",
    "VOL_CH_3",
    "VOL_CH_4",
    // 552
    "ASIO_IN_USE",
    "CUE SELECT",
    "LED_CUE_SELECT",
    "WDM_AUDIO_MODE",
    "INPUT_REC_SRC",
    "VOL_CH_5",
    "VOL_CH_6",
    "MIDI_IN_SELECT",
    "HEADPHONE_SWITCH",
    "ASIO_BUF_SIZE",
    // 562
    "ASIO_BUF_RANGE",
    "ASIO_SAMPLE_SIZE",
    "CROSS_FADER_CONFIG",
    "USE_EXT_MIXER",
    "OUT_AUDIO_SRC",
    "LOCK_AUDIO_SRC",
    "LOOPBACK_DECK",
    "INPUT_AVAILABLE",
    "MUTE_CH_3_4",
    "DEVICE_ATTACH",
    // 572
    "DEVICE_REMOVE",
    "POPUP_CPL",
    "TUNE_SCRATCH",
    "SYNC",
    "DECK_INFO",
    "MUSIC",
    "PLAYLIST",
    "HOLD JOGS",
    "DIRECTORY",
    "AUTOMIX",
    // 582
    "VSLIDE",
    "SELECTOR",
    "MENU_SELECTOR",
    "LED_LCD",
    "LED_HOLD_JOGS",
    "LCD_MENU",
    "LCD_PLAY",
    "LCD_STATUS",
    "LCD_PLAY_PROGRESS",
    "LCD_MENU_DUAL_SCREEN",
    // 592
    "LCD_OVERWRITE_ON",
    "LCD_OVERWRITE_OFF",
    "INPUT_LOCKED",
    "PLAY_MENU_SELECTOR",
    "KILL TREBLE",
    "KILL MEDIUM",
    "KILL BASS",
    "KEYPAD",
    "PITCH_RESET",
    "BEAT_LOCK",
    // 602
    "MENU_UP",
    "MENU_LEFT",
    "MENU_RIGHT",
    "MENU_DOWN",
    "STOP",
    "LOAD_ON_DECK",
    "BALANCE_EQ",
    "GAIN_SOURCE",
    "CUE_MONITOR_MIX",
    "BALANCE",
    // 612
    "LED_AUDIO_SRC",
    "LED_PITCH_RESET",
    "LED_BEAT_LOCK",
    "LED_SYNC",
    "LED_TUNE_SCRATCH",
    "MIXER_ID",
    "WAVE_OUT_ID",
    "WAVE_IN_ID",
    "MIDI_OUT_ID",
    "MIDI_IN_ID",
    // 622
    "BASE_SYMB_LINK",
    "LED_KILL_TREB",
    "LED_KILL_MED",
    "LED_KILL_BASS",
    "LED_STOP",
    "LED_SHIFT",
    "LED_FOLDERS",
    "LED_FILES",
    "LED_PITCHBEND_DEC",
    "LED_PITCHBEND_INC",
    // 632
    "LED_CTRL_DECK",
    "LED_CTRL_SELECT",
    "LED_KEYPAD",
    "FOLDERS",
    "FILES",
    "SHIFT",
    "APP_CTRL_ON",
    "CTRL_STATE",
    "CTRL_LOCK",
    "SHIFT_STATE",
    // 642
    "VIRT_ENC",
};

} // namespace

std::string_view GetPropertyName(std::uint32_t nId)
{
    if (nId < kFirstPropertyId || nId > kLastPropertyId)
        return kUnknownPropertyName;
    return kPropertyNames[nId - kFirstPropertyId];
}

std::optional<std::uint16_t> FindPropertyId(std::string_view name)
{
    for (std::size_t i = 0; i < kPropertyNames.size(); ++i)
        if (kPropertyNames[i] == name)
            return static_cast<std::uint16_t>(kFirstPropertyId + i);
    return std::nullopt;
}
