#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/challenge/ChallengeRankPlayer.h"
#include "game/challenge/ChallengeRanking.h"
#include "game/challenge/ChallengeStatus.h"
#include "game/challenge/ChallengeStore.h"
#include "game/core/GoodsInfo.h"
#include "game/core/LevelConfig.h"
#include "game/core/LevelItem.h"
#include "platform/DateTime.h"

namespace manna {

class Clock;
class KeyValueStore;
class Random;
class SdkManager;

// The Challenge's process-wide state: the day's phase from the local clock, the lazy daily
// reset, the hearts, prompts and round scores (in ChallengeStore), the reward tables, the
// question pools and the draw of a running game, and the way into scene "Challenge" and back
// home. Made by ChallengeFeature only when the current country enables the Challenge.
class ChallengeManager {
public:
    static ChallengeManager* instance;

    static constexpr int HEART_INIT = 3;
    static constexpr int PROMPT_FREE_INIT = 2;
    static constexpr int PROMPT_COUNT_INIT = 2;
    static constexpr int PROMPT_COST_INIT = 150;
    static constexpr int COUNTDOWN_INIT = 180;
    static constexpr int SCORE_INIT = 5;
    // Points of a right answer while the SDK's debug switch is on.
    static constexpr int kDebugScore = 200;
    static constexpr int kPoolCount = 4;
    static constexpr const char* kSceneName = "Challenge";
    static constexpr const char* kHomeScene = "Start";
    static constexpr const char* kInterstitialPlace = "challenge";
    // The rounds' windows, seconds after midnight; a round opens an hour after its "will".
    static constexpr int kFirstOpen = 8 * 3600;
    static constexpr int kFirstClose = 11 * 3600 + 30 * 60;
    static constexpr int kNextOpen = 20 * 3600;
    static constexpr int kNextClose = 23 * 3600 + 30 * 60;
    static constexpr int kWillSeconds = 3600;
    // Ranks 1-10 earn a rank reward; week ranks 1-3 a chest.
    static constexpr int kRewardRanks = 10;
    static constexpr int kChestRanks = 3;

    // asset: the questions; empty takes the current country's Challenge content. mirror may
    // be null (no cloud record).
    ChallengeManager(KeyValueStore& store, const Clock& clock, Random& random, SdkManager* mirror,
                     LevelConfig asset = {});
    ~ChallengeManager();
    ChallengeManager(const ChallengeManager&) = delete;
    ChallengeManager& operator=(const ChallengeManager&) = delete;

    // Fills the content and the reward tables where they are empty.
    void Init();
    // The phase of a local date-time.
    static ChallengeStatus StatusAt(const DateTime& now);
    // Recomputes `status` from the clock.
    void CheckStatus();
    // The daily reset, once on a later day than the last one (in this order: the day's
    // allowances, the week's ranking rolled forward, the day's scores and lists cleared);
    // always ends any game's Mode. A stored date that cannot be read resets nothing.
    void CheckReset();
    // Seconds from now until today's time of day (negative once it passed).
    int SecondsUntil(int secondOfDay) const;
    // "mm:ss", or "hh:mm:ss" from an hour on.
    static std::string FormatToTime(int totalSeconds);

    // Starts a game of the round: its counters, the pools and the first question, then scene
    // "Challenge". Nothing (logged) when the content has no question.
    void PlayGame(ChallengeMode mode);
    // Leaves a finished game: the "challenge" interstitial, then the home screen, which opens
    // the Challenge dialog again.
    void BackToStart();

    void AddHeart();
    void CostHeart();
    const LevelItem& GetLevelData() const { return CurrentLevelItem; }
    // A right answer (or a prompt): its points to the round and the game, then the next
    // question.
    void WhenRight();
    // A wrong answer: a heart, then the next question.
    void WhenFail();
    // The four pools rebuilt from the content, by difficulty.
    void ResetLevelData();
    // Draws the next question into CurrentLevelItem; false when the content has none.
    bool CreateNextLevelData();

    // The rankings against the rivals (see ChallengeRanking), by the last computed status.
    std::vector<ChallengeRankPlayer> GetTodayRank() { return ranking_.GetTodayRank(); }
    std::vector<ChallengeRankPlayer> GetWeekRank() { return ranking_.GetWeekRank(); }
    const ChallengeRankPlayer& GetMinePlayer() { return ranking_.GetMinePlayer(); }
    void CreateWeekRank(const DateTime& lastDay) { ranking_.CreateWeekRank(lastDay); }
    void CreateFreshWeekRank() { ranking_.CreateFreshWeekRank(); }
    bool CheckNick(const std::string& nick) { return ranking_.CheckNick(nick); }
    void ResetMinePlayer(const std::string& oldNick) { ranking_.ResetMinePlayer(oldNick); }
    ChallengeRanking& Ranking() { return ranking_; }

    // Rank rewards. The reward of a day (isDay) or week rank 1-10: the day table's entry for
    // ranks 1, 2, 3 or 4-10, or the week's for 4-10; none for other ranks and for the week's
    // chests (ranks 1-3, see BoxGiftMap).
    std::optional<GoodsInfo> RankReward(int rank, bool isDay) const;
    // Whether the player's row of rank can claim now: a day rank 1-10 from 23:30 to midnight,
    // a week rank 1-10 on Sunday, each once; only once today's daily reset ran (a clock set
    // back, or forward past a reset still to come, claims nothing).
    bool CanClaimRank(int rank, bool isDay) const;
    // Marks the claim (before anything is paid, so it is never paid twice); false when it
    // cannot be claimed now.
    bool ClaimRank(int rank, bool isDay);
    // Pays one good: diamonds, hints, or extra time (as delete-answer props where it has no
    // use), logging "asset:add" for props.
    static void GrantGood(const GoodsInfo& good);

    ChallengeStore& Keys() { return keys_; }
    const ChallengeStore& Keys() const { return keys_; }
    const Clock& GetClock() const { return clock_; }

    LevelConfig ChallengeAsset;
    std::map<int, std::vector<GoodsInfo>> BoxGiftMap;
    GoodsInfo BaseWeekRewardItem;
    std::vector<GoodsInfo> DayRankRewardItems;
    ChallengeStatus status = ChallengeStatus::START;
    ChallengeMode Mode = ChallengeMode::None;
    bool ChallengeToStart = false;
    std::map<int, std::vector<LevelItem>> LevelConfigMap;
    int QuesIndex = 0;
    int Ques4Index = 0;
    LevelItem CurrentLevelItem;

private:
    // Takes a random question of pool k into CurrentLevelItem; false when it is empty.
    bool TakeFrom(int k);

    ChallengeStore keys_;
    const Clock& clock_;
    Random& random_;
    ChallengeRanking ranking_;
};

}  // namespace manna
