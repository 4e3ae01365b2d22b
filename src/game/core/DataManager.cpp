/*
 * Keeps the player's progress, wallet, props, flags and themes in the key-value store, and answers
 * level, price and ad questions. Getters read through keys_ with a default for a key not yet
 * saved, so the store holds that state, not this object. Buying goes from ConsumeProp to
 * AddDiamond, which logs, sends the task event and then saves. Level lookups need LevelAsset,
 * which InitGameInfo takes from the current country. Ad calls pass to ads when it is set and have
 * plain fallbacks otherwise.
 */
#include "game/core/DataManager.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "game/core/AdGateway.h"
#include "game/core/Country.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/HeaderView.h"
#include "game/core/LanguageManager.h"
#include "game/core/LevelConfig.h"
#include "game/core/PropType.h"
#include "game/core/SdkManager.h"
#include "platform/Clock.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace manna {

DataManager* DataManager::instance = nullptr;

// The id sits in the middle of the key, as in "collectgift3state" for 3. Changing this form would
// orphan the gift states already saved.
std::string DataManager::CollectGiftKey(int id) {
    return "collectgift" + std::to_string(id) + "state";
}

// Members are initialized in the order the class declares them, so settings_ must stay declared
// after the fields copied from settings; otherwise they would read a moved-from object.
DataManager::DataManager(KeyValueStore& store, const Clock& clock, SdkManager& sdk,
                         DataManagerTemplate settings)
    : IsZDK(settings.IsZDK),
      PropHintCost(settings.PropHintCost),
      PropTimeCost(settings.PropTimeCost),
      PropDeleteCost(settings.PropDeleteCost),
      Deadline(settings.Deadline),
      store_(store),
      keys_(store, &sdk),
      clock_(clock),
      sdk_(sdk),
      settings_(std::move(settings)) {
    instance = this;
}

DataManager::~DataManager() {
    // A newer manager may have taken over instance; only the one it still points to clears it.
    if (instance == this) {
        instance = nullptr;
    }
}

// --- store access ----------------------------------------------------------------------

// --- progress cursor and wallet ----------------------------------------------------------

int DataManager::CurrentChapter() const {
    // A new player starts at chapter 1, level 1, order 0, with 500 diamonds and one of each prop.
    // These defaults stand in for an absent key, so a saved 0 stays 0.
    return keys_.Int(kCurrentChapterKey, 1);
}
void DataManager::SetCurrentChapter(int value) {
    keys_.SetInt(kCurrentChapterKey, value, FeatureStore::kFlushedMirrored);
}
int DataManager::CurrentLevel() const {
    return keys_.Int(kCurrentLevelKey, 1);
}
void DataManager::SetCurrentLevel(int value) {
    keys_.SetInt(kCurrentLevelKey, value, FeatureStore::kFlushedMirrored);
}
int DataManager::CurrentOrder() const {
    return keys_.Int(kCurrentOrderKey, 0);
}
void DataManager::SetCurrentOrder(int value) {
    keys_.SetInt(kCurrentOrderKey, value, FeatureStore::kFlushedMirrored);
}
int DataManager::Diamond() const {
    return keys_.Int(kDiamondKey, 500);
}
void DataManager::SetDiamond(int value) {
    keys_.SetInt(kDiamondKey, value, FeatureStore::kFlushedMirrored);
}
int DataManager::PropTime() const {
    return keys_.Int(kPropTimeKey, 1);
}
void DataManager::SetPropTime(int value) {
    keys_.SetInt(kPropTimeKey, value, FeatureStore::kFlushedMirrored);
}
int DataManager::PropHint() const {
    return keys_.Int(kPropHintKey, 1);
}
void DataManager::SetPropHint(int value) {
    keys_.SetInt(kPropHintKey, value, FeatureStore::kFlushedMirrored);
}
int DataManager::PropDeleteAnswer() const {
    return keys_.Int(kPropDeleteAnswerKey, 1);
}
void DataManager::SetPropDeleteAnswer(int value) {
    keys_.SetInt(kPropDeleteAnswerKey, value, FeatureStore::kFlushedMirrored);
}
int DataManager::PicPieces() const {
    return keys_.Int(kPicPiecesKey, 0);
}
void DataManager::SetPicPieces(int value) {
    // Each call also counts one more settlement, even when value is unchanged: with
    // PLAY_SETTLEMENT at 3, SetPicPieces(5) leaves the count at 4 and the pieces at 5.
    // ReachFragment picks its milestones by that count.
    keys_.SetInt(kPlaySettlementKey, PLAY_SETTLEMENT() + 1, FeatureStore::kKept);
    keys_.SetInt(kPicPiecesKey, value, FeatureStore::kFlushedMirrored);
}
int DataManager::PLAY_SETTLEMENT() const {
    return keys_.Int(kPlaySettlementKey, 0);
}
void DataManager::SetPLAY_SETTLEMENT(int value) {
    keys_.SetInt(kPlaySettlementKey, value, FeatureStore::kFlushed);
}

