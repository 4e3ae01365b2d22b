/*
 * Builds the day and week rankings from made-up rivals and the player's round scores and keeps
 * them as JSON in the ChallengeStore. Rivals are loaded or drawn, copied into a list with zero
 * scores, given random scores, then ranked by RankList and stored. A stored list is read back on
 * later requests, so its random scores do not change. The week is a base of finished days with
 * today's list added on top; CreateWeekRank brings that base up to date from a given last day.
 * MinePlayer is shared state: it holds the rank and score from the list handled last.
 */
#include "game/challenge/ChallengeRanking.h"

#include <algorithm>

#include "game/challenge/ChallengeStore.h"
#include "game/core/LanguageManager.h"
#include "game/core/NameConfig.h"
#include "game/profile/AchievementManager.h"
#include "game/profile/ProfileStore.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

namespace {

using List = ChallengeRanking::List;

// Each entry of list takes the better of its score and that of the first unused entry of
// other with the same nick.
void TakeBetter(List& list, const List& other) {
    // Marks matched entries so that two entries with the same nick pair up one to one instead of
    // both taking the first score.
    std::vector<bool> used(other.size(), false);
    for (ChallengeRankPlayer& entry : list) {
        for (size_t i = 0; i < other.size(); ++i) {
            if (!used[i] && other[i].Nick == entry.Nick) {
                used[i] = true;
                entry.Score = std::max(entry.Score, other[i].Score);
                break;
            }
        }
    }
}

// Each week entry adds the day score of its nick: the first match, or every match.
void AddDay(List& week, const List& day, bool everyMatch) {
    for (ChallengeRankPlayer& entry : week) {
        for (const ChallengeRankPlayer& d : day) {
            if (d.Nick == entry.Nick) {
                entry.Score += d.Score;
                // The two modes differ only when a nick occurs more than once in day; with unique
                // nicks each week entry gets one addition either way.
                if (!everyMatch) {
                    break;
                }
            }
        }
    }
}

// The span in which the first round's list stands: from its end until the second round is done.
bool InRound(ChallengeStatus s) {
    return s == ChallengeStatus::FIRST_DONE || s == ChallengeStatus::NEXT_WILL ||
           s == ChallengeStatus::NEXT_ING;
}

}  // namespace

ChallengeRanking::ChallengeRanking(ChallengeStore& keys, const Clock& clock, Random& random,
                                   const ChallengeStatus& status)
    : keys_(keys), clock_(clock), random_(random), status_(status) {
    MinePlayer.IsMe = true;
    MinePlayer.Role = ChallengeRankPlayer::kRoleMine;
}

void ChallengeRanking::InitRivals() {
    m_bRivals = true;
    if (NameList.empty() && LanguageManager::instance) {
        const NameConfig& names = LanguageManager::instance->GetNames();
        NameList = names.BoyNameList;
        NameList.insert(NameList.end(), names.GirlNameList.begin(), names.GirlNameList.end());
    }
    // Nicks tell the entries apart: no rival takes the player's name or another rival's.
    std::erase(NameList, GetMinePlayer().Nick);
    // Both stored sets are loaded before any drawing, because the nicks of the loaded others must
    // leave NameList before new fixed rivals pick theirs.
    std::optional<List> fixed =
        Load(ChallengeStore::kConstPlayers, keys_.ConstPlayers(), kFixedCount);
    std::optional<List> others =
        Load(ChallengeStore::kRandomPlayers, keys_.RandomPlayers(), kOtherCount);
    if (others) {
        OtherPlayers = std::move(*others);
        for (const ChallengeRankPlayer& p : OtherPlayers) {
            std::erase(NameList, p.Nick);
        }
    }
    size_t needed = (fixed ? 0 : kFixedCount) + (others ? 0 : kOtherCount);
    if (NameList.size() < needed) {
        Log::Error("ChallengeRanking:Rivals",
                   "the name lists hold " + std::to_string(NameList.size()) + " free names for " +
                       std::to_string(needed) + " rivals; the rest are numbered");
    }
    // A damaged or absent set is redrawn alone; the other set keeps its stored nicks and avatars.
    if (fixed) {
        TenPlayers = std::move(*fixed);
    } else {
        TenPlayers.clear();
        for (int i = 0; i < kFixedCount; ++i) {
            TenPlayers.push_back(DrawRival(ChallengeRankPlayer::kRoleFixed));
        }
        keys_.SetConstPlayers(ChallengeRankPlayer::ToJson(TenPlayers));
    }
    if (!others) {
        CreateRandomPlayers();
    }
}

