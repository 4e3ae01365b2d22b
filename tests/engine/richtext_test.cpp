/*
 * Checks how tagged text becomes styled runs, how the same tags are stripped to plain text, and
 * how hex colours are read. A table of raw strings and expected runs drives one parameterised
 * test, which parses each string with a shared base style and compares the whole result. Two plain
 * tests then loop over their own small tables for tag stripping and colour parsing. Malformed tags
 * are expected to stay in the text as written, while a malformed colour yields no value.
 */
#include <gtest/gtest.h>

#include "engine/ColorHex.h"
#include "engine/RichText.h"

namespace manna {
namespace {

const Color kWhite{255, 255, 255, 255};
const Color kRed{255, 0, 0, 255};
const Color kGold{0xE8, 0xB6, 0x4C, 255};

// Passed to the parser and also expected for text outside any tag. Rows that spell out kWhite and
// 30 for bold text repeat these values, so change them together.
RichStyle Base() {
    return RichStyle{kWhite, 30, false};
}
// The defaults repeat Base's size and weight, so With(kRed) expects a change of colour alone.
RichStyle With(Color c, int size = 30, bool bold = false) {
    return RichStyle{c, size, bold};
}

struct ParseCase {
    const char* name;
    const char* raw;
    // Expected runs in text order; an empty list means the parser yields no runs at all, not one
    // empty run.
    std::vector<RichRun> runs;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(RichTextParse, Runs) {
    const ParseCase& c = GetParam();
    // Run boundaries count as well as text: "a<b></b>b" must give the single run "ab", so separate
    // "a" and "b" runs fail.
    EXPECT_EQ(RichText::Parse(c.raw, Base()), c.runs) << c.raw;
}

INSTANTIATE_TEST_SUITE_P(
    Table, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", "Genesis 1:1", {{"Genesis 1:1", Base()}}}, ParseCase{"empty", "", {}},
        ParseCase{"colour",
                  "In the <color=#FF0000>beginning</color>.",
                  {{"In the ", Base()}, {"beginning", With(kRed)}, {".", Base()}}},
        ParseCase{"colour with alpha, lower case hex",
                  "<color=#e8b64c80>x</color>",
                  {{"x", With(Color{0xE8, 0xB6, 0x4C, 0x80})}}},
        ParseCase{"quoted value", "<color=\"#FF0000\">x</color>", {{"x", With(kRed)}}},
        ParseCase{"nested colour, size and bold",
                  "a<color=#FF0000>b<size=50>c<b>d</b>e</size>f</color>g",
                  {{"a", Base()},
                   {"b", With(kRed)},
                   {"c", With(kRed, 50)},
                   {"d", With(kRed, 50, true)},
                   {"e", With(kRed, 50)},
                   {"f", With(kRed)},
                   {"g", Base()}}},
        ParseCase{"inner colour wins, outer comes back",
                  "<color=#FF0000>a<color=#E8B64C>b</color>c</color>",
                  {{"a", With(kRed)}, {"b", With(kGold)}, {"c", With(kRed)}}},
        ParseCase{"closer ends its own kind even when crossed",
                  "<b>a<color=#FF0000>b</b>c</color>d",
                  {{"a", With(kWhite, 30, true)},
                   {"b", With(kRed, 30, true)},
                   {"c", With(kRed)},
                   {"d", Base()}}},
        ParseCase{"unclosed tag runs to the end",
                  "a<b>bold",
                  {{"a", Base()}, {"bold", With(kWhite, 30, true)}}},
        ParseCase{"same style merges", "a<b></b>b", {{"ab", Base()}}},
        ParseCase{"unmatched closer is literal", "a</b>c</color>", {{"a</b>c</color>", Base()}}},
        ParseCase{"unknown tag is literal", "<i>x</i>", {{"<i>x</i>", Base()}}},
        ParseCase{"bad colours are literal",
                  "<color=red>a<color=#12345>b<color=#GG0000>c",
                  {{"<color=red>a<color=#12345>b<color=#GG0000>c", Base()}}},
        ParseCase{"bad sizes are literal",
                  "<size=0>a<size=-3>b<size=12px>c<size=99999>d<size=>e",
                  {{"<size=0>a<size=-3>b<size=12px>c<size=99999>d<size=>e", Base()}}},
        ParseCase{"lone angle brackets", "1 < 2 > 0 <", {{"1 < 2 > 0 <", Base()}}},
        ParseCase{
            "bracket before a tag", "<<b>x</b>", {{"<", Base()}, {"x", With(kWhite, 30, true)}}},
        ParseCase{"tag names ignore case", "<B>x</B>", {{"x", With(kWhite, 30, true)}}},
        ParseCase{"utf-8 passes through",
                  "<color=#FF0000>Ἰησοῦς</color> ✝",
                  {{"Ἰησοῦς", With(kRed)}, {" ✝", Base()}}}),
    [](const ::testing::TestParamInfo<ParseCase>& param) {
        // GoogleTest allows only letters, digits and underscores here and needs unique names, so
        // "utf-8 passes through" becomes "utf_8_passes_through". Two rows differing only in
        // punctuation would clash.
        std::string n = param.param.name;
        for (char& ch : n) {
            // The cast matters where char is signed: a negative value other than EOF is undefined
            // for isalnum.
            if (!std::isalnum(static_cast<unsigned char>(ch))) {
                ch = '_';
            }
        }
        return n;
    });

TEST(RichText, StripTagsKeepsWhatParseShows) {
    struct Case {
        const char* raw;
        const char* plain;
    } cases[] = {
        {"<color=#FF0000>12</color> / 30", "12 / 30"},
        {"<size=40><b>Level</b> 3</size>", "Level 3"},
        {"a</b><i>b", "a</b><i>b"},
        {"no tags", "no tags"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RichText::StripTags(c.raw), c.plain) << c.raw;
    }
}

TEST(ColorHex, ParsesBothFormsAndRefusesTheRest) {
    // Six digits imply alpha 255. The extra parentheses keep the macro from splitting the braced
    // colour at its commas.
    EXPECT_EQ(ColorHex::Parse("#1B2A4A"), (Color{0x1B, 0x2A, 0x4A, 255}));
    // An explicit 00 alpha must survive as 0 and still count as a parsed colour.
    EXPECT_EQ(ColorHex::Parse("#1b2a4a00"), (Color{0x1B, 0x2A, 0x4A, 0}));
    // Covers a missing #, wrong digit counts (0, 3, 5 and 7) and a right-length string with
    // non-hex digits.
    for (const char* bad : {"", "#", "1B2A4A", "#1B2A4", "#1B2A4A0", "#1B2A4AZZ", "#FFF"}) {
        EXPECT_FALSE(ColorHex::Parse(bad).has_value()) << bad;
    }
}

}  // namespace
}  // namespace manna
