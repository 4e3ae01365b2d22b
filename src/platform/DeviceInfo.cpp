/*
 * Gathers facts about the machine from compile-time macros, POSIX calls, small system files and
 * locale variables. Nothing is cached, so each call looks again, and a failed lookup gives a
 * fallback text instead of an error. FirstLine serves the lookups that read a file.
 */
#include "platform/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <string_view>

#include "platform/BoundedRead.h"

namespace manna {

// Android builds define __linux__ as well, so the Android test has to come first.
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
    // One byte of the zeroed buffer is held back, so the name stays null-terminated even if
    // gethostname cuts it short without a terminator.
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') {
        return "Unknown";
    }
    return name.data();
}

namespace {

// The first line of a small system file; empty when it cannot be read.
std::string FirstLine(const char* path) {
    std::string error;
    std::optional<std::string> text = BoundedRead::File(path, BoundedRead::Kind::Config, error);
    if (!text) {
        return "";
    }
    // Without a newline find returns npos and substr takes the whole text. Trailing blanks are
    // then dropped, so a line of spaces counts as empty and callers use their fallback.
    std::string line = text->substr(0, text->find('\n'));
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

}  // namespace

std::string DeviceInfo::DeviceModel() {
    std::string product = FirstLine("/sys/class/dmi/id/product_name");
    if (!product.empty()) {
        return product;
    }
    utsname info{};
    // Reached when the firmware gives no product name; machine is an architecture such as x86_64.
    return uname(&info) == 0 && info.machine[0] != '\0' ? std::string(info.machine) : "Unknown";
}

std::string DeviceInfo::OperatingSystem() {
    utsname info{};
    if (uname(&info) != 0) {
        return PlatformName();
    }
    return std::string(info.sysname) + " " + info.release;
}

std::string DeviceInfo::DeviceId() {
    std::string id = FirstLine("/etc/machine-id");
    return id.empty() ? "unknown" : id;
}

std::string DeviceInfo::SystemLanguageName() {
    static constexpr std::array<std::pair<std::string_view, const char*>, 10> kNames = {{
        {"en", "English"},
        {"es", "Spanish"},
        {"pt", "Portuguese"},
        {"fr", "French"},
        {"de", "German"},
        {"it", "Italian"},
        {"ru", "Russian"},
        {"zh", "Chinese"},
        {"ja", "Japanese"},
        {"ko", "Korean"},
    }};
    std::string_view locale;
    // POSIX precedence for the message language: LC_ALL overrides LC_MESSAGES, which overrides
    // LANG. A variable that is set but empty counts as unset.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    // No locale set is the C locale.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.substr(0, 2) == "C.") {
        return "English";
    }
    for (const auto& [code, name] : kNames) {
        // Only the language part is compared, so pt_BR.UTF-8 gives Portuguese.
        if (locale.substr(0, 2) == code) {
            return name;
        }
    }
    return "Unknown";
}

}  // namespace manna
