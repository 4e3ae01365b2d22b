/*
 * Runs the content tool's lint command on question banks and checks its exit status and report.
 * RunStrict() calls the tool in this process with --strict and picks the error lines out of its
 * output. Banks within the limits must pass; the table test then breaks a fresh copy of the
 * fixture in one way per case and compares those lines exactly. The last test leaves --strict out,
 * where the same kind of break becomes a warning and the status stays 0.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ContentFixture.h"
#include "support/LogCapture.h"
#include "tools/content/ContentTool.h"

namespace manna {
namespace {

using ::testing::ElementsAreArray;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

namespace fs = std::filesystem;

// Banks that hold every limit just: 60 books cited, no length cue, no fact twice.
const fs::path kLint = fs::path(MANNA_TEST_DATA_DIR) / "tools" / "lint";

struct Lint {
    int status;
    std::vector<std::string> broken;  // the lines past a limit
    // The whole report, for checks on its other lines and for failure messages.
    std::string out;
};

Lint RunStrict(const fs::path& dir) {
    std::ostringstream out;
    std::ostringstream err;
    int status = ContentTool::Run({"lint", dir.string(), "--strict"}, out, err);
    Lint lint{status, {}, out.str()};
    std::istringstream lines(lint.out);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("error: ")) {
            // 7 is the length of "error: ", so broken holds the bare messages in printed order.
            lint.broken.push_back(line.substr(7));
        }
    }
    return lint;
}

TEST(ContentLintTest, BanksWithinEveryLimitPassStrict) {
    LogCapture log;
    Lint lint = RunStrict(kLint / "content");
    EXPECT_EQ(lint.status, 0) << lint.out;
    EXPECT_THAT(lint.out, EndsWith("lint: every limit holds\n"));
    // 66 books less the 6 named make 60: a value equal to the limit still passes.
    EXPECT_THAT(lint.out, HasSubstr("en: books covered: 60 of 66 (limit 60); not cited: 2 Peter, "
                                    "1 John, 2 John, 3 John, Jude, Revelation\n"));
    EXPECT_THAT(lint.out, HasSubstr("infinite_en.json: Difficult 1: 4 true, 2 false (66.7% true)"));
}

// The banks the game ships are held to the same limits.
TEST(ContentLintTest, ShippedBanksPassStrict) {
    LogCapture log;
    // The macro is a string literal, which the compiler joins with the relative path after it.
    Lint lint = RunStrict(fs::path(MANNA_TEST_DATA_DIR "/../../assets/content"));
    EXPECT_EQ(lint.status, 0) << lint.out;
    EXPECT_THAT(lint.broken, IsEmpty());
}

// Each case breaks one limit; strict lint fails and says which, in these lines.
TEST(ContentLintTest, EachBrokenLimitFailsStrictWithItsLine) {
    using Edit = std::function<void(nlohmann::json & levels, nlohmann::json & challenge,
                                    nlohmann::json & infinite)>;
    struct Case {
        const char* name;
        // Each edit receives all three banks and changes the one its case is about.
        Edit edit;
        std::vector<std::string> broken;
    };
    const Case cases[] = {
        {"the right answer is the longest",
         [](nlohmann::json& levels, nlohmann::json&, nlohmann::json&) {
             // Answer[0] is the right option. Made the longest in each question, it lets a reader
             // who picks by length score 100%, against 25% by guessing: 75 points apart.
             for (nlohmann::json& q : levels["LevelList"]) {
                 q["Answer"][0] = "Opening eleven";
             }
         },
         {"levels_en.json: answer-length cue: always the longest answer scores 100.0%, "
          "guessing 25.0%: +75.0 points (limit 3)"}},
        {"a Challenge question asks a statement's fact",
         [](nlohmann::json&, nlohmann::json& challenge, nlohmann::json&) {
             // One changed question produces two lines, because the repeat counts in both banks: 1
             // of 4 items here and 5 of 30 in the infinite bank.
             challenge["LevelList"][0]["Tips"] = "Who built an ark?";
             challenge["LevelList"][0]["Answer"] = {"Noah", "Adam", "Seth", "Enos"};
         },
         {"challenge_en.json: 1 of 4 items (25.0%) repeat a fact of another bank (limit 10%)",
          "infinite_en.json: 5 of 30 items (16.7%) repeat a fact of another bank (limit 10%)"}},
        {"59 books",
         [](nlohmann::json& levels, nlohmann::json&, nlohmann::json&) {
             // This was the one reference to Leviticus, so the count drops from 60 to 59 and the
             // book joins the list.
             levels["LevelList"][2]["Ref"] = "Genesis 1:2";
         },
         {"en: books covered: 59 of 66 (limit 60); not cited: Leviticus, 2 Peter, 1 John, 2 John, "
          "3 John, Jude, Revelation"}},
        {"too few items from poetry, prophets, epistles and Revelation",
         [](nlohmann::json&, nlohmann::json&, nlohmann::json& infinite) {
             // The 120 added items cite Genesis, outside the group, so its 39 items fall from 39
             // of 94 to 39 of 214. The number in each statement keeps them from repeating one
             // another.
             nlohmann::json& tier = infinite["LevelDifficultList"][4]["LevelList"];
             for (int i = 0; i < 120; ++i) {
                 tier.push_back({{"ID", 30 + i},
                                 {"Tips", "Genesis statement " + std::to_string(i)},
                                 {"Answer", "TRUE"},
                                 {"Difficult", 5},
                                 {"Ref", "Genesis 1:1"}});
             }
         },
         {"en: poetry, prophets, epistles and Revelation: 39 of 214 items (18.2%, limit 20%)"}},
        {"a question with two options",
         [](nlohmann::json& levels, nlohmann::json&, nlohmann::json&) {
             levels["LevelList"][5]["Answer"] = {"Opening one", "Opening two"};
         },
         {"levels_en.json: ID 5: two options (\"Opening one\", \"Opening two\"): a "
          "multiple-choice item needs more"}},
    };
    LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new copy for each case, so no edit reaches the next one or the source fixture.
        ContentFixture fixture(kLint);
        nlohmann::json levels = fixture.Read("levels_en.json");
        nlohmann::json challenge = fixture.Read("challenge_en.json");
        nlohmann::json infinite = fixture.Read("infinite_en.json");
        c.edit(levels, challenge, infinite);
        fixture.Write("levels_en.json", levels.dump());
        fixture.Write("challenge_en.json", challenge.dump());
        fixture.Write("infinite_en.json", infinite.dump());
        Lint lint = RunStrict(fixture.Content());
        EXPECT_EQ(lint.status, 1);
        // Compares count and order too, so an edit that breaks a second limit by accident fails
        // the case.
        EXPECT_THAT(lint.broken, ElementsAreArray(c.broken)) << lint.out;
    }
}

TEST(ContentLintTest, WithoutStrictABrokenLimitIsAWarning) {
    LogCapture log;
    ContentFixture fixture(kLint);
    fixture.Edit("levels_en.json", "/LevelList/5/Answer", R"(["Opening one", "Opening two"])");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(ContentTool::Run({"lint", fixture.Content().string()}, out, err), 0);
    // The leading line break ties the match to the start of a line.
    EXPECT_THAT(out.str(), HasSubstr("\nwarning: levels_en.json: ID 5: two options"));
    EXPECT_THAT(out.str(), EndsWith("lint: 1 limit broken\n"));
}

}  // namespace
}  // namespace manna
