#pragma once

#include <string>

#include "game/core/QuestionReports.h"

namespace manna {

// The addresses the game hands to the system: the feedback mail to the studio and the app's
// store page. Built from the packaged settings and the device; opened through the platform's
// one opener. When the system cannot open an address (no opener on the desktop, or it
// failed), the address shows in a message box on the current screen instead, so the player
// can still go there.
class AppLinks {
public:
    static constexpr const char* kFeedbackSubject = "PLAYER_FEEDBACK";
    static constexpr const char* kReportSubject = "QUESTION_REPORT";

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
    // The question and what the player said about it, then the feedback body.
    static std::string QuestionReportBody(const QuestionReports::Report& report,
                                          const AppInfo& info);
    // "mailto:{address}?subject=QUESTION_REPORT&body={body}", escaped the same way.
    static std::string QuestionReportAddress(const std::string& address,
                                             const QuestionReports::Report& report,
                                             const AppInfo& info);
    // "mailto:{address}?subject={subject}&body={body}": the mailbox keeps its "@", everything
    // else that is not plain is escaped.
    static std::string MailAddress(const std::string& address, const std::string& subject,
                                   const std::string& body);
    // The store's app-details address with the query key "id" = packageName.
    static std::string StorePageAddress(const std::string& storeUrl,
                                        const std::string& packageName);
    // Every byte but the unreserved characters (letters, digits, "-._~") as %XX.
    static std::string Escape(const std::string& text);
    // Every well-formed %XX back to its byte.
    static std::string Unescape(const std::string& text);

    // The message box's words for an address that could not be opened: the mailbox of a mail
    // address, the whole address otherwise.
    static std::string FailedTip(const std::string& url);

    // Each hands its address to UrlOpener; false (logged) when there is no address to open.
    // The outcome arrives later: done, failed (the message box) or cancelled (nothing).
    static bool OpenFeedbackMail();
    static bool OpenQuestionReportMail(const QuestionReports::Report& report);
    static bool OpenStorePage();
    static bool Open(const std::string& url);
};

}  // namespace manna