// --- rewards, tutorial and first-time flags -----------------------------------------------

int DataManager::DialyRewarded() const {
    return keys_.Int(kDialyRewardedKey, 0);
}
void DataManager::SetDialyRewarded(int value) {
    keys_.SetInt(kDialyRewardedKey, value, FeatureStore::kFlushedMirrored);
}
std::string DataManager::DialyRewardedTime() const {
    return keys_.Text(kDialyRewardedTimeKey, "");
}
void DataManager::SetDialyRewardedTime(const std::string& value) {
    keys_.SetText(kDialyRewardedTimeKey, value, FeatureStore::kFlushedMirrored);
}
bool DataManager::LinkoraGoldReceived() const {
    return keys_.Flag(kLinkoraGoldReceivedKey);
}
void DataManager::SetLinkoraGoldReceived(bool value) {
    keys_.SetInt(kLinkoraGoldReceivedKey, value ? 1 : 0, FeatureStore::kFlushedMirrored);
}
bool DataManager::GuideNormal() const {
    // While the guide is disabled the answer is true whatever is stored, so the saved flag matters
    // only when it is enabled. LanguageManager::instance must exist before this is called.
    if (!LanguageManager::instance->IsGuideEnabled()) {
        return true;
    }
    return keys_.Flag(kGuideNormalKey);
}
void DataManager::SetGuideNormal(bool value) {
    keys_.SetInt(kGuideNormalKey, value ? 1 : 0, FeatureStore::kFlushedMirrored);
}
int DataManager::GuideNormalStep() const {
    return keys_.Int(kGuideNormalStepKey, 0);
}
void DataManager::SetGuideNormalStep(int value) {
    keys_.SetInt(kGuideNormalStepKey, value, FeatureStore::kFlushedMirrored);
}
bool DataManager::IsShowVideoDialog() const {
    return keys_.Flag(kIsShowVideoDialogKey);
}
void DataManager::SetIsShowVideoDialog(bool value) {
    keys_.SetInt(kIsShowVideoDialogKey, value ? 1 : 0, FeatureStore::kMirrored);
}
// The stored number is inverted: absent or 0 means the first week, and any other value ends it.
// The setter takes that raw number, so SetIsFirstWeek(1) makes this return false.
bool DataManager::GetIsFirstWeek() const {
    return keys_.Int(kFirstWeekKey, 0) == 0;
}
void DataManager::SetIsFirstWeek(int value) {
    keys_.SetInt(kFirstWeekKey, value, FeatureStore::kMirrored);
}
bool DataManager::GetDialyHeadIconState() const {
    return keys_.Flag(kDialyHeadIconStateKey);
}
void DataManager::SetDialyHeadIconState(bool value) {
    keys_.SetInt(kDialyHeadIconStateKey, value ? 1 : 0, FeatureStore::kMirrored);
}
int DataManager::GuideRateGame() const {
    return keys_.Int(kGuideRateGameKey, 0);
}
void DataManager::SetGuideRateGame(int value) {
    keys_.SetInt(kGuideRateGameKey, value, FeatureStore::kFlushedMirrored);
}
int DataManager::FirstLuckyTrun() const {
    return keys_.Int(kFirstLuckyTrunKey, 0);
}
void DataManager::SetFirstLuckyTrun(int value) {
    keys_.SetInt(kFirstLuckyTrunKey, value, FeatureStore::kFlushed);
}

