/*
 * Breaks one thing at a time in a good set of content and compares the problem lines that
 * ContentValidator reports, then tests BibleReference alone. The heart is a table: each Case names
 * a file and a change, the loop applies it to a ContentFixture made from kClean, and Lines turns
 * the result into text. Because the untouched fixture gives no problems, whatever is reported
 * comes from the change. The wording of the messages is part of the test, so new wording or a
 * changed fixture record has to be carried over to the expectations here.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "platform/FileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "tools/content/BibleReference.h"
#include "tools/content/ContentValidator.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace fs = std::filesystem;

// Holds the content, sprites and config directories and is the model for each ContentFixture. Its
// sizes are built into the expected texts: one chapter of 12 questions, 30 statements, 30 names.
// Adding a record there changes the counts and IDs expected here.
const fs::path kClean = fs::path(MANNA_TEST_DATA_DIR) / "tools" / "clean";
// The path is joined by the compiler from two neighbouring string literals, so MANNA_TEST_DATA_DIR
// has to be defined as a quoted string.
const fs::path kShipped = fs::path(MANNA_TEST_DATA_DIR "/../../assets/content");

// Keeps the order of result.problems, so ElementsAre checks the sequence as well as the texts. An
// empty list means that nothing was found.
std::vector<std::string> Lines(const ContentValidator::Result& result) {
    std::vector<std::string> lines;
    for (const ContentProblem& p : result.problems) {
        lines.push_back(p.Text());
    }
    return lines;
}

TEST(ContentValidatorTest, CleanFixturePassesWithASummary) {
    LogCapture log;
    // Only the content directory is given. The configuration directory is left empty and has to be
    // found from it, as the 10 config records in the summary show.
    ContentValidator::Result result = ContentValidator::Validate({kClean / "content", {}, {}});
    EXPECT_THAT(Lines(result), IsEmpty());
    // The 17 files are 7 in the content directory (countries, texts, two question banks,
    // statements, verse texts, names) and the 10 configuration records.
    EXPECT_EQ(result.Summary("content"),
              "content: 17 files valid: 2 countries, 2 text tables, 12 questions, "
              "4 challenge questions, 30 statements, 22 verse texts, 30 names, 10 config "
              "records");
}

TEST(ContentValidatorTest, AMissingConfigDirectoryIsOneProblem) {
    LogCapture log;
    TempDir dir;
    ContentValidator::Result result =
        ContentValidator::Validate({kClean / "content", {}, dir / "none"});
    // The missing directory is reported once, not once more for each of the ten records it should
    // hold.
    EXPECT_THAT(Lines(result), ElementsAre((dir / "none").string() +
                                           ": is not a directory (the configuration records)"));
    // The 17 files of the clean run less the 10 records that could not be looked for.
    EXPECT_EQ(result.files, 7u);
}

TEST(ContentValidatorTest, ShippedContentIsValid) {
    LogCapture log;
    // Runs on the game's real content, so a change to the assets can fail this test without any
    // change to the code.
    ContentValidator::Result result = ContentValidator::Validate({kShipped, {}, {}});
    EXPECT_THAT(Lines(result), IsEmpty());
    // No exact count, since the shipped content may grow, but a run that looked at no file must
    // not pass as valid.
    EXPECT_GT(result.files, 0u);
}

// One broken thing per case, reported once by file, record and field, with no follow-on
// problems. "{sprites}" stands for the fixture's sprites directory; a line ending in "..."
// matches by its beginning.
TEST(ContentValidatorTest, EachRuleReportsItsRecordAndField) {
    // `pointer` and `value` together choose the change: with both set, one JSON value is edited;
    // with only `value`, the whole file is replaced; with neither, the file is removed.
    struct Case {
        // A bare name serves for content files and configuration records alike. Other files are
        // reached by a relative path, as with ../sprites/cards/card_5003.svg.
        const char* file;
        // A JSON Pointer with positions counted from 0: /LevelList/4/Answer/1 is the second answer
        // of the fifth question. The place need not exist yet: /QuesSpr/1 gives a list of one
        // entry its second, and "/Genesis 99:1" adds a new key.
        const char* pointer;  // null: `value` is the whole file's text
        // As this is JSON, a string carries its own quotes inside the raw literal, while 5 or
        // false stands bare. Text for a whole file may be broken on purpose, as the unfinished
        // LevelList is.
        const char* value;    // JSON of the new value, or "-" to remove it
        // Complete lines in the order file, record, field, problem. A record is named as it stands
        // after the edit: giving position 5 the ID 7 is reported as "LevelList[5] (ID 7)".
        std::vector<std::string> expected;
    };
    // Some expectations are worked numbers. A chapter has 4 levels of 3 questions, so chapter 1
    // level 2 order 3 is ID 1 * 3 + 2 = 5. Tier 2 of the statements starts at ID 5, so its third
    // one must be 7. A wheel prize owns the draws above the bound before it up to its own: bounds
    // of 300 and 300 leave prize 2 none, and a last bound of 598 leaves draw 599 without a prize.
    // The field at fault need not be the edited one: raising PopNumFaith to 9 is reported at
    // PopNumMax, which is 8.
    const Case cases[] = {
        // countries.json
        {"countries.json",
         "/CountryList/0/GuideEnabled",
         R"("yes")",
         {"countries.json: CountryList[0] (ID 1): GuideEnabled: must be true or false, not "
          "string"}},
        {"countries.json",
         "/CountryList/0/NamesData",
         R"("names_xx.json")",
         {"countries.json: CountryList[0] (ID 1): NamesData: 'names_xx.json' is not in the "
          "content directory"}},
        {"countries.json",
         "/CountryList/0/InfiniteConfigData",
         R"("")",
         {"countries.json: CountryList[0] (ID 1): InfiniteConfigData: Infinite mode is on "
          "(InfiniteEnabled) but no statement file is named"}},
        {"countries.json",
         "/CountryList/0/AllImage/1",
         R"("missing.png")",
         {"countries.json: CountryList[0] (ID 1): AllImage[1]: no sprite {sprites}/missing.png"}},
        {"countries.json",
         "/CountryList/1/CountryType",
         "0",
         {"countries.json: CountryList[1] (ID 2): CountryType: country type English (0) is also "
          "CountryList[0] (ID 1)"}},
        {"countries.json",
         "/CountryList/1/LevelWordData",
         R"("../levels_en.json")",
         {"countries.json: CountryList[1] (ID 2): LevelWordData: '../levels_en.json' is not a "
          "file name inside the content directory"}},
        // texts.json
        {"texts.json",
         "/CountryTextList/1/AbKey",
         R"("XX")",
         {"texts.json: CountryTextList[1] (AbKey XX): AbKey: 'XX' is not a language code (AB, "
          "DE, EN, ES, FR, IT, JP, PT, RO, RU)"}},
        {"texts.json",
         "/CountryTextList/1/CountryTextItemList/1/Key",
         R"("main_1")",
         {"texts.json: CountryTextList[1] (AbKey DE).CountryTextItemList[1] (Key main_1): Key: "
          "repeats CountryTextList[1] (AbKey DE).CountryTextItemList[0] (Key main_1)"}},
        {"texts.json",
         "/CountryTextList/0/CountryTextItemList/0",
         "-",
         {"texts.json: CountryTextList[0] (AbKey EN): CountryTextItemList: has no text 'main_1' "
          "(text id 0)"}},
        {"texts.json", nullptr, nullptr, {"texts.json: (file): cannot be read"}},
        // fonts: a fallback face (Hebrew in a serif text) and a compatibility form (the
        // full-width "！") draw; a CJK character has no face at all.
        {"texts.json",
         "/CountryTextList/0/CountryTextItemList/1/Text",
         R"("Well done\u4e00 go on")",
         {"texts.json: CountryTextList[0] (AbKey EN).CountryTextItemList[1] (Key main_3): Text: "
          "has U+4E00 '\u4e00', which no font of the game draws"}},
        {"levels_en.json",
         "/LevelList/4/Answer/1",
         R"("Noah\uff01 \u05d0\u4e00\u4e00")",
         {"levels_en.json: LevelList[4] (ID 4): Answer[1]: has U+4E00 '\u4e00', which no font of "
          "the game draws"}},
        // chapter bank
        {"levels_en.json",
         "/LevelList/2/Answer",
         R"(["only"])",
         {"levels_en.json: LevelList[2] (ID 2): Answer: needs 2 to 4 entries, has 1"}},
        {"levels_en.json",
         "/LevelList/3/Level",
         "5",
         {"levels_en.json: LevelList[3] (ID 3): Level: a chapter has levels 1 to 4, not 5"}},
        {"levels_en.json",
         "/LevelList/5/ID",
         "7",
         {"levels_en.json: LevelList[5] (ID 7): ID: expected 5, not 7 (IDs count up by one "
          "from 0 in list order)"}},
        {"levels_en.json",
         "/LevelList/4/Order",
         "3",
         {"levels_en.json: LevelList[4] (ID 4): Chapter/Level/Order: chapter 1 level 2 order 3 "
          "is ID 5 in play order, not 4"}},
        {"levels_en.json",
         "/LevelList/4",
         "-",
         {"levels_en.json: LevelList[4] (ID 5): ID: expected 4, not 5 (IDs count up by one "
          "from 0 in list order)"}},
        {"levels_en.json",
         "/LevelList/11",
         "-",
         {"levels_en.json: LevelList: the last chapter, 1, has 11 of its 12 questions (4 levels "
          "of 3)"}},
        {"levels_en.json",
         "/LevelList/7/Tips",
         R"("in the beginning,  what did God create")",
         {"levels_en.json: LevelList[7] (ID 7): Tips: repeats the question of LevelList[0] (ID "
          "0)"}},
        {"levels_en.json",
         "/LevelList/0/Answer/1",
         R"(" the heaven AND the earth ")",
         {"levels_en.json: LevelList[0] (ID 0): Answer[1]: ' the heaven AND the earth ' repeats "
          "Answer[0]"}},
        {"levels_en.json",
         "/LevelList/1/Answer/2",
         R"("  ")",
         {"levels_en.json: LevelList[1] (ID 1): Answer[2]: is blank"}},
        {"levels_en.json",
         "/LevelList/0/ImageTips",
         R"("nowhere")",
         {"levels_en.json: LevelList[0] (ID 0): ImageTips: no picture "
          "{sprites}/LevelImages/nowhere (.svg, .png or .jpg)"}},
        {"levels_en.json",
         "/LevelList/1/Ref",
         R"("Jude 2:1")",
         {"levels_en.json: LevelList[1] (ID 1): Ref: Jude has 1 chapter, not 2"}},
        {"levels_en.json",
         "/LevelList/1/Ref",
         R"("Genesis 1:40")",
         {"levels_en.json: LevelList[1] (ID 1): Ref: Genesis 1 has 31 verses, not 40"}},
        {"levels_en.json",
         "/LevelList/1/Ref",
         R"("Genesis 1:2")",
         {"levels_en.json: LevelList[1] (ID 1): Ref: 'Genesis 1:2' has no text in "
          "verses_en.json (manna-content verses imports it)"}},
        // The verse texts: a missing file is one problem, not one per Ref.
        {"verses_en.json",
         nullptr,
         nullptr,
         {"verses_en.json: (file): cannot be read: it holds the verse text of every Ref of the "
          "question banks (manna-content verses writes it)"}},
        {"verses_en.json",
         nullptr,
         "[]",
         {"verses_en.json: (file): must be an object of Refs and their texts, not array"}},
        {"verses_en.json",
         "/Genesis 99:1",
         R"("And God said")",
         {"verses_en.json: 'Genesis 99:1': Genesis has 50 chapters, not 99"}},
        {"levels_en.json",
         nullptr,
         R"({"LevelList": [)",
         {"levels_en.json: (file): JSON syntax error at byte 16: ..."}},
        // Challenge bank
        {"challenge_en.json",
         "/LevelList/1/Level",
         "5",
         {"challenge_en.json: LevelList[1] (ID 1): Level: is the difficulty, 1 to 4, not 5"}},
        {"challenge_en.json",
         "/LevelList/2/ID",
         "9",
         {"challenge_en.json: LevelList[2] (ID 9): ID: expected 2, not 9 (IDs count up by one "
          "from 0 in list order)"}},
        // Infinite statements
        {"infinite_en.json",
         "/LevelDifficultList/4",
         "-",
         {"infinite_en.json: LevelDifficultList: has 4 tiers, needs 5 (Difficult 1 to 5)"}},
        {"infinite_en.json",
         "/LevelDifficultList/1/Difficult",
         "3",
         {"infinite_en.json: LevelDifficultList[1] (Difficult 3): Difficult: the tier at "
          "position 2 must be Difficult 2, not 3"}},
        {"infinite_en.json",
         "/LevelDifficultList/0/LevelList/0/Difficult",
         "2",
         {"infinite_en.json: LevelDifficultList[0] (Difficult 1).LevelList[0] (ID 0): "
          "Difficult: 2 in the tier of Difficult 1"}},
        {"infinite_en.json",
         "/LevelDifficultList/0/LevelList/1/Answer",
         R"("True")",
         {"infinite_en.json: LevelDifficultList[0] (Difficult 1).LevelList[1] (ID 1): Answer: "
          "must be \"TRUE\" or \"FALSE\", not \"True\""}},
        {"infinite_en.json",
         "/LevelDifficultList/4/LevelList/6",
         "-",
         {"infinite_en.json: LevelDifficultList[4] (Difficult 5): LevelList: has 6 statements, "
          "needs at least 7"}},
        {"infinite_en.json",
         "/LevelDifficultList/1/LevelList/2/ID",
         "40",
         {"infinite_en.json: LevelDifficultList[1] (Difficult 2).LevelList[2] (ID 40): ID: "
          "expected 7, not 40 (IDs count up by one within a tier)"}},
        {"infinite_en.json",
         "/LevelDifficultList/3/LevelList/0/Tips",
         R"("Statement 1 of tier 1")",
         {"infinite_en.json: LevelDifficultList[3] (Difficult 4).LevelList[0] (ID 17): Tips: "
          "repeats the statement of LevelDifficultList[0] (Difficult 1).LevelList[0] (ID 0)"}},
        {"infinite_en.json",
         "/LevelDifficultList/2/LevelList/0/Ref",
         R"("Genesis 1")",
         {"infinite_en.json: LevelDifficultList[2] (Difficult 3).LevelList[0] (ID 11): Ref: "
          "'Genesis 1' has no verse (write Book C:V or Book C:V-W, e.g. Genesis 1:1-3)"}},
        // Rival names: a name in both lists counts once.
        {"names_en.json",
         "/GirlNameList/0",
         R"("liam")",
         {"names_en.json: BoyNameList, GirlNameList: hold 29 distinct names together, need at "
          "least 30"}},
        // The player store's template
        {"DataManager.json", "/IsZDK", "-", {"DataManager.json: IsZDK: missing"}},
        {"DataManager.json",
         "/AvatorSpriteArray/3",
         R"("missing.svg")",
         {"DataManager.json: AvatorSpriteArray[3]: no sprite {sprites}/missing.svg"}},
        {"DataManager.json",
         "/AchievementSpriteArray/8",
         "-",
         {"DataManager.json: AchievementSpriteArray: needs 9 entries, has 8 (achievement n is "
          "entry n-1)"}},
        {"DataManager.json",
         "/QuesSpr/1",
         R"("logo.svg")",
         {"DataManager.json: QuesSpr: has 2 entries, BackSpr has 1 (one per background theme)"}},
        {"AudioManager.json", "/WheelClip", "-", {"AudioManager.json: WheelClip: missing"}},
        // The faith tree
        {"FaithDataConfig.json",
         "/FaithLevelList/7",
         "-",
         {"FaithDataConfig.json: FaithLevelList: has 7 levels, needs 8 (the tree is drawn for 8)"}},
        {"FaithDataConfig.json",
         "/FaithLevelList/2/Faith",
         "0",
         {"FaithDataConfig.json: FaithLevelList[2] (Level 3): Faith: must be at least 1, not 0"}},
        {"FaithDataConfig.json",
         "/PopNumFaith",
         "9",
         {"FaithDataConfig.json: PopNumMax: must be at least PopNumFaith (9), not 8"}},
        {"FaithDataConfig.json",
         "/FaithBox/RandomPropList/0/ID",
         "2001",
         {"FaithDataConfig.json: FaithBox.RandomPropList[0] (ID 2001): ID: 2001 is not a "
          "gift-box prop (1001 extra time, 1002 hint, 1004 delete answer)"}},
        {"FaithDataConfig.json",
         "/LuckyCardList/11/ID",
         "5001",
         {"FaithDataConfig.json: LuckyCardList[11] (ID 5001): ID: 5001 is also LuckyCardList[0] "
          "(ID 5001)"}},
        {"FaithDataConfig.json",
         "/LuckyCardList/11",
         "-",
         {"FaithDataConfig.json: LuckyCardList: has 11 cards, needs at least 12 (5001 to 5012)"}},
        {"../sprites/cards/card_5003.svg",
         nullptr,
         nullptr,
         {"FaithDataConfig.json: LuckyCardList[2] (ID 5003): ID: card face: no sprite "
          "{sprites}/cards/card_5003.svg"}},
        {"FaithDataConfig.json",
         "/FaithTask/SignInList/6",
         "-",
         {"FaithDataConfig.json: FaithTask: SignInList: needs 7 entries, has 6"}},
        {"FaithDataConfig.json",
         "/FaithTask/AccumulateChapterList/1/Condition",
         "1",
         {"FaithDataConfig.json: FaithTask.AccumulateChapterList[1]: Condition: must be above "
          "the step before (1), not 1: the steps count the day's chapters as a running total"}},
        {"FaithDataConfig.json",
         "/FaithTask/OnlineList",
         "[]",
         {"FaithDataConfig.json: FaithTask: OnlineList: must not be empty"}},
        // The daily tasks
        {"TaskConfig.json",
         "/taskInfoList/3",
         "-",
         {"TaskConfig.json: taskInfoList: has no task 104 (the game needs 101 to 105 and 201 to "
          "204)"}},
        {"TaskConfig.json",
         "/taskInfoList/0/taskRewardList/2",
         "-",
         {"TaskConfig.json: taskInfoList[0] (ID 101): taskRewardList: has 2 stages, a task of "
          "the day's chain needs 3 (the task dialog's rows)"}},
        {"TaskConfig.json",
         "/taskInfoList/1/taskRewardList/2/Cost",
         "4",
         {"TaskConfig.json: taskInfoList[1] (ID 102).taskRewardList[2]: Cost: must be above the "
          "stage before (4), not 4"}},
        {"TaskConfig.json",
         "/taskInfoList/0/taskRewardList/0/taskRewardItemList/1",
         "-",
         {"TaskConfig.json: taskInfoList[0] (ID 101).taskRewardList[0]: taskRewardItemList: has "
          "no star item (4001): a stage is claimed through its stars"}},
        {"TaskConfig.json",
         "/taskInfoList/5/taskRewardList/0/taskRewardItemList/0/Fixed",
         "false",
         {"TaskConfig.json: taskInfoList[5] (ID 201).taskRewardList[0].taskRewardItemList[0] (ID "
          "2001): Fixed: must be true: a stage pays exactly its Count"}},
        {"TaskConfig.json", nullptr, nullptr, {"TaskConfig.json: (file): cannot be read"}},
        {"TaskGiftConfig.json",
         "/taskGiftList/4",
         "-",
         {"TaskGiftConfig.json: taskGiftList: has no gift level 5 (needs levels 1 to 5)"}},
        {"TaskGiftConfig.json",
         "/taskGiftList/0/taskRewardItemList/0/MaxCount",
         "20",
         {"TaskGiftConfig.json: taskGiftList[0] (Level 1).taskRewardItemList[0] (ID 2001): "
          "MaxCount: must be above Count (20) for a random amount (Fixed false), not 20"}},
        {"TaskGiftConfig.json",
         "/taskGiftList/1/taskRewardItemList/1/ID",
         "4001",
         {"TaskGiftConfig.json: taskGiftList[1] (Level 2).taskRewardItemList[1] (ID 4001): ID: "
          "4001 is not a gift (1001 extra time, 1002 hint, 2001 diamonds)"}},
        // Online rewards
        {"OnlineConfig.json",
         "/OnlineRewards/1/OnlineTime",
         "300",
         {"OnlineConfig.json: OnlineRewards[1]: OnlineTime: must be above the step before (300), "
          "not 300"}},
        {"OnlineConfig.json",
         "/OnlineRewards/0/RewardGoods",
         "[]",
         {"OnlineConfig.json: OnlineRewards[0]: RewardGoods: needs 1 to 2 entries, has 0 (the "
          "row's goods slots)"}},
        // Avatars: one entry per picture of DataManager.json
        {"PlayerIconConfig.json",
         "/PlayerIcons/11",
         "-",
         {"PlayerIconConfig.json: PlayerIcons: has 11 entries, needs one per avatar picture: "
          "AvatorSpriteArray of DataManager.json has 12"}},
        {"PlayerIconConfig.json",
         "/PlayerIcons/5/Id",
         "4",
         {"PlayerIconConfig.json: PlayerIcons[5] (Id 4): Id: 4 is also PlayerIcons[4] (Id 4)"}},
        // The lucky wheel
        {"LuckyWheelConfig.json",
         "/LuckyWheelRewards/5",
         "-",
         {"LuckyWheelConfig.json: LuckyWheelRewards: has 5 prizes, needs 6 (one per segment)"}},
        {"LuckyWheelConfig.json",
         "/LuckyWheelRewards/2/GoodsMaxCount",
         "10",
         {"LuckyWheelConfig.json: LuckyWheelRewards[2]: GoodsMaxCount: must be 0 (a fixed "
          "amount) or above GoodsCount (10), not 10"}},
        {"LuckyWheelConfig.json",
         "/RewardsChance/2",
         "300",
         {"LuckyWheelConfig.json: RewardsChance[2]: must be above RewardsChance[1] (300), not "
          "300: prize 2 would never be drawn"}},
        {"LuckyWheelConfig.json",
         "/RewardsChance/5",
         "598",
         {"LuckyWheelConfig.json: RewardsChance[5]: must be at least 599 (a draw is 0 to 599), "
          "not 598"}},
        // The daily reward
        {"DialyRewardConfig.json",
         "/DiamondArray/6",
         "300",
         {"DialyRewardConfig.json: DiamondArray[6]: must be 250, not 300 (day 7 pays a gift box "
          "of 250 diamonds, which the calendar shows)"}},
        {"DialyRewardConfig.json",
         "/GiftDay",
         "[2, 4, 6]",
         {"DialyRewardConfig.json: GiftDay: must be [2, 4, 7] (the days the dialog is drawn "
          "for), not [2, 4, 6]"}},
        // The outside services
        {"sdk_config.json",
         "/CloudEnabled",
         R"("yes")",
         {"sdk_config.json: CloudEnabled: must be true or false, not string"}},
        {"sdk_config.json",
         "/RewardedAdUnitId",
         R"("0123456789ABCDEF")",
         {"sdk_config.json: RewardedAdUnitId: must be 16 lower-case hexadecimal digits"}},
        {"sdk_config.json",
         "/AttributionEvents",
         R"("{")",
         {"sdk_config.json: AttributionEvents: is not the JSON text of an object of event names "
          "and tokens"}},
    };
    LogCapture log;
    for (const Case& c : cases) {
        // Names the case in each failure below; the file and the pointer are enough to find it in
        // the table.
        SCOPED_TRACE(std::string(c.file) + " " + (c.pointer ? c.pointer : "(file)"));
        // Built anew for each case, because the expected lines hold only when a single thing is
        // broken.
        ContentFixture fixture(kClean);
        if (c.pointer) {
            fixture.Edit(c.file, c.pointer, c.value);
        } else if (c.value) {
            // No pointer but a value: the text goes in as it stands, which is how a syntax error
            // or a top-level array gets into a file.
            fixture.Write(c.file, c.value);
        } else {
            // A mistyped name would remove nothing and raise no error. The case then fails at the
            // count below, with no problem found where one is expected.
            fs::remove(fixture.Path(c.file));
        }
        ContentValidator::Result result = fixture.Validate();
        std::vector<std::string> lines = Lines(result);
        // Also guards the index into c.expected. The count is what rules out follow-on problems:
        // removing question 4 moves the seven after it up one place and leaves the chapter one
        // short, yet only the ID at position 4 may be reported. A mismatch ends the whole test, so
        // later cases are not tried until it is put right.
        ASSERT_EQ(lines.size(), c.expected.size()) << ::testing::PrintToString(lines);
        for (size_t i = 0; i < lines.size(); ++i) {
            std::string expected = c.expected[i];
            // The directory is known only once the fixture exists, so the table uses a marker of 9
            // characters in its place. Only the first marker in a line is replaced, which is
            // enough as long as no line holds two.
            if (size_t at = expected.find("{sprites}"); at != std::string::npos) {
                expected.replace(at, 9, fixture.Sprites().string());
            }
            // Meant for the syntax error, whose ending is the JSON parser's own wording. The text
            // {"LevelList": [ has 15 characters, so the error is found at byte 16, just past its
            // end. The three dots are cut off before the comparison.
            if (expected.ends_with("...")) {
                EXPECT_THAT(lines[i], StartsWith(expected.substr(0, expected.size() - 3)));
            } else {
                EXPECT_EQ(lines[i], expected);
            }
        }
        EXPECT_FALSE(result.Ok());
        // Holds each case to exactly one problem, in the singular. The leading space matters:
        // without it "11 problem" would match too.
        EXPECT_THAT(result.Summary("x"), ::testing::EndsWith(" 1 problem"));
    }
}

// Three unrelated faults in two files, all reported by one run: a bad record must not stop the
// checks of the records and files after it.
TEST(ContentValidatorTest, EveryProblemOfARunIsReported) {
    LogCapture log;
    ContentFixture fixture(kClean);
    fixture.Edit("levels_en.json", "/LevelList/0/Ref", R"("Hezekiah 1:1")");
    // A string in place of the list is reported as a wrong type only, with no second line about
    // needing 2 to 4 entries.
    fixture.Edit("levels_en.json", "/LevelList/9/Answer", R"("one")");
    // The rule counts both name lists together, so emptying one leaves the 15 girls' names of the
    // fixture's 30 and the problem is reported under both fields. An empty BoyNameList is not a
    // problem of its own here.
    fixture.Edit("names_en.json", "/BoyNameList", R"([])");
    // The order is part of the check: by record within levels_en.json, then names_en.json.
    EXPECT_THAT(Lines(fixture.Validate()),
                ElementsAre("levels_en.json: LevelList[0] (ID 0): Ref: 'Hezekiah' is not a book "
                            "of the Bible",
                            "levels_en.json: LevelList[9] (ID 9): Answer: must be an array, not "
                            "string",
                            "names_en.json: BoyNameList, GirlNameList: hold 15 distinct names "
                            "together, need at least 30"));
}

// A record file nested a hundred thousand deep crashed the tool (the stack overflowed where a
// record was copied); a 4 GiB one was read whole before it was refused. Each is now one problem.
TEST(ContentValidatorTest, TooDeepOrTooLargeFilesAreOneProblemEach) {
    // Deep is a small file with extreme nesting, Huge a file whose size alone has to refuse it.
    enum class Form { Deep, Huge };
    struct Case {
        const char* file;
        Form form;
        // The only line the run may report. The size limit depends on the kind of file, 16 MiB for
        // a question bank and 1 MiB for a configuration record, so Huge is tried on one of each.
        const char* expected;
    };
    // Byte 94 follows from the text written below. The part before the brackets is 33 characters
    // long and opens 3 levels; 61 brackets more make 64 levels and 94 characters, so the bracket
    // that opens level 65 stands at 94, counted from 0. Changing the key names or the spacing of
    // that text moves the number.
    const Case cases[] = {
        {"levels_en.json", Form::Deep,
         "levels_en.json: (file): JSON nested deeper than 64 levels at byte 94"},
        {"sdk_config.json", Form::Deep,
         "sdk_config.json: (file): JSON nested deeper than 64 levels at byte 94"},
        {"levels_en.json", Form::Huge,
         "levels_en.json: (file): is 4294967296 bytes, over the 16 MiB of a question bank or "
         "text table"},
        {"TaskConfig.json", Form::Huge,
         "TaskConfig.json: (file): is 4294967296 bytes, over the 1 MiB of a configuration file"},
    };
    LogCapture log;
    // As many closing brackets follow, so the JSON is well formed and only its depth is wrong. The
    // file comes to 200036 bytes, well under both size limits, so it cannot be refused for its
    // size instead.
    const std::string deep(100000, '[');
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.form == Form::Deep ? " deep" : " huge"));
        ContentFixture fixture(kClean);
        if (c.form == Form::Deep) {
            // The same text goes into either file. sdk_config.json has no LevelList, but the depth
            // has to refuse it before its fields are looked at, or more lines would be reported.
            fixture.Write(c.file, R"({"LevelList": [{"ID": 1, "Tips": )" + deep +
                                      std::string(deep.size(), ']') + "}]}");
        } else {
            // Resizing keeps the good JSON at the start of the file, so the reported size, 4 *
            // 2^30 = 4294967296 bytes, is the only thing wrong with it.
            fs::resize_file(fixture.Path(c.file), 4ull << 30);  // sparse: nothing is written
        }
        // ElementsAre with one text also demands that no other file adds a problem because this
        // one could not be used.
        EXPECT_THAT(Lines(fixture.Validate()), ElementsAre(c.expected));
    }
}

TEST(BibleReferenceTest, AcceptsCanonReferencesOnly) {
    // The forms that are easy to get wrong: a number before the book, a name of several words,
    // both "Psalm" and "Psalms", a verse range, and the last verses of Psalm 119 and Revelation
    // 22, where a limit off by one would show.
    for (const char* good :
         {"Genesis 1:1", "1 Kings 18:19-20", "Psalm 23:1", "Psalms 150:6", "Song of Solomon 2:1",
          "3 John 1:4", "Psalm 119:176", "Revelation 22:21"}) {
        // Check returns nothing for a good reference and the problem's text otherwise, so a
        // wrongly refused one prints its reason here.
        EXPECT_EQ(BibleReference::Check(good), std::nullopt) << good;
    }
    // Each entry fails for its own reason. The book is what stands before the last space, so
    // "Genesis 1:1; 2:3" is refused for a book called "Genesis 1:1;". Case counts in book names.
    // Chapter 0 is not accepted as a number at all, while 51 is one but lies past the 50 of
    // Genesis. In a range the end is checked too: 170-177 fails at 177, as Psalm 119 stops at 176.
    const std::pair<const char*, const char*> bad[] = {
        {"Genesis", "'Genesis' is not a reference"},
        {"Hezekiah 1:1", "'Hezekiah' is not a book of the Bible"},
        {"genesis 1:1", "'genesis' is not a book of the Bible"},
        {"Genesis 51:1", "Genesis has 50 chapters, not 51"},
        {"Genesis 0:1", "'Genesis 0:1': '0' is not a chapter number"},
        {"Genesis 1", "'Genesis 1' has no verse"},
        {"Genesis 1:", "'Genesis 1:': '' is not a verse or verse range"},
        {"Genesis 1:3-", "'Genesis 1:3-': '3-' is not a verse or verse range"},
        {"Genesis 1:5-3", "'Genesis 1:5-3': the verse range 5-3 does not go forward"},
        {"Genesis 1:32", "Genesis 1 has 31 verses, not 32"},
        {"Psalm 119:170-177", "Psalm 119 has 176 verses, not 177"},
        {"Genesis 1:1; 2:3", "'Genesis 1:1;' is not a book of the Bible"},
    };
    for (const auto& [ref, problem] : bad) {
        std::optional<std::string> result = BibleReference::Check(ref);
        // An ASSERT, because the next line dereferences the result.
        ASSERT_TRUE(result.has_value()) << ref;
        // Only the beginning is compared, as a message may go on with advice: "'Genesis 1' has no
        // verse" is followed by how to write a reference, which the statement case in the table
        // above spells out in full.
        EXPECT_THAT(*result, StartsWith(problem)) << ref;
    }
}

}  // namespace
}  // namespace manna
