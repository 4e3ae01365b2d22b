#pragma once

#include <string>

namespace manna {

// The addresses the game hands to the system: the feedback mail to the studio and the app's
// store page. Built from the packaged settings and the device; opened through the platform's
// one opener.
class AppLinks {
public:
    static constexpr const char* kFeedbackSubject = "PLAYER_FEEDBACK";

    struct AppInfo {
        std::string version;
        std::string platform;
        std::string packageName;
        std::string deviceName;
    };
    // This app on this device.
    static AppInfo Current();

    // Three empty lines for the player's words, then the facts the studio needs.
    static std::string FeedbackBody(const AppInfo& info);
    // "mailto:{address}?subject=PLAYER_FEEDBACK&body={body}", escaped as an absolute address.
    static std::string FeedbackAddress(const std::string& address, const AppInfo& info);
    // The store's app-details address with the query key "id" = packageName.
    static std::string StorePageAddress(const std::string& storeUrl,
                                        const std::string& packageName);
    // Every byte but the unreserved characters (letters, digits, "-._~") as %XX.
    static std::string Escape(const std::string& text);

    // Each opens its address through UrlOpener; false (logged) when nothing could be opened.
    static bool OpenFeedbackMail();
    static bool OpenStorePage();
    static bool Open(const std::string& url);
};

}  // namespace manna
