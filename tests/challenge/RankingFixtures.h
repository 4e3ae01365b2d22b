#pragma once
// Stored rivals and rankings for the Challenge ranking tests.
#include <map>
#include <string>

#include "game/challenge/ChallengeRankPlayer.h"
#include "game/challenge/ChallengeRanking.h"
#include "game/challenge/ChallengeStore.h"
#include "platform/KeyValueStore.h"

namespace manna::ranktest {

using List = ChallengeRanking::List;

// Rivals stored as if made on an earlier launch: "F0".."F9" (fixed), "O0".."O19" (others).
inline void StoreRivals(KeyValueStore& store) {
    List fixed;
    List others;
    for (int i = 0; i < 20; ++i) {
        ChallengeRankPlayer p;
        p.AvatarID = i % 11 + 1;
        if (i < 10) {
            p.Nick = "F" + std::to_string(i);
            p.Role = ChallengeRankPlayer::kRoleFixed;
            fixed.push_back(p);
        }
        p.Nick = "O" + std::to_string(i);
        p.Role = ChallengeRankPlayer::kRoleOther;
        others.push_back(p);
    }
    store.SetString(ChallengeStore::kConstPlayers, ChallengeRankPlayer::ToJson(fixed));
    store.SetString(ChallengeStore::kRandomPlayers, ChallengeRankPlayer::ToJson(others));
}

// A ranked list with rivals at 300, 295, ... 155 and the player at `score`.
inline List RankedWith(ChallengeRanking& ranking, int score) {
    List list = ranking.CreateFreshWeekRankPlayers();
    int next = 300;
    for (ChallengeRankPlayer& p : list) {
        p.Score = p.IsMe ? score : next;
        next -= p.IsMe ? 0 : 5;
    }
    ranking.RankList(list);
    return list;
}

inline std::map<std::string, int> Scores(const List& list) {
    std::map<std::string, int> scores;
    for (const ChallengeRankPlayer& p : list) {
        scores[p.Nick] = p.Score;
    }
    return scores;
}

inline List Stored(const std::string& text) {
    std::string error;
    return ChallengeRankPlayer::FromJson(text, error).value_or(List{});
}

}  // namespace manna::ranktest
