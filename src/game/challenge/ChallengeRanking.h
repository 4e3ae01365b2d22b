#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/challenge/ChallengeRankPlayer.h"
#include "game/challenge/ChallengeStatus.h"
#include "platform/DateTime.h"

namespace manna {

class ChallengeStore;
class Clock;
class Random;

// The Challenge's rankings against 30 generated rivals: the rivals made once from the
// country's names and kept for good, the day ranking of each round, the week ranking (Monday
// to Saturday) rolled forward day by day, days the game was not opened simulated, and the
// estimated place of a player who is last. Every computed ranking is stored, so it reads the
// same when shown again. Entries are told apart by their Nick.
//
// A stored list that cannot be read (damaged JSON, a missing or mistyped member, a wrong
// number of entries) is logged and counts as absent: it is built anew. While the clock reads
// a day before the last daily reset (the date was set back) nothing is computed: the stored
// lists are shown as they are.
class ChallengeRanking {
public:
    using List = std::vector<ChallengeRankPlayer>;

    static constexpr int kFixedCount = 10;
    static constexpr int kOtherCount = 20;
    static constexpr int kEntries = kFixedCount + kOtherCount + 1;
    static constexpr int kAvatarCount = 11;

    // status: the manager's last computed phase, read at each call.
    ChallengeRanking(ChallengeStore& keys, const Clock& clock, Random& random,
                     const ChallengeStatus& status);

    // The name pool and the rivals: loaded from their keys, or made and stored once. Runs
    // at the first need of a rival (a ranking, a name check), so a game that never reaches
    // the Challenge draws nothing from the shared random source for it.
    void InitRivals();
    void EnsureRivals() {
        if (!m_bRivals) {
            InitRivals();
        }
    }
    // The 20 other rivals, drawn from the pool without the fixed rivals' names, and stored.
    void CreateRandomPlayers();

    // Today's ranking by phase: empty before the first round closed and on Sunday.
    List GetTodayRank() { return TodayRankAt(status_); }
    // The same as if the phase were `phase`.
    List TodayRankAt(ChallengeStatus phase);
    // The place of the round just played, as the day ranking will show it once the round
    // closes (a round still open is ranked, and stored, now); 0 when there is none.
    int RoundRank();
    // The week's ranking: up to yesterday, with today's rounds once they closed; last week's
    // on Monday until the first round closed.
    List GetWeekRank();
    // The player's entry, its Nick and AvatarID taken from the profile.
    const ChallengeRankPlayer& GetMinePlayer();
    // The daily reset's roll of the week over the days since lastDay (while lastDay's scores
    // and lists are still stored).
    void CreateWeekRank(const DateTime& lastDay);
    // A new week: simulated rival days from Monday up to yesterday, the player at 0.
    void CreateFreshWeekRank();
    // The 31 entries (fixed rivals, other rivals, the player) with all scores 0.
    List CreateFreshWeekRankPlayers();

    // False when a rival bears the nick.
    bool CheckNick(const std::string& nick);
    // After a rename: the stored rankings' entry named oldNick takes the current nick and
    // avatar.
    void ResetMinePlayer(const std::string& oldNick);

    // The estimated place of a last player from its share of the 30th entry's score.
    int HandleMinePlayerRank(int baseScore, int myScore);
    // Rounds to a multiple of 5: 120 -> 125, 124 -> 125, 125 -> 120, 129 -> 120.
    static int FixScore(int score);
    // One day's (or one round's) score of a rival of the role.
    int RivalDayScore(int role);
    // The player's day: the better round, a round not played counting 0.
    int PlayerDayScore() const;
    // Whether the clock reads a day before the last daily reset.
    bool ClockBehind() const;
    // Copies the place and score of the list's entry with the player's nick into MinePlayer.
    void TakeMine(const List& list);
    // Sorts by score (highest first; equal scores: the player, fixed rivals, other rivals),
    // numbers the places, copies the player's into MinePlayer and, when the player is last
    // of 31, gives it the estimated place.
    void RankList(List& list);

    std::vector<std::string> NameList;
    List TenPlayers;
    List OtherPlayers;
    ChallengeRankPlayer MinePlayer;

private:
    // The list stored under key, or nullopt when it is empty or cannot be read (logged).
    static std::optional<List> Load(const char* key, const std::string& text, size_t entries);
    // Adds one rival day to every rival entry.
    void SimulateDay(List& list);
    // lastDay's own results into "CE_WeekRank"; false when lastDay left none.
    bool MergeLastDay();
    // Simulated days from lastDay's weekday (the day after it when merged) through
    // lastWeekday (Monday 1 .. Saturday 6), then the player's day unless merged.
    void SimulateTo(int lastDayWeekday, bool merged, int lastWeekday);
    // A fresh list with the days 1 .. lastWeekday simulated, ranked and stored as the week.
    void StoreFreshWeek(int lastWeekday, bool addPlayerDay);
    // Today's day ranking computed for the round (final: both rounds), stored with its flag.
    List BuildDayRank(bool final);
    // The week with today's day ranking added (final: both rounds), stored with its flag.
    List BuildWeekDay(List week, bool final);
    ChallengeRankPlayer DrawRival(int role);
    // The player's entry of a list; null when it has none.
    static ChallengeRankPlayer* MineIn(List& list);

    ChallengeStore& keys_;
    const Clock& clock_;
    Random& random_;
    const ChallengeStatus& status_;
    bool m_bRivals = false;
};

}  // namespace manna
