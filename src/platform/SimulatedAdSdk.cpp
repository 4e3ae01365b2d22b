/*
 * Imitates an ad network on a clock that moves only when Advance is called. Requests change a
 * unit's state and queue events through Post; Advance later records each event and runs its
 * callback, so no callback fires inside the request that caused it. An ad unit goes from Idle
 * through Loading and Ready to Showing and back to Idle. Outcomes queued with Script decide how
 * coming requests end, and with none queued an ad plays through and pays.
 */
#include "platform/SimulatedAdSdk.h"

#include <algorithm>
#include <limits>

#include "platform/Log.h"

namespace manna {

namespace {

// Frames of 1/60 s add up to a little less than the whole seconds they make.
constexpr float kTimeEpsilon = 1e-4f;

}  // namespace

// Goes by time watched, not by the scripted outcome. With a length of 30, an elapsed time of
// 29.99995 already counts, as the tolerance lifts it past 30.
bool SimulatedAdSdk::ShownAd::RewardEarned() const {
    return kind == Kind::Rewarded && elapsed + kTimeEpsilon >= length;
}

SimulatedAdSdk::SimulatedAdSdk(EventJournal& journal, const Clock& clock)
    : JournalProvider(journal, clock, "ads") {}

std::optional<SimulatedAdSdk::Outcome> SimulatedAdSdk::ParseOutcome(std::string_view text) {
    if (text == "reward") {
        return Outcome::Reward;
    }
    if (text == "fail") {
        return Outcome::Fail;
    }
    if (text == "close") {
        return Outcome::Close;
    }
    if (text == "nofill") {
        return Outcome::NoFill;
    }
    return std::nullopt;
}

const char* SimulatedAdSdk::OutcomeName(Outcome outcome) {
    switch (outcome) {
        case Outcome::Reward:
            return "reward";
        case Outcome::Fail:
            return "fail";
        case Outcome::Close:
            return "close";
        case Outcome::NoFill:
            return "nofill";
    }
    // Reached only by a value outside the enum.
    return "reward";
}

// Also the first half of the journal names, as in "rewarded:loaded".
const char* SimulatedAdSdk::KindName(Kind kind) {
    return kind == Kind::Rewarded ? "rewarded" : "interstitial";
}

// --- start-up ----------------------------------------------------------------------------------

void SimulatedAdSdk::Initialize(const std::string& sdkKey, std::function<void()> onInitialized) {
    (void)sdkKey;  // a build secret: neither journalled nor logged
    ++initializeCalls;
    // initialized_ turns true when this event is delivered, at the earliest in the next Advance,
    // not when Initialize returns.
    Post(initDelay, "sdk:initialized", nlohmann::json::object(),
         [this, onInitialized = std::move(onInitialized)] {
             initialized_ = true;
             if (onInitialized) {
                 onInitialized();
             }
         });
}

void SimulatedAdSdk::ShowMediationDebugger() {
    ++debuggerShows;
    Record("debugger:shown", nlohmann::json::object());
}

// --- loads -------------------------------------------------------------------------------------

void SimulatedAdSdk::SetRewardedCallbacks(RewardedCallbacks callbacks) {
    rewarded_ = std::move(callbacks);
}

void SimulatedAdSdk::SetInterstitialCallbacks(InterstitialCallbacks callbacks) {
    interstitial_ = std::move(callbacks);
}

void SimulatedAdSdk::LoadRewarded(const std::string& adUnitId) {
    Load(Kind::Rewarded, adUnitId);
}

void SimulatedAdSdk::LoadInterstitial(const std::string& adUnitId) {
    Load(Kind::Interstitial, adUnitId);
}

void SimulatedAdSdk::Load(Kind kind, const std::string& adUnitId) {
    Unit& unit = units_[{kind, adUnitId}];
    if (unit.state != UnitState::Idle) {
        return;  // one load at a time; a ready or showing unit has its ad
    }
    unit.state = UnitState::Loading;
    ++unit.loadsStarted;
    // Decided when the load starts, not when it ends: loadFails = 2 makes the next two loads
    // started fail, whichever kind they are.
    bool fails = loadFails > 0;
    if (fails) {
        --loadFails;
    }
    std::string name = std::string(KindName(kind)) + (fails ? ":load_failed" : ":loaded");
    Post(loadDelay, std::move(name), nlohmann::json::object(), [this, kind, adUnitId, fails] {
        Unit& u = units_[{kind, adUnitId}];
        // Set before the callback runs, so a loadFailed handler can ask for a new load at once;
        // Load would ignore it if the unit were still Loading.
        u.state = fails ? UnitState::Idle : UnitState::Ready;
        AdInfo info = Info(adUnitId, "", !fails);
        if (fails) {
            Deliver(kind, &RewardedCallbacks::loadFailed, &InterstitialCallbacks::loadFailed, info);
        } else {
            Deliver(kind, &RewardedCallbacks::loaded, &InterstitialCallbacks::loaded, info);
        }
    });
}

bool SimulatedAdSdk::IsRewardedReady(const std::string& adUnitId) const {
    return IsReady(Kind::Rewarded, adUnitId);
}

bool SimulatedAdSdk::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(Kind::Interstitial, adUnitId);
}

