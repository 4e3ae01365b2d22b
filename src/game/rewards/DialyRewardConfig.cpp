/*
 * Turns the calendar JSON into a config that can be used whatever the file holds: it starts from
 * the built-in values and replaces the diamond amounts only when the whole array passes. Load and
 * Parse differ just in how they fill the ContentReader; both finish in FromReader, which checks
 * the fields and passes the problems on.
 */
#include "game/rewards/DialyRewardConfig.h"

#include <algorithm>
#include <optional>

#include "engine/Engine.h"
#include "game/core/ContentReader.h"

namespace manna {

namespace {

// The whole numbers of an array field, each at least `minimum`; nothing (reported) when the
// field is missing, not an array of `count` or holds anything else.
std::optional<std::vector<int>> ReadInts(ContentReader& reader, const char* field, size_t count,
                                         int minimum, const char* what) {
    auto it = reader.Root().find(field);
    if (it == reader.Root().end()) {
        reader.Fail(field, "missing; the built-in values are used");
        return std::nullopt;
    }
    if (!it->is_array() || it->size() != count) {
        reader.Fail(field, std::string("must be an array of ") + std::to_string(count) + " " +
                               what + "; the built-in values are used");
        return std::nullopt;
    }
    std::vector<int> values;
    for (size_t i = 0; i < it->size(); ++i) {
        int value = 0;
        // One bad element rejects the whole array, so built-in and file values are never mixed.
        // With a minimum of 1, [30, 40, 0, ...] fails at "DiamondArray[2]" and the two values
        // already gathered are dropped.
        if (!ContentReader::IntValue((*it)[i], value) || value < minimum) {
            reader.Fail(std::string(field) + "[" + std::to_string(i) + "]",
                        "must be a whole number, " + std::to_string(minimum) +
                            " or more; the built-in values are used");
            return std::nullopt;
        }
        values.push_back(value);
    }
    return values;
}

DialyRewardConfig FromReader(ContentReader& reader, std::vector<std::string>* errors) {
    DialyRewardConfig config;
    if (!reader.Loaded()) {
        // Already reported by the reader.
    } else if (!reader.Root().is_object()) {
        reader.Fail(ContentReader::kFileField, "must be an object");
    } else {
        if (auto days = ReadInts(reader, "DiamondArray", DialyRewardConfig::kDays, 1,
                                 "daily diamond amounts")) {
            // The copy fits because ReadInts returns exactly kDays values or nothing.
            std::copy(days->begin(), days->end(), config.DiamondArray.begin());
        }
        const std::vector<int> builtIn = config.GiftDay;
        if (auto gifts = ReadInts(reader, "GiftDay", builtIn.size(), 1, "gift days")) {
            // The file's gift days are checked but not copied: when they match, config already
            // holds them. The comparison includes the order, so [4, 2, 7] is reported too.
            if (*gifts != builtIn) {
                reader.Fail("GiftDay",
                            "must be [2, 4, 7], the days the dialog is drawn for; the "
                            "built-in values are used");
            }
        }
    }
    reader.AppendErrorsTo(errors);
    return config;
}

}  // namespace

DialyRewardConfig DialyRewardConfig::Load(const std::filesystem::path& file,
                                          std::vector<std::string>* errors) {
    // Only the file name, without its directories, appears in the messages.
    ContentReader reader(file.filename().string());
    reader.LoadFile(file, BoundedRead::Kind::Config);
    return FromReader(reader, errors);
}

DialyRewardConfig DialyRewardConfig::Parse(std::string_view text, const std::string& source,
                                           std::vector<std::string>* errors) {
    ContentReader reader(source);
    reader.Parse(text);
    return FromReader(reader, errors);
}

const DialyRewardConfig& DialyRewardConfig::Packaged() {
    // Loaded on the first call, which needs Engine::instance to be set by then. Later calls return
    // the same object, so a change to the file while the game runs is not seen.
    static const DialyRewardConfig packaged =
        Load(Engine::instance->Config().assetsDir / "config" / kFile);
    return packaged;
}

}  // namespace manna
