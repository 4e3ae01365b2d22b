#pragma once

#include <optional>
#include <string>
#include <vector>

namespace manna {

// One entry of a Challenge ranking: a rival or the player. Stored as JSON objects with the
// members "Gender", "Nick", "AvatarID", "Rank", "Score", "IsMe", "Role" in that order.
struct ChallengeRankPlayer {
    static constexpr int kRoleMine = 0;
    static constexpr int kRoleFixed = 1;
    static constexpr int kRoleOther = 2;

    int Gender = 0;
    std::string Nick;
    int AvatarID = 1;
    int Rank = 0;
    int Score = 0;
    bool IsMe = false;
    int Role = kRoleMine;

    // The JSON array of the entries.
    static std::string ToJson(const std::vector<ChallengeRankPlayer>& list);
    // The entries of a stored array; nullopt with the reason in `error` when the text is not
    // an array of such objects (damaged JSON, a missing member, a member of the wrong type).
    static std::optional<std::vector<ChallengeRankPlayer>> FromJson(const std::string& text,
                                                                    std::string& error);
};

}  // namespace manna