// --- economy -----------------------------------------------------------------------------

void DataManager::AddDiamond(int num) {
    // A num of 0 is neither logged nor sent, though the balance is still saved. The balance is
    // read after the events go out, so a change a listener makes to it is included.
    const std::string diamondKey = std::to_string(static_cast<int>(PropType::Diamond));
    if (num > 0) {
        sdk_.LogEvent("asset:add", diamondKey, num);
        EnumEventSystem::SendEvent(
            TaskEvent::TaskDone,
            EventPayload{static_cast<int>(TaskKind::NormalCollectDiamond), num});
    } else if (num < 0) {
        // The log takes the amount spent as a positive number: -30 is logged as 30. Negating the
        // smallest int would overflow, so the largest int is logged for it. The task event carries
        // num with its sign.
        sdk_.LogEvent(
            "asset:cost", diamondKey,
            num == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -num);
        EnumEventSystem::SendEvent(
            TaskEvent::TaskDone, EventPayload{static_cast<int>(TaskKind::ExtraSpendDiamond), num});
    }
    // The balance saturates at the ends of its range instead of wrapping round.
    const long long balance = static_cast<long long>(Diamond()) + num;
    // The sum is made in long long, so 2147483640 + 100 gives 2147483740 and is cut back to
    // 2147483647 before the cast.
    SetDiamond(static_cast<int>(std::clamp<long long>(balance, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max())));
}

void DataManager::AddPropCount(int type, int add, bool isDailyGift) {
    (void)isDailyGift;
    // An unknown type changes nothing and gives no sign of it. add may be negative, as in
    // ConsumeProp, and no lower bound is applied here.
    switch (static_cast<PropType>(type)) {
        case PropType::Time:
            SetPropTime(PropTime() + add);
            break;
        case PropType::Hint:
            SetPropHint(PropHint() + add);
            break;
        case PropType::Delete:
            SetPropDeleteAnswer(PropDeleteAnswer() + add);
            break;
        case PropType::Diamond:
            // Changes the balance alone; the log and task event belong to AddDiamond.
            SetDiamond(Diamond() + add);
            break;
        default:
            break;
    }
}

int DataManager::GetPropCount(int type) const {
    switch (static_cast<PropType>(type)) {
        case PropType::Time:
            return PropTime();
        case PropType::Hint:
            return PropHint();
        case PropType::Delete:
            return PropDeleteAnswer();
        default:
            return 0;
    }
}

int DataManager::GetPropCost(int type) const {
    switch (static_cast<PropType>(type)) {
        case PropType::Time:
            return PropTimeCost;
        case PropType::Hint:
            return PropHintCost;
        case PropType::Delete:
            return PropDeleteCost;
        default:
            return 0;
    }
}

bool DataManager::ConsumeProp(int type) {
    return ConsumeProp(type, GetPropCost(type));
}

// Uses an owned prop first and pays diamonds only when none is left; a bought prop is spent at
// once and never enters the count. With no props and cost 50, a balance of 40 returns false and
// changes nothing, while 50 succeeds and leaves 0.
bool DataManager::ConsumeProp(int type, int cost) {
    if (GetPropCount(type) > 0) {
        AddPropCount(type, -1, false);
        sdk_.LogEvent("asset:cost", std::to_string(type), 1);
        return true;
    }
    if (Diamond() < cost) {
        return false;
    }
    AddDiamond(-cost);
    if (HeaderView* header = HeaderView::OfCurrentScene()) {
        header->Refresh();
    }
    return true;
}

