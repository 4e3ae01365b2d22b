/*
 * Turns the online-reward JSON into a step table, from a file or from text. Both entry points put
 * a reader in front of one shared routine, which reads the list, checks that the step times rise
 * and passes the collected problems to the caller. A list that breaks the order comes back empty,
 * and OnlineManager::Enabled() takes that as off.
 */
#include "game/tasks/OnlineConfig.h"

#include "game/core/ContentReader.h"

namespace manna {

namespace {

constexpr const char* kFile = "OnlineConfig.json";

void ReadGoods(ContentReader::Record& r, GoodsInfo& goods) {
    r.Int("GoodsId", goods.GoodsId, 0);
    r.Int("GoodsNum", goods.GoodsNum, 1);
}

void ReadStep(ContentReader::Record& r, OnlineInfo& step) {
    r.Int("OnlineTime", step.OnlineTime, 1);
    r.List("RewardGoods", step.RewardGoods, ReadGoods);
}

OnlineConfig FromReader(ContentReader& reader, std::vector<std::string>* errors) {
    OnlineConfig config;
    config.OnlineRewards = reader.ReadList<OnlineInfo>("OnlineRewards", ReadStep);
    // Equal times fail as well: 60, 300, 300 stops at i = 2 and drops the whole list, not just the
    // last step.
    for (size_t i = 1; i < config.OnlineRewards.size(); ++i) {
        if (config.OnlineRewards[i].OnlineTime <= config.OnlineRewards[i - 1].OnlineTime) {
            reader.Fail("OnlineRewards[" + std::to_string(i) + "].OnlineTime",
                        "must rise; the online rewards are off");
            config.OnlineRewards.clear();
            break;
        }
    }
    // A list cleared by the order check is empty here too, so it can add this second message.
    if (config.OnlineRewards.empty() && reader.Loaded()) {
        reader.Fail("OnlineRewards", "no usable step; the online rewards are off");
    }
    reader.AppendErrorsTo(errors);
    return config;
}

}  // namespace

OnlineConfig OnlineConfig::Load(const std::filesystem::path& file,
                                std::vector<std::string>* errors) {
    ContentReader reader(file.filename().string());
    reader.LoadFile(file);
    return FromReader(reader, errors);
}

OnlineConfig OnlineConfig::Parse(std::string_view text, std::vector<std::string>* errors) {
    ContentReader reader(kFile);
    reader.Parse(text);
    return FromReader(reader, errors);
}

}  // namespace manna
