/*
 * Checks three reward configs: the prizes and draw weights of the lucky wheel, the daily calendar,
 * and the steps for time spent online. Each check reads its values into local records, hands the
 * reader's complaints to the context and then applies rules that a single field cannot show, such
 * as weights that must rise or a list that must fit its slots. The bool returned by a list read
 * guards the rules on that list's length or fixed positions, so a list that could not be read is
 * not reported again for its length.
 */
#include "tools/content/RewardConfigRules.h"

#include <string>
#include <vector>

#include "game/core/ContentReader.h"
#include "tools/content/ConfigFields.h"

namespace manna {

namespace {

// The goods the wheel and the online rows pay (and have pictures for).
const std::initializer_list<int> kGoods = {1001, 1002, 2001};

struct WheelGoods {
    std::string path;
    int GoodsId = 0;
    int GoodsCount = 0;
    int GoodsMaxCount = 0;
    bool Is10Values = false;
};

struct GoodsInfo {
    std::string path;
    int GoodsId = 0;
    int GoodsNum = 0;
};

// `goods` is counted apart from RewardGoods because the vector may hold fewer records than the
// file lists; the slot limit applies to what the file lists.
struct OnlineInfo {
    std::string path;
    int OnlineTime = 0;
    std::vector<GoodsInfo> RewardGoods;
    bool listed = false;  // RewardGoods is a list
    size_t goods = 0;     // its entries
};

void ReadWheelGoods(ContentReader::Record& r, WheelGoods& g) {
    g.path = r.Path();
    r.Int("GoodsId", g.GoodsId);
    r.Int("GoodsCount", g.GoodsCount, 1);
    r.Int("GoodsMaxCount", g.GoodsMaxCount, 0);
    r.Bool("Is10Values", g.Is10Values);
}

void ReadGoods(ContentReader::Record& r, GoodsInfo& g) {
    g.path = r.Path();
    r.Int("GoodsId", g.GoodsId);
    r.Int("GoodsNum", g.GoodsNum, 1);
}

// Reads the nested goods with ReadGoods while the record is still at hand, and notes the two facts
// that CheckOnline needs afterwards.
void ReadOnline(ContentReader::Record& r, OnlineInfo& o) {
    o.path = r.Path();
    r.Int("OnlineTime", o.OnlineTime, 1);
    o.listed = r.List("RewardGoods", o.RewardGoods, ReadGoods);
    o.goods = ConfigFields::Size(r, "RewardGoods");
}

// `path` is the full path of the id field, and `what` completes the sentence in the report, so the
// wheel and the online rows can share this check.
void CheckGoodsId(ValidationContext& context, const ContentFile& file, const std::string& path,
                  int id, const char* what) {
    if (!ConfigFields::OneOf(id, kGoods)) {
        context.ReportPath(
            file, path,
            std::to_string(id) + " is not " + what + " (" + ConfigFields::GoodsNames(kGoods) + ")");
    }
}

// Writes the values the way they stand in the JSON, as in "[2, 4, 7]"; an empty list gives "[]".
std::string ListText(const std::vector<int>& values) {
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        text += (i ? ", " : "") + std::to_string(values[i]);
    }
    return text + "]";
}

}  // namespace

void RewardConfigRules::CheckWheel(ValidationContext& context, const ContentFile& file) {
    ContentReader reader(file.name);
    if (!ConfigFields::Open(context, file, reader)) {
        return;
    }
    ContentReader::Record root(reader, reader.Root(), "");
    std::vector<WheelGoods> prizes;
    const bool listed = root.List("LuckyWheelRewards", prizes, ReadWheelGoods);
    std::vector<int> chance;
    const bool weights =
        ConfigFields::IntList(root, "RewardsChance", chance, 0, kWheelPrizes, kWheelPrizes);
    context.ReportReaderLines(file, reader.Errors());

    // Uses the number of entries in the file, not prizes.size(), so a prize that was left out for
    // a bad field is not reported as missing too.
    if (listed && ConfigFields::Size(root, "LuckyWheelRewards") != kWheelPrizes) {
        context.ReportPath(
            file, "LuckyWheelRewards",
            "has " + ConfigFields::Count(ConfigFields::Size(root, "LuckyWheelRewards"), "prize") +
                ", needs " + std::to_string(kWheelPrizes) + " (one per segment)");
    }
    for (const WheelGoods& prize : prizes) {
        CheckGoodsId(context, file, prize.path + ".GoodsId", prize.GoodsId, "a wheel prize");
        // A random amount is drawn from GoodsCount up to but not including GoodsMaxCount.
        if (prize.GoodsMaxCount != 0 && prize.GoodsMaxCount <= prize.GoodsCount) {
            context.ReportPath(file, prize.path + ".GoodsMaxCount",
                               "must be 0 (a fixed amount) or above GoodsCount (" +
                                   std::to_string(prize.GoodsCount) + "), not " +
                                   std::to_string(prize.GoodsMaxCount));
        }
    }

    // What follows calls chance.back() and so needs a list that was read with its full number of
    // weights.
    if (!weights) {
        return;
    }
    // A draw b of 0 to 599 takes the first prize whose cumulative weight is >= b.
    const auto at = [](size_t i) { return "RewardsChance[" + std::to_string(i) + "]"; };
    bool rising = true;
    // Weights are cumulative: with 100 and then 250, prize 0 takes draws 0 to 100 and prize 1
    // takes 101 to 250. An equal or lower weight leaves its prize no draw. The first weight has
    // nothing to beat, and even 0 gives its prize draw 0.
    for (size_t i = 1; i < chance.size(); ++i) {
        if (chance[i] <= chance[i - 1]) {
            rising = false;
            context.ReportPath(file, at(i),
                               "must be above " + at(i - 1) + " (" + std::to_string(chance[i - 1]) +
                                   "), not " + std::to_string(chance[i]) + ": prize " +
                                   std::to_string(i) + " would never be drawn");
        }
    }
    // Skipped when the weights do not rise, as the range of prizes named in the message holds only
    // for a rising list. The last weight is left out because it is the one meant to reach
    // kLastDraw.
    for (size_t i = 0; rising && i + 1 < chance.size(); ++i) {
        if (chance[i] >= kLastDraw) {
            context.ReportPath(file, at(i),
                               std::to_string(chance[i]) + " already takes every draw (0 to " +
                                   std::to_string(kLastDraw) + "): prizes " +
                                   std::to_string(i + 1) + " to " +
                                   std::to_string(chance.size() - 1) + " are never drawn");
            // Later weights are higher still and would repeat the same finding, so the first one
            // is enough.
            break;
        }
    }
    // If the last weight were 590, draws 591 to 599 would find no prize.
    if (chance.back() < kLastDraw) {
        context.ReportPath(file, at(chance.size() - 1),
                           "must be at least " + std::to_string(kLastDraw) + " (a draw is 0 to " +
                               std::to_string(kLastDraw) + "), not " +
                               std::to_string(chance.back()));
    }
}

