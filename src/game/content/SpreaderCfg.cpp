/*
 * Reads a promotion list from JSON text into plain values, in two levels of strictness. Parse
 * checks the text and its outer shape first, and a fault there refuses everything. It then hands
 * each array element to ReadSpreader, where a fault costs only that element. The small member
 * readers return nullopt for a missing, mistyped or out-of-range value alike, so callers test just
 * one thing.
 */
#include "game/content/SpreaderCfg.h"

#include <climits>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/CurlHttpClient.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"

namespace manna {

namespace {

constexpr const char* kTag = "SpreaderCfg:Parse";

// The JSON library stores non-negative integers as unsigned and negative ones as signed, so each
// kind is range-checked in its own type before narrowing. 3000000000 is over INT_MAX and gives
// nullopt instead of wrapping to a negative number; 3.0 is a float and is refused too.
std::optional<int> IntMember(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_number_integer()) {
        return std::nullopt;
    }
    if (it->is_number_unsigned()) {
        auto value = it->get<unsigned long long>();
        return value <= INT_MAX ? std::optional<int>(static_cast<int>(value)) : std::nullopt;
    }
    auto value = it->get<long long>();
    return value >= INT_MIN && value <= INT_MAX ? std::optional<int>(static_cast<int>(value))
                                                : std::nullopt;
}

std::optional<std::string> AddressMember(const nlohmann::json& object, const char* name) {
    auto it = object.find(name);
    if (it == object.end() || !it->is_string()) {
        return std::nullopt;
    }
    const auto& text = it->get_ref<const std::string&>();
    if (text.empty() || text.size() > SpreaderCfg::kMaxAddress) {
        return std::nullopt;
    }
    return text;
}

// One game of the list, or nullopt with the reason it is skipped.
std::optional<Spreader> ReadSpreader(const nlohmann::json& entry, std::string& why) {
    if (!entry.is_object()) {
        why = "is not an object";
        return std::nullopt;
    }
    std::optional<int> id = IntMember(entry, "ID");
    if (!id) {
        why = "has no int \"ID\"";
        return std::nullopt;
    }
    std::optional<std::string> png = AddressMember(entry, "pngAddress");
    // The empty case is tested first, since dereferencing an empty optional is undefined.
    if (!png || !CurlHttpClient::IsAllowedUrl(*png)) {
        why = "has no http(s) \"pngAddress\"";
        return std::nullopt;
    }
    std::optional<std::string> homepage = AddressMember(entry, "homepage");
    if (!homepage || !UrlOpener::IsAllowed(*homepage)) {
        why = "has no \"homepage\" that can be opened";
        return std::nullopt;
    }
    return Spreader{*id, *png, *homepage};
}

}  // namespace

std::optional<SpreaderCfg> SpreaderCfg::Parse(std::string_view text) {
    if (text.empty()) {
        return std::nullopt;
    }
    // Tested before parsing, so an overlong text costs no parse work.
    if (text.size() > kMaxText) {
        Log::Error(kTag, "refused: " + std::to_string(text.size()) + " bytes, over the " +
                             std::to_string(kMaxText) + " of a promotion list");
        return std::nullopt;
    }
    std::string error;
    std::optional<nlohmann::json> json = JsonFile::Parse(text, error);
    if (!json) {
        Log::Error(kTag, "refused: " + error);
        return std::nullopt;
    }
    if (!json->is_object()) {
        Log::Error(kTag, "refused: not a JSON object");
        return std::nullopt;
    }
    std::optional<int> version = IntMember(*json, "version");
    if (!version) {
        Log::Error(kTag, "refused: no int \"version\"");
        return std::nullopt;
    }
    auto list = json->find("spreaders");
    if (list == json->end() || !list->is_array()) {
        Log::Error(kTag, "refused: no \"spreaders\" array");
        return std::nullopt;
    }
    if (list->size() > kMaxSpreaders) {
        Log::Error(kTag, "refused: " + std::to_string(list->size()) + " games, over the " +
                             std::to_string(kMaxSpreaders) + " a list may have");
        return std::nullopt;
    }
    SpreaderCfg cfg;
    cfg.version = *version;
    std::set<int> ids;
    for (size_t i = 0; i < list->size(); ++i) {
        std::string why;
        std::optional<Spreader> spreader = ReadSpreader((*list)[i], why);
        // The ID is recorded only for an entry that was read successfully, so a faulty entry does
        // not reserve its ID. With IDs 1 (bad homepage), 1, 1, the first is skipped for its
        // homepage, the second is kept and the third is skipped as a repeat.
        if (spreader && !ids.insert(spreader->ID).second) {
            spreader.reset();
            why = "repeats an earlier \"ID\"";
        }
        if (!spreader) {
            Log::Warn(kTag, "game " + std::to_string(i) + " skipped: it " + why);
            continue;
        }
        cfg.spreaders.push_back(std::move(*spreader));
    }
    // A list whose entries were all skipped, or that was empty, still yields a configuration with
    // its version and no games.
    return cfg;
}

}  // namespace manna