void ChallengeRanking::CreateRandomPlayers() {
    // Removes the fixed rivals' nicks, which are still in NameList when that set came from the
    // store.
    for (const ChallengeRankPlayer& p : TenPlayers) {
        std::erase(NameList, p.Nick);
    }
    OtherPlayers.clear();
    for (int i = 0; i < kOtherCount; ++i) {
        OtherPlayers.push_back(DrawRival(ChallengeRankPlayer::kRoleOther));
    }
    keys_.SetRandomPlayers(ChallengeRankPlayer::ToJson(OtherPlayers));
}

ChallengeRankPlayer ChallengeRanking::DrawRival(int role) {
    ChallengeRankPlayer p;
    p.Role = role;
    if (NameList.empty()) {
        // The content promises 30 names; without them the rivals are numbered.
        p.Nick = "Rival " + std::to_string(TenPlayers.size() + OtherPlayers.size() + 1);
    } else {
        // Range excludes its upper end, so the index runs from 0 to size - 1.
        size_t i = static_cast<size_t>(random_.Range(0, static_cast<int>(NameList.size())));
        p.Nick = NameList[i];
        // Removes every copy of the nick, not just the drawn one. It compares with p.Nick, a
        // separate string, because a reference into NameList would change while the erase moves
        // elements.
        std::erase(NameList, p.Nick);
    }
    p.AvatarID = random_.Range(1, kAvatarCount + 1);
    return p;
}

// Reads nick and avatar from the profile anew on each call, while Rank and Score stay as TakeMine
// left them. The reference points at the shared member, so later calls change what a caller holds.
const ChallengeRankPlayer& ChallengeRanking::GetMinePlayer() {
    const AchievementManager* profile = AchievementManager::Instance;
    MinePlayer.Nick = profile ? profile->CurrentNickName() : ProfileStore::kDefaultNickName;
    MinePlayer.AvatarID = profile ? profile->CurrentAvatorID() : 1;
    return MinePlayer;
}

List ChallengeRanking::CreateFreshWeekRankPlayers() {
    EnsureRivals();
    List list;
    list.reserve(kEntries);
    for (const List* rivals : {&TenPlayers, &OtherPlayers}) {
        for (const ChallengeRankPlayer& r : *rivals) {
            // Only identity is copied; Rank and Score start at 0 whatever the rival's entry holds.
            ChallengeRankPlayer copy;
            copy.Nick = r.Nick;
            copy.AvatarID = r.AvatarID;
            copy.Role = r.Role;
            list.push_back(std::move(copy));
        }
    }
    ChallengeRankPlayer mine;
    // This call refreshes MinePlayer, so the avatar read on the next line is current too.
    mine.Nick = GetMinePlayer().Nick;
    mine.AvatarID = MinePlayer.AvatarID;
    mine.IsMe = true;
    mine.Role = ChallengeRankPlayer::kRoleMine;
    list.push_back(std::move(mine));
    return list;
}

// Makes a score end in 5 or 0: last digits 0 to 4 become 5 and 5 to 9 become 0, so 122 gives 125
// and 127 gives 120.
int ChallengeRanking::FixScore(int score) {
    return score / 10 * 10 + (score % 10 <= 4 ? 5 : 0);
}

int ChallengeRanking::RivalDayScore(int role) {
    switch (role) {
        case ChallengeRankPlayer::kRoleFixed:
            // Draws 50 to 89: 50 gives 125 and ends as 120, 89 gives 222 and ends as 225. The
            // other rivals start from 20 and end between 50 and 225, so they are weaker on
            // average.
            return FixScore(random_.Range(50, 90) * 250 / 100);
        case ChallengeRankPlayer::kRoleOther:
            return FixScore(random_.Range(20, 90) * 250 / 100);
        default:
            return 0;
    }
}

int ChallengeRanking::PlayerDayScore() const {
    // The better round counts, not the sum. The 0 keeps a negative stored value out of the
    // rankings.
    return std::max({keys_.CurrentFirst(), keys_.CurrentNext(), 0});
}

