#pragma once

#include "device/DJApi.h"
#include "device/DeviceDiscovery.h"

#include <cstdint>
#include <span>
#include <string>

// Longest display text of a property value: the program keeps it in a 256-byte text.
inline constexpr std::size_t kPropertyValueTextMax = 255;

// The display text of a value buffer that cdecl_GetPropertyValue filled for record: "%d" of one
// integer ("0x%.8X" for the firmware and driver versions), "%d, %d (+%d)" of three, the text
// itself; wrapped in ">>>" and "<<<" when the buffer's closing marker is set. The buffer is read
// only as far as it reaches (missing bytes count as zero) and the result is cut at
// kPropertyValueTextMax characters.
std::string FormatPropertyValue(const PropertyRecord& record, std::span<const std::uint8_t> buffer);

// Reads record's value from the open device and returns its display text; "-" when the property
// cannot be read. A failing read shows the library's error code in a message box and gives "-".
std::string GetPropertyValueInStr(const PropertyRecord& record, IDevicePropertySource& source);