// Not a pure query, although const: when NoFill is next in the script, asking uses up one count of
// it and empties a ready unit. With NoFill scripted once, the first call answers false and the
// unit needs a new load before a later call can answer true.
bool SimulatedAdSdk::IsReady(Kind kind, const std::string& adUnitId) const {
    auto it = units_.find({kind, adUnitId});
    if (PeekOutcome() == Outcome::NoFill) {
        // The request finds no ad: the network had none to give for it.
        ConsumeOutcome();
        if (it != units_.end() && it->second.state == UnitState::Ready) {
            it->second.state = UnitState::Idle;
        }
        Record(std::string(KindName(kind)) + ":no_fill", nlohmann::json::object());
        return false;
    }
    return it != units_.end() && it->second.state == UnitState::Ready;
}

// --- showing -----------------------------------------------------------------------------------

void SimulatedAdSdk::ShowRewarded(const std::string& adUnitId, const std::string& placement) {
    Show(Kind::Rewarded, adUnitId, placement);
}

void SimulatedAdSdk::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(Kind::Interstitial, adUnitId, placement);
}

// The order of the checks decides what the script loses. A busy screen or a unit that is not ready
// leaves the outcome queued for a later request, while NoFill is used up whether or not an ad was
// loaded. Each refusal is reported through failedToDisplay.
void SimulatedAdSdk::Show(Kind kind, const std::string& adUnitId, const std::string& placement) {
    const std::string prefix = KindName(kind);
    // Captures by reference because it is called only within Show; the callback it posts outlives
    // the call and so holds copies.
    auto failToDisplay = [&](const std::string& reason) {
        Post(0, prefix + ":display_failed", {{"placement", placement}, {"reason", reason}},
             [this, kind, info = Info(adUnitId, placement, false)] {
                 Deliver(kind, &RewardedCallbacks::failedToDisplay,
                         &InterstitialCallbacks::failedToDisplay, info);
             });
    };
    Unit& unit = units_[{kind, adUnitId}];
    if (current_) {
        Log::Warn("SimulatedAdSdk:Show", prefix + " requested while another ad is on screen");
        failToDisplay("busy");
        return;
    }
    Outcome outcome = PeekOutcome();
    if (outcome == Outcome::NoFill) {
        ConsumeOutcome();
        if (unit.state == UnitState::Ready) {
            unit.state = UnitState::Idle;
        }
        failToDisplay("no_fill");
        return;
    }
    if (unit.state != UnitState::Ready) {
        Log::Warn("SimulatedAdSdk:Show", "no " + prefix + " ad is ready");
        failToDisplay("not_ready");
        return;
    }
    // From here the request has a ready ad, so the outcome is spent on it.
    ConsumeOutcome();
    if (outcome == Outcome::Fail) {
        unit.state = UnitState::Idle;  // the ad is spent
        failToDisplay("scripted");
        return;
    }
    unit.state = UnitState::Showing;
    // Stays set until the hidden event is delivered, so other Show calls are refused as "busy" up
    // to then. Only Reward and Close get this far as outcomes.
    current_ = ShownAd{kind, placement, adLength, 0.0f, outcome, false};
    currentUnit_ = adUnitId;
    double revenue = kind == Kind::Rewarded ? kRewardedRevenue : kInterstitialRevenue;
    Post(0, prefix + ":displayed", {{"placement", placement}, {"network", kNetworkName}},
         [this, kind, info = Info(adUnitId, placement, true)] {
             Deliver(kind, &RewardedCallbacks::displayed, &InterstitialCallbacks::displayed, info);
         });
    // Due at the same time as the displayed event, but posted later, so it is delivered after it.
    Post(0, prefix + ":revenue_paid",
         {{"placement", placement}, {"network", kNetworkName}, {"revenue", revenue}},
         [this, kind, info = Info(adUnitId, placement, true, revenue)] {
             Deliver(kind, &RewardedCallbacks::revenuePaid, &InterstitialCallbacks::revenuePaid,
                     info);
         });
}