int ChallengeRanking::HandleMinePlayerRank(int baseScore, int myScore) {
    // Rival scores are never 0; a base of 0 would make every score a full share.
    double x = baseScore > 0 ? myScore * 100.0 / baseScore : 100.0;
    struct Band {
        double from;
        int low;
        int high;  // exclusive; low == high is a fixed place
    };
    static constexpr Band kBands[] = {
        {95, 30, 40},     {90, 41, 60},     {85, 61, 80},     {80, 81, 100},    {75, 101, 200},
        {70, 201, 400},   {65, 401, 600},   {60, 601, 800},   {55, 801, 1000},  {50, 1001, 1500},
        {45, 1500, 2499}, {40, 2500, 2500}, {35, 3000, 3000}, {20, 5000, 5000},
    };
    // Thresholds fall from band to band, so the first hit is the right one. With 100 points
    // against a base of 120, x is 83.3: it misses 95, 90 and 85, meets 80 and draws a place from
    // 81 to 99.
    for (const Band& band : kBands) {
        if (x >= band.from) {
            return band.low == band.high ? band.low : random_.Range(band.low, band.high);
        }
    }
    // Less than 20 percent of the base score lands here.
    return 8000;
}

void ChallengeRanking::SimulateDay(List& list) {
    for (ChallengeRankPlayer& entry : list) {
        // Scores are added, not set, so repeated calls on one list pile up several days. The
        // player's entry is left for the caller to fill.
        if (entry.Role != ChallengeRankPlayer::kRoleMine) {
            entry.Score += RivalDayScore(entry.Role);
        }
    }
}

// Finds the player by the IsMe flag, where TakeMine goes by nick. The pointer leads into the list,
// so use it before RankList moves the entries.
ChallengeRankPlayer* ChallengeRanking::MineIn(List& list) {
    auto it =
        std::find_if(list.begin(), list.end(), [](const ChallengeRankPlayer& p) { return p.IsMe; });
    return it == list.end() ? nullptr : &*it;
}

void ChallengeRanking::TakeMine(const List& list) {
    const std::string& nick = GetMinePlayer().Nick;
    for (const ChallengeRankPlayer& entry : list) {
        // The list must carry the current nick, which ResetMinePlayer sees to after a rename.
        // Without a match MinePlayer keeps its former rank and score.
        if (entry.Nick == nick) {
            MinePlayer.Rank = entry.Rank;
            MinePlayer.Score = entry.Score;
            return;
        }
    }
}

void ChallengeRanking::RankList(List& list) {
    // Stable, so entries equal in score and role keep the order of the list.
    std::stable_sort(list.begin(), list.end(),
                     [](const ChallengeRankPlayer& a, const ChallengeRankPlayer& b) {
                         // On equal scores the lower role wins. The player's role is 0, the
                         // lowest, so a tie puts the player ahead of the rivals.
                         return a.Score != b.Score ? a.Score > b.Score : a.Role < b.Role;
                     });
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].Rank = static_cast<int>(i) + 1;
    }
    TakeMine(list);
    // Last place in a full list turns into an estimate among a larger field, measured against the
    // entry just above. MinePlayer and the list entry must both get it, since the list is what is
    // stored and shown.
    if (list.size() == static_cast<size_t>(kEntries) && MinePlayer.Rank == kEntries) {
        int estimate = HandleMinePlayerRank(list[kEntries - 2].Score, MinePlayer.Score);
        MinePlayer.Rank = estimate;
        list[kEntries - 1].Rank = estimate;
    }
}

std::optional<List> ChallengeRanking::Load(const char* key, const std::string& text,
                                           size_t entries) {
    // Empty text means nothing is stored yet, which is no error and is not logged.
    if (text.empty()) {
        return std::nullopt;
    }
    std::string error;
    std::optional<List> list = ChallengeRankPlayer::FromJson(text, error);
    // The count must match exactly, because RankList recognises the last place by kEntries. Any
    // other size is handled like damaged text.
    if (list && list->size() == entries) {
        return list;
    }
    if (list) {
        error = std::to_string(list->size()) + " entries instead of " + std::to_string(entries);
    }
    Log::Error("ChallengeRanking:Load",
               std::string("cannot read '") + key + "' (" + error + "); building it anew");
    return std::nullopt;
}

