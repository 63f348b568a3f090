#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Names of the device property ids the DJ library reports (controls, LEDs, settings and device
// events). Ids 512 to 642 have a name each; every other id is "???".

inline constexpr std::uint16_t kFirstPropertyId = 512;
inline constexpr std::uint16_t kLastPropertyId = 642;

inline constexpr std::uint16_t kPropertyFirmwareVersion = 544; // FIRMWARE_VER
inline constexpr std::uint16_t kPropertyDriverVersion = 545;   // DRIVER_VER
inline constexpr std::uint16_t kPropertyOnAir = 546;           // ON_AIR
inline constexpr std::uint16_t kPropertyDeviceAttach = 571;    // DEVICE_ATTACH
inline constexpr std::uint16_t kPropertyDeviceRemove = 572;    // DEVICE_REMOVE
inline constexpr std::uint16_t kPropertySymbolicLink = 622;    // BASE_SYMB_LINK
inline constexpr std::uint16_t kPropertyCtrlState = 639;       // CTRL_STATE
inline constexpr std::uint16_t kPropertyShiftState = 641;      // SHIFT_STATE

// The name of a property id; "???" for an id outside 512..642. The text lives for the program's run.
std::string_view GetPropertyName(std::uint32_t nId);

// The id whose name is exactly `name` (byte comparison, blanks included); nothing for an unknown
// name and for "???".
std::optional<std::uint16_t> FindPropertyId(std::string_view name);
