#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/content/EDTCommon.h"
#include "game/content/LevelPack.h"
#include "game/core/LevelConfig.h"
#include "platform/FileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "tools/content/ContentTool.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

namespace fs = std::filesystem;

const fs::path kCleanContent = fs::path(MANNA_TEST_DATA_DIR) / "tools" / "clean" / "content";

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    int status = ContentTool::Run(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(ContentToolTest, UsageOnMissingOrUnknownCommand) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{},
                                                 {"frobnicate"},
                                                 {"validate"},
                                                 {"pack", "only-one"},
                                                 {"scramble", "a", "b", "--seed"},
                                                 {"manifest", "d", "1.0.0", "--bogus", "x"}}) {
        ToolRun run = Tool(args);
        EXPECT_EQ(run.status, 2) << ::testing::PrintToString(args);
        EXPECT_THAT(run.err, HasSubstr("usage: manna-content COMMAND"));
    }
}

TEST(ContentToolTest, ValidatePrintsProblemsAndFails) {
    LogCapture log;
    ToolRun clean = Tool({"validate", kCleanContent.string()});
    EXPECT_EQ(clean.status, 0);
    EXPECT_THAT(clean.out, HasSubstr(": 16 files valid"));

    TempDir dir;
    fs::copy(kCleanContent, dir.Path(), fs::copy_options::recursive);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "names_en.json", R"({"BoyNameList": ["A"]})"));
    ToolRun broken = Tool({"validate", dir.Path().string(), "--sprites",
                           (kCleanContent / ".." / "sprites").string(), "--config",
                           (kCleanContent / ".." / "config").string()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_THAT(broken.out,
                StartsWith("names_en.json: GirlNameList: missing\n"
                           "names_en.json: BoyNameList, GirlNameList: hold 1 distinct"));
    EXPECT_THAT(broken.out, HasSubstr(": 16 files, 2 problems\n"));
}

TEST(ContentToolTest, PackWritesScrambledLevelPacksThatTheGameReads) {
    LogCapture log;
    TempDir out;
    ToolRun run = Tool({"pack", kCleanContent.string(), out.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("wrote LvAssets/englishlevel: EnglishLevel, 12 questions"));

    const LevelConfig bank = LevelConfig::Load(kCleanContent / "levels_en.json");
    ASSERT_EQ(bank.LevelList.size(), 12u);
    // English and German share the bank; each gets its own pack under its own name.
    for (const auto& [file, name] :
         {std::pair{"englishlevel", "EnglishLevel"}, std::pair{"gemanlevel", "GemanLevel"}}) {
        SCOPED_TRACE(file);
        std::optional<std::string> plain =
            EDTCommon::DecryptionFile(EDTCommon::KEY, out / "LvAssets" / file);
        ASSERT_TRUE(plain.has_value());
        std::vector<std::string> errors;
        std::optional<LevelConfig> config = LevelPack::Read(*plain, name, &errors);
        ASSERT_TRUE(config.has_value());
        EXPECT_THAT(errors, IsEmpty());
        ASSERT_EQ(config->LevelList.size(), bank.LevelList.size());
        for (size_t i = 0; i < bank.LevelList.size(); ++i) {
            const LevelItem& a = config->LevelList[i];
            const LevelItem& b = bank.LevelList[i];
            EXPECT_EQ(std::tie(a.ID, a.Chapter, a.Level, a.Order, a.Tips, a.Answer, a.Diamond,
                               a.ImageTips, a.Ref),
                      std::tie(b.ID, b.Chapter, b.Level, b.Order, b.Tips, b.Answer, b.Diamond,
                               b.ImageTips, b.Ref));
        }
    }

    // The same bank gives the same bytes; unscramble gives the pack itself.
    std::optional<std::string> first = FileSystem::ReadFile(out / "LvAssets" / "englishlevel");
    ASSERT_EQ(Tool({"pack", kCleanContent.string(), out.Path().string()}).status, 0);
    EXPECT_EQ(FileSystem::ReadFile(out / "LvAssets" / "englishlevel"), first);
    ASSERT_EQ(
        Tool({"unscramble", (out / "LvAssets" / "englishlevel").string(), (out / "plain").string()})
            .status,
        0);
    EXPECT_THAT(FileSystem::ReadFile(out / "plain").value_or(""), StartsWith("MCPK"));
}

TEST(ContentToolTest, PackSkipsCountriesWithoutABankAndRefusesABrokenOne) {
    LogCapture log;
    TempDir dir;
    fs::copy(kCleanContent, dir.Path(), fs::copy_options::recursive);
    nlohmann::json countries = nlohmann::json::parse(*FileSystem::ReadFile(dir / "countries.json"));
    countries["CountryList"][1]["LevelWordData"] = "levels_de.json";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "countries.json", countries.dump()));
    ToolRun run = Tool({"pack", dir.Path().string(), (dir / "out").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("skipped countries.json: CountryList[1]: no chapter bank "
                                   "'levels_de.json'"));
    EXPECT_FALSE(fs::exists(dir / "out" / "LvAssets" / "gemanlevel"));

    ASSERT_TRUE(FileSystem::WriteFileAtomic(
        dir / "levels_en.json",
        R"({"LevelList": [{"ID": 0, "Chapter": 1, "Level": 1, "Order": 1, "Tips": "Q",
                            "Answer": ["only"]}]})"));
    run = Tool({"pack", dir.Path().string(), (dir / "fresh").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("levels_en.json: LevelList[0].Answer: needs 2 to 4 entries"));
    EXPECT_FALSE(fs::exists(dir / "fresh" / "LvAssets" / "englishlevel"));
}

