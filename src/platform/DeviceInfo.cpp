#include "platform/DeviceInfo.h"

#include <unistd.h>

#include <array>

namespace manna {

std::string DeviceInfo::PlatformName() {
#if defined(__ANDROID__)
    return "Android";
#elif defined(__linux__)
    return "Linux";
#elif defined(__APPLE__)
    return "macOS";
#elif defined(_WIN32)
    return "Windows";
#else
    return "Unknown";
#endif
}

std::string DeviceInfo::DeviceName() {
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') {
        return "Unknown";
    }
    return name.data();
}

}  // namespace manna
