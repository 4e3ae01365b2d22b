#pragma once

#include <functional>
#include <string>

#include "engine/FrameListener.h"
#include "engine/Math.h"
#include "game/core/DataManagerTemplate.h"
#include "game/core/FeatureStore.h"
#include "game/core/SdkManager.h"
#include "game/core/VideoType.h"
#include "platform/DateTime.h"

namespace manna {

class AdGateway;
class Clock;
class KeyValueStore;
class LevelConfig;
struct LevelItem;

// The player's progress and wallet: every value lives in the persistent store and is read
// and written there directly (nothing is cached), most setters flush at once and mirror the
// value to the cloud record. Also holds the loaded level table, the packaged tuning values and
// the 60-second cool-down of in-play interstitials.
class DataManager : public FrameListener {
public:
    static DataManager* instance;

    // --- persistent keys -----------------------------------------------------------------
    static constexpr const char* kCurrentChapterKey = "EnglishCurrentChapter";
    static constexpr const char* kCurrentLevelKey = "EnglishCurrentLevel";
    static constexpr const char* kCurrentOrderKey = "EnglishCurrentOrder";
    static constexpr const char* kDiamondKey = "Diamond";
    static constexpr const char* kPropTimeKey = "PropTime";
    static constexpr const char* kPropHintKey = "PropHint";
    static constexpr const char* kPropDeleteAnswerKey = "PropDeleteAnswer";
    static constexpr const char* kPicPiecesKey = "PicPieces";
    static constexpr const char* kPlaySettlementKey = "plAY_SETTLEMENT";
    static constexpr const char* kDialyRewardedKey = "DialyRewarded";
    static constexpr const char* kDialyRewardedTimeKey = "DialyRewardedTime";
    static constexpr const char* kLinkoraGoldReceivedKey = "LinkoraGoldReceived";
    static constexpr const char* kGuideNormalKey = "SP_GuideNormal";
    static constexpr const char* kGuideNormalStepKey = "SP_GuideNormalStep";
    static constexpr const char* kIsShowVideoDialogKey = "diamondfreedialogisshow";
    static constexpr const char* kFirstWeekKey = "playgamefirstweek";
    static constexpr const char* kDialyHeadIconStateKey = "dialyrewardheadiconisget";
    static constexpr const char* kGuideRateGameKey = "currentisratedgame";
    static constexpr const char* kFirstLuckyTrunKey = "firstluckytrun";
    static constexpr const char* kThemeBackKey = "gamebackthemeid";
    static constexpr const char* kThemeButtonKey = "gamebuttonthemeid";
    static constexpr const char* kThemeFontKey = "gamefontkthemeid";
    // The first-start day, written by the service start-up, read by the milestones.
    static constexpr const char* kFirstLoginDayKey = SdkManager::kFirstLoginDayKey;
    // "collectgift" + id + "state".
    static std::string CollectGiftKey(int id);

    static constexpr float kLevelCoolDownSeconds = 60;

    DataManager(KeyValueStore& store, const Clock& clock, SdkManager& sdk,
                DataManagerTemplate settings);
    ~DataManager() override;
    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

    // --- progress cursor and wallet (flushed, mirrored) ----------------------------------
    int CurrentChapter() const;
    void SetCurrentChapter(int value);
    int CurrentLevel() const;
    void SetCurrentLevel(int value);
    int CurrentOrder() const;
    void SetCurrentOrder(int value);
    int Diamond() const;
    void SetDiamond(int value);
    int PropTime() const;
    void SetPropTime(int value);
    int PropHint() const;
    void SetPropHint(int value);
    int PropDeleteAnswer() const;
    void SetPropDeleteAnswer(int value);
    int PicPieces() const;
    // Also counts one more PLAY_SETTLEMENT.
    void SetPicPieces(int value);
    int PLAY_SETTLEMENT() const;
    void SetPLAY_SETTLEMENT(int value);

    // --- rewards, tutorial and first-time flags ------------------------------------------
    int DialyRewarded() const;
    void SetDialyRewarded(int value);
    std::string DialyRewardedTime() const;
    void SetDialyRewardedTime(const std::string& value);
    bool LinkoraGoldReceived() const;
    void SetLinkoraGoldReceived(bool value);
    // True once the tutorial is done, and always for a language without the tutorial.
    bool GuideNormal() const;
    void SetGuideNormal(bool value);
    int GuideNormalStep() const;
    void SetGuideNormalStep(int value);
    bool IsShowVideoDialog() const;
    void SetIsShowVideoDialog(bool value);
    // True while the stored value is 0 (the first daily-reward week is not over).
    bool GetIsFirstWeek() const;
    void SetIsFirstWeek(int value);
    bool GetDialyHeadIconState() const;
    void SetDialyHeadIconState(bool value);
    int GuideRateGame() const;
    void SetGuideRateGame(int value);
    int FirstLuckyTrun() const;
    void SetFirstLuckyTrun(int value);

