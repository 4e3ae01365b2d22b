/*
 * Journals social calls and simulates sign-in, the kept session and sharing. One sign-in at most
 * is open at a time; Approve, CancelByPlayer and a scripted outcome in Advance all end it through
 * Finish, which updates the session, journals the ending and delivers the result. Deliver sends
 * results through the queue, or runs them inside the call when there is none. SetSessionFile
 * belongs before any login, because it replaces the current user with the one in the file.
 */
#include "platform/SimulatedSocialSdk.h"

#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"

namespace manna {

namespace {

// Shared by SaveSession and SetSessionFile, so the session is read back under the key it was
// written with.
constexpr const char* kUserField = "user";

// Puts commas between words only: a and b give a,b, and an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) {
        out += (out.empty() ? "" : ",") + word;
    }
    return out;
}

}  // namespace

SimulatedSocialSdk::SimulatedSocialSdk(EventJournal& journal, const Clock& clock,
                                       MainThreadQueue* queue)
    : JournalProvider(journal, clock, "social"), queue_(queue) {}

// Without a queue the callback runs before the calling method returns and may call back into this
// object, so callers must finish their own state changes first.
void SimulatedSocialSdk::Deliver(std::function<void()> fn) {
    if (queue_) {
        queue_->Post(std::move(fn));
    } else {
        fn();
    }
}

void SimulatedSocialSdk::Init(std::function<void(bool ok)> onComplete,
                              std::function<void(bool covered)> onHideGame) {
    (void)onHideGame;  // the desktop SDK never covers the game
    ++initCalls;
    Record("sdk:init", nlohmann::json::object());
    // initFails is read when the result is delivered, not when Init is called. The flag is set
    // before onComplete, so IsInitialized already agrees with the result there. The task uses
    // this, so the object must still exist when the queue runs it.
    Deliver([this, onComplete = std::move(onComplete)] {
        initialized = !initFails;
        if (onComplete) {
            onComplete(initialized);
        }
    });
}

void SimulatedSocialSdk::ActivateApp() {
    Record("fb_mobile_activate_app", nlohmann::json::object());
}

void SimulatedSocialSdk::LogPurchase(double amount, const std::string& currency,
                                     const nlohmann::json& params) {
    // Params that are not an object are replaced by an empty one, since the lines below add named
    // keys.
    nlohmann::json line = params.is_object() ? params : nlohmann::json::object();
    // The content id of an ad purchase is an ad unit id, a build setting: kept out of files.
    if (line.contains("fb_content_id")) {
        line["fb_content_id"] = kMasked;
    }
    // Set after the params are copied, so the call's own amount and currency win over params of
    // the same name.
    line["_amount"] = amount;
    line["_currency"] = currency;
    Record("fb_mobile_purchase", line);
}

void SimulatedSocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                     const nlohmann::json& params) {
    nlohmann::json line = params.is_object() ? params : nlohmann::json::object();
    // Tests for presence, not for zero: a value of 0 is still journalled.
    if (valueToSum) {
        line["_valueToSum"] = *valueToSum;
    }
    Record(name, line);
}

// --- login -----------------------------------------------------------------------------------

void SimulatedSocialSdk::Login(const std::vector<std::string>& permissions,
                               std::function<void(const LoginResult&)> done) {
    Record("login:request", {{"permissions", Joined(permissions)}});
    // The refused call gets a default LoginResult through its own callback; the open sign-in and
    // its callback stay as they are.
    if (pending_) {
        Record("login:fail", {{"reason", "a sign-in is already open"}});
        Deliver([done = std::move(done)] {
            if (done) {
                done(LoginResult{});
            }
        });
        return;
    }
    // Nothing is delivered yet: the callback is held until Finish ends the sign-in.
    pending_ = PendingLogin{permissions, 0.0f};
    pendingDone_ = std::move(done);
}

void SimulatedSocialSdk::Finish(LoginResult result) {
    pending_.reset();
    // The sign-in and its callback are cleared before delivery, because the callback may run right
    // here and start a new Login, which must not find the old one still open.
    auto done = std::move(pendingDone_);
    pendingDone_ = nullptr;
    switch (result.status) {
        case LoginResult::Status::LoggedIn:
            // The user is set and saved before delivery, so the callback already sees IsLoggedIn
            // as true. The other two endings leave an earlier user logged in.
            userId_ = result.userId;
            SaveSession();
            Record("login:done", {{kUserField, kMasked}});
            break;
        case LoginResult::Status::Cancelled:
            Record("login:cancel", nlohmann::json::object());
            break;
        case LoginResult::Status::Failed:
            Record("login:fail", nlohmann::json::object());
            break;
    }
    Deliver([done = std::move(done), result = std::move(result)] {
        if (done) {
            done(result);
        }
    });
}

