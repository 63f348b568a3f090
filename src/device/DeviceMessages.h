#pragma once

#include <string>

// The message shown when the DJ programming library is not installed: at start-up and when
// binding it fails to load.
inline constexpr const char* kDriverMissingMessage =
    "You need to install the proper Velmaran DJ Drivers associated with your product.\n"
    "Please visit the Velmaran web sites to download the latest drivers.";

// The message of a command that would reach the driver while the device in use is not attached;
// strDevice is its display text (empty when unknown).
inline std::string DeviceNotConnectedMessage(const std::string& strDevice)
{
    return (strDevice.empty() ? std::string("The device you were using") : strDevice) +
           " is not connected: nothing was sent to its driver.\n"
           "Connect it again, or choose File > New to map another controller.";
}
