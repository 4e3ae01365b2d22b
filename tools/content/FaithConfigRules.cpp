/*
 * Checks the faith tree configuration in two stages. First the whole record is read through one
 * ContentReader, which collects type and range problems while the values go into local structs.
 * Those problems are reported together, and then the values are compared with each other, with
 * fixed limits and with the card sprites. The booleans kept from the first stage decide which
 * later checks run, so a list that could not be read is not also called too short or empty.
 */
#include "tools/content/FaithConfigRules.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ContentReader.h"
#include "tools/content/ConfigFields.h"

namespace manna {

namespace {

// The path is kept with the values because later checks take an entry's position from it and build
// the reported field name by adding to it, as in path + ".Level".
struct FaithLevel {
    std::string path;
    int Level = 0;
    int Faith = 0;
};

struct FaithProp {
    std::string path;
    int ID = 0;
    int Count = 0;
};

struct FaithLuckyCard {
    std::string path;
    int ID = 0;
    int Probit = 0;
    std::string Desc;
};

struct FaithConditional {
    std::string path;
    int Condition = 0;
    int Reward = 0;
};

void ReadLevel(ContentReader::Record& r, FaithLevel& l) {
    l.path = r.Path();
    r.Int("Level", l.Level);
    // The last argument is the least value accepted, so a level cannot cost 0 Faith. Level has no
    // such bound here because its exact value is checked against its position later.
    r.Int("Faith", l.Faith, 1);
}

void ReadProp(ContentReader::Record& r, FaithProp& p) {
    p.path = r.Path();
    r.Int("ID", p.ID);
    r.Int("Count", p.Count, 1);
}

void ReadCard(ContentReader::Record& r, FaithLuckyCard& c) {
    c.path = r.Path();
    r.Int("ID", c.ID);
    // Cards come in list order: neither is read by the game, both keep their types.
    r.OptionalInt("Probit", c.Probit);
    r.OptionalString("Desc", c.Desc);
}

void ReadConditional(ContentReader::Record& r, FaithConditional& c) {
    c.path = r.Path();
    r.Int("Condition", c.Condition, 1);
    r.Int("Reward", c.Reward, 1);
}

// A table that must not be empty, once the reader took it as a list.
void NotEmpty(ValidationContext& context, const ContentFile& file, const ContentReader::Record& r,
              const char* key) {
    // The size is asked of the record by key, not of the vector of parsed entries. Callers must
    // first know that the key holds a list.
    if (ConfigFields::Size(r, key) == 0) {
        context.ReportPath(file, r.FieldPath(key), "must not be empty");
    }
}

}  // namespace

void FaithConfigRules::Check(ValidationContext& context, const ContentFile& file) {
    ContentReader reader(file.name);
    if (!ConfigFields::Open(context, file, reader)) {
        return;
    }
    ContentReader::Record root(reader, reader.Root(), "");

    std::vector<FaithLevel> levels;
    const bool levelList = root.List("FaithLevelList", levels, ReadLevel);
    int popMax = 0;
    int popFaith = 0;
    // Takes the values that no later check uses. Reading them still has the reader check their
    // types and bounds, and each read may overwrite the one before, so nothing should rely on its
    // content.
    int unread = 0;
    const bool popNumMax = root.Int("PopNumMax", popMax, 1);
    const bool popNumFaith = root.Int("PopNumFaith", popFaith, 1);
    root.OptionalInt("PopNumTask", unread, 0);
    root.Int("PopFaithMax", unread, 1);
    root.OptionalInt("PopFaithMin", unread, 0);
    root.Int("LevelFaithNum", unread, 1);

    std::optional<ContentReader::Record> box = ConfigFields::Object(reader, root, "FaithBox");
    std::vector<FaithProp> props;
    // Becomes true only inside the block below, where box is known to hold a record. The later use
    // of *box depends on that.
    bool propList = false;
    if (box) {
        std::vector<int> coins;
        ConfigFields::IntList(*box, "RandomCoinList", coins, 1, 1);
        propList = box->List("RandomPropList", props, ReadProp);
    }

    std::vector<FaithLuckyCard> cards;
    const bool cardList = root.List("LuckyCardList", cards, ReadCard);

    std::optional<ContentReader::Record> task = ConfigFields::Object(reader, root, "FaithTask");
    // The order matters: steps and stepList use the same indexes, and the rising-condition check
    // takes AccumulateChapterList as index 1.
    static const char* const kStepLists[] = {"OnlineList", "AccumulateChapterList",
                                             "AccumulatePropList"};
    std::vector<FaithConditional> steps[3];
    bool stepList[3] = {false, false, false};
    if (task) {
        std::vector<int> signIn;
        // Giving kSignInDays as both the least and the greatest length fixes the list at exactly 7
        // entries.
        ConfigFields::IntList(*task, "SignInList", signIn, 1, kSignInDays, kSignInDays);
        task->Int("BindSocial", unread, 0);
        for (int i = 0; i < 3; ++i) {
            stepList[i] = task->List(kStepLists[i], steps[i], ReadConditional);
        }
    }
    // All reading must be finished by this point, since errors added to the reader afterwards
    // would not be reported. The checks below report straight to the context instead.
    context.ReportReaderLines(file, reader.Errors());

    if (levelList && ConfigFields::Size(root, "FaithLevelList") != kTreeLevels) {
        context.ReportPath(
            file, "FaithLevelList",
            "has " + ConfigFields::Count(ConfigFields::Size(root, "FaithLevelList"), "level") +
                ", needs " + std::to_string(kTreeLevels) + " (the tree is drawn for " +
                std::to_string(kTreeLevels) + ")");
    }
    for (const FaithLevel& level : levels) {
        // The expected number comes from the place in the file, not from the loop: the entry at
        // position 2 must be Level 3. Swapping two neighbouring levels therefore gives two
        // reports.
        const int expected = static_cast<int>(ConfigFields::Position(level.path)) + 1;
        if (level.Level != expected) {
            context.ReportPath(file, level.path + ".Level",
                               "the level at position " + std::to_string(expected) +
                                   " must be Level " + std::to_string(expected) + ", not " +
                                   std::to_string(level.Level));
        }
    }
    // Both values must have been read, or the comparison would use a number the file does not
    // give. Equal values pass; a maximum of 5 with a PopNumFaith of 8 is reported.
    if (popNumMax && popNumFaith && popMax < popFaith) {
        context.ReportPath(file, "PopNumMax",
                           "must be at least PopNumFaith (" + std::to_string(popFaith) + "), not " +
                               std::to_string(popMax));
    }

    if (propList) {
        NotEmpty(context, file, *box, "RandomPropList");
    }
    for (const FaithProp& prop : props) {
        if (!ConfigFields::OneOf(prop.ID, {1001, 1002, 1004})) {
            context.ReportPath(file, prop.path + ".ID",
                               std::to_string(prop.ID) + " is not a gift-box prop (" +
                                   ConfigFields::GoodsNames({1001, 1002, 1004}) + ")");
        }
    }

    // The tree gives the first twelve cards in list order; the collection shows cards
    // 5001 to 5012, each with its card face.
    const int lastCard = kFirstCard + static_cast<int>(kCards) - 1;
    // lastCard is 5001 + 12 - 1 = 5012. Having more than twelve cards is allowed, so only a
    // shorter list is reported.
    if (cardList && ConfigFields::Size(root, "LuckyCardList") < kCards) {
        context.ReportPath(
            file, "LuckyCardList",
            "has " + ConfigFields::Count(ConfigFields::Size(root, "LuckyCardList"), "card") +
                ", needs at least " + std::to_string(kCards) + " (" + std::to_string(kFirstCard) +
                " to " + std::to_string(lastCard) + ")");
    }
    std::map<int, std::string> firstCard;
    for (const FaithLuckyCard& card : cards) {
        // Cards from position 12 on are free to use other IDs or repeat earlier ones, so none of
        // the checks below apply to them.
        if (ConfigFields::Position(card.path) >= kCards) {
            continue;
        }
        if (card.ID < kFirstCard || card.ID > lastCard) {
            context.ReportPath(file, card.path + ".ID",
                               std::to_string(card.ID) + " is not a collectable card (" +
                                   std::to_string(kFirstCard) + " to " + std::to_string(lastCard) +
                                   "), which the first " + std::to_string(kCards) +
                                   " cards must be");
            // An ID out of range is reported once; looking for its duplicate or its card face
            // would only add noise.
            continue;
        }
        // Twelve distinct IDs within a range of twelve must use each one exactly once, so this
        // check and the range check together prove that no card is missing.
        ConfigFields::Unique(context, file, firstCard, card.ID, card.path, "ID");
        const std::string face = "cards/card_" + std::to_string(card.ID) + ".svg";
        if (std::string problem = context.CheckSprite(face); !problem.empty()) {
            context.ReportPath(file, card.path + ".ID", "card face: " + problem);
        }
    }

    for (int i = 0; i < 3; ++i) {
        if (stepList[i]) {
            NotEmpty(context, file, *task, kStepLists[i]);
        }
    }
    // The chapter steps compare the day's running total of chapters with their Condition.
    const std::vector<FaithConditional>& chapters = steps[1];
    // Starting at 1 leaves empty and single-step lists alone. Each step is compared with its
    // direct neighbour, so 3, 9, 5, 6 gives one report, for the 5, and equal conditions are
    // reported too.
    for (size_t i = 1; i < chapters.size(); ++i) {
        if (chapters[i].Condition <= chapters[i - 1].Condition) {
            context.ReportPath(file, chapters[i].path + ".Condition",
                               "must be above the step before (" +
                                   std::to_string(chapters[i - 1].Condition) + "), not " +
                                   std::to_string(chapters[i].Condition) +
                                   ": the steps count the day's chapters as a running total");
        }
    }
}

}  // namespace manna
