/*
 * Checks the binary pack that stores byte strings under a name and a type, and the level packs
 * built on top of it. The pack tests write objects, serialize them and open the bytes again,
 * including bytes damaged on purpose. The level tests follow a country type to its pack and file
 * names, then to the file that serves it among the update and packaged directories, and last
 * through a build and read of the questions. Failures come back as an empty optional with a
 * message, and several tests also count the log lines written.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ContentPack.h"
#include "game/content/LevelPack.h"
#include "platform/FileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST(ContentPackTest, ObjectsComeBackByNameAndType) {
    ContentPack pack;
    ASSERT_TRUE(pack.Add("EnglishLevel", "LevelConfig", R"({"LevelList": []})"));
    // The explicit length is needed because the data starts with a zero byte, at which a plain
    // literal would end. It shows that contents may be any bytes, not just text.
    ASSERT_TRUE(pack.Add("Bin", "Blob", std::string("\0\xff\x01", 3)));
    // Adding the same name and type again succeeds and replaces the data. The object keeps its
    // first place, as the order of Names below confirms.
    ASSERT_TRUE(pack.Add("EnglishLevel", "LevelConfig", "replaced"));
    EXPECT_FALSE(pack.Add("", "Blob", "x"));
    EXPECT_FALSE(pack.Add("Name", "", "x"));

    std::string error;
    std::optional<ContentPack> opened = ContentPack::Open(pack.Serialize(), error);
    ASSERT_TRUE(opened.has_value()) << error;
    EXPECT_THAT(opened->Names(), ElementsAre("EnglishLevel", "Bin"));
    EXPECT_EQ(opened->Get("EnglishLevel", "LevelConfig"), "replaced");
    EXPECT_EQ(opened->Get("Bin", "Blob"), std::string_view("\0\xff\x01", 3));
    EXPECT_EQ(opened->Get("EnglishLevel", "Blob"), std::nullopt);  // another type
    EXPECT_EQ(opened->Get("GermanLevel", "LevelConfig"), std::nullopt);

    ContentPack empty;
    // A pack without objects is still valid: its header alone is enough to open it.
    ASSERT_TRUE(ContentPack::Open(empty.Serialize(), error).has_value());
}

TEST(ContentPackTest, BadBytesAreRefusedWithTheReason) {
    ContentPack pack;
    pack.Add("A", "T", "data");
    const std::string good = pack.Serialize();  // "MCPK" 01 00 01 00, 01 00 "A", 01 00 "T", ...
    std::string duplicate = good;
    // Byte 6 is the low byte of the object count, raised here to 2. The first object starts at
    // byte 8, after the header, so appending everything from there repeats it in full and the
    // duplicate name is the sole problem.
    duplicate[6] = 2;
    duplicate += good.substr(8);
    std::string emptyName = good;
    // Byte 8 is the low byte of the name's length and byte 10 is the "A" itself. Changing both
    // keeps the rest of the object readable, so the refusal comes from the empty name and not from
    // a misread length.
    emptyName[8] = 0;
    emptyName.erase(10, 1);

    // The version 2 case passes a length because its header contains zero bytes. Keeping 12 bytes
    // of the good pack ends it in the middle of the type's length field, so the object is cut
    // short before its data begins.
    const std::pair<std::string, const char*> cases[] = {
        {"", "no \"MCPK\" header"},
        {"PK\x03\x04 not ours", "no \"MCPK\" header"},
        {"MCPK\x01", "header cut short"},
        {std::string("MCPK\x02\x00\x00\x00", 8), "format version 2"},
        {good.substr(0, good.size() - 1), "object 0 of 1 cut short"},
        {good.substr(0, 12), "object 0 of 1 cut short"},
        {good + "!", "1 bytes after the last object"},
        {duplicate, "object 'A' appears twice"},
        {emptyName, "empty name"},
    };
    LogCapture log;
    for (const auto& [bytes, problem] : cases) {
        // A fresh string for each case keeps an earlier message from satisfying the check.
        std::string error;
        EXPECT_EQ(ContentPack::Open(bytes, error), std::nullopt) << problem;
        EXPECT_THAT(error, HasSubstr(problem));
    }
    // Each refusal must write exactly one log line, so the total equals the number of cases.
    EXPECT_EQ(log.Count("[ContentPack:Open]"), static_cast<int>(std::size(cases)));
}

TEST(LevelPackTest, NamesFollowTheCountryType) {
    EXPECT_EQ(LevelPack::PackName(CountryType::English), "EnglishLevel");
    EXPECT_EQ(LevelPack::FileName(CountryType::English), "englishlevel");
    EXPECT_EQ(LevelPack::PackName(CountryType::German), "GermanLevel");
    EXPECT_EQ(LevelPack::FileName(CountryType::German), "germanlevel");
    // A country may have older pack names that are still accepted. German has one with a different
    // spelling, and English has none.
    EXPECT_THAT(LevelPack::FormerPackNames(CountryType::German), ElementsAre("GemanLevel"));
    EXPECT_THAT(LevelPack::FormerPackNames(CountryType::English), IsEmpty());
    EXPECT_EQ(LevelPack::FileName(CountryType::Portugal), "portugallevel");
    EXPECT_EQ(LevelPack::PackName(CountryType::IOS), "");
    // A value outside the enum gives an empty name, just as a type without a pack does.
    EXPECT_EQ(LevelPack::PackName(static_cast<CountryType>(42)), "");
}

// Which pack serves a country: the update directory before the packaged one, the country's
// own name before a former one (a German pack downloaded as "gemanlevel"), and English for a
// country without a pack.
TEST(LevelPackTest, FindServesACountryWithItsOwnPackAFormerOneOrTheEnglishOne) {
    struct Case {
        const char* name;
        std::vector<std::string> updated;   // files in the update directory's LvAssets
        std::vector<std::string> packaged;  // files in the packaged LvAssets
        CountryType type;
        std::optional<std::string> file;  // "upd/<file>" or "pkg/<file>"; nullopt: none
        const char* packName;
        CountryType servedBy;
        // True where the English pack stands in for another country. When no pack is found at all,
        // this warning is not expected either, as the Italian case shows.
        bool fallbackLogged;
    };
    const CountryType de = CountryType::German;
    const CountryType en = CountryType::English;
    const Case cases[] = {
        {"own pack, updated first",
         {"germanlevel"},
         {"germanlevel", "englishlevel"},
         de,
         "upd/germanlevel",
         "GermanLevel",
         de,
         false},
        {"own pack, packaged",
         {"englishlevel"},
         {"germanlevel"},
         de,
         "pkg/germanlevel",
         "GermanLevel",
         de,
         false},
        {"downloaded under the former name",
         {"gemanlevel"},
         {"englishlevel"},
         de,
         "upd/gemanlevel",
         "GemanLevel",
         de,
         false},
        {"the new name wins over the former",
         {"gemanlevel", "germanlevel"},
         {},
         de,
         "upd/germanlevel",
         "GermanLevel",
         de,
         false},
        {"no German pack: English",
         {},
         {"englishlevel"},
         de,
         "pkg/englishlevel",
         "EnglishLevel",
         en,
         true},
        {"no French pack: the updated English",
         {"englishlevel"},
         {"englishlevel"},
         CountryType::French,
         "upd/englishlevel",
         "EnglishLevel",
         en,
         true},
        {"a type without a name: English",
         {},
         {"englishlevel"},
         CountryType::IOS,
         "pkg/englishlevel",
         "EnglishLevel",
         en,
         true},
        {"English itself",
         {},
         {"englishlevel", "germanlevel"},
         en,
         "pkg/englishlevel",
         "EnglishLevel",
         en,
         false},
        {"no pack at all", {}, {"germanlevel"}, CountryType::Italy, std::nullopt, "", en, false},
        {"no English pack", {"frenchlevel"}, {}, en, std::nullopt, "", en, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own directory, so files laid out for one case cannot serve the next.
        TempDir dir;
        // The element type is deduced from the first entry, which therefore spells out std::pair,
        // and the second pair of braces converts to it. Both folders are created even when a case
        // puts no files in them.
        for (const auto& [folder, files] : {std::pair{"upd", c.updated}, {"pkg", c.packaged}}) {
            ASSERT_TRUE(FileSystem::MakeDirs(dir / folder));
            for (const std::string& file : files) {
                // The contents are not a real pack. Find goes by which files exist and leaves
                // reading them to a later step.
                ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / folder / file, "pack"));
            }
        }
        LogCapture log;
        // The order of the directories is their priority, with updates ahead of the packaged
        // files.
        std::optional<LevelPack::Found> found = LevelPack::Find({dir / "upd", dir / "pkg"}, c.type);
        // Both sides must agree before going on, because c.file is dereferenced below once a pack
        // has been found.
        ASSERT_EQ(found.has_value(), c.file.has_value());
        EXPECT_EQ(log.Count("[LevelPack:Find]"), c.fallbackLogged ? 1 : 0);
        if (!found) {
            continue;
        }
        EXPECT_EQ(found->file, dir.Path() / *c.file);
        EXPECT_EQ(found->packName, c.packName);
        EXPECT_EQ(found->country, c.servedBy);
    }
}

TEST(LevelPackTest, BuildThenReadKeepsEveryField) {
    LevelConfig config;
    config.LevelList.push_back({0, 1, 1, 1, "Who?", {"Jonah", "Peter"}, 3, "pic", "Jonah 1:17"});
    config.LevelList.push_back({1, 1, 1, 2, "Where?", {"Here", "There", "Nowhere"}, 0, "", ""});
    // The name given here is the one the object is stored under, and Read has to ask for the same
    // name to get it back.
    std::string bytes = LevelPack::Build(config, "EnglishLevel");

    std::vector<std::string> errors;
    std::optional<LevelConfig> read = LevelPack::Read(bytes, "EnglishLevel", &errors);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(read->LevelList.size(), 2u);
    const LevelItem& q = read->LevelList[0];
    // Compares the fields in one step through a tuple of references. The answers are checked
    // separately on the second question, whose three entries also show that the number of answers
    // may differ between questions.
    EXPECT_EQ(std::tie(q.ID, q.Chapter, q.Level, q.Order, q.Tips, q.Diamond, q.ImageTips, q.Ref),
              std::make_tuple(0, 1, 1, 1, std::string("Who?"), 3, std::string("pic"),
                              std::string("Jonah 1:17")));
    EXPECT_THAT(read->LevelList[1].Answer, ElementsAre("Here", "There", "Nowhere"));

    LogCapture log;
    errors.clear();
    // The bytes are a valid pack, but the object inside has another name. This is reported
    // differently from bytes that are no pack at all, which the last call tries. Both messages
    // start with the name asked for.
    EXPECT_EQ(LevelPack::Read(bytes, "GermanLevel", &errors), std::nullopt);
    EXPECT_THAT(errors, ElementsAre("GermanLevel: the pack holds no LevelConfig of that name"));
    // Emptied before each call so that ElementsAre, which demands exactly one entry, sees the
    // message of that call alone.
    errors.clear();
    EXPECT_EQ(LevelPack::Read("not a pack", "EnglishLevel", &errors), std::nullopt);
    EXPECT_THAT(errors, ElementsAre(HasSubstr("EnglishLevel: not a content pack")));
}

}  // namespace
}  // namespace manna