void RewardConfigRules::CheckDailyReward(ValidationContext& context, const ContentFile& file) {
    ContentReader reader(file.name);
    if (!ConfigFields::Open(context, file, reader)) {
        return;
    }
    ContentReader::Record root(reader, reader.Root(), "");
    std::vector<int> days;
    const bool diamonds = ConfigFields::IntList(root, "DiamondArray", days, 1, kDays, kDays);
    std::vector<int> giftDays;
    const bool gifts = ConfigFields::IntList(root, "GiftDay", giftDays);
    context.ReportReaderLines(file, reader.Errors());

    if (diamonds) {
        // The calendar shows DiamondArray on every day, the gift days too.
        for (const auto& [index, amount] : {std::pair{3, 150}, std::pair{6, 250}}) {
            if (days[index] != amount) {
                context.ReportPath(
                    file, "DiamondArray[" + std::to_string(index) + "]",
                    "must be " + std::to_string(amount) + ", not " + std::to_string(days[index]) +
                        " (day " + std::to_string(index + 1) + " pays a gift box of " +
                        std::to_string(amount) + " diamonds, which the calendar shows)");
            }
        }
    }
    const std::vector<int> drawn = {2, 4, 7};
    // Compares order as well as content, so [4, 2, 7] is reported although it names the same days.
    if (gifts && giftDays != drawn) {
        context.ReportPath(file, "GiftDay",
                           "must be " + ListText(drawn) +
                               " (the days the dialog is drawn for), not " + ListText(giftDays));
    }
}

void RewardConfigRules::CheckOnline(ValidationContext& context, const ContentFile& file) {
    ContentReader reader(file.name);
    if (!ConfigFields::Open(context, file, reader)) {
        return;
    }
    ContentReader::Record root(reader, reader.Root(), "");
    std::vector<OnlineInfo> steps;
    const bool listed = root.List("OnlineRewards", steps, ReadOnline);
    context.ReportReaderLines(file, reader.Errors());

    // A missing list is left to the reader's own complaint; only a list that is present and empty
    // is reported here.
    if (listed && ConfigFields::Size(root, "OnlineRewards") == 0) {
        context.ReportPath(file, "OnlineRewards", "must not be empty");
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        const OnlineInfo& step = steps[i];
        // The times must rise strictly: after 60 and 120, another 120 is reported. The first step
        // has no step before it and is held only to the reader's minimum of 1.
        if (i > 0 && step.OnlineTime <= steps[i - 1].OnlineTime) {
            context.ReportPath(file, step.path + ".OnlineTime",
                               "must be above the step before (" +
                                   std::to_string(steps[i - 1].OnlineTime) + "), not " +
                                   std::to_string(step.OnlineTime));
        }
        // Without this guard, a RewardGoods that is not a list would be reported a second time,
        // for having too few goods.
        if (step.listed) {
            if (std::string problem = ConfigFields::CountProblem(step.goods, 1, kOnlineSlots);
                !problem.empty()) {
                context.ReportPath(file, step.path + ".RewardGoods",
                                   problem + " (the row's goods slots)");
            }
        }
        // Runs over the goods that were read, whether or not their number fits the slots, so a bad
        // id is named in the same run.
        for (const GoodsInfo& goods : step.RewardGoods) {
            CheckGoodsId(context, file, goods.path + ".GoodsId", goods.GoodsId, "an online reward");
        }
    }
}

}  // namespace manna
