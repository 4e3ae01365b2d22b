/*
 * Feeds damaged question, text, country and name lists to their loaders and checks that each
 * problem is reported by file, position and field while the sound records stay. Parse takes the
 * text and a file name for the messages, Load and LoadAll read from disk, and all can collect
 * their errors in a vector given by the caller. The last test loads the packaged content through
 * LanguageManager and checks rules that span several records or files, such as the numbering of
 * questions and the pictures that countries refer to.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/Country.h"
#include "game/core/LanguageManager.h"
#include "game/core/LanguageTextConfig.h"
#include "game/core/LevelConfig.h"
#include "game/core/NameConfig.h"
#include "platform/MemoryKeyValueStore.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

const std::filesystem::path kContent = std::filesystem::path(MANNA_TEST_DATA_DIR) / "content";
// The macro has to be a string literal, because the path is joined to it by placing the two side
// by side.
const std::filesystem::path kShipped =
    std::filesystem::path(MANNA_TEST_DATA_DIR "/../../assets/content");
const std::filesystem::path kSprites =
    std::filesystem::path(MANNA_TEST_DATA_DIR "/../../assets/sprites");

std::vector<int> Ids(const LevelConfig& config) {
    std::vector<int> ids;
    // The IDs come in list order, which shows both which records survived and that their order was
    // kept.
    for (const LevelItem& item : config.LevelList) {
        ids.push_back(item.ID);
    }
    return ids;
}

TEST(LevelConfigTest, BadQuestionsAreReportedByFieldAndSkipped) {
    LogCapture log;
    std::vector<std::string> errors;
    LevelConfig config = LevelConfig::Load(kContent / "mixed" / "levels_mixed.json", &errors);

    // Records 1 to 7, 9 and 10 are dropped, so 0 and 8 are left.
    EXPECT_THAT(Ids(config), ElementsAre(0, 8));
    const std::string f = "levels_mixed.json: LevelList";
    // The positions count every record in the file, dropped ones included, so they can be used to
    // find the entry there. ElementsAre also fixes the order and the number of messages.
    EXPECT_THAT(errors,
                ElementsAre(f + "[1].Chapter: must be an integer, not string",
                            f + "[2].Answer: needs 2 to 4 entries, has 1",
                            f + "[3].Answer: needs 2 to 4 entries, has 5",
                            f + "[4].Answer[1]: must not be empty",
                            f + "[5].Order: must be at least 1, not 0", f + "[6].Tips: missing",
                            f + "[7]: must be an object, not number",
                            f + "[9].Ref: must be a string, not number",
                            // Every bad field of a record is reported, not only the first.
                            f + "[10].Level: must be an integer, not string",
                            f + "[10].Answer: must be an array, not string"));
    // Each problem goes to the log once, under the content tag.
    ASSERT_EQ(log.Errors().size(), errors.size());
    EXPECT_EQ(log.Errors()[0], "[Content:Load] " + errors[0]);

    // Record 8 of the file is at position 1 of the list, since the skipped records leave no gaps.
    const LevelItem& kept = config.LevelList[1];
    EXPECT_EQ(kept.Tips, "good too");
    EXPECT_THAT(kept.Answer, ElementsAre("r", "a", "b", "c"));
    EXPECT_EQ(kept.ImageTips, "pic_8");
    EXPECT_EQ(kept.Ref, "Genesis 1:1");
    EXPECT_EQ(kept.Diamond, 0);
}

TEST(LevelConfigTest, UnreadableFilesReadAsEmptyWithTheFileNamed) {
    struct Case {
        const char* name;
        const char* text;  // null: load kContent/mixed/<name> from disk
        const char* error;
    };
    const Case cases[] = {
        {"broken.json", nullptr, "broken.json: (file): JSON syntax error at byte 29: parse error"},
        {"absent.json", nullptr, "absent.json: (file): cannot be read"},
        {"list.json", R"([1, 2])", "list.json: (file): must be an object, not array"},
        {"nolist.json", R"({"Levels": []})", "nolist.json: LevelList: missing"},
        {"object.json", R"({"LevelList": {}})",
         "object.json: LevelList: must be an array, not object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        std::vector<std::string> errors;
        LevelConfig config = c.text ? LevelConfig::Parse(c.text, c.name, &errors)
                                    : LevelConfig::Load(kContent / "mixed" / c.name, &errors);
        EXPECT_THAT(config.LevelList, IsEmpty());
        // The highest chapter is taken from the last element, so an empty list needs its own
        // answer, 0.
        EXPECT_EQ(config.MaxChapter(), 0);
        // A problem with the file as a whole gives one message and no further ones about fields
        // that could not be read.
        ASSERT_EQ(errors.size(), 1u);
        // Only the beginning is compared, since the rest of a syntax error is the JSON library's
        // own wording.
        EXPECT_THAT(errors[0], StartsWith(c.error));
    }
}

TEST(LevelConfigTest, LookupsFindTheFirstMatch) {
    // The ID 1 and the place chapter 1, level 1, order 2 each occur twice with different tips, so
    // the tip tells which record a lookup returned.
    LevelConfig config = LevelConfig::Parse(R"({"LevelList": [
        {"ID": 0, "Chapter": 1, "Level": 1, "Order": 1, "Tips": "a", "Answer": ["r", "w"]},
        {"ID": 1, "Chapter": 1, "Level": 1, "Order": 2, "Tips": "b", "Answer": ["r", "w"]},
        {"ID": 5, "Chapter": 1, "Level": 1, "Order": 2, "Tips": "dup", "Answer": ["r", "w"]},
        {"ID": 1, "Chapter": 3, "Level": 4, "Order": 3, "Tips": "c", "Answer": ["r", "w"]}
    ]})",
                                            "lookup.json");
    ASSERT_EQ(config.LevelList.size(), 4u);

    ASSERT_NE(config.GetLevelData(1, 1, 2), nullptr);
    EXPECT_EQ(config.GetLevelData(1, 1, 2)->Tips, "b");
    EXPECT_EQ(config.GetLevelData(3, 4, 3)->Tips, "c");
    EXPECT_EQ(config.GetLevelData(1, 2, 1), nullptr);
    EXPECT_EQ(config.GetLevelData(1, 1, 4), nullptr);

    // ID 1 belongs to both "b" and "c"; the earlier one wins.
    EXPECT_EQ(config.GetLevelData(1)->Tips, "b");
    // By place this record is hidden behind "b", but its own ID still finds it. It sits at
    // position 2, yet GetLevelData(2) gives null, so the argument is an ID and not a position.
    EXPECT_EQ(config.GetLevelData(5)->Tips, "dup");
    EXPECT_EQ(config.GetLevelData(2), nullptr);
    EXPECT_EQ(config.GetLevelData(-1), nullptr);

    // The chapter of the last element, whatever came before.
    EXPECT_EQ(config.MaxChapter(), 3);
}

TEST(LanguageTextConfigTest, BadTablesAndItemsAreSkippedTheRestKept) {
    LogCapture log;
    std::vector<std::string> errors;
    LanguageTextConfig config = LanguageTextConfig::Parse(R"({"CountryTextList": [
        {"AbKey": "EN", "CountryTextItemList": [
            {"Key": "a", "Text": "A"},
            {"Key": 5, "Text": "five"},
            {"Key": "b"},
            {"Key": "", "Text": "no key"},
            {"Key": "c", "Text": ""}
        ]},
        {"CountryTextItemList": []},
        {"AbKey": "DE", "CountryTextItemList": "none"},
        {"AbKey": "FR", "CountryTextItemList": []}
    ]})",
                                                          "texts.json", &errors);

    const std::string f = "texts.json: CountryTextList";
    // A bad item costs only itself, while a table without a key or without a proper list is
    // dropped whole.
    EXPECT_THAT(errors,
                ElementsAre(f + "[0].CountryTextItemList[1].Key: must be a string, not number",
                            f + "[0].CountryTextItemList[2].Text: missing",
                            f + "[0].CountryTextItemList[3].Key: must not be empty",
                            f + "[1].AbKey: missing",
                            f + "[2].CountryTextItemList: must be an array, not string"));
    ASSERT_EQ(config.CountryTextList.size(), 2u);
    const CountryText* en = config.Find("EN");
    ASSERT_NE(en, nullptr);
    // Five items less three bad ones. An empty Text is accepted, an empty Key is not.
    ASSERT_EQ(en->CountryTextItemList.size(), 2u);
    EXPECT_EQ(en->CountryTextItemList[0].Key, "a");
    EXPECT_EQ(en->CountryTextItemList[1].Key, "c");
    EXPECT_EQ(en->CountryTextItemList[1].Text, "");
    // A table with no items is still a table, so FR is found. DE was dropped because its list is a
    // string.
    EXPECT_NE(config.Find("FR"), nullptr);
    EXPECT_EQ(config.Find("DE"), nullptr);
}

TEST(CountryTest, BadRecordsSkippedLinkedFileProblemsKeepTheRecord) {
    LogCapture log;
    std::vector<std::string> errors;
    std::vector<Country> countries =
        Country::LoadAll(kContent / "mixed", "countries.json", &errors);

    const std::string f = "countries.json: CountryList";
    // Record 4 is reported before record 3 because the fields of all records are checked first and
    // the linked files are opened afterwards. Keep this order in mind when adding a case.
    EXPECT_THAT(errors,
                ElementsAre(f + "[1].CountryType: must be an integer, not string",
                            f + "[2].CountryType: unknown country type 12",
                            f + "[4].GuideEnabled: must be true or false, not number",
                            f + "[3].LevelWordData: '../lang/levels.json' is not a file name "
                                "inside the content directory",
                            // levels.json is shared by two countries but read (and reported) once.
                            "levels.json: LevelList[1].Answer: needs 2 to 4 entries, has 1",
                            "missing.json: (file): cannot be read"));

    ASSERT_EQ(countries.size(), 3u);
    const Country& en = countries[0];
    EXPECT_EQ(en.ID, 1);
    EXPECT_EQ(en.CountryType, CountryType::English);
    EXPECT_EQ(en.EnglishName, "English");
    // The second question of levels.json is bad, so only the one with ID 0 is left.
    EXPECT_THAT(Ids(en.LevelWordData), ElementsAre(0));
    EXPECT_THAT(en.ChallengeConfigData.LevelList, IsEmpty());
    EXPECT_THAT(en.AllImage, IsEmpty());

    const Country& fr = countries[1];
    EXPECT_EQ(fr.CountryType, CountryType::French);
    // The refused file name costs this country its questions but not its place in the list.
    EXPECT_THAT(fr.LevelWordData.LevelList, IsEmpty());
    EXPECT_FALSE(fr.GuideEnabled);

    EXPECT_EQ(countries[2].CountryType, CountryType::Italy);
    // The shared file is read once, yet this country gets the questions just as the first one
    // does.
    EXPECT_THAT(Ids(countries[2].LevelWordData), ElementsAre(0));
}

// A "shape:<name>" of shapes.json or a picture file under assets/sprites.
bool SpriteExists(const std::string& sprite, const nlohmann::json& shapes) {
    const std::string prefix = "shape:";
    if (sprite.starts_with(prefix)) {
        // The keys in shapes.json have no prefix, so "shape:star" is looked up as "star".
        return shapes.contains(sprite.substr(prefix.size()));
    }
    return std::filesystem::exists(kSprites / sprite);
}

TEST(NameConfigTest, BadListsAreReportedAndReadAsEmpty) {
    LogCapture log;
    std::vector<std::string> errors;
    NameConfig names = NameConfig::Parse(
        R"({"BoyNameList": ["Liam", ""], "GirlNameList": ["Emma"]})", "names.json", &errors);
    // Unlike the question list, one empty name discards the whole boys' list; the girls' list next
    // to it is kept.
    EXPECT_THAT(names.BoyNameList, IsEmpty());
    EXPECT_THAT(names.GirlNameList, ElementsAre("Emma"));
    EXPECT_THAT(errors, ElementsAre(HasSubstr("names.json: BoyNameList")));
    // The error vector is optional. Valid JSON of the wrong type and broken JSON both give empty
    // lists.
    EXPECT_THAT(NameConfig::Parse("[1]", "names.json").GirlNameList, IsEmpty());
    EXPECT_THAT(NameConfig::Parse("{", "names.json").BoyNameList, IsEmpty());
}

TEST(ShippedContentTest, LoadsWithoutErrorsAndIsConsistent) {
    // Has to exist before Start, since loading problems reach this test only through the log.
    LogCapture log;
    MemoryKeyValueStore store;
    LanguageManager manager(store, kShipped);
    manager.Start({});
    EXPECT_THAT(log.Errors(), IsEmpty());

    const Country* country = manager.GetCountryData();
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->EnglishName, "English");
    EXPECT_TRUE(manager.IsGuideEnabled());
    EXPECT_TRUE(manager.IsChallengeEnbled());
    EXPECT_TRUE(manager.IsInfiniteEnabled());

    // Every text id has a finished text.
    for (int id = 0; id < LanguageManager::kTextIdCount; ++id) {
        std::string text = manager.GetTextById(id);
        EXPECT_NE(text, "????") << "id " << id << " (" << LanguageManager::textKeyArr[id] << ")";
        EXPECT_FALSE(text.empty()) << "id " << id;
    }
    // The chapter-reward text carries the amount that the dialog replaces.
    EXPECT_THAT(manager.GetTextByKey("complete_9", "????"), HasSubstr("20"));

    // Questions in play order, three per level, four levels per chapter, IDs as global index.
    const std::vector<LevelItem>& levels = country->LevelWordData.LevelList;
    // Twelve is three questions in each of four levels, so a remainder would mean an unfinished
    // chapter.
    ASSERT_EQ(levels.size() % 12, 0u);
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelItem& q = levels[i];
        SCOPED_TRACE("question " + std::to_string(i));
        EXPECT_EQ(q.ID, static_cast<int>(i));
        // Chapter, level and order count from 1 and the ID from 0. Chapter 2, level 3, order 2
        // gives ((1 * 4) + 2) * 3 + 1 = 19.
        EXPECT_EQ(q.ID, ((q.Chapter - 1) * 4 + (q.Level - 1)) * 3 + (q.Order - 1));
        EXPECT_FALSE(q.Ref.empty());
        // A set drops duplicates, so a smaller size means that two answers of the question read
        // the same.
        EXPECT_EQ(std::set<std::string>(q.Answer.begin(), q.Answer.end()).size(), q.Answer.size());
    }
    EXPECT_GE(country->LevelWordData.MaxChapter(), 30);
    // MaxChapter looks only at the last question. Together with the ID formula above, this size
    // shows that no chapter is missing or cut short.
    EXPECT_EQ(levels.size(), static_cast<size_t>(country->LevelWordData.MaxChapter()) * 12);

    std::set<int> difficulties;
    // For challenge questions Level is the difficulty. The values must lie between 1 and 4, so
    // four distinct ones mean that each difficulty occurs.
    for (const LevelItem& q : country->ChallengeConfigData.LevelList) {
        EXPECT_GE(q.Level, 1);
        EXPECT_LE(q.Level, 4);
        EXPECT_FALSE(q.Ref.empty());
        difficulties.insert(q.Level);
    }
    EXPECT_GE(country->ChallengeConfigData.LevelList.size(), 240u);
    EXPECT_EQ(difficulties.size(), 4u);

    // The rivals need at least 30 distinct names.
    const NameConfig& names = manager.GetNames();
    std::set<std::string> distinct(names.BoyNameList.begin(), names.BoyNameList.end());
    // A name found in both lists counts once.
    distinct.insert(names.GirlNameList.begin(), names.GirlNameList.end());
    EXPECT_GE(distinct.size(), 30u);
    EXPECT_FALSE(names.GirlNameList.empty());
    // Checked a second time to catch anything logged by the lookups since the first check.
    EXPECT_THAT(log.Errors(), IsEmpty());

    std::ifstream shapesFile(kSprites / "shapes.json");
    // The false turns exceptions off: a file that is absent or broken gives a discarded value,
    // which then fails the is_object check instead of ending the test with an exception.
    nlohmann::json shapes = nlohmann::json::parse(shapesFile, nullptr, false);
    ASSERT_TRUE(shapes.is_object());
    // Goes through every loaded country, not only the current one, so a missing picture is found
    // in any of them.
    for (const Country& c : manager.CountryList) {
        EXPECT_TRUE(SpriteExists(c.LOGOImage, shapes)) << c.LOGOImage;
        for (const std::string& sprite : c.AllImage) {
            EXPECT_TRUE(SpriteExists(sprite, shapes)) << sprite;
        }
    }
}

}  // namespace
}  // namespace manna