std::string DataManager::GetSpriteByItemID(int itemId) const {
    size_t index = 0;
    // ItemSpriteArray must list the diamond, time and hint sprites in that order. Other items,
    // PropType::Delete included, give an empty name, as does a list too short.
    switch (static_cast<PropType>(itemId)) {
        case PropType::Diamond:
            index = 0;
            break;
        case PropType::Time:
            index = 1;
            break;
        case PropType::Hint:
            index = 2;
            break;
        default:
            return {};
    }
    return index < settings_.ItemSpriteArray.size() ? settings_.ItemSpriteArray[index]
                                                    : std::string{};
}

// --- themes and collection gifts ----------------------------------------------------------

DataManager::GameThemeType DataManager::GetGameThemeType() const {
    return {keys_.Int(kThemeBackKey, 0), keys_.Int(kThemeButtonKey, 0),
            keys_.Int(kThemeFontKey, 1)};
}

DataManager::ThemeFontColor DataManager::GetGamrThemeFontColor() const {
    ThemeFontColor colors;
    int id = keys_.Int(kThemeFontKey, 1);
    // Text and outline are checked separately, so if one list is shorter the other colour still
    // applies. The test against 0 precedes the cast, which would turn a negative id into a huge
    // index.
    if (id >= 0 && static_cast<size_t>(id) < settings_.ThemeFontTextColor.size()) {
        colors.text = settings_.ThemeFontTextColor[static_cast<size_t>(id)];
    }
    if (id >= 0 && static_cast<size_t>(id) < settings_.ThemeFontOutLineColor.size()) {
        colors.outline = settings_.ThemeFontOutLineColor[static_cast<size_t>(id)];
    }
    return colors;
}

void DataManager::SetThemeBackId(int id) {
    keys_.SetInt(kThemeBackKey, id, FeatureStore::kKept);
}
void DataManager::SetThemeFontId(int id) {
    keys_.SetInt(kThemeFontKey, id, FeatureStore::kKept);
}
void DataManager::SetThemeButtonId(int id) {
    keys_.SetInt(kThemeButtonKey, id, FeatureStore::kKept);
}

bool DataManager::GetCollectGiftState(int id) const {
    return keys_.Flag(CollectGiftKey(id));
}

void DataManager::SetCollectGiftState(int id) {
    keys_.SetInt(CollectGiftKey(id), 1, FeatureStore::kKept);
}

// --- sharing -----------------------------------------------------------------------------

int DataManager::GetShareId() const {
    int n = static_cast<int>(settings_.ShareBgArray.size());
    if (n == 0) {
        return 0;  // no backgrounds to choose from
    }
    int c = CurrentChapter();
    // Adding n before the second % keeps r in 0..n-1 even for chapter 0: with n = 4, -1 % 4 is -1
    // in C++, and this makes it 3.
    int r = ((c - 1) % n + n) % n;
    if (r != 0) {
        return r;
    }
    // IDs run from 1 to n. With 4 backgrounds, chapters 1 to 6 give 1, 1, 2, 3, 4, 1: r is 0 for
    // chapters 1 and 5, and this line sends the first to 1 and the fifth to 4.
    return c == 1 ? 1 : n;
}

std::string DataManager::GetShareBgById(int chapter) const {
    int n = static_cast<int>(settings_.ShareBgArray.size());
    if (n == 0) {
        return {};
    }
    int index = ((chapter - 1) % n + n) % n;
    return settings_.ShareBgArray[static_cast<size_t>(index)];
}

// --- milestones --------------------------------------------------------------------------

void DataManager::ReachFragment() {
    std::optional<int> days = sdk_.DaysSinceFirstLogin();
    if (!days) {
        return;
    }
    int d = *days;
    int s = PLAY_SETTLEMENT();
    const char* name = nullptr;
    // Counts are matched exactly, so this has to be called while the count stands at a milestone.
    // The order matters at 8: day 0 is caught first as PLAY_LEVEL_8, which leaves days 1 and 2 for
    // PLAY_SETTLEMENT_8.
    if (d == 0 && s == 2) {
        name = "PLAY_SETTLEMENT_2";
    } else if (d == 0 && s == 4) {
        name = "PLAY_SETTLEMENT_4";
    } else if (d == 0 && s == 8) {
        name = "PLAY_LEVEL_8";
    } else if (d < 3 && s == 8) {
        name = "PLAY_SETTLEMENT_8";
    } else if (d <= 3 && s == 10) {
        name = "PLAY_SETTLEMENT_10";
    }
    if (name) {
        sdk_.TrackAttributionEvent(name);
    }
}

