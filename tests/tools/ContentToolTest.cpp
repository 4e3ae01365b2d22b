/*
 * Runs the content command line inside the test process and checks its exit status, its two output
 * streams and the files it leaves behind. Tool turns an argument list into a ToolRun; the tests
 * then read the written files back through FileSystem, and the level packs also through EDTCommon
 * and LevelPack, so what the tool writes has to suit the game's own readers. Status 0 means done,
 * 1 that the content or an input was refused, and 2 that the command line itself was wrong.
 * Whatever a test writes goes into its own TempDir, so no test relies on another having run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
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

// Shared by several tests and never to be written to: a test that edits content copies it into a
// TempDir first. The pack test may read it in place because the output directory is a separate
// argument.
const fs::path kCleanContent = fs::path(MANNA_TEST_DATA_DIR) / "tools" / "clean" / "content";

// The two streams are kept apart because the tests tell them apart: validate reports the problems
// of the content on out, while a refused pack, scramble or manifest explains itself on err.
struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// The arguments start with the command word, without a program name, so an empty list is a run
// with no command at all.
ToolRun Tool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    int status = ContentTool::Run(args, out, err);
    return {status, out.str(), err.str()};
}

// The pack files in `dir`, sorted.
std::vector<std::string> LevelPackFiles(const fs::path& dir) {
    std::vector<std::string> files;
    // Takes every entry, directories included, so that anything unexpected in the output shows up
    // in the comparison.
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        files.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no set order, while ElementsAre compares position
    // by position.
    std::sort(files.begin(), files.end());
    return files;
}

TEST(ContentToolTest, UsageOnMissingOrUnknownCommand) {
    // One case for each way to get the command line wrong: no command, an unknown one, too few
    // arguments, an option without its value and an unknown option. The first element spells out
    // its type because the bare braces after it give the compiler nothing to deduce the list's
    // element type from.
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

// One run on the intact fixture, then one on a copy whose name file breaks two rules. Problems in
// the content make the status 1, not 2, since the command line was right.
TEST(ContentToolTest, ValidatePrintsProblemsAndFails) {
    LogCapture log;
    ToolRun clean = Tool({"validate", kCleanContent.string()});
    EXPECT_EQ(clean.status, 0);
    EXPECT_THAT(clean.out, HasSubstr(": 17 files valid"));

    TempDir dir;
    fs::copy(kCleanContent, dir.Path(), fs::copy_options::recursive);
    // This leaves one boy's name and no GirlNameList at all. The absent list is the first problem
    // and the total of 1 distinct name the second, which makes the "2 problems" of the last line.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "names_en.json", R"({"BoyNameList": ["A"]})"));
    // Only the content directory was copied, so the sprites and the configuration records no
    // longer lie beside it and have to be named by option.
    ToolRun broken = Tool({"validate", dir.Path().string(), "--sprites",
                           (kCleanContent / ".." / "sprites").string(), "--config",
                           (kCleanContent / ".." / "config").string()});
    EXPECT_EQ(broken.status, 1);
    EXPECT_THAT(broken.out,
                StartsWith("names_en.json: GirlNameList: missing\n"
                           "names_en.json: BoyNameList, GirlNameList: hold 1 distinct"));
    EXPECT_THAT(broken.out, HasSubstr(": 17 files, 2 problems\n"));
}

// Follows one bank from levels_en.json through the pack command and back through DecryptionFile
// and LevelPack::Read. Writer and reader have to agree on the key, the layout and the pack name
// for this to pass.
TEST(ContentToolTest, PackWritesScrambledLevelPacksThatTheGameReads) {
    LogCapture log;
    TempDir out;
    ToolRun run = Tool({"pack", kCleanContent.string(), out.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("wrote LvAssets/englishlevel: EnglishLevel, 12 questions"));

    const LevelConfig bank = LevelConfig::Load(kCleanContent / "levels_en.json");
    // The fixed count keeps the comparison below from passing on two empty lists.
    ASSERT_EQ(bank.LevelList.size(), 12u);
    // The file on disk is scrambled, while LevelPack::Read takes the plain bytes, so the decoding
    // has to come first.
    std::optional<std::string> plain =
        EDTCommon::DecryptionFile(EDTCommon::KEY, out / "LvAssets" / "englishlevel");
    ASSERT_TRUE(plain.has_value());
    std::vector<std::string> errors;
    std::optional<LevelConfig> config = LevelPack::Read(*plain, "EnglishLevel", &errors);
    ASSERT_TRUE(config.has_value());
    EXPECT_THAT(errors, IsEmpty());
    // An ASSERT, because the loop uses the bank's size to index both lists.
    ASSERT_EQ(config->LevelList.size(), bank.LevelList.size());
    for (size_t i = 0; i < bank.LevelList.size(); ++i) {
        const LevelItem& a = config->LevelList[i];
        const LevelItem& b = bank.LevelList[i];
        // The ties compare nine fields in one go without copying them. A field added to LevelItem
        // is checked here only once it stands in both ties, at the same position.
        EXPECT_EQ(std::tie(a.ID, a.Chapter, a.Level, a.Order, a.Tips, a.Answer, a.Diamond,
                           a.ImageTips, a.Ref),
                  std::tie(b.ID, b.Chapter, b.Level, b.Order, b.Tips, b.Answer, b.Diamond,
                           b.ImageTips, b.Ref));
    }
    // German names the English bank: it gets no pack of its own, under any name.
    EXPECT_THAT(run.out, HasSubstr("skipped countries.json: CountryList[1]: 'levels_en.json' is "
                                   "the bank of EnglishLevel, not packed again as GermanLevel"));
    // The whole listing is compared, so a second copy under another name fails here even if the
    // output says nothing of it.
    EXPECT_THAT(LevelPackFiles(out / "LvAssets"), ElementsAre("englishlevel"));

    // The same bank gives the same bytes; unscramble gives the pack itself.
    std::optional<std::string> first = FileSystem::ReadFile(out / "LvAssets" / "englishlevel");
    // Packs into the same directory again, over the first result. A scrambled file starts with its
    // seed byte, so equal bytes also mean that pack picks the same seed for the same bank.
    ASSERT_EQ(Tool({"pack", kCleanContent.string(), out.Path().string()}).status, 0);
    EXPECT_EQ(FileSystem::ReadFile(out / "LvAssets" / "englishlevel"), first);
    ASSERT_EQ(
        Tool({"unscramble", (out / "LvAssets" / "englishlevel").string(), (out / "plain").string()})
            .status,
        0);
    // An unreadable file becomes an empty text here, which fails the match instead of
    // dereferencing an empty optional.
    EXPECT_THAT(FileSystem::ReadFile(out / "plain").value_or(""), StartsWith("MCPK"));
}

// The game's own content: every pack comes from a bank of its own language, so no country's
// pack holds another's questions.
TEST(ContentToolTest, PackOfTheShippedContentTakesEachBankOnce) {
    LogCapture log;
    TempDir out;
    ToolRun run = Tool(
        {"pack", (fs::path(MANNA_DEFAULT_ASSET_DIR) / "content").string(), out.Path().string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("wrote LvAssets/englishlevel: EnglishLevel"));
    std::vector<std::string> banks;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("wrote ")) {
            // The bank's name is what follows the last " from ", a marker of 6 characters: "wrote
            // LvAssets/germanlevel: GermanLevel, 12 questions from levels_de.json" gives
            // "levels_de.json". Rewording that output line breaks this parsing.
            banks.push_back(line.substr(line.rfind(" from ") + 6));
        }
    }
    std::vector<std::string> distinct = banks;
    // std::unique drops only neighbouring repeats, so the list has to be sorted first. If two
    // packs came from one bank, distinct would end up shorter than banks.
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    EXPECT_EQ(distinct.size(), banks.size()) << run.out;
    // There must be as many files as "wrote" lines, so two countries cannot have written to the
    // same file name and no file goes unreported.
    EXPECT_EQ(LevelPackFiles(out / "LvAssets").size(), banks.size());
}

// Three runs over one edited copy, each into its own output directory (out, de, fresh). With a
// shared one, files from an earlier run would upset the checks for absent files and exact
// listings.
TEST(ContentToolTest, PackSkipsCountriesWithoutABankPacksTheirOwnAndRefusesABrokenOne) {
    LogCapture log;
    TempDir dir;
    fs::copy(kCleanContent, dir.Path(), fs::copy_options::recursive);
    nlohmann::json countries = nlohmann::json::parse(*FileSystem::ReadFile(dir / "countries.json"));
    // Entry 1 is the German country, which the fixture points at the English bank. The new name
    // has no file behind it until the second run.
    countries["CountryList"][1]["LevelWordData"] = "levels_de.json";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "countries.json", countries.dump()));
    ToolRun run = Tool({"pack", dir.Path().string(), (dir / "out").string()});
    // A country without a bank is not an error: it is reported as skipped on out and the status
    // stays 0.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("skipped countries.json: CountryList[1]: no chapter bank "
                                   "'levels_de.json'"));
    EXPECT_FALSE(fs::exists(dir / "out" / "LvAssets" / "germanlevel"));

    // With a German bank of its own, German gets its pack from it.
    nlohmann::json bank = nlohmann::json::parse(*FileSystem::ReadFile(dir / "levels_en.json"));
    // The bank differs from the English one in this question alone, so finding this text in
    // germanlevel at the end shows which file the pack was made from.
    bank["LevelList"][0]["Tips"] = "Wer baute die Arche?";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "levels_de.json", bank.dump()));
    run = Tool({"pack", dir.Path().string(), (dir / "de").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("wrote LvAssets/germanlevel: GermanLevel, 12 questions from "
                                   "levels_de.json"));
    EXPECT_THAT(LevelPackFiles(dir / "de" / "LvAssets"),
                ElementsAre("englishlevel", "germanlevel"));
    std::optional<std::string> plain =
        EDTCommon::DecryptionFile(EDTCommon::KEY, dir / "de" / "LvAssets" / "germanlevel");
    ASSERT_TRUE(plain.has_value());
    std::optional<LevelConfig> config = LevelPack::Read(*plain, "GermanLevel");
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->LevelList.at(0).Tips, "Wer baute die Arche?");

    // A single answer breaks the rule of 2 to 4. This overwrites the good English bank, so the run
    // that uses it has to come last.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(
        dir / "levels_en.json",
        R"({"LevelList": [{"ID": 0, "Chapter": 1, "Level": 1, "Order": 1, "Tips": "Q",
                            "Answer": ["only"]}]})"));
    run = Tool({"pack", dir.Path().string(), (dir / "fresh").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr("levels_en.json: LevelList[0].Answer: needs 2 to 4 entries"));
    // A refused bank must leave no pack at all under its name.
    EXPECT_FALSE(fs::exists(dir / "fresh" / "LvAssets" / "englishlevel"));
}

TEST(ContentToolTest, ScrambleWithASeedAndBack) {
    TempDir dir;
    // The last two bytes are not text, and 0xff is negative where char is signed, so the round
    // trip shows that the command treats its input as raw bytes.
    const std::string plain = "level pack bytes\n\x01\xff";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "in", plain));
    // The directory "sub" does not exist yet: the command has to create the parent of its output.
    ToolRun run =
        Tool({"scramble", (dir / "in").string(), (dir / "sub" / "out").string(), "--seed", "7"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::string scrambled = FileSystem::ReadFile(dir / "sub" / "out").value_or("");
    // The output is one seed byte followed by the payload, so these 19 bytes become 20.
    ASSERT_EQ(scrambled.size(), plain.size() + 1);
    EXPECT_EQ(scrambled[0], 7);
    // The seed is also the place in the key table where the first byte starts: with seed 7,
    // plain[0] is XORed with KEY[7]. The casts keep the sign of char out of the comparison.
    EXPECT_EQ(static_cast<uint8_t>(scrambled[1]),
              static_cast<uint8_t>(plain[0]) ^ EDTCommon::KEY[7]);
    // No seed is given here; unscramble has to take it from the first byte of the file.
    ASSERT_EQ(Tool({"unscramble", (dir / "sub" / "out").string(), (dir / "back").string()}).status,
              0);
    EXPECT_EQ(FileSystem::ReadFile(dir / "back"), plain);

    // A seed that is not a number makes the command line wrong and gives 2, while a missing input
    // file, below, is a failed run and gives 1.
    EXPECT_EQ(
        Tool({"scramble", (dir / "in").string(), (dir / "x").string(), "--seed", "x7"}).status, 2);
    EXPECT_EQ(Tool({"unscramble", (dir / "absent").string(), (dir / "y").string()}).status, 1);
}

TEST(ContentToolTest, ScrambleAndUnscrambleRefuseAnOversizedFileUnread) {
    TempDir dir;
    const fs::path huge = dir / "huge";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(huge, ""));
    // 4 GiB is 4294967296 bytes, the figure in the message below. The shift needs the 64-bit
    // literal, as the result does not fit a 32-bit int.
    fs::resize_file(huge, 4ull << 30);  // sparse: nothing is written
    // Both commands give this same text after their own name. It is compared whole, so nothing
    // else may appear on err.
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
    // The names settle order and exclusion. Capitals sort before small letters in byte order, so
    // "a b.txt" comes after both capitalised folders. Only the manifest.json at the top counts as
    // the manifest itself; the one in meta is a file like the others and is listed.
    for (const char* file : {"LvAssets/englishlevel", "CpImages/English/lv1", "a b.txt",
                             "manifest.json", "meta/manifest.json"}) {
        ASSERT_TRUE(FileSystem::MakeDirs((dir / file).parent_path()));
        ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / file, "x"));
    }
    // Without --out the result goes to manifest.json inside the directory and replaces the "x"
    // written there above.
    ToolRun run = Tool({"manifest", dir.Path().string(), "1.0.3"});
    ASSERT_EQ(run.status, 0) << run.err;
    nlohmann::json manifest =
        nlohmann::json::parse(FileSystem::ReadFile(dir / "manifest.json").value_or(""));
    // Every file with its size and SHA-256 ("x" here), which the game checks a download by.
    const std::string x =
        R"("size": 1, "sha256": "2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881")";
    // Comparing parsed values ignores spacing and the order of keys, but the order of the ResList
    // array still counts.
    EXPECT_EQ(manifest, nlohmann::json::parse(R"({"ResVer": "1.0.3", "ResList": [
        {"path": "CpImages/English/lv1", )" + x +
                                              R"(}, {"path": "LvAssets/englishlevel", )" + x +
                                              R"(}, {"path": "a b.txt", )" + x +
                                              R"(}, {"path": "meta/manifest.json", )" + x + "}]}"));
    // Parsing loses the layout, so it is checked on the text: an indent of two spaces and ResVer
    // first, although ResList would come before it alphabetically.
    EXPECT_THAT(FileSystem::ReadFile(dir / "manifest.json").value_or(""),
                StartsWith("{\n  \"ResVer\""));

    // --out names the file; one inside the directory is left out as well.
    run = Tool({"manifest", dir.Path().string(), "2.10.0", "--out",
                (dir / "meta" / "manifest.json").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    manifest =
        nlohmann::json::parse(FileSystem::ReadFile(dir / "meta" / "manifest.json").value_or(""));
    EXPECT_EQ(manifest["ResVer"], "2.10.0");
    std::vector<std::string> paths;
    for (const nlohmann::json& file : manifest["ResList"]) {
        paths.push_back(file["path"]);
    }
    // The top-level manifest.json of the first run is still there and is not the output this time,
    // yet it is not listed either.
    EXPECT_THAT(paths, ElementsAre("CpImages/English/lv1", "LvAssets/englishlevel", "a b.txt"));

    // A version is three plain numbers. Refused here are a wrong number of parts, an empty part,
    // letters, a minus sign, a leading zero (1.02.3) and parts that are too large: 1000 in the
    // middle, 10000 at the end, 300 at the front. Each counts as a wrong command line, hence
    // status 2.
    for (const char* version : {"", "1.0", "1.0.3.4", "1..3", "a.b.c", "1.0.-3", "1.02.3",
                                "1.1000.0", "1.0.10000", "300.0.0"}) {
        ToolRun refused = Tool(
            {"manifest", dir.Path().string(), version, "--out", (dir / "refused.json").string()});
        EXPECT_EQ(refused.status, 2) << version;
        EXPECT_THAT(refused.err, HasSubstr("VERSION")) << version;
    }
    EXPECT_FALSE(fs::exists(dir / "refused.json"));
}

// A name the manifest cannot carry, or a link to a file outside the folder (which a server
// publishing the manifest would serve), refuses the manifest, naming the file.
TEST(ContentToolTest, ManifestRefusesNonUtf8NamesAndLinksLeavingTheFolder) {
    // Writes the folder's odd entry; `outside` is a file next to the folder.
    using Make = std::function<void(const fs::path& content, const fs::path& outside)>;
    // `make` adds one entry to a folder that is otherwise fine. `message` is a part of the
    // refusal, or null where the manifest has to be written.
    struct Case {
        const char* name;
        Make make;
        const char* message;
    };
    const Case cases[] = {
        {"not UTF-8",
         [](const fs::path& content, const fs::path&) {
             // ASSERT_TRUE works in this lambda because it returns void, but a failure leaves only
             // the lambda, not the test. The message shows the bad bytes as hex escapes, so it can
             // itself be printed as text.
             ASSERT_TRUE(FileSystem::WriteFileAtomic(content / "sub" / "bad\xff\xfe.txt", "x"));
         },
         "/sub/bad\\xff\\xfe.txt: the file name is not valid UTF-8\n"},
        {"overlong UTF-8",
         [](const fs::path& content, const fs::path&) {
             // These two bytes spell "/" (0x2F) in a form one byte longer than needed, which UTF-8
             // forbids. A check that looked only at lead and continuation bytes would let them
             // through.
             ASSERT_TRUE(FileSystem::WriteFileAtomic(content / "\xc0\xaf", "x"));
         },
         "/\\xc0\\xaf: the file name is not valid UTF-8\n"},
        {"link out",
         [](const fs::path& content, const fs::path& outside) {
             // The target exists, so the refusal is about where the link leads and not about a
             // dangling link.
             fs::create_symlink(outside, content / "sub" / "leak");
         },
         "/sub/leak: a symbolic link to a file outside "},
        {"relative link out",
         [](const fs::path& content, const fs::path&) {
             // A relative target is resolved from the directory of the link, content/sub, so two
             // steps up reach the same "secret" next to the folder.
             fs::create_symlink("../../secret", content / "sub" / "up");
         },
         "/sub/up: a symbolic link to a file outside "},
        {"inside link", [](const fs::path&, const fs::path&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path content = dir / "content";
        ASSERT_TRUE(FileSystem::MakeDirs(content / "sub"));
        ASSERT_TRUE(FileSystem::WriteFileAtomic(content / "ok.txt", "x"));
        ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "secret", "outside"));
        // Present in every case, so a refused run has to name the odd entry and not this link.
        fs::create_symlink("ok.txt", content / "inside-link");
        c.make(content, dir / "secret");

        ToolRun run = Tool({"manifest", content.string(), "1.0.0"});
        if (c.message == nullptr) {
            // A link that stays inside is listed like the file it names.
            ASSERT_EQ(run.status, 0) << run.err;
            nlohmann::json list =
                nlohmann::json::parse(*FileSystem::ReadFile(content / "manifest.json"))["ResList"];
            // The empty directory "sub" adds no entry: the list holds files only.
            ASSERT_EQ(list.size(), 2u);
            EXPECT_EQ(list[0]["path"], "inside-link");
            EXPECT_EQ(list[1]["path"], "ok.txt");
            continue;
        }
        EXPECT_EQ(run.status, 1);
        EXPECT_THAT(run.err, StartsWith("manifest: " + content.string()));
        EXPECT_THAT(run.err, HasSubstr(c.message));
        // One bad entry refuses the manifest as a whole; it is not written with that entry left
        // out.
        EXPECT_FALSE(fs::exists(content / "manifest.json"));
    }
}

// Under the usual umask a new file is world-readable; an output made from a private input
// must stay private.
TEST(ContentToolTest, OutputsKeepTheModeOfTheirInput) {
    LogCapture log;
    // The umask belongs to the whole process. The call returns the former value, which is kept so
    // that the end of the test can set it again.
    const mode_t savedUmask = umask(022);
    TempDir dir;
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "plain", "level pack bytes"));
    // Made before the loop, because the unscramble case needs a scrambled file as its input.
    ASSERT_EQ(Tool({"scramble", (dir / "plain").string(), (dir / "scrambled").string()}).status, 0);
    fs::copy(kCleanContent, dir / "content", fs::copy_options::recursive);

    struct Case {
        const char* name;
        fs::path input;  // given `mode` before the command runs
        unsigned mode;
        std::vector<std::string> args;
        fs::path output;
        unsigned expected;
    };
    // With umask 022 a file created in the usual way gets 0644, which no case expects, so a
    // command that ignores its input's mode fails each of them. A manifest has a folder as its
    // input and takes that mode without the execute bits: 0750 becomes 0640. Every case writes to
    // a path of its own, so no mode can be left over from another case.
    const Case cases[] = {
        {"scramble with a seed",
         dir / "plain",
         0600,
         {"scramble", (dir / "plain").string(), (dir / "a").string(), "--seed", "7"},
         dir / "a",
         0600},
        {"scramble",
         dir / "plain",
         0640,
         {"scramble", (dir / "plain").string(), (dir / "b").string()},
         dir / "b",
         0640},
        {"unscramble",
         dir / "scrambled",
         0600,
         {"unscramble", (dir / "scrambled").string(), (dir / "c").string()},
         dir / "c",
         0600},
        {"pack",
         dir / "content" / "levels_en.json",
         0600,
         {"pack", (dir / "content").string(), (dir / "packs").string()},
         dir / "packs" / "LvAssets" / "englishlevel",
         0600},
        {"manifest",
         dir / "content",
         0750,
         {"manifest", (dir / "content").string(), "1.0.0"},
         dir / "content" / "manifest.json",
         0640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set right before the run, since two cases use the same input with different modes. The
        // call replaces the whole mode and does not add bits to it.
        fs::permissions(c.input, static_cast<fs::perms>(c.mode));
        ToolRun run = Tool(c.args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(FileSystem::ModeOf(c.output, 0), c.expected);
    }
    umask(savedUmask);
}

TEST(ContentToolTest, GenKeyPrintsATableInTheSettingsForm) {
    ToolRun run = Tool({"genkey"});
    ASSERT_EQ(run.status, 0);
    const std::string& text = run.out;
    // That is 1281 characters: entry i starts at 5 * i, so the last one fills 1275 to 1279 and the
    // newline stands at 1280.
    ASSERT_EQ(text.size(), 256u * 5 + 1);  // "0xHH," per byte and a newline
    for (size_t i = 0; i < 256; ++i) {
        EXPECT_EQ(text.substr(i * 5, 2), "0x");
        // isxdigit is undefined for negative values, hence the casts to unsigned char.
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(text[i * 5 + 2])) &&
                    std::isxdigit(static_cast<unsigned char>(text[i * 5 + 3])) &&
                    text[i * 5 + 4] == ',')
            << text.substr(i * 5, 5);
    }
    // A second run has to print a different table, so the command cannot just print a fixed one.
    EXPECT_NE(Tool({"genkey"}).out, text);
}

}  // namespace
}  // namespace manna
