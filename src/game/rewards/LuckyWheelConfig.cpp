/*
 * Turns the wheel's JSON, from a file or from text, into a prize table and a list of cumulative
 * weights. Load and Parse differ in how they fill a ContentReader; both hand it to FromReader,
 * which starts from the built-in values and replaces prizes and weights separately, after their
 * own checks. Problems gather in the reader and are passed on at the end, so a bad file still
 * gives a usable config.
 */
#include "game/rewards/LuckyWheelConfig.h"

#include "game/core/ContentReader.h"
#include "game/core/PropType.h"

namespace manna {

namespace {

bool IsWheelGoodsId(int id) {
    return id == static_cast<int>(PropType::Time) || id == static_cast<int>(PropType::Hint) ||
           id == static_cast<int>(PropType::Diamond);
}

void ReadPrize(ContentReader::Record& r, WheelGoods& goods) {
    // The id is compared only when Int delivered one, so an unreadable field gets no message from
    // this check.
    if (r.Int("GoodsId", goods.GoodsId) && !IsWheelGoodsId(goods.GoodsId)) {
        r.Fail("GoodsId", "must be 1001, 1002 or 2001, not " + std::to_string(goods.GoodsId));
    }
    r.Int("GoodsCount", goods.GoodsCount, 1);
    // Zero is accepted as it is; any other maximum must exceed GoodsCount: 10 with 21 passes, 10
    // with 10 fails.
    if (r.Int("GoodsMaxCount", goods.GoodsMaxCount, 0) && goods.GoodsMaxCount != 0 &&
        goods.GoodsMaxCount <= goods.GoodsCount) {
        r.Fail("GoodsMaxCount", "must be 0 or above GoodsCount");
    }
    r.Bool("Is10Values", goods.Is10Values);
}

// Six rising ints, the last reaching the top of the draw; false (reported) otherwise.
bool ReadChance(ContentReader& reader, std::vector<int>& out) {
    const char* field = "RewardsChance";
    auto it = reader.Root().find(field);
    if (it == reader.Root().end()) {
        reader.Fail(field, "missing; the built-in weights are used");
        return false;
    }
    if (!it->is_array() || it->size() != LuckyWheelConfig::kPrizeCount) {
        reader.Fail(field, "must be an array of 6 weights; the built-in weights are used");
        return false;
    }
    // Collected apart from out, which is written after the last check, so a failure halfway leaves
    // the caller's weights whole.
    std::vector<int> chance;
    for (size_t i = 0; i < it->size(); ++i) {
        int value = 0;
        std::string entry = std::string(field) + "[" + std::to_string(i) + "]";
        if (!ContentReader::IntValue((*it)[i], value) || value < 0) {
            reader.Fail(entry, "must be a whole number, 0 or more; the built-in weights are used");
            return false;
        }
        // Equal neighbours are refused too: 100, 300, 300 stops at RewardsChance[2].
        if (!chance.empty() && value <= chance.back()) {
            reader.Fail(entry, "must be above the weight before it; the built-in weights are used");
            return false;
        }
        chance.push_back(value);
    }
    // 599 is enough and 598 is not, since the highest draw is 599.
    if (chance.back() < LuckyWheelConfig::kDrawRange - 1) {
        reader.Fail(field, "the last weight must be at least 599; the built-in weights are used");
        return false;
    }
    out = std::move(chance);
    return true;
}

// The table of a loaded reader; the built-in one for what is missing or bad (reported).
LuckyWheelConfig FromReader(ContentReader& reader, std::vector<std::string>* errors) {
    LuckyWheelConfig config;
    if (!reader.Loaded()) {
        // Already reported by the reader.
    } else if (!reader.Root().is_object()) {
        reader.Fail(ContentReader::kFileField, "must be an object");
    } else {
        // A list of any other size is dropped whole, but the weights are still read, so the file's
        // weights can end up beside the built-in prizes.
        std::vector<WheelGoods> rewards =
            reader.ReadList<WheelGoods>("LuckyWheelRewards", ReadPrize);
        if (rewards.size() == LuckyWheelConfig::kPrizeCount) {
            config.LuckyWheelRewards = std::move(rewards);
        } else {
            reader.Fail("LuckyWheelRewards", "needs exactly 6 valid prizes, found " +
                                                 std::to_string(rewards.size()) +
                                                 "; the built-in table is used");
        }
        ReadChance(reader, config.RewardsChance);
    }
    reader.AppendErrorsTo(errors);
    return config;
}

}  // namespace

std::vector<WheelGoods> LuckyWheelConfig::DefaultRewards() {
    return {
        {2001, 20, 0, false}, {1002, 1, 0, false}, {2001, 10, 21, true},
        {1002, 3, 0, false},  {1001, 2, 0, false}, {2001, 3, 7, true},
    };
}

// The steps 100, 200, 50, 50, 100 and 100 add up to kDrawRange; each is the weight of the prize at
// the same index.
std::vector<int> LuckyWheelConfig::DefaultChance() {
    return {100, 300, 350, 400, 500, 600};
}

LuckyWheelConfig LuckyWheelConfig::Load(const std::filesystem::path& file,
                                        std::vector<std::string>* errors) {
    ContentReader reader(file.filename().string());
    reader.LoadFile(file, BoundedRead::Kind::Config);
    return FromReader(reader, errors);
}

LuckyWheelConfig LuckyWheelConfig::Parse(std::string_view text, const std::string& source,
                                         std::vector<std::string>* errors) {
    ContentReader reader(source);
    reader.Parse(text);
    return FromReader(reader, errors);
}

}  // namespace manna
