#include "game/core/AppLinks.h"

#include "game/core/DataManager.h"
#include "platform/DeviceInfo.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"

namespace manna {

AppLinks::AppInfo AppLinks::Current() {
    const DataManagerTemplate& settings = DataManager::instance->Settings();
    AppInfo info;
    info.version = settings.AppVersion;
    info.packageName = settings.PackageName;
    info.platform = DeviceInfo::PlatformName();
    info.deviceName = DeviceInfo::DeviceName();
    return info;
}

std::string AppLinks::FeedbackBody(const AppInfo& info) {
    return "\n\n\n*******\nPlease don't delete the important info below!\nVersion:  " +
           info.version + "\nPlatform: " + info.platform + "\nPackageName: " + info.packageName +
           "\n\nSent from my " + info.deviceName;
}

std::string AppLinks::Escape(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

std::string AppLinks::FeedbackAddress(const std::string& address, const AppInfo& info) {
    // The mailbox keeps its "@"; everything else that is not plain is escaped.
    std::string mailbox;
    size_t at = address.find('@');
    if (at == std::string::npos) {
        mailbox = Escape(address);
    } else {
        mailbox = Escape(address.substr(0, at)) + "@" + Escape(address.substr(at + 1));
    }
    return "mailto:" + mailbox + "?subject=" + Escape(kFeedbackSubject) +
           "&body=" + Escape(FeedbackBody(info));
}

std::string AppLinks::StorePageAddress(const std::string& storeUrl,
                                       const std::string& packageName) {
    const char* joint = storeUrl.find('?') == std::string::npos ? "?" : "&";
    return storeUrl + joint + "id=" + Escape(packageName);
}

bool AppLinks::Open(const std::string& url) {
    if (url.empty()) {
        Log::Warn("AppLinks:Open", "no address is configured");
        return false;
    }
    return UrlOpener::instance->Open(url);
}

bool AppLinks::OpenFeedbackMail() {
    const DataManagerTemplate& settings = DataManager::instance->Settings();
    if (settings.SupportEmail.empty()) {
        Log::Warn("AppLinks:OpenFeedbackMail", "no support address is configured");
        return false;
    }
    return Open(FeedbackAddress(settings.SupportEmail, Current()));
}

bool AppLinks::OpenStorePage() {
    const DataManagerTemplate& settings = DataManager::instance->Settings();
    if (settings.StoreUrl.empty()) {
        Log::Warn("AppLinks:OpenStorePage", "no store address is configured");
        return false;
    }
    return Open(StorePageAddress(settings.StoreUrl, settings.PackageName));
}

}  // namespace manna