// True when today's date is earlier than the stored cycle date, as after the clock was set back.
// The time of day is ignored, and a date that cannot be parsed counts as not behind.
bool ChallengeRanking::ClockBehind() const {
    std::optional<DateTime> last = DateText::Parse(keys_.ResetCycle());
    return last && clock_.Now().Date() < last->Date();
}

List ChallengeRanking::BuildDayRank(bool final) {
    List list = CreateFreshWeekRankPlayers();
    SimulateDay(list);
    if (ChallengeRankPlayer* mine = MineIn(list)) {
        // After the first round only that round's score exists for the day; the final list takes
        // the better of the two.
        mine->Score = final ? PlayerDayScore() : std::max(keys_.CurrentFirst(), 0);
    }
    if (final) {
        // The first round's draws count too: a rival keeps its better round.
        if (std::optional<List> first = Load(ChallengeStore::kDayRank, keys_.DayRank(), kEntries)) {
            TakeBetter(list, *first);
        }
    }
    RankList(list);
    // Replaces the first round's list under the same key, so that list has to be read before this
    // point. The flag set afterwards makes TodayRankAt return the stored list instead of drawing
    // new scores.
    keys_.SetDayRank(ChallengeRankPlayer::ToJson(list));
    if (final) {
        keys_.SetDayRankNextFlag(true);
    } else {
        keys_.SetDayRankFirstFlag(true);
    }
    return list;
}

List ChallengeRanking::TodayRankAt(ChallengeStatus phase) {
    std::optional<List> stored = Load(ChallengeStore::kDayRank, keys_.DayRank(), kEntries);
    // With the clock behind, the stored list is returned as it is and nothing is built or written.
    if (ClockBehind()) {
        return stored.value_or(List{});
    }
    if (InRound(phase)) {
        // The flag alone is not enough: if the stored text cannot be read, the list is built
        // again.
        return keys_.DayRankFirstFlag() && stored ? *stored : BuildDayRank(false);
    }
    if (phase == ChallengeStatus::NEXT_DONE) {
        return keys_.DayRankNextFlag() && stored ? *stored : BuildDayRank(true);
    }
    return {};
}

int ChallengeRanking::RoundRank() {
    ChallengeStatus phase = status_;
    // A running round is treated as finished, so the list is built from the score stored by now
    // and kept. That score has to be in the store before this call.
    if (phase == ChallengeStatus::FIRST_ING) {
        phase = ChallengeStatus::FIRST_DONE;
    } else if (phase == ChallengeStatus::NEXT_ING) {
        phase = ChallengeStatus::NEXT_DONE;
    }
    List list = TodayRankAt(phase);
    if (list.empty()) {
        // 0 means there is no list for the phase, as ranks start at 1.
        return 0;
    }
    TakeMine(list);
    return MinePlayer.Rank;
}

List ChallengeRanking::BuildWeekDay(List week, bool final) {
    // Works on a copy of the week and stores the result under its own key. The base in WeekRank
    // stays without today, so the second round's list does not count the day twice.
    AddDay(week, GetTodayRank(), final);
    RankList(week);
    std::string json = ChallengeRankPlayer::ToJson(week);
    if (final) {
        keys_.SetWeekDayRankNext(json);
        keys_.SetWeekDayRankNextFlag(true);
    } else {
        keys_.SetWeekDayRankFirst(json);
        keys_.SetWeekDayRankFirstFlag(true);
    }
    return week;
}

List ChallengeRanking::GetWeekRank() {
    if (ClockBehind()) {
        return Load(ChallengeStore::kWeekRank, keys_.WeekRank(), kEntries).value_or(List{});
    }
    const bool afterFirst = InRound(status_) || status_ == ChallengeStatus::NEXT_DONE;
    // On Monday last week's ranking stays until the first round is over. The flag limits the
    // clearing to one time, or each later call would wipe the new week again.
    if (clock_.Now().DayOfWeek() == 1 && afterFirst && !keys_.WeekRankReset()) {
        keys_.SetWeekRank("");
        keys_.SetWeekRankReset(true);
    }
    std::optional<List> week = Load(ChallengeStore::kWeekRank, keys_.WeekRank(), kEntries);
    if (!week) {
        week = CreateFreshWeekRankPlayers();
        keys_.SetWeekRank(ChallengeRankPlayer::ToJson(*week));
    }
    if (InRound(status_)) {
        std::optional<List> first =
            Load(ChallengeStore::kWeekDayRankFirst, keys_.WeekDayRankFirst(), kEntries);
        // The week with today's scores is built once per round and then read back, under the same
        // flag and fallback rule as the day list.
        return keys_.WeekDayRankFirstFlag() && first ? *first : BuildWeekDay(*week, false);
    }
    if (status_ == ChallengeStatus::NEXT_DONE) {
        std::optional<List> next =
            Load(ChallengeStore::kWeekDayRankNext, keys_.WeekDayRankNext(), kEntries);
        return keys_.WeekDayRankNextFlag() && next ? *next : BuildWeekDay(*week, true);
    }
    return *week;
}

