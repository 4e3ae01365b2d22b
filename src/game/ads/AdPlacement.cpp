/*
 * Applies the game's own rules to ad requests before they reach the SDK wrapper. Interstitials and
 * banners are dropped during no-ads time, while rewarded videos are requested regardless. The
 * watch count, the end of no-ads time and the daily drops live in the key-value store and are read
 * from there when asked for; the object holds no copy, so a change in the store takes effect at
 * the next call.
 */
#include "game/ads/AdPlacement.h"

#include <algorithm>

#include "engine/SceneManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventKeys.h"
#include "game/core/GameUi.h"
#include "game/core/PropType.h"
#include "game/core/SdkManager.h"
#include "game/core/TipsFloatDialog.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace manna {

namespace {

// Indexed by the numeric value of VideoType, so the order here must follow that enum.
constexpr const char* kPlacements[] = {
    "shopback", "props",     "freecoins", "levelbox", "daily_reward", "passlevel", "life",
    "downpic",  "challenge", "getlife",   "wheel",    "Props_ads",    "noads",
};

const char* PropName(int type) {
    switch (static_cast<PropType>(type)) {
        case PropType::Time:
            return "Time";
        case PropType::Hint:
            return "Hint";
        case PropType::PassLevel:
            return "PassLevel";
        case PropType::Delete:
            return "Delete";
        case PropType::Diamond:
            return "Diamond";
    }
    // Other prop types have an empty name, so they would share the key "dropadcount".
    return "";
}

}  // namespace

AdPlacement::AdPlacement(SdkManager& sdk, KeyValueStore& store, const Clock& clock)
    : sdk_(sdk), store_(store), clock_(clock) {}

std::string AdPlacement::PlacementName(VideoType type) {
    auto index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(std::size(kPlacements))) {
        return "";
    }
    return kPlacements[index];
}

std::string AdPlacement::DropCountKey(int propType) {
    return std::string("drop") + PropName(propType) + "adcount";
}

// --- videos and interstitials --------------------------------------------------------------------

bool AdPlacement::ShowRewardVideo(VideoType type, std::function<void()> overEvent,
                                  std::function<void()> failEvent,
                                  std::function<void()> cancelEvent) {
    // Wraps the caller's reward: the task event goes out first, and also when overEvent is empty.
    auto paid = [overEvent = std::move(overEvent)] {
        EnumEventSystem::SendEvent(TaskEvent::TaskDone,
                                   EventPayload{static_cast<int>(TaskKind::ExtraWatchVideo)});
        if (overEvent) {
            overEvent();
        }
    };
    // failEvent is not moved, unlike the other two callbacks, because it is still needed below
    // when the SDK refuses the request.
    if (sdk_.ShowAdRewardVideo(PlacementName(type), std::move(paid), failEvent,
                               std::move(cancelEvent))) {
        return true;
    }
    ShowNoVideoTip();
    if (failEvent) {
        failEvent();
    }
    return false;
}

// A showTip that is set replaces the floating tip entirely. Otherwise the tip needs a current
// scene named Start or Main; elsewhere nothing is shown.
void AdPlacement::ShowNoVideoTip() {
    std::string text = GameUi::TextByKey("ad_1");
    if (showTip) {
        showTip(text);
        return;
    }
    SceneManager& scenes = *SceneManager::instance;
    if (!scenes.Current()) {
        return;
    }
    const std::string& scene = scenes.CurrentName();
    if (scene != "Start" && scene != "Main") {
        return;
    }
    std::string error;
    if (auto* tip = CoreDialogs::FindOrCreate<TipsFloatDialog>(*scenes.Current(), error)) {
        tip->FloatTip(text);
    } else {
        Log::Error("AdPlacement:ShowRewardVideo", "no floating tip: " + error);
    }
}

bool AdPlacement::ShowAdInterstitial(std::function<void()> closeEvent,
                                     std::function<void()> failedEvent,
                                     const std::string& placeName) {
    if (IsNoAds()) {
        return false;
    }
    return sdk_.ShowAdInterstitial(std::move(closeEvent), std::move(failedEvent), placeName);
}

void AdPlacement::ShowBanner() {
    if (!IsNoAds()) {
        sdk_.ShowAdBanner();
    }
}

// --- no-ads time ---------------------------------------------------------------------------------

bool AdPlacement::IsNoAds() const {
    // Strictly later: an end time equal to now no longer counts as no-ads time.
    return GetNoAdsTime() > clock_.Now();
}

int AdPlacement::GetAdsWatchCount() const {
    return store_.GetInt(kAdsWatchCountKey, 0);
}

// A missing or unreadable entry gives the current time, which stands for no time left. A stored
// time in the past is returned as it is, so callers must compare it with the clock.
DateTime AdPlacement::GetNoAdsTime() const {
    DateTime now = clock_.Now();
    std::string text = store_.GetString(kNoAdsTimeKey, "");
    if (text.empty()) {
        return now;
    }
    auto value = DateText::Parse(text);
    if (!value) {
        Log::Warn("AdPlacement:NoAdsTime", "stored no-ads time '" + text + "' is not a date");
        return now;
    }
    return *value;
}

// Counts 1 to 4 are just stored. The fifth video starts no-ads time: the banner is hidden, the
// count drops back to 5 - 5 = 0 and a day is added to the end time.
bool AdPlacement::AddAdsWatchCount() {
    int n = GetAdsWatchCount() + 1;
    if (n < kWatchVideoCount) {
        store_.SetInt(kAdsWatchCountKey, n);
        store_.Flush();
        return true;
    }
    sdk_.HideAdBanner();
    store_.SetInt(kAdsWatchCountKey, n - kWatchVideoCount);
    DateTime now = clock_.Now();
    // Extends from the later of the stored end and now: with six hours left the new end is 30
    // hours away, and after an expired end it is a full day from now.
    DateTime until = std::max(GetNoAdsTime(), now);
    store_.SetString(kNoAdsTimeKey, DateText::Format(until.AddDays(1)));
    store_.Flush();
    return true;
}

// --- daily video drops ---------------------------------------------------------------------------

int AdPlacement::GetDropAdCount(int type) {
    std::string today = DateText::FormatDay(clock_.Now());
    // Today is the fallback for a missing day, so a first run is not taken for a day change; the
    // counters then give their own default of 3.
    std::string stored = store_.GetString(kDropDayKey, today);
    store_.SetString(kDropDayKey, today);
    // Any difference counts as a new day, also when the clock was set back. Both props are
    // refilled together because they share the one stored day: the next call finds today there and
    // would not refill the other.
    if (stored != today) {
        store_.SetInt(DropCountKey(static_cast<int>(PropType::Hint)), kDailyDrops);
        store_.SetInt(DropCountKey(static_cast<int>(PropType::Delete)), kDailyDrops);
        store_.Flush();
        return kDailyDrops;
    }
    return store_.GetInt(DropCountKey(type), kDailyDrops);
}

// The daily refill happens in GetDropAdCount alone, so on a new day that must be called first, or
// the refill overwrites this subtraction. A missing counter starts from 3 and becomes 2.
void AdPlacement::MinusDropAdCount(int type) {
    std::string key = DropCountKey(type);
    store_.SetInt(key, store_.GetInt(key, kDailyDrops) - 1);
    store_.Flush();
}

}  // namespace manna
