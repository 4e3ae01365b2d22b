/*
 * Feeds JSON text to SpreaderCfg::Parse and checks both the result and the log lines it leaves.
 * The helpers build a list around one good game, so a case can spoil a single part and keep the
 * rest valid. Two kinds of failure are kept apart: a fault in the list as a whole gives no
 * configuration, while a fault in one game drops just that game. A LogCapture is made before each
 * checked parse so that its count covers that parse alone.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/content/SpreaderCfg.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using ::testing::ElementsAreArray;

const char* const kGame =
    R"({"ID": 7, "pngAddress": "https://cdn.example.com/b/7.png", "homepage": "market://details?id=x"})";

// The version is pasted in unquoted, so a case can choose its JSON type: 3.5 stays a fraction, and
// a text with its own quotes becomes a string.
std::string List(const std::string& entries, const std::string& version = "3") {
    return R"({"version": )" + version + R"(, "spreaders": [)" + entries + "]}";
}

// The IDs run from 0 to count - 1 without repeats, so a long list meets the limit on games and not
// the rule against duplicate IDs.
std::string Entries(size_t count) {
    std::string entries;
    for (size_t i = 0; i < count; ++i) {
        entries += (i ? "," : "") + std::string(R"({"ID": )") + std::to_string(i) +
                   R"(, "pngAddress": "http://a.test/p.png", "homepage": "https://a.test"})";
    }
    return entries;
}

TEST(SpreaderCfgTest, AGoodListKeepsItsOrderAndIgnoresUnknownMembers) {
    LogCapture log;
    // ID 2 stands before ID 1, so a parser that sorted by ID would fail the comparison below. Both
    // http and https pictures are taken, and a homepage may be a market address.
    std::optional<SpreaderCfg> cfg = SpreaderCfg::Parse(
        R"({"version": 4, "extra": true, "spreaders": [
            {"ID": 2, "pngAddress": "https://a.test/2.png", "homepage": "https://a.test/2", "name": "x"},
            {"ID": 1, "pngAddress": "http://a.test/1.jpg", "homepage": "market://details?id=one"}]})");
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->version, 4);
    EXPECT_EQ(cfg->spreaders,
              (std::vector<Spreader>{{2, "https://a.test/2.png", "https://a.test/2"},
                                     {1, "http://a.test/1.jpg", "market://details?id=one"}}));
    EXPECT_TRUE(log.Texts().empty());
}

// A list that cannot be trusted as a whole is refused with exactly one line; no configuration
// at all is not worth a line.
TEST(SpreaderCfgTest, HostileListsAreRefusedWithOneLine) {
    struct Case {
        const char* what;
        std::string text;
        int lines;
    };
    // Some cases isolate one limit. 4294967296 is 2^32 and would wrap to 0 if cut to 32 bits.
    // Trailing spaces are legal JSON, so the list padded with kMaxText of them can be refused for
    // its length alone.
    const std::vector<Case> cases = {
        {"empty: no configuration", "", 0},
        {"not JSON", "{\"version\": 3, \"spreaders\": [", 1},
        {"an array", "[" + std::string(kGame) + "]", 1},
        {"a string", "\"version\"", 1},
        {"no version", R"({"spreaders": [])", 1},
        {"version as text", List(kGame, "\"3\""), 1},
        {"version as a fraction", List(kGame, "3.5"), 1},
        {"version past int", List(kGame, "4294967296"), 1},
        {"version as a flag", List(kGame, "true"), 1},
        {"no spreaders", R"({"version": 3})", 1},
        {"spreaders an object", R"({"version": 3, "spreaders": {"0": {}}})", 1},
        {"spreaders null", R"({"version": 3, "spreaders": null})", 1},
        {"more games than allowed", List(Entries(SpreaderCfg::kMaxSpreaders + 1)), 1},
        {"longer than allowed", List(kGame) + std::string(SpreaderCfg::kMaxText, ' '), 1},
        {"nested too deep", std::string(100, '[') + std::string(100, ']'), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(SpreaderCfg::Parse(c.text));
        // The total and the tagged count together show that the one line logged is the refusal,
        // with no other message beside it.
        EXPECT_EQ(static_cast<int>(log.Texts().size()), c.lines);
        if (c.lines > 0) {
            EXPECT_EQ(log.Count("[SpreaderCfg:Parse] refused"), 1);
        }
    }
    // The other side of the limit: exactly kMaxSpreaders games still parse, while one more was
    // refused above.
    EXPECT_TRUE(SpreaderCfg::Parse(List(Entries(SpreaderCfg::kMaxSpreaders))));
}

// A bad game is left out with one line and the others stay, in order.
TEST(SpreaderCfgTest, BadGamesAreSkippedOneLineEach) {
    // The prefix has 15 characters, so the address is 15 over kMaxAddress while its scheme stays
    // valid.
    const std::string longAddress = "https://a.test/" + std::string(SpreaderCfg::kMaxAddress, 'a');
    // Each entry breaks one rule for a game. 99999999999 is a whole number but doesn't fit a
    // 32-bit int. The \n inside the raw string is a JSON escape, so the parsed address holds a
    // real line break. The javascript entry needs the x delimiter because its text contains the
    // characters that would end a plain raw string.
    const std::vector<std::string> bad = {
        "5",
        "null",
        R"(["ID", 1])",
        R"({"pngAddress": "https://a.test/p.png", "homepage": "https://a.test"})",
        R"({"ID": "1", "pngAddress": "https://a.test/p.png", "homepage": "https://a.test"})",
        R"({"ID": 1.5, "pngAddress": "https://a.test/p.png", "homepage": "https://a.test"})",
        R"({"ID": 99999999999, "pngAddress": "https://a.test/p.png", "homepage": "https://a.test"})",
        R"({"ID": 1, "homepage": "https://a.test"})",
        R"({"ID": 1, "pngAddress": 12, "homepage": "https://a.test"})",
        R"({"ID": 1, "pngAddress": "file:///etc/passwd", "homepage": "https://a.test"})",
        R"({"ID": 1, "pngAddress": "../../store.db", "homepage": "https://a.test"})",
        R"({"ID": 1, "pngAddress": "/tmp/p.png", "homepage": "https://a.test"})",
        R"({"ID": 1, "pngAddress": ")" + longAddress + R"(", "homepage": "https://a.test"})",
        R"({"ID": 1, "pngAddress": "https://a.test/p.png"})",
        R"({"ID": 1, "pngAddress": "https://a.test/p.png", "homepage": ""})",
        R"x({"ID": 1, "pngAddress": "https://a.test/p.png", "homepage": "javascript:alert(1)"})x",
        R"({"ID": 1, "pngAddress": "https://a.test/p.png", "homepage": "file:///bin/sh"})",
        R"({"ID": 1, "pngAddress": "https://a.test/p.png", "homepage": "https://a.test/\nx"})",
        // The same ID as the good game before it: the cache has one file per ID.
        R"({"ID": 7, "pngAddress": "https://a.test/other.png", "homepage": "https://a.test"})",
    };
    for (const std::string& entry : bad) {
        SCOPED_TRACE(entry);
        LogCapture log;
        // The bad entry sits between two good ones, so the parser must go on after it. Counting
        // from 0 it is game 1, the number expected in the log.
        std::optional<SpreaderCfg> cfg = SpreaderCfg::Parse(List(
            std::string(kGame) + "," + entry + "," +
            R"({"ID": 8, "pngAddress": "https://a.test/8.png", "homepage": "https://a.test/8"})"));
        ASSERT_TRUE(cfg);
        std::vector<int> ids;
        for (const Spreader& s : cfg->spreaders) {
            ids.push_back(s.ID);
        }
        EXPECT_THAT(ids, ElementsAreArray({7, 8}));
        // For the repeated ID 7 the list of IDs would look the same whichever entry was kept; this
        // line shows that the first stays and the later one goes.
        EXPECT_EQ(log.Count("[SpreaderCfg:Parse] game 1 skipped"), 1);
        EXPECT_EQ(log.Texts().size(), 1u);
    }
}

}  // namespace
}  // namespace manna