bool SimulatedAdSdk::CloseByPlayer() {
    // The finished flag covers the gap between Finish and the hidden event, where a second close
    // would otherwise post everything again.
    if (!current_ || current_->finished) {
        return false;
    }
    // Pays by watch time alone; the scripted outcome matters only when Advance ends the ad.
    Finish(current_->RewardEarned());
    return true;
}

// Needs current_ to be set, which both callers check. It only marks the ad finished and posts the
// closing events; current_ itself is cleared when the hidden event is delivered.
void SimulatedAdSdk::Finish(bool paid) {
    current_->finished = true;
    Kind kind = current_->kind;
    const std::string prefix = KindName(kind);
    const std::string& placement = current_->placement;
    units_[{kind, currentUnit_}].state = UnitState::Idle;  // the wrapper loads the next one
    AdInfo info = Info(currentUnit_, placement, true);
    nlohmann::json params = {{"placement", placement}, {"network", kNetworkName}};
    if (kind == Kind::Rewarded && paid) {
        // Posted before the hidden event, so a listener learns of the reward before the ad goes
        // away.
        Post(0, prefix + ":received_reward", params, [this, info] {
            if (rewarded_.receivedReward) {
                rewarded_.receivedReward(info);
            }
        });
    }
    // Added after the reward event took its copy of params, so only the hidden event carries it.
    // An interstitial counts as watched however early it was closed.
    params["watched"] = paid || kind == Kind::Interstitial;
    Post(0, prefix + ":hidden", params, [this, kind, info] {
        // Cleared before the callback, so a hidden handler can show another ready ad without being
        // refused as busy.
        current_.reset();
        Deliver(kind, &RewardedCallbacks::hidden, &InterstitialCallbacks::hidden, info);
    });
}

// --- banner ------------------------------------------------------------------------------------

void SimulatedAdSdk::SetBannerCallbacks(BannerCallbacks callbacks) {
    banner_ = std::move(callbacks);
}

void SimulatedAdSdk::CreateBanner(const std::string& adUnitId) {
    banners_.insert(adUnitId);
    Record("banner:created", nlohmann::json::object());
}

void SimulatedAdSdk::ShowBanner(const std::string& adUnitId) {
    if (!banners_.contains(adUnitId)) {
        Log::Warn("SimulatedAdSdk:ShowBanner", "the banner was not created; nothing shown");
        return;
    }
    // Showing a visible banner again pays nothing; hiding it and showing it again pays once more.
    if (bannerVisible_) {
        return;
    }
    bannerVisible_ = true;
    Record("banner:shown", nlohmann::json::object());
    Post(0, "banner:revenue_paid", {{"network", kNetworkName}, {"revenue", kBannerRevenue}},
         [this, info = Info(adUnitId, "", true, kBannerRevenue)] {
             if (banner_.revenuePaid) {
                 banner_.revenuePaid(info);
             }
         });
}

void SimulatedAdSdk::HideBanner(const std::string& adUnitId) {
    if (!banners_.contains(adUnitId) || !bannerVisible_) {
        return;
    }
    // The banner stays in banners_, so it can be shown again without CreateBanner.
    bannerVisible_ = false;
    Record("banner:hidden", nlohmann::json::object());
}

void SimulatedAdSdk::ClickBanner() {
    if (!bannerVisible_ || banners_.empty()) {
        return;
    }
    Post(0, "banner:clicked", {{"network", kNetworkName}},
         [this, info = Info(*banners_.begin(), "", true)] {
             if (banner_.clicked) {
                 banner_.clicked(info);
             }
         });
}

// --- the clock ---------------------------------------------------------------------------------

void SimulatedAdSdk::Script(Outcome outcome, int count) {
    if (count <= 0) {
        Log::Error("SimulatedAdSdk:Script",
                   "count must be at least 1, not " + std::to_string(count));
        return;
    }
    // Joins equal neighbours: Reward for 2 and then Reward for 3 become one entry of 5. The limit
    // is tested by subtraction because adding first could overflow int; a sum that would not fit
    // starts a new entry instead.
    if (!script_.empty() && script_.back().first == outcome &&
        script_.back().second <= std::numeric_limits<int>::max() - count) {
        script_.back().second += count;
    } else {
        script_.emplace_back(outcome, count);
    }
}

