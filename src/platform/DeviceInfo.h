#pragma once

#include <string>

namespace manna {

// Facts about the device the game runs on, for support mails.
class DeviceInfo {
public:
    // The runtime platform's name ("Linux", "Android", ...).
    static std::string PlatformName();
    // The device's name (the host name on a desktop); "Unknown" when it cannot be read.
    static std::string DeviceName();
};

}  // namespace manna