// Stores a made-up week in which the rivals have played days 1 (Monday) to lastWeekday; with 0 all
// rival scores stay 0. The player gets at most one day's score.
void ChallengeRanking::StoreFreshWeek(int lastWeekday, bool addPlayerDay) {
    List list = CreateFreshWeekRankPlayers();
    for (int d = 1; d <= lastWeekday; ++d) {
        SimulateDay(list);
    }
    if (ChallengeRankPlayer* mine = MineIn(list); mine && addPlayerDay) {
        mine->Score += PlayerDayScore();
    }
    RankList(list);
    keys_.SetWeekRank(ChallengeRankPlayer::ToJson(list));
}

void ChallengeRanking::CreateFreshWeekRank() {
    keys_.SetWeekRank("");
    int weekday = clock_.Now().DayOfWeek();
    // Simulates the days before today: 2 on Wednesday (3 - 1) and 6 on Sunday, which is counted as
    // 7.
    StoreFreshWeek((weekday == 0 ? 7 : weekday) - 1, false);
}

// Moves the last day's scores into the week's base. True means they are in; false means no
// readable week list of that day exists and the caller has to make up for it.
bool ChallengeRanking::MergeLastDay() {
    if (std::optional<List> next =
            Load(ChallengeStore::kWeekDayRankNext, keys_.WeekDayRankNext(), kEntries)) {
        // This list already holds base plus day, so it simply becomes the new base. Clearing its
        // key keeps it from being merged a second time.
        keys_.SetWeekRank(ChallengeRankPlayer::ToJson(*next));
        keys_.SetWeekDayRankNext("");
        return true;
    }
    if (!Load(ChallengeStore::kWeekDayRankFirst, keys_.WeekDayRankFirst(), kEntries)) {
        return false;
    }
    // Only the first round's week was seen: the day's final list is made up now.
    List day = CreateFreshWeekRankPlayers();
    SimulateDay(day);
    if (ChallengeRankPlayer* mine = MineIn(day)) {
        mine->Score = PlayerDayScore();
    }
    if (std::optional<List> seen = Load(ChallengeStore::kDayRank, keys_.DayRank(), kEntries)) {
        // Rivals keep the scores the player has already seen when those are better than the new
        // draw.
        TakeBetter(day, *seen);
    }
    List week = Load(ChallengeStore::kWeekRank, keys_.WeekRank(), kEntries)
                    .value_or(CreateFreshWeekRankPlayers());
    AddDay(week, day, false);
    RankList(week);
    keys_.SetWeekRank(ChallengeRankPlayer::ToJson(week));
    return true;
}

void ChallengeRanking::SimulateTo(int lastDayWeekday, bool merged, int lastWeekday) {
    std::optional<List> week = Load(ChallengeStore::kWeekRank, keys_.WeekRank(), kEntries);
    // With last day Tuesday (2) and lastWeekday 4, a merged Tuesday leaves days 3 and 4 to
    // simulate. Unmerged, day 2 is simulated as well, since its scores are still absent. After a
    // Sunday the count starts at Monday.
    int from = lastDayWeekday == 0 ? 1 : merged ? lastDayWeekday + 1 : lastDayWeekday;
    if (!week || from > lastWeekday) {
        return;
    }
    for (int d = from; d <= lastWeekday; ++d) {
        SimulateDay(*week);
    }
    // An unmerged last day also lacks the player's own score, so it is added here once; the
    // skipped days bring the player nothing.
    if (ChallengeRankPlayer* mine = MineIn(*week); mine && !merged) {
        mine->Score += PlayerDayScore();
    }
    RankList(*week);
    keys_.SetWeekRank(ChallengeRankPlayer::ToJson(*week));
}

