/*
 * Checks the importer that gathers the Refs of a language's three question banks into one verses
 * file, and the class that fetches verses from an external command. The importer tests write small
 * banks into a temporary directory and pass an in-memory Bible, so no bible program has to be
 * installed. They compare the reported messages and the text written. The last test runs a shell
 * script in the program's place, which exercises the real process start and output parsing.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "platform/FileSystem.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "tools/content/BibleProgram.h"
#include "tools/content/VerseImporter.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// A Bible of a few verses.
class FixtureBible : public BibleSource {
public:
    // Keys are book, chapter and verse, with the book under its canon name: the bank's Psalm 23:1
    // is found here as Psalms.
    std::map<std::tuple<std::string, int, int>, std::string> verses = {
        {{"Genesis", 1, 1}, "In the beginning God created the heaven and the earth."},
        {{"Genesis", 2, 2}, "And on the seventh day God ended his work."},
        {{"Genesis", 2, 3}, "And God blessed the seventh day."},
        {{"Psalms", 23, 1}, "The LORD is my shepherd; I shall not want."},
        {{"Jonah", 1, 17}, "Now the LORD had prepared a great fish to swallow up Jonah."},
    };
    // Counts calls, not verses, so a test can tell that a Ref cited twice is looked up once.
    int asked = 0;

    std::optional<std::map<int, std::string>> Passage(const BibleReference& ref,
                                                      std::string&) override {
        ++asked;
        std::map<int, std::string> found;
        for (int v = ref.first; v <= ref.last; ++v) {
            auto it = verses.find({std::string(ref.book), ref.chapter, v});
            if (it != verses.end()) {
                found[v] = it->second;
            }
        }
        // A verse not in the table is left out of the map and not reported as a failure; the
        // importer has to notice the gap.
        return found;
    }
};

// `chapterRefs` is the inside of the LevelList array: objects from Question joined by commas. The
// return type must stay void, as the ASSERT macros need it.
void WriteBanks(const TempDir& dir, const std::string& chapterRefs) {
    ASSERT_TRUE(FileSystem::WriteFileAtomic(dir / "levels_en.json",
                                            R"({"LevelList": [)" + chapterRefs + R"(]})"));
    // The Challenge cites a Ref of the chapter bank again; Infinite writes Psalm for Psalms.
    ASSERT_TRUE(FileSystem::WriteFileAtomic(
        dir / "challenge_en.json",
        R"({"LevelList": [{"ID": 0, "Chapter": 1, "Level": 1, "Order": 1, "Tips": "Who?",
            "Answer": ["Jonah", "Peter"], "Ref": "Jonah 1:17"}]})"));
    ASSERT_TRUE(FileSystem::WriteFileAtomic(
        dir / "infinite_en.json",
        R"({"LevelDifficultList": [{"Difficult": 1, "LevelList": [{"ID": 0,
            "Tips": "The LORD is my shepherd.", "Answer": "TRUE", "Difficult": 1,
            "Ref": "Psalm 23:1"}]}]})"));
}

// The ref is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
std::string Question(int id, const std::string& ref) {
    return R"({"ID": )" + std::to_string(id) +
           R"(, "Chapter": 1, "Level": 1, "Order": 1, "Tips": "Q)" + std::to_string(id) +
           R"(", "Answer": ["a", "b"], "Ref": ")" + ref + R"("})";
}

TEST(VerseImporterTest, WritesEveryRefOfALanguageOnceInCanonOrder) {
    LogCapture log;
    TempDir dir;
    // The Refs stand out of canon order, so the sorted output cannot come from the order of the
    // bank. The empty one adds neither an entry nor a problem.
    WriteBanks(dir, Question(0, "Jonah 1:17") + "," + Question(1, "Genesis 2:2-3") + "," +
                        Question(2, "Genesis 1:1") + "," + Question(3, ""));
    FixtureBible bible;
    VerseImporter::Result result = VerseImporter::Import(dir.Path(), bible);
    EXPECT_THAT(result.problems, IsEmpty());
    // Genesis 2:2-3 counts as one Ref and two verses; Jonah 1:17, cited by two banks, counts once.
    EXPECT_THAT(result.written, ElementsAre("verses_en.json: 4 Refs, 5 verses"));
    EXPECT_EQ(bible.asked, 4);
    // The key keeps the bank's spelling, Psalm 23:1, yet sorts by its canon place between Genesis
    // and Jonah. The verses of a range are joined with one space.
    EXPECT_EQ(FileSystem::ReadFile(dir / "verses_en.json").value_or(""),
              "{\n"
              "  \"Genesis 1:1\": \"In the beginning God created the heaven and the earth.\",\n"
              "  \"Genesis 2:2-3\": \"And on the seventh day God ended his work. And God "
              "blessed the seventh day.\",\n"
              "  \"Psalm 23:1\": \"The LORD is my shepherd; I shall not want.\",\n"
              "  \"Jonah 1:17\": \"Now the LORD had prepared a great fish to swallow up "
              "Jonah.\"\n"
              "}\n");
}

TEST(VerseImporterTest, AVerseTheBibleLacksWritesNothing) {
    LogCapture log;
    TempDir dir;
    // The table holds Genesis 2:2 and 2:3 but not 2:1, so ID 1 is a valid reference with a hole in
    // its passage. ID 2 is refused by the canon's verse count instead.
    WriteBanks(dir, Question(0, "Genesis 1:1") + "," + Question(1, "Genesis 2:1-3") + "," +
                        Question(2, "Genesis 1:99"));
    FixtureBible bible;
    VerseImporter::Result result = VerseImporter::Import(dir.Path(), bible);
    EXPECT_THAT(result.problems,
                ElementsAre("levels_en.json: ID 1: Ref: the Bible has no verse Genesis 2:1",
                            "levels_en.json: ID 2: Ref: Genesis 1 has 31 verses, not 99"));
    // Genesis 1:1 and the other two banks are fine, yet a bad Ref holds back the whole file.
    EXPECT_FALSE(fs::exists(dir / "verses_en.json"));
}

// A stand-in for the bible program: prints a verse before the asked range, what it was asked,
// a verse of another chapter, and stops at the chapter's last verse as the program does.
TEST(VerseImporterTest, BibleProgramTakesOnlyTheAskedVersesOfItsOutput) {
    TempDir dir;
    const fs::path script = dir / "bible";
    ASSERT_TRUE(FileSystem::WriteFileAtomic(script,
                                            "#!/bin/sh\n"
                                            "echo \"Ge1:29 before the range\"\n"
                                            "echo \"Ge1:30 asked $1 $2\"\n"
                                            "echo \"Ge2:31 another chapter\"\n"
                                            "echo \"Ge1:31 And God saw every thing. \"\n"));
    // The script can be started only once it has the execute bit.
    ASSERT_EQ(chmod(script.c_str(), 0755), 0);
    // Filled in by hand because Parse would refuse it: Song of Solomon 1 has 17 verses.
    BibleReference ref;
    ref.book = "Song of Solomon";
    ref.chapter = 1;
    ref.first = 30;
    ref.last = 32;
    std::string error;
    BibleProgram bible(script.string());
    std::optional<std::map<int, std::string>> passage = bible.Passage(ref, error);
    ASSERT_TRUE(passage.has_value()) << error;
    // The echoed $1 and $2 show the argument list. Verse 32 is asked but not printed, so it is
    // just absent, and the trailing blank of verse 31 is gone.
    EXPECT_THAT(*passage, ElementsAre(std::pair{30, std::string("asked -f SongofSolomon1:30-32")},
                                      std::pair{31, std::string("And God saw every thing.")}));

    // The path has a '/', so PATH is not searched.
    BibleProgram missing((dir / "no-such-bible").string());
    EXPECT_FALSE(missing.Passage(ref, error).has_value());
    EXPECT_THAT(error, HasSubstr("cannot run '" + (dir / "no-such-bible").string() + "'"));
}

}  // namespace
}  // namespace manna
