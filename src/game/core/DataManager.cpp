#include "game/core/DataManager.h"

#include <cstdlib>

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

std::string DataManager::CollectGiftKey(int id) {
    return "collectgift" + std::to_string(id) + "state";
}

DataManager::DataManager(KeyValueStore& store, const Clock& clock, SdkManager& sdk,
                         DataManagerTemplate settings)
    : IsZDK(settings.IsZDK),
      PropHintCost(settings.PropHintCost),
      PropTimeCost(settings.PropTimeCost),
      PropDeleteCost(settings.PropDeleteCost),
      Deadline(settings.Deadline),
      store_(store),
      clock_(clock),
      sdk_(sdk),
      settings_(std::move(settings)) {
    instance = this;
}

DataManager::~DataManager() {
    if (instance == this) {
        instance = nullptr;
    }
}

// --- store access ----------------------------------------------------------------------

int DataManager::ReadInt(const char* key, int def) const {
    return store_.GetInt(key, def);
}

bool DataManager::ReadFlag(const char* key) const {
    return store_.GetInt(key, 0) == 1;
}

void DataManager::WriteInt(const std::string& key, int value, bool flush, bool mirror) {
    store_.SetInt(key, value);
    if (flush) {
        store_.Flush();
    }
    if (mirror) {
        sdk_.SavePlayerData(key, value);
    }
}

void DataManager::WriteString(const std::string& key, const std::string& value, bool flush,
                              bool mirror) {
    store_.SetString(key, value);
    if (flush) {
        store_.Flush();
    }
    if (mirror) {
        sdk_.SavePlayerData(key, value);
    }
}

// --- progress cursor and wallet ----------------------------------------------------------

int DataManager::CurrentChapter() const {
    return ReadInt(kCurrentChapterKey, 1);
}
void DataManager::SetCurrentChapter(int value) {
    WriteInt(kCurrentChapterKey, value, true, true);
}
int DataManager::CurrentLevel() const {
    return ReadInt(kCurrentLevelKey, 1);
}
void DataManager::SetCurrentLevel(int value) {
    WriteInt(kCurrentLevelKey, value, true, true);
}
int DataManager::CurrentOrder() const {
    return ReadInt(kCurrentOrderKey, 0);
}
void DataManager::SetCurrentOrder(int value) {
    WriteInt(kCurrentOrderKey, value, true, true);
}
int DataManager::Diamond() const {
    return ReadInt(kDiamondKey, 500);
}
void DataManager::SetDiamond(int value) {
    WriteInt(kDiamondKey, value, true, true);
}
int DataManager::PropTime() const {
    return ReadInt(kPropTimeKey, 1);
}
void DataManager::SetPropTime(int value) {
    WriteInt(kPropTimeKey, value, true, true);
}
int DataManager::PropHint() const {
    return ReadInt(kPropHintKey, 1);
}
void DataManager::SetPropHint(int value) {
    WriteInt(kPropHintKey, value, true, true);
}
int DataManager::PropDeleteAnswer() const {
    return ReadInt(kPropDeleteAnswerKey, 1);
}
void DataManager::SetPropDeleteAnswer(int value) {
    WriteInt(kPropDeleteAnswerKey, value, true, true);
}
int DataManager::PicPieces() const {
    return ReadInt(kPicPiecesKey, 0);
}
void DataManager::SetPicPieces(int value) {
    store_.SetInt(kPicPiecesKey, value);
    store_.SetInt(kPlaySettlementKey, PLAY_SETTLEMENT() + 1);
    store_.Flush();
    sdk_.SavePlayerData(kPicPiecesKey, value);
}
int DataManager::PLAY_SETTLEMENT() const {
    return ReadInt(kPlaySettlementKey, 0);
}
void DataManager::SetPLAY_SETTLEMENT(int value) {
    WriteInt(kPlaySettlementKey, value, true, false);
}

// --- rewards, tutorial and first-time flags -----------------------------------------------

