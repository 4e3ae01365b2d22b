#include "platform/SimulatedSocialSdk.h"

#include "platform/MainThreadQueue.h"

namespace manna {

SimulatedSocialSdk::SimulatedSocialSdk(EventJournal& journal, const Clock& clock,
                                       MainThreadQueue* queue)
    : JournalProvider(journal, clock, "social"), queue_(queue) {}

void SimulatedSocialSdk::Init(std::function<void(bool ok)> onComplete,
                              std::function<void(bool covered)> onHideGame) {
    (void)onHideGame;  // the desktop SDK never covers the game
    ++initCalls;
    Record("sdk:init", nlohmann::json::object());
    auto finish = [this, onComplete = std::move(onComplete)] {
        initialized = !initFails;
        if (onComplete) {
            onComplete(initialized);
        }
    };
    if (queue_) {
        queue_->Post(std::move(finish));
    } else {
        finish();
    }
}

void SimulatedSocialSdk::ActivateApp() {
    Record("fb_mobile_activate_app", nlohmann::json::object());
}

void SimulatedSocialSdk::LogPurchase(double amount, const std::string& currency,
                                     const nlohmann::json& params) {
    nlohmann::json line = params.is_object() ? params : nlohmann::json::object();
    // The content id of an ad purchase is an ad unit id, a build setting: kept out of files.
    if (line.contains("fb_content_id")) {
        line["fb_content_id"] = "***";
    }
    line["_amount"] = amount;
    line["_currency"] = currency;
    Record("fb_mobile_purchase", line);
}

void SimulatedSocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                                     const nlohmann::json& params) {
    nlohmann::json line = params.is_object() ? params : nlohmann::json::object();
    if (valueToSum) {
        line["_valueToSum"] = *valueToSum;
    }
    Record(name, line);
}

}  // namespace manna