void ChallengeRanking::CreateWeekRank(const DateTime& lastDay) {
    const DateTime today = clock_.Now().Date();
    const int64_t days = today.DayNumber() - lastDay.Date().DayNumber();
    const int weekday = today.DayOfWeek();
    const int lastWeekday = lastDay.DayOfWeek();
    if (weekday == 1) {
        // The comparison relies on the enumerators being declared in the order of the day's
        // phases.
        if (status_ > ChallengeStatus::FIRST_ING) {
            // After the first round the new week starts at once.
            keys_.SetWeekRank("");
            keys_.SetWeekRankReset(true);
            return;
        }
        keys_.SetWeekRankReset(false);
        // Seven days back is the previous Monday, so the whole past week is made up and the
        // player's score from that Monday added. After a longer gap the player has no score in
        // that week.
        if (days == 7) {
            StoreFreshWeek(6, true);
        } else if (days > 7) {
            CreateFreshWeekRank();
        } else if (days > 1) {
            // MergeLastDay runs before SimulateTo's body, which then loads the merged base.
            // Simulation ends at 6, Saturday; Sunday adds no scores.
            SimulateTo(lastWeekday, MergeLastDay(), 6);
        }
        return;
    }
    if (weekday == 0) {
        if (days >= 7) {
            CreateFreshWeekRank();
        } else {
            SimulateTo(lastWeekday, MergeLastDay(), 6);
        }
        return;
    }
    // Holds when lastDay is earlier in this week or the Sunday just before it. On a Tuesday, last
    // Thursday is 5 days back but 4 is not below 2, so the week is rebuilt instead.
    if (days < 7 && lastWeekday < weekday) {
        bool merged = MergeLastDay();
        if (!merged && lastWeekday <= 1) {
            // lastDay's week is last week's.
            keys_.SetWeekRank(ChallengeRankPlayer::ToJson(CreateFreshWeekRankPlayers()));
        }
        // The base ends with yesterday; BuildWeekDay adds today's scores on top.
        SimulateTo(lastWeekday, merged, weekday - 1);
    } else {
        keys_.SetWeekRank("");
        StoreFreshWeek(weekday - 1, false);
    }
}

// False when a rival already bears the nick. Lists match entries by nick, so a shared one would
// mix up the player's and the rival's scores.
bool ChallengeRanking::CheckNick(const std::string& nick) {
    EnsureRivals();
    for (const List* rivals : {&TenPlayers, &OtherPlayers}) {
        for (const ChallengeRankPlayer& r : *rivals) {
            if (r.Nick == nick) {
                return false;
            }
        }
    }
    return true;
}

void ChallengeRanking::ResetMinePlayer(const std::string& oldNick) {
    // The profile must already hold the new nick here, as it is written over oldNick in the stored
    // lists.
    const ChallengeRankPlayer& mine = GetMinePlayer();
    struct Key {
        const char* name;
        std::string (ChallengeStore::*get)() const;
        void (ChallengeStore::*set)(const std::string&);
    };
    static constexpr Key kKeys[] = {
        {ChallengeStore::kDayRank, &ChallengeStore::DayRank, &ChallengeStore::SetDayRank},
        {ChallengeStore::kWeekRank, &ChallengeStore::WeekRank, &ChallengeStore::SetWeekRank},
        {ChallengeStore::kWeekDayRankNext, &ChallengeStore::WeekDayRankNext,
         &ChallengeStore::SetWeekDayRankNext},
        {ChallengeStore::kWeekDayRankFirst, &ChallengeStore::WeekDayRankFirst,
         &ChallengeStore::SetWeekDayRankFirst},
    };
    for (const Key& key : kKeys) {
        // An absent or unreadable list is skipped; it takes the new nick when it is next built.
        std::optional<List> list = Load(key.name, (keys_.*key.get)(), kEntries);
        if (!list) {
            continue;
        }
        for (ChallengeRankPlayer& entry : *list) {
            // Ranks and scores stay untouched. The list is written back only when the old nick is
            // found, and one entry per list is renamed.
            if (entry.Nick == oldNick) {
                entry.Nick = mine.Nick;
                entry.AvatarID = mine.AvatarID;
                (keys_.*key.set)(ChallengeRankPlayer::ToJson(*list));
                break;
            }
        }
    }
}

}  // namespace manna
