/*
 * Converts ranking entries to a JSON array and back. Writing trusts its input, while reading
 * checks each member's presence, type and range and gives up on the first mismatch, so a caller
 * gets the whole list or a reason, not a part of it.
 */
#include "game/challenge/ChallengeRankPlayer.h"

#include <cstdint>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/JsonFile.h"

namespace manna {

std::string ChallengeRankPlayer::ToJson(const std::vector<ChallengeRankPlayer>& list) {
    // ordered_json keeps the members in the order written.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const ChallengeRankPlayer& p : list) {
        nlohmann::ordered_json entry;
        entry["Gender"] = p.Gender;
        entry["Nick"] = p.Nick;
        entry["AvatarID"] = p.AvatarID;
        entry["Rank"] = p.Rank;
        entry["Score"] = p.Score;
        entry["IsMe"] = p.IsMe;
        entry["Role"] = p.Role;
        array.push_back(std::move(entry));
    }
    // Nicks have to be valid UTF-8, since dump() throws on other bytes.
    return array.dump();
}

std::optional<std::vector<ChallengeRankPlayer>> ChallengeRankPlayer::FromJson(
    const std::string& text, std::string& error) {
    std::optional<nlohmann::json> parsed = JsonFile::Parse(text, error);
    if (!parsed) {
        return std::nullopt;
    }
    if (!parsed->is_array()) {
        error = "not a JSON array";
        return std::nullopt;
    }
    std::vector<ChallengeRankPlayer> list;
    // An empty array skips the loop and yields an empty list, not nullopt. The index in error
    // messages counts from 0, and members other than the seven are ignored.
    for (size_t i = 0; i < parsed->size(); ++i) {
        const nlohmann::json& entry = (*parsed)[i];
        auto fail = [&](const char* member, const char* want) {
            error = "entry " + std::to_string(i) + ": \"" + member + "\" is missing or not " + want;
            return std::nullopt;
        };
        if (!entry.is_object()) {
            error = "entry " + std::to_string(i) + " is not an object";
            return std::nullopt;
        }
        ChallengeRankPlayer p;
        // The five integer members share one check through pointers to their fields. A number
        // written as 5.0 is a float to the parser and is refused.
        for (auto [member, field] : {std::pair{"Gender", &p.Gender},
                                     std::pair{"AvatarID", &p.AvatarID}, std::pair{"Rank", &p.Rank},
                                     std::pair{"Score", &p.Score}, std::pair{"Role", &p.Role}}) {
            auto it = entry.find(member);
            if (it == entry.end() || !it->is_number_integer()) {
                return fail(member, "an integer");
            }
            const int64_t value = it->get<int64_t>();
            // Checked in 64 bits before narrowing: 2147483648 is reported as out of range instead
            // of turning into a negative int.
            if (value < std::numeric_limits<int>::min() ||
                value > std::numeric_limits<int>::max()) {
                return fail(member, "an integer in range");
            }
            *field = static_cast<int>(value);
        }
        auto nick = entry.find("Nick");
        if (nick == entry.end() || !nick->is_string()) {
            return fail("Nick", "a string");
        }
        p.Nick = nick->get<std::string>();
        auto isMe = entry.find("IsMe");
        if (isMe == entry.end() || !isMe->is_boolean()) {
            return fail("IsMe", "true or false");
        }
        p.IsMe = isMe->get<bool>();
        list.push_back(std::move(p));
    }
    return list;
}

}  // namespace manna
