/*
 * Builds the mail and store addresses the game opens, and hands them to the system's opener. The
 * Open... methods take their values from the DataManager settings, pass them through string
 * builders that depend only on their arguments, and end in Open. Open returns at once; if the
 * opener later reports a failure, FailedTip turns the same address into text the player can act
 * on. Escape and Unescape are the two ends of that path: what was encoded for the link is decoded
 * for display.
 */
#include "game/core/AppLinks.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/SceneManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/TipsDialog.h"
#include "platform/DeviceInfo.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"

namespace manna {

// Needs DataManager::instance to exist already, as do the mail and store methods below; the
// pointer is not tested.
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

// Percent-encodes byte by byte, keeping only the characters a URI never needs escaped. A
// multi-byte UTF-8 letter becomes several groups: the bytes C3 A9 give "%C3%A9". The loop variable
// must be unsigned, since with a signed char such a byte would be negative and index outside kHex.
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

// The first '@' is left bare because it separates the mailbox from its domain, while each side is
// escaped on its own, so a '+' in the name becomes "%2B". Subject and body are escaped whole,
// which keeps an '&' or a line break in them from ending the field.
std::string AppLinks::MailAddress(const std::string& address, const std::string& subject,
                                  const std::string& body) {
    std::string mailbox;
    size_t at = address.find('@');
    if (at == std::string::npos) {
        mailbox = Escape(address);
    } else {
        mailbox = Escape(address.substr(0, at)) + "@" + Escape(address.substr(at + 1));
    }
    return "mailto:" + mailbox + "?subject=" + Escape(subject) + "&body=" + Escape(body);
}

std::string AppLinks::FeedbackAddress(const std::string& address, const AppInfo& info) {
    return MailAddress(address, kFeedbackSubject, FeedbackBody(info));
}

std::string AppLinks::QuestionReportBody(const QuestionReports::Report& report,
                                         const AppInfo& info) {
    const AnsweredQuestion& q = report.question;
    std::string body = "Question: " + q.question + "\nRight answer: " + q.answer;
    // Reference and note are optional, and their labels are left out with them.
    if (!q.ref.empty()) {
        body += "\nReference: " + q.ref;
    }
    body += "\nBank: " + q.bank + ", ID " + std::to_string(q.id) +
            "\nReason: " + QuestionReports::ReasonName(report.reason);
    if (!report.note.empty()) {
        body += "\nNote: " + report.note;
    }
    return body + "\n" + FeedbackBody(info);
}

std::string AppLinks::QuestionReportAddress(const std::string& address,
                                            const QuestionReports::Report& report,
                                            const AppInfo& info) {
    return MailAddress(address, kReportSubject, QuestionReportBody(report, info));
}

std::string AppLinks::StorePageAddress(const std::string& storeUrl,
                                       const std::string& packageName) {
    // A store address that already has a query gets "&id=", any other "?id=", so the parameters it
    // was configured with survive.
    const char* joint = storeUrl.find('?') == std::string::npos ? "?" : "&";
    return storeUrl + joint + "id=" + Escape(packageName);
}

std::string AppLinks::FailedTip(const std::string& url) {
    static constexpr std::string_view kMailto = "mailto:";
    // The size test must come first: std::equal reads as many characters from `url` as the prefix
    // has. Only the url's side is lower-cased, as the prefix already is, so "MAILTO:" matches too.
    if (url.size() > kMailto.size() &&
        std::equal(kMailto.begin(), kMailto.end(), url.begin(), [](char a, char b) {
            return a == std::tolower(static_cast<unsigned char>(b));
        })) {
        // For "mailto:a%2Bb?subject=x" the '?' is at 12, so 12 - 7 = 5 characters are taken and
        // shown as "a+b". Without a '?' the count stays huge and substr stops at the end of the
        // text.
        std::string mailbox = url.substr(kMailto.size(), url.find('?') - kMailto.size());
        return "The mail program did not open. Please write to " + Unescape(mailbox);
    }
    return "The page did not open. Please visit:\n" + url;
}

// Decodes only complete groups: "%2B" gives 2 * 16 + 11 = 43, a '+'. A '%' without two hex digits
// after it, as in "%4" at the end or "%zz", is copied as it stands.
std::string AppLinks::Unescape(const std::string& text) {
    auto hex = [](char c) {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 &&
            hex(text[i + 2]) >= 0) {
            out += static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2]));
            // Skips the two digits; the loop's own step passes the '%'.
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// True means only that the address was handed to the opener, not that anything opened. The outcome
// arrives through the callback.
bool AppLinks::Open(const std::string& url) {
    if (url.empty()) {
        Log::Warn("AppLinks:Open", "no address is configured");
        return false;
    }
    if (!UrlOpener::instance) {
        Log::Warn("AppLinks:Open", "no address opener on this system");
        return false;
    }
    // `url` is captured by copy, since the callback may run after the caller's string is gone.
    UrlOpener::instance->Open(url, [url](UrlOpener::Ending ending) {
        if (ending != UrlOpener::Ending::Failed) {
            return;
        }
        // The screen is looked up when the ending arrives, because the player may have moved to
        // another one since the request. With no screen to carry the dialog, the tip is dropped.
        Node* screen = SceneManager::instance ? SceneManager::instance->Current() : nullptr;
        if (!screen) {
            return;
        }
        if (TipsDialog* tips = CoreDialogs::FindOrCreate<TipsDialog>(*screen)) {
            tips->ShowTips(FailedTip(url));
        }
    });
    return true;
}

bool AppLinks::OpenFeedbackMail() {
    const DataManagerTemplate& settings = DataManager::instance->Settings();
    // Tested here because MailAddress would still build a non-empty link from an empty address,
    // which Open's own test would not catch.
    if (settings.SupportEmail.empty()) {
        Log::Warn("AppLinks:OpenFeedbackMail", "no support address is configured");
        return false;
    }
    return Open(FeedbackAddress(settings.SupportEmail, Current()));
}

bool AppLinks::OpenQuestionReportMail(const QuestionReports::Report& report) {
    const DataManagerTemplate& settings = DataManager::instance->Settings();
    if (settings.SupportEmail.empty()) {
        Log::Warn("AppLinks:OpenQuestionReportMail", "no support address is configured");
        return false;
    }
    return Open(QuestionReportAddress(settings.SupportEmail, report, Current()));
}

bool AppLinks::OpenStorePage() {
    const DataManagerTemplate& settings = DataManager::instance->Settings();
    // Likewise, an empty store address would become "?id=..." and get past the empty test in Open.
    if (settings.StoreUrl.empty()) {
        Log::Warn("AppLinks:OpenStorePage", "no store address is configured");
        return false;
    }
    return Open(StorePageAddress(settings.StoreUrl, settings.PackageName));
}

}  // namespace manna