int DataManager::DialyRewarded() const {
    return ReadInt(kDialyRewardedKey, 0);
}
void DataManager::SetDialyRewarded(int value) {
    WriteInt(kDialyRewardedKey, value, true, true);
}
std::string DataManager::DialyRewardedTime() const {
    return store_.GetString(kDialyRewardedTimeKey, "");
}
void DataManager::SetDialyRewardedTime(const std::string& value) {
    WriteString(kDialyRewardedTimeKey, value, true, true);
}
bool DataManager::LinkoraGoldReceived() const {
    return ReadFlag(kLinkoraGoldReceivedKey);
}
void DataManager::SetLinkoraGoldReceived(bool value) {
    WriteInt(kLinkoraGoldReceivedKey, value ? 1 : 0, true, true);
}
bool DataManager::GuideNormal() const {
    if (!LanguageManager::instance->IsGuideEnabled()) {
        return true;
    }
    return ReadFlag(kGuideNormalKey);
}
void DataManager::SetGuideNormal(bool value) {
    WriteInt(kGuideNormalKey, value ? 1 : 0, true, true);
}
int DataManager::GuideNormalStep() const {
    return ReadInt(kGuideNormalStepKey, 0);
}
void DataManager::SetGuideNormalStep(int value) {
    WriteInt(kGuideNormalStepKey, value, true, true);
}
bool DataManager::IsShowVideoDialog() const {
    return ReadFlag(kIsShowVideoDialogKey);
}
void DataManager::SetIsShowVideoDialog(bool value) {
    WriteInt(kIsShowVideoDialogKey, value ? 1 : 0, false, true);
}
bool DataManager::GetIsFirstWeek() const {
    return ReadInt(kFirstWeekKey, 0) == 0;
}
void DataManager::SetIsFirstWeek(int value) {
    WriteInt(kFirstWeekKey, value, false, true);
}
bool DataManager::GetDialyHeadIconState() const {
    return ReadFlag(kDialyHeadIconStateKey);
}
void DataManager::SetDialyHeadIconState(bool value) {
    WriteInt(kDialyHeadIconStateKey, value ? 1 : 0, false, true);
}
int DataManager::GuideRateGame() const {
    return ReadInt(kGuideRateGameKey, 0);
}
void DataManager::SetGuideRateGame(int value) {
    WriteInt(kGuideRateGameKey, value, true, true);
}
int DataManager::FirstLuckyTrun() const {
    return ReadInt(kFirstLuckyTrunKey, 0);
}
void DataManager::SetFirstLuckyTrun(int value) {
    WriteInt(kFirstLuckyTrunKey, value, true, false);
}

// --- economy -----------------------------------------------------------------------------

void DataManager::AddDiamond(int num) {
    const std::string diamondKey = std::to_string(static_cast<int>(PropType::Diamond));
    if (num > 0) {
        sdk_.LogEvent("asset:add", diamondKey, num);
        EnumEventSystem::SendEvent(
            TaskEvent::TaskDone,
            EventPayload{static_cast<int>(TaskKind::NormalCollectDiamond), num});
    } else if (num < 0) {
        sdk_.LogEvent("asset:cost", diamondKey, std::abs(num));
        EnumEventSystem::SendEvent(
            TaskEvent::TaskDone, EventPayload{static_cast<int>(TaskKind::ExtraSpendDiamond), num});
    }
    SetDiamond(Diamond() + num);
}

void DataManager::AddPropCount(int type, int add, bool isDailyGift) {
    (void)isDailyGift;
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
    int cost = GetPropCost(type);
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
    return {ReadInt(kThemeBackKey, 0), ReadInt(kThemeButtonKey, 0), ReadInt(kThemeFontKey, 1)};
}

DataManager::ThemeFontColor DataManager::GetGamrThemeFontColor() const {
    ThemeFontColor colors;
    int id = ReadInt(kThemeFontKey, 1);
    if (id >= 0 && static_cast<size_t>(id) < settings_.ThemeFontTextColor.size()) {
        colors.text = settings_.ThemeFontTextColor[static_cast<size_t>(id)];
    }
    if (id >= 0 && static_cast<size_t>(id) < settings_.ThemeFontOutLineColor.size()) {
        colors.outline = settings_.ThemeFontOutLineColor[static_cast<size_t>(id)];
    }
    return colors;
}

void DataManager::SetThemeBackId(int id) {
    WriteInt(kThemeBackKey, id, false, false);
}
void DataManager::SetThemeFontId(int id) {
    WriteInt(kThemeFontKey, id, false, false);
}
void DataManager::SetThemeButtonId(int id) {
    WriteInt(kThemeButtonKey, id, false, false);
}

bool DataManager::GetCollectGiftState(int id) const {
    return store_.GetInt(CollectGiftKey(id), 0) == 1;
}

void DataManager::SetCollectGiftState(int id) {
    WriteInt(CollectGiftKey(id), 1, false, false);
}

// --- sharing -----------------------------------------------------------------------------

int DataManager::GetShareId() const {
    int n = static_cast<int>(settings_.ShareBgArray.size());
    if (n == 0) {
        return 0;  // no backgrounds to choose from
    }
    int c = CurrentChapter();
    int r = ((c - 1) % n + n) % n;
    if (r != 0) {
        return r;
    }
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
            Log::Warn("DataManager:InitGameInfo",
                      "no level pack loader; the packaged levels are used");
        }
        const Country* country = LanguageManager::instance->GetCountryData();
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
    if (failEvent) {
        failEvent();
    }
    return false;
}

bool DataManager::ShowAdInterstitial(std::function<void()> closeEvent,
                                     std::function<void()> failedEvent,
                                     const std::string& placeName) {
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