SimulatedAdSdk::Outcome SimulatedAdSdk::PeekOutcome() const {
    return script_.empty() ? Outcome::Reward : script_.front().first;
}

void SimulatedAdSdk::ConsumeOutcome() const {
    if (script_.empty()) {
        return;
    }
    // A count of 2 drops to 1 and stays in front; a count of 1 drops to 0 and makes way for the
    // next entry.
    if (--script_.front().second <= 0) {
        script_.pop_front();
    }
}

int SimulatedAdSdk::ScriptedLeft() const {
    long long left = 0;
    for (const auto& [outcome, count] : script_) {
        left += count;
    }
    // Several entries can add up to more than an int holds, so the sum is kept in a long long and
    // capped.
    return static_cast<int>(std::min<long long>(left, std::numeric_limits<int>::max()));
}

void SimulatedAdSdk::Advance(float unscaledDt) {
    // A negative step counts as zero, so the clock does not run backwards.
    float dt = std::max(0.0f, unscaledDt);
    now_ += dt;
    if (current_ && !current_->finished) {
        current_->elapsed += dt;
        if (autoFinish && current_->elapsed + kTimeEpsilon >= current_->length) {
            // Runs before `until` is taken, so the closing events go out in this same call. A
            // Close outcome plays to the end here but earns no reward.
            Finish(current_->outcome == Outcome::Reward);
        }
    }
    // Only what was posted before this point: deliveries that cause more wait a frame.
    const uint64_t until = nextSeq_;
    // The same tolerance as for ad lengths, so an event due at 1 s is not held back a frame when
    // the summed steps reach only 0.99995.
    const double due = now_ + kTimeEpsilon;
    for (;;) {
        // Starts again from the front each time, because the callback just run may have added
        // entries.
        auto it = pending_.begin();
        // New entries are skipped rather than ending the search: one posted during this pass for
        // now_ can sort ahead of an older one due slightly later but within the tolerance. If
        // nextSeq_ was 7 on entry, entries numbered 7 and up wait.
        while (it != pending_.end() && it->first.first <= due && it->first.second >= until) {
            ++it;
        }
        if (it == pending_.end() || it->first.first > due) {
            break;
        }
        // Taken out of the queue before its callback runs, so it cannot be delivered twice, even
        // if the callback calls Advance.
        Pending item = std::move(it->second);
        pending_.erase(it);
        // Recorded first, so the journal shows an event ahead of whatever its handler records.
        Record(item.name, item.params);
        if (item.fn) {
            item.fn();
        }
    }
}

void SimulatedAdSdk::Post(float delay, std::string name, nlohmann::json params,
                          std::function<void()> fn) {
    // The sequence number in the key keeps events with equal due times in posting order. A zero or
    // negative delay means the next delivery pass, not an immediate call.
    double at = now_ + std::max(0.0f, delay);
    pending_.emplace(std::make_pair(at, nextSeq_++),
                     Pending{std::move(name), std::move(params), std::move(fn)});
}

// Takes the matching member of both callback structs and picks one by kind when the event is
// delivered, so callbacks replaced in the meantime are the ones used. An unset callback is
// skipped.
void SimulatedAdSdk::Deliver(Kind kind, Callback RewardedCallbacks::*rewarded,
                             Callback InterstitialCallbacks::*interstitial,
                             const AdInfo& info) const {
    const Callback& callback =
        kind == Kind::Rewarded ? rewarded_.*rewarded : interstitial_.*interstitial;
    if (callback) {
        callback(info);
    }
}

AdInfo SimulatedAdSdk::Info(const std::string& adUnitId, const std::string& placement, bool filled,
                            double revenue) const {
    AdInfo info;
    info.adUnitId = adUnitId;
    // Left empty when no ad was filled, as after a failed load or display.
    info.networkName = filled ? kNetworkName : "";
    info.placement = placement;
    info.revenue = revenue;
    return info;
}

int SimulatedAdSdk::LoadsStarted(Kind kind) const {
    int total = 0;
    for (const auto& [key, unit] : units_) {
        if (key.first == kind) {
            // Adds up all units of the kind and includes loads that failed.
            total += unit.loadsStarted;
        }
    }
    return total;
}

bool SimulatedAdSdk::IsLoading(Kind kind) const {
    return std::any_of(units_.begin(), units_.end(), [kind](const auto& entry) {
        return entry.first.first == kind && entry.second.state == UnitState::Loading;
    });
}

}  // namespace manna
