#pragma once

// The message shown when the DJ programming library is not installed: at start-up and when
// binding it fails to load.
inline constexpr const char* kDriverMissingMessage =
    "You need to install the proper Velmaran DJ Drivers associated with your product.\n"
    "Please visit the Velmaran web sites to download the latest drivers.";