// An empty id ends the sign-in as failed, since an empty userId_ means that nobody is logged in.
// The return value tells that a sign-in was ended, not that it succeeded.
bool SimulatedSocialSdk::Approve(const std::string& userId) {
    if (!pending_) {
        return false;
    }
    if (userId.empty()) {
        Finish(LoginResult{LoginResult::Status::Failed, {}});
    } else {
        Finish(LoginResult{LoginResult::Status::LoggedIn, userId});
    }
    return true;
}

bool SimulatedSocialSdk::CancelByPlayer() {
    if (!pending_) {
        return false;
    }
    Finish(LoginResult{LoginResult::Status::Cancelled, {}});
    return true;
}

void SimulatedSocialSdk::Script(Outcome outcome) {
    script_.push_back(std::move(outcome));
}

void SimulatedSocialSdk::Advance(float unscaledDt) {
    // Time counts only while a scripted outcome waits; without one the sign-in stays open for the
    // player, however long that takes.
    if (!pending_ || script_.empty()) {
        return;
    }
    pending_->elapsed += unscaledDt;
    // The small tolerance absorbs rounding in the summed frame times. With signInLength 1 and
    // steps of 0.25, the fourth call ends the sign-in.
    if (pending_->elapsed + 1e-4f < signInLength) {
        return;
    }
    // Taken off the script before the sign-in ends, so a Login made by the callback meets the next
    // outcome and not this one again.
    Outcome outcome = std::move(script_.front());
    script_.pop_front();
    if (outcome.ok) {
        Approve(outcome.userId);
    } else {
        CancelByPlayer();
    }
}

void SimulatedSocialSdk::Logout() {
    Record("logout", nlohmann::json::object());
    // An empty user makes SaveSession remove the file, so the next start finds nobody logged in.
    userId_.clear();
    SaveSession();
}

// --- the session -----------------------------------------------------------------------------

void SimulatedSocialSdk::SetSessionFile(std::filesystem::path file) {
    sessionFile_ = std::move(file);
    // Cleared first, so each early return below leaves nobody logged in.
    userId_.clear();
    if (!FileSystem::Exists(sessionFile_)) {
        return;
    }
    std::string error;
    std::optional<std::string> text =
        BoundedRead::File(sessionFile_, BoundedRead::Kind::Config, error);
    std::optional<nlohmann::json> session;
    if (text) {
        session = JsonFile::Parse(*text, error);
    }
    // The checks run left to right, each guarding the next: there must be a document, it must be
    // an object, and its user must be present and a string.
    if (!session || !session->is_object() || !session->contains(kUserField) ||
        !(*session)[kUserField].is_string()) {
        Log::Warn("SimulatedSocialSdk:Session", "the social session file is unreadable; " +
                                                    (error.empty() ? "nobody" : error) +
                                                    " is logged in");
        return;
    }
    userId_ = (*session)[kUserField].get<std::string>();
}

// Mirrors userId_ to disk: no session file set means nothing is kept, no user removes the file,
// and otherwise the file is rewritten. A failed write leaves the user logged in for this run.
void SimulatedSocialSdk::SaveSession() const {
    if (sessionFile_.empty()) {
        return;
    }
    if (userId_.empty()) {
        FileSystem::Remove(sessionFile_);
        return;
    }
    nlohmann::json session{{kUserField, userId_}};
    if (!FileSystem::WriteFileAtomic(sessionFile_, session.dump())) {
        Log::Warn("SimulatedSocialSdk:Session", "the social session could not be kept");
    }
}

// --- sharing ---------------------------------------------------------------------------------

void SimulatedSocialSdk::ShareLink(const std::string& url, std::function<void(ShareStatus)> done) {
    // An empty url fails whatever nextShare says, and nextShare is used up by this call even then.
    ShareStatus status =
        url.empty() ? ShareStatus::Failed : nextShare.value_or(ShareStatus::Shared);
    nextShare.reset();
    // Indexed by the numeric value of ShareStatus, so the names must stay in the order of that
    // enum.
    const char* names[] = {"share:done", "share:cancel", "share:fail"};
    Record(names[static_cast<int>(status)], {{"url", url}});
    Deliver([done = std::move(done), status] {
        if (done) {
            done(status);
        }
    });
}

}  // namespace manna
