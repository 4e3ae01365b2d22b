#pragma once

#include <string>

namespace manna {

// Facts about the device the game runs on, for support mails and the sign-in event.
class DeviceInfo {
public:
    // The runtime platform's name ("Linux", "Android", ...).
    static std::string PlatformName();
    // The device's name (the host name on a desktop); "Unknown" when it cannot be read.
    static std::string DeviceName();
    // The hardware model (the firmware's product name, else the machine type); "Unknown"
    // when neither can be read.
    static std::string DeviceModel();
    // The operating system and its release ("Linux 6.1.0-18-amd64").
    static std::string OperatingSystem();
    // The install's stable machine id (/etc/machine-id); "unknown" when there is none.
    static std::string DeviceId();
    // The system language's English name from the locale settings ("English"); "Unknown".
    static std::string SystemLanguageName();
};

}  // namespace manna
