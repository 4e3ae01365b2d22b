/*
 * Holds the Challenge's state between screens: the phase of the day, the daily reset, the rank
 * rewards and the questions of a running game. PlayGame clears the game's counters, sorts the
 * questions into four pools by difficulty and draws the first one before the scene loads.
 * WhenRight and WhenFail then book each answer in the store and draw the next question at once,
 * through CreateNextLevelData and TakeFrom. The status field keeps the phase of the last
 * CheckStatus call, while the claim checks read the clock themselves.
 */
#include "game/challenge/ChallengeManager.h"

#include <algorithm>
#include <utility>

#include "engine/SceneManager.h"
#include "game/core/Country.h"
#include "game/core/DataManager.h"
#include "game/core/ExtraTime.h"
#include "game/core/GameUi.h"
#include "game/core/LanguageManager.h"
#include "game/core/PropType.h"
#include "game/core/SdkManager.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

ChallengeManager* ChallengeManager::instance = nullptr;

namespace {

constexpr int kTime = static_cast<int>(PropType::Time);
constexpr int kHint = static_cast<int>(PropType::Hint);
constexpr int kDiamond = static_cast<int>(PropType::Diamond);

int SecondOfDay(const DateTime& t) {
    return t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

// ranking_ is built from keys_, so keys_ has to stay declared before it in the class: members are
// constructed in declaration order, not in the order of this list.
ChallengeManager::ChallengeManager(KeyValueStore& store, const Clock& clock, Random& random,
                                   SdkManager* mirror, LevelConfig asset)
    : ChallengeAsset(std::move(asset)),
      keys_(store, mirror),
      clock_(clock),
      random_(random),
      ranking_(keys_, clock, random, status) {
    instance = this;
    Init();
}

ChallengeManager::~ChallengeManager() {
    // If a later manager has taken over the pointer, destroying the older one must leave it alone.
    if (instance == this) {
        instance = nullptr;
    }
}

void ChallengeManager::Init() {
    // Questions passed to the constructor win over the country's. With neither, the list stays
    // empty and PlayGame refuses to start.
    if (ChallengeAsset.LevelList.empty() && LanguageManager::instance) {
        if (const Country* country = LanguageManager::instance->GetCountryData()) {
            ChallengeAsset = country->ChallengeConfigData;
        }
    }
    // The chests always list time, diamonds, hint in that order.
    if (BoxGiftMap.empty()) {
        BoxGiftMap[1] = {{kTime, 4}, {kDiamond, 300}, {kHint, 4}};
        BoxGiftMap[2] = {{kTime, 3}, {kDiamond, 200}, {kHint, 2}};
        BoxGiftMap[3] = {{kTime, 3}, {kDiamond, 100}, {kHint, 2}};
    }
    if (BaseWeekRewardItem.GoodsId == 0) {
        BaseWeekRewardItem = {kDiamond, 70};
    }
    if (DayRankRewardItems.empty()) {
        DayRankRewardItems = {{kDiamond, 100}, {kDiamond, 90}, {kDiamond, 80}, {kDiamond, 70}};
    }
    // The rivals are loaded, or made, at their first use (ChallengeRanking::EnsureRivals).
    Log::Debug("ChallengeManager:Init", "ChallengeManager Init");
}

// Sunday is decided before the time of day, so it has no rounds. Opening times belong to the new
// phase and closing times to the one after: 06:59:59 is still START, 07:00:00 is FIRST_WILL
// (exactly 3600 s left, not more), 11:30:00 is already FIRST_DONE.
ChallengeStatus ChallengeManager::StatusAt(const DateTime& now) {
    if (now.DayOfWeek() == 0) {
        return ChallengeStatus::WEEK_DAY;
    }
    int t = SecondOfDay(now);
    if (t < kFirstOpen) {
        return kFirstOpen - t > kWillSeconds ? ChallengeStatus::START : ChallengeStatus::FIRST_WILL;
    }
    if (t < kFirstClose) {
        return ChallengeStatus::FIRST_ING;
    }
    if (t < kNextOpen) {
        return kNextOpen - t > kWillSeconds ? ChallengeStatus::FIRST_DONE
                                            : ChallengeStatus::NEXT_WILL;
    }
    if (t < kNextClose) {
        return ChallengeStatus::NEXT_ING;
    }
    return ChallengeStatus::NEXT_DONE;
}

void ChallengeManager::CheckStatus() {
    status = StatusAt(clock_.Now());
}

int ChallengeManager::SecondsUntil(int secondOfDay) const {
    return secondOfDay - SecondOfDay(clock_.Now());
}

void ChallengeManager::CheckReset() {
    const DateTime today = clock_.Now().Date();
    const std::string stored = keys_.ResetCycle();
    if (stored.empty()) {
        // The date is stored before the work, so another call on the same day finds nothing to do.
        // A clock set back does not reset either, because only a later date passes the test below.
        keys_.SetResetCycle(DateText::Format(today));
        CreateFreshWeekRank();
    } else if (std::optional<DateTime> last = DateText::Parse(stored); !last) {
        // Left as it is: the reset stays off until the key is cleared.
        keys_.ReportUnreadable(ChallengeStore::kResetCycle, "no daily reset");
    } else if (today > last->Date()) {
        keys_.SetResetCycle(DateText::Format(today));
        // Allowances are set, not added: 0 or 5 hearts left over both become 3. Several missed
        // days still make one reset, with the stored date as the last day.
        keys_.SetCurrentHeart(HEART_INIT);
        keys_.SetPromptFree(PROMPT_FREE_INIT);
        keys_.SetWeekRankGot(false);
        // Reads the last day's scores and lists, so it runs before they are cleared.
        CreateWeekRank(last->Date());
        keys_.SetCurrentFirst(ChallengeStore::kNotPlayed);
        keys_.SetCurrentNext(ChallengeStore::kNotPlayed);
        keys_.SetDayRankGot(false);
        keys_.SetDayRank("");
        keys_.SetDayRankFirstFlag(false);
        keys_.SetDayRankNextFlag(false);
        keys_.SetWeekDayRankFirst("");
        keys_.SetWeekDayRankFirstFlag(false);
        keys_.SetWeekDayRankNext("");
        keys_.SetWeekDayRankNextFlag(false);
    }
    // Runs on every call, even without a reset. With Mode at None, WhenRight credits no round, so
    // a call in the middle of a game would cut its points off from the round's score.
    Mode = ChallengeMode::None;
}

std::optional<GoodsInfo> ChallengeManager::RankReward(int rank, bool isDay) const {
    if (rank < 1 || rank > kRewardRanks || (!isDay && rank <= kChestRanks)) {
        return std::nullopt;
    }
    if (!isDay) {
        return BaseWeekRewardItem;
    }
    if (DayRankRewardItems.empty()) {
        return std::nullopt;
    }
    // Ranks past the end of the table share its last entry: with the default four, rank 3 takes
    // index 2 (80 diamonds) and rank 7 takes min(6, 3) = 3 (70). The checks above keep both
    // subtractions from wrapping, on rank 0 and on an empty table.
    size_t i = std::min(static_cast<size_t>(rank - 1), DayRankRewardItems.size() - 1);
    return DayRankRewardItems[i];
}

bool ChallengeManager::CanClaimRank(int rank, bool isDay) const {
    std::optional<DateTime> reset = DateText::Parse(keys_.ResetCycle());
    if (rank < 1 || rank > kRewardRanks || !reset || reset->Date() != clock_.Now().Date()) {
        return false;
    }
    if (isDay) {
        // StatusAt gives WEEK_DAY for all of Sunday, so Saturday's day reward has to be claimed
        // before midnight.
        return StatusAt(clock_.Now()) == ChallengeStatus::NEXT_DONE && !keys_.DayRankGot();
    }
    return StatusAt(clock_.Now()) == ChallengeStatus::WEEK_DAY && !keys_.WeekRankGot();
}

bool ChallengeManager::ClaimRank(int rank, bool isDay) {
    if (!CanClaimRank(rank, isDay)) {
        return false;
    }
    // One flag covers the whole day or week list, whatever the rank. Callers should pay only on
    // true.
    if (isDay) {
        keys_.SetDayRankGot(true);
    } else {
        keys_.SetWeekRankGot(true);
    }
    return true;
}

// Needs a live DataManager. An unknown good is logged and pays nothing.
void ChallengeManager::GrantGood(const GoodsInfo& good) {
    DataManager& data = *DataManager::instance;
    switch (static_cast<PropType>(good.GoodsId)) {
        case PropType::Diamond:
            data.AddDiamond(good.GoodsNum);
            break;
        case PropType::Hint:
            data.SetPropHint(data.PropHint() + good.GoodsNum);
            GameUi::LogAssetAdd(kHint, good.GoodsNum);
            break;
        case PropType::Time:
            ExtraTime::Grant(data, good.GoodsNum);
            break;
        default:
            Log::Warn("ChallengeManager:GrantGood",
                      "no such reward good " + std::to_string(good.GoodsId));
            break;
    }
}

std::string ChallengeManager::FormatToTime(int totalSeconds) {
    // Negative input shows as "00:00". For 3725 s, minutes start at 62 and become 1 hour and 2
    // minutes, giving "01:02:05"; 3599 s stays "59:59".
    int total = std::max(totalSeconds, 0);
    int minutes = total / 60;
    int hours = 0;
    if (minutes >= 60) {
        hours = minutes / 60;
        minutes %= 60;
    }
    auto two = [](int n) { return (n <= 9 ? "0" : "") + std::to_string(n); };
    std::string text = two(minutes) + ":" + two(total % 60);
    return hours > 0 ? two(hours) + ":" + text : text;
}

void ChallengeManager::PlayGame(ChallengeMode mode) {
    Mode = mode;
    keys_.SetCurrentRight(0);
    keys_.SetCurrentWrong(0);
    keys_.SetCurrentScore(0);
    keys_.SetPromptCount(PROMPT_COUNT_INIT);
    QuesIndex = 0;
    Ques4Index = 0;
    ResetLevelData();
    // The draw comes before the scene load so that GetLevelData already has a question when the
    // scene asks. If it fails, the counters are cleared but the player stays on the current
    // screen.
    if (!CreateNextLevelData()) {
        Log::Error("ChallengeManager:PlayGame", "the Challenge content has no question to play");
        Mode = ChallengeMode::None;
        return;
    }
    if (SceneManager::instance) {
        SceneManager::instance->Load(kSceneName);
    }
}

void ChallengeManager::BackToStart() {
    Mode = ChallengeMode::None;
    // Raised before the load, so the flag is set by the time the home screen can look at it.
    ChallengeToStart = true;
    if (DataManager::instance) {
        DataManager::instance->ShowAdInterstitial(nullptr, nullptr, kInterstitialPlace);
    }
    if (SceneManager::instance) {
        SceneManager::instance->Load(kHomeScene);
    }
}

void ChallengeManager::AddHeart() {
    keys_.SetCurrentHeart(keys_.CurrentHeart() + 1);
}

void ChallengeManager::CostHeart() {
    keys_.SetCurrentHeart(std::max(keys_.CurrentHeart() - 1, 0));
}

void ChallengeManager::WhenRight() {
    bool debug = SdkManager::instance && SdkManager::instance->IsDebug;
    int points = debug ? kDebugScore : SCORE_INIT;
    if (Mode == ChallengeMode::First) {
        keys_.SetCurrentFirst(keys_.CurrentFirst() + points);
    } else if (Mode == ChallengeMode::Next) {
        keys_.SetCurrentNext(keys_.CurrentNext() + points);
    }
    keys_.SetCurrentScore(keys_.CurrentScore() + points);
    keys_.SetCurrentRight(keys_.CurrentRight() + 1);
    // Replaces CurrentLevelItem at once, so whoever still shows the answered question needs its
    // own copy. The result can be ignored: PlayGame starts only with a drawable question, and
    // used-up pools are refilled.
    CreateNextLevelData();
}

// Does not end the game at zero hearts; it still draws, and the caller has to check the hearts.
void ChallengeManager::WhenFail() {
    keys_.SetCurrentWrong(keys_.CurrentWrong() + 1);
    CostHeart();
    CreateNextLevelData();
}

void ChallengeManager::ResetLevelData() {
    LevelConfigMap.clear();
    for (int k = 1; k <= kPoolCount; ++k) {
        // Creates the pool even if no question falls into it, so each difficulty has an entry.
        LevelConfigMap[k];
    }
    int skipped = 0;
    for (const LevelItem& item : ChallengeAsset.LevelList) {
        if (item.Level < 1 || item.Level > kPoolCount) {
            ++skipped;
            continue;
        }
        // A copy: TakeFrom moves questions out of the pools, and the content must stay whole for
        // the next rebuild.
        LevelConfigMap[item.Level].push_back(item);
    }
    if (skipped > 0) {
        Log::Warn("ChallengeManager:ResetLevelData",
                  std::to_string(skipped) + " questions have a difficulty outside 1-4; left out");
    }
}

bool ChallengeManager::TakeFrom(int k) {
    std::vector<LevelItem>& pool = LevelConfigMap[k];
    if (pool.empty()) {
        return false;
    }
    // The upper bound of Range is excluded, so the result is a valid index. The question leaves
    // its pool and cannot come again until a rebuild.
    size_t i = static_cast<size_t>(random_.Range(0, static_cast<int>(pool.size())));
    CurrentLevelItem = std::move(pool[i]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
    // Counts forced and chance draws of hard questions alike; CreateNextLevelData decides by this
    // count.
    if (k == kPoolCount) {
        ++Ques4Index;
    }
    return true;
}

bool ChallengeManager::CreateNextLevelData() {
    // One rebuild at most: content without any question of difficulty 1-4 has none to draw.
    for (int attempt = 0; attempt < 2; ++attempt) {
        ++QuesIndex;
        bool taken = false;
        // Guarantees two hard questions in the first ten while pool 4 lasts. With none among 1-8,
        // questions 9 and 10 are both forced; with one, 9 is forced and raises the count to 2, so
        // 10 is left to chance.
        if ((QuesIndex % 9 == 0 || QuesIndex % 10 == 0) && Ques4Index <= 1) {
            taken = TakeFrom(kPoolCount);
        }
        if (!taken) {
            // 5 in 99 easy, 40 each for the middle pools, 14 hard.
            int r = random_.Range(0, 99);
            int k = r <= 4 ? 1 : r <= 44 ? 2 : r <= 84 ? 3 : 4;
            taken = TakeFrom(k);
        }
        if (!taken) {
            // The chosen pool was empty, so the four are tried in random order, which favours no
            // difficulty. Picking index 2 from {1, 2, 3, 4} puts pool 3 first and leaves {1, 2,
            // 4}.
            std::vector<int> left{1, 2, 3, 4};
            std::vector<int> order;
            while (!left.empty()) {
                size_t i = static_cast<size_t>(random_.Range(0, static_cast<int>(left.size())));
                order.push_back(left[i]);
                left.erase(left.begin() + static_cast<std::ptrdiff_t>(i));
            }
            for (int k : order) {
                if ((taken = TakeFrom(k))) {
                    break;
                }
            }
        }
        if (taken) {
            // The tenth question closes the block, and the count of hard ones starts again.
            if (QuesIndex % 10 == 0) {
                Ques4Index = 0;
            }
            return true;
        }
        // All four pools are empty here. After the refill, questions already played can come up
        // again.
        ResetLevelData();
    }
    return false;
}

}  // namespace manna