TEST(ContentToolTest, ScrambleWithASeedAndBack) {
    TempDir dir;
    const std::string plain = "level pack bytes\n\x01\xff";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "in", plain));
    ToolRun run =
        Tool({"scramble", (dir / "in").string(), (dir / "sub" / "out").string(), "--seed", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string scrambled = FileSystem::ReadFile(dir / "sub" / "out").value_or("");
    ASSERT_EQ(scrambled.size(), plain.size() + 1);
    EXPECT_EQ(scrambled[0], 7);
    EXPECT_EQ(static_cast<uint8_t>(scrambled[1]),
              static_cast<uint8_t>(plain[0]) ^ EDTCommon::KEY[7]);
    ASSERT_EQ(Tool({"unscramble", (dir / "sub" / "out").string(), (dir / "back").string()}).status,
              0);
    EXPECT_EQ(FileSystem::ReadFile(dir / "back"), plain);

    EXPECT_EQ(
        Tool({"scramble", (dir / "in").string(), (dir / "x").string(), "--seed", "x7"}).status, 2);
    EXPECT_EQ(Tool({"unscramble", (dir / "absent").string(), (dir / "y").string()}).status, 1);
}

TEST(ContentToolTest, ScrambleAndUnscrambleRefuseAnOversizedFileUnread) {
    TempDir dir;
    const fs::path huge = dir / "huge";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(huge, ""));
    fs::resize_file(huge, 4ull << 30);  // sparse: nothing is written
    const std::string refused =
        huge.string() +
        " is 4294967296 bytes, over the 32 MiB of a scrambled level pack or picture\n";
    for (const char* command : {"scramble", "unscramble"}) {
        SCOPED_TRACE(command);
        ToolRun run = Tool({command, huge.string(), (dir / "out").string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, std::string(command) + ": " + refused);
        EXPECT_FALSE(fs::exists(dir / "out"));
    }
}

TEST(ContentToolTest, ManifestListsEveryFileButItself) {
    TempDir dir;
    for (const char* file : {"LvAssets/englishlevel", "CpImages/English/lv1", "a b.txt",
                             "manifest.json", "meta/manifest.json"}) {
        ASSERT_TRUE(FileSystem::MakeDirs((dir / file).parent_path()));
        ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / file, "x"));
    }
    ToolRun run = Tool({"manifest", dir.Path().string(), "1.0.3"});
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json manifest =
        nlohmann::json::parse(FileSystem::ReadFile(dir / "manifest.json").value_or(""));
    EXPECT_EQ(manifest, nlohmann::json::parse(R"({"ResVer": "1.0.3", "ResList": [
        "CpImages/English/lv1", "LvAssets/englishlevel", "a b.txt", "meta/manifest.json"]})"));
    EXPECT_THAT(FileSystem::ReadFile(dir / "manifest.json").value_or(""),
                StartsWith("{\n  \"ResVer\""));

    // --out names the file; one inside the directory is left out as well.
    run = Tool({"manifest", dir.Path().string(), "2.10.0", "--out",
                (dir / "meta" / "manifest.json").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    manifest =
        nlohmann::json::parse(FileSystem::ReadFile(dir / "meta" / "manifest.json").value_or(""));
    EXPECT_EQ(manifest["ResVer"], "2.10.0");
    EXPECT_EQ(manifest["ResList"], nlohmann::json::parse(R"(["CpImages/English/lv1",
        "LvAssets/englishlevel", "a b.txt"])"));

    for (const char* version : {"", "1.0", "1.0.3.4", "1..3", "a.b.c", "1.0.-3", "1.02.3",
                                "1.1000.0", "1.0.10000", "300.0.0"}) {
        ToolRun refused = Tool(
            {"manifest", dir.Path().string(), version, "--out", (dir / "refused.json").string()});
        EXPECT_EQ(refused.status, 2) << version;
        EXPECT_THAT(refused.err, HasSubstr("VERSION")) << version;
    }
    EXPECT_FALSE(fs::exists(dir / "refused.json"));
}

TEST(ContentToolTest, GenKeyPrintsATableInTheSettingsForm) {
    ToolRun run = Tool({"genkey"});
    ASSERT_EQ(run.status, 0);
    const std::string& text = run.out;
    ASSERT_EQ(text.size(), 256u * 5 + 1);  // "0xHH," per byte and a newline
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(text.substr(i * 5, 2), "0x");
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(text[i * 5 + 2])) &&
                    std::isxdigit(static_cast<unsigned char>(text[i * 5 + 3])) &&
                    text[i * 5 + 4] == ',')
            << text.substr(i * 5, 5);
    }
    EXPECT_NE(Tool({"genkey"}).out, text);
}

}  // namespace
}  // namespace manna