// --- content -------------------------------------------------------------------------------

void DataManager::InitGameInfo() {
    if (!settings_.ResIsNative && loadLevelPack) {
        loadLevelPack();
    } else {
        if (!settings_.ResIsNative) {
            // The content feature, made after this manager, loads the pack when it starts.
            Log::Debug("DataManager:InitGameInfo",
                       "no level pack loader yet; the packaged levels serve until it runs");
        }
        const Country* country = LanguageManager::instance->GetCountryData();
        // Points into the country record without owning it, so this must run again after that data
        // is replaced or another country is chosen.
        LevelAsset = country ? &country->LevelWordData : nullptr;
        if (!LevelAsset) {
            Log::Error("DataManager:InitGameInfo", "no country content; no levels to play");
        }
    }
    if (initAchievements) {
        initAchievements();
    }
    if (loadFaithData) {
        loadFaithData();
    }
}

const LevelItem* DataManager::GetLevelData(int nChapter, int nLevel, int nOrder) const {
    return LevelAsset ? LevelAsset->GetLevelData(nChapter, nLevel, nOrder) : nullptr;
}

const LevelItem* DataManager::GetLevelData(int nID) const {
    return LevelAsset ? LevelAsset->GetLevelData(nID) : nullptr;
}

int DataManager::MaxChapter() const {
    return LevelAsset ? LevelAsset->MaxChapter() : 0;
}

void DataManager::OnFrame(float dt, float unscaledDt) {
    (void)unscaledDt;
    if (levelCD) {
        levelFrame += dt;
    }
    // levelFrame adds up dt only while levelCD is on. At the limit both are reset together, so the
    // next cool-down counts from 0 and any time past the limit is dropped.
    if (levelFrame >= kLevelCoolDownSeconds) {
        levelFrame = 0;
        levelCD = false;
    }
}

// --- ads ------------------------------------------------------------------------------------

bool DataManager::ShowRewardVideo(VideoType type, std::function<void()> overEvent,
                                  std::function<void()> failEvent,
                                  std::function<void()> cancelEvent) {
    if (ads) {
        return ads->ShowRewardVideo(type, std::move(overEvent), std::move(failEvent),
                                    std::move(cancelEvent));
    }
    // Without a gateway the request fails at once: failEvent runs before the return, inside the
    // caller's own call, and the other two events are not called.
    if (failEvent) {
        failEvent();
    }
    return false;
}

bool DataManager::ShowAdInterstitial(std::function<void()> closeEvent,
                                     std::function<void()> failedEvent,
                                     const std::string& placeName) {
    // With no gateway this returns false and calls neither event, unlike ShowRewardVideo, so
    // callers must act on the result.
    return ads && ads->ShowAdInterstitial(std::move(closeEvent), std::move(failedEvent), placeName);
}

void DataManager::ShowBanner() {
    if (ads) {
        ads->ShowBanner();
    }
}

bool DataManager::IsNoAds() const {
    return ads && ads->IsNoAds();
}

int DataManager::GetAdsWatchCount() const {
    return ads ? ads->GetAdsWatchCount() : 0;
}

bool DataManager::AddAdsWatchCount() {
    // With no gateway nothing is counted, yet the answer is true.
    return ads ? ads->AddAdsWatchCount() : true;
}

DateTime DataManager::GetNoAdsTime() const {
    return ads ? ads->GetNoAdsTime() : clock_.Now();
}

int DataManager::GetDropAdCount(int type) {
    return ads ? ads->GetDropAdCount(type) : 0;
}

void DataManager::MinusDropAdCount(int type) {
    if (ads) {
        ads->MinusDropAdCount(type);
    }
}

}  // namespace manna