    // --- economy ---------------------------------------------------------------------------
    // Logs "asset:add"/"asset:cost" and sends TaskDone for a change; the balance is not
    // clamped (callers check before spending).
    void AddDiamond(int num);
    // Adds to the count of 1001, 1002, 1004 or 2001 without analytics or task events.
    void AddPropCount(int type, int add, bool isDailyGift);
    // Owned count of 1001, 1002 or 1004; 0 for other ids.
    int GetPropCount(int type) const;
    // Diamond price of 1001, 1002 or 1004; 0 for other ids.
    int GetPropCost(int type) const;
    // Pays for one use of prop 1001, 1002 or 1004: one owned prop when there is any (logging
    // "asset:cost" with the prop id and 1), else its price in diamonds when the balance allows
    // (and the header shows the new balance). False, with nothing changed, when neither pays.
    bool ConsumeProp(int type);
    // The same at another price (a mode's own prices); a type without a count is always paid
    // in diamonds.
    bool ConsumeProp(int type, int cost);
    // Icon of 2001, 1001 or 1002; empty for other ids.
    std::string GetSpriteByItemID(int itemId) const;

    // --- themes and collection gifts -------------------------------------------------------
    struct GameThemeType {
        int backId = 0;
        int buttonId = 0;
        int fontId = 1;
    };
    struct ThemeFontColor {
        Color text{1, 1, 1, 1};
        Color outline{0, 0, 0, 1};
    };
    GameThemeType GetGameThemeType() const;
    ThemeFontColor GetGamrThemeFontColor() const;
    void SetThemeBackId(int id);
    void SetThemeFontId(int id);
    void SetThemeButtonId(int id);
    bool GetCollectGiftState(int id) const;
    void SetCollectGiftState(int id);

    // --- sharing -----------------------------------------------------------------------------
    int GetShareId() const;
    // Empty when there are no share backgrounds.
    std::string GetShareBgById(int chapter) const;

    // Attribution milestones of early play, after a picture piece was added.
    void ReachFragment();

    // Chooses the level content (packaged or downloaded), then lets achievements and the
    // faith tree initialise. Called once by the localization manager at start-up.
    void InitGameInfo();

    // --- level lookups -----------------------------------------------------------------------
    // Null while no level table is loaded or when nothing matches.
    const LevelItem* GetLevelData(int nChapter, int nLevel, int nOrder) const;
    const LevelItem* GetLevelData(int nID) const;
    // Chapter of the last question; 0 while no level table is loaded.
    int MaxChapter() const;

    // The in-play interstitial cool-down.
    void OnFrame(float dt, float unscaledDt) override;

    // --- ads (the placement rules behind `ads`; without them no ad shows) -------------------
    AdGateway* ads = nullptr;
    static constexpr int WatchVideoCount = 5;  // paid no-ads videos for one day without ads
    // One ending per request: overEvent (paid), failEvent (no video), cancelEvent (closed
    // early); see AdGateway.
    bool ShowRewardVideo(VideoType type, std::function<void()> overEvent = nullptr,
                         std::function<void()> failEvent = nullptr,
                         std::function<void()> cancelEvent = nullptr);
    bool ShowAdInterstitial(std::function<void()> closeEvent, std::function<void()> failedEvent,
                            const std::string& placeName);
    void ShowBanner();
    bool IsNoAds() const;
    bool CanPlayBanner() const { return !IsNoAds(); }
    int GetAdsWatchCount() const;
    bool AddAdsWatchCount();
    DateTime GetNoAdsTime() const;
    int GetDropAdCount(int type);
    void MinusDropAdCount(int type);

    // --- in-memory state -----------------------------------------------------------------
    const LevelConfig* LevelAsset = nullptr;
    bool MainToStart = false;
    bool WillEnterNext = false;
    bool levelCD = false;
    float levelFrame = 0;

    // Packaged tuning values.
    bool IsZDK = false;
    int PropHintCost = 0;
    int PropTimeCost = 0;
    int PropDeleteCost = 0;
    float Deadline = 0;
    const DataManagerTemplate& Settings() const { return settings_; }
    // The game's clock (a fake one in tests and scenarios): "today" of the daily features.
    const Clock& GetClock() const { return clock_; }
    // Read access for values whose owning feature is not in the game yet.
    const KeyValueStore& GetStore() const { return store_; }

    // Hooks of the features InitGameInfo starts; each may be empty. loadLevelPack loads the
    // downloaded pack (it sets LevelAsset and sends LevelAsset on the bus when done).
    std::function<void()> loadLevelPack;
    std::function<void()> initAchievements;
    std::function<void()> loadFaithData;

private:
    KeyValueStore& store_;
    FeatureStore keys_;
    const Clock& clock_;
    SdkManager& sdk_;
    DataManagerTemplate settings_;
};

}  // namespace manna
