// The command line of `manna`: what each form asks for, the one-line errors, --help written
// from the option table, and the man page that documents every option.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "platform/FileSystem.h"

namespace manna {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;
using Action = CommandLine::Action;

// The options that are set, "headless script=a.scn data-dir=d".
std::string Shown(const LaunchOptions& o) {
    // Writes the options in a fixed order whatever the order of the arguments: "--script=a.scn
    // --headless --data-dir d" gives "headless script=a.scn data-dir=d".
    std::string shown = o.headless ? "headless" : "";
    for (const auto& [name, value] : {std::pair{"script", o.script},
                                      {"data-dir", o.dataDir},
                                      {"scene", o.scene},
                                      {"link", o.deepLink}}) {
        // An empty value counts as not set, so an option given with an empty value looks the same
        // here as one left out.
        if (!value.empty()) {
            shown += (shown.empty() ? "" : " ") + std::string(name) + "=" + value;
        }
    }
    return shown;
}

TEST(CommandLineTest, ReadsEachFormOfTheOptions) {
    // Each row holds the arguments, the expected action and the expected text from Shown. A
    // separate value is taken as it stands, so "--data-dir --help" names a directory called
    // "--help", and "-h" wins before the unknown option behind it is looked at.
    const std::tuple<std::vector<std::string>, Action, std::string> cases[] = {
        {{}, Action::Run, ""},
        {{"--data-dir", "/tmp/d", "--scene", "Main"}, Action::Run, "data-dir=/tmp/d scene=Main"},
        {{"--data-dir=/tmp/d", "--scene=Main"}, Action::Run, "data-dir=/tmp/d scene=Main"},
        {{"--headless", "--script", "a.scn"}, Action::Run, "headless script=a.scn"},
        {{"--script=a.scn", "--headless", "--data-dir", "d"},
         Action::Run,
         "headless script=a.scn data-dir=d"},
        {{"manna://level/3"}, Action::Run, "link=manna://level/3"},
        {{"--data-dir", "--help"}, Action::Run, "data-dir=--help"},
        {{"--help"}, Action::Help, ""},
        {{"-h", "--bogus"}, Action::Help, ""},
        {{"--scene", "Main", "--version"}, Action::Version, ""},
    };
    for (const auto& [args, action, options] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        CommandLine::Result result = CommandLine::Parse(args);
        EXPECT_EQ(result.action, action);
        EXPECT_EQ(result.error, "");
        // For help and version the options are not compared, since a row such as "--scene Main
        // --version" may have set some before the action was known.
        if (action == Action::Run) {
            EXPECT_EQ(Shown(result.options), options);
        }
    }
}

TEST(CommandLineTest, RefusesWhatItDoesNotKnowInOneLine) {
    // Whole messages are compared, so a change of wording has to be made here too. For "--bogus=1"
    // the message names the option without its value, and the rows for --headless and --script
    // show that each needs the other.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "manna: unknown option '--bogus' (see manna --help)"},
        {{"--bogus=1"}, "manna: unknown option '--bogus' (see manna --help)"},
        {{"-x"}, "manna: unknown option '-x' (see manna --help)"},
        {{"--data-dir"}, "manna: --data-dir needs a value (--data-dir DIR) (see manna --help)"},
        {{"--headless=yes", "--script", "a"},
         "manna: --headless takes no value (see manna --help)"},
        {{"--headless"}, "manna: --headless needs --script FILE (see manna --help)"},
        {{"--script", "a.scn"},
         "manna: --script plays only in a --headless run (see manna --help)"},
        {{"file.txt"}, "manna: unexpected argument 'file.txt' (see manna --help)"},
        {{"manna://a", "manna://b"}, "manna: more than one address given (see manna --help)"},
    };
    for (const auto& [args, error] : cases) {
        SCOPED_TRACE(::testing::PrintToString(args));
        CommandLine::Result result = CommandLine::Parse(args);
        EXPECT_EQ(result.action, Action::Fail);
        EXPECT_EQ(result.error, error);
        EXPECT_THAT(result.error, Not(HasSubstr("\n")));
    }
}

TEST(CommandLineTest, HelpAndManPageNameEveryOption) {
    const std::string help = CommandLine::Help();
    EXPECT_THAT(help, StartsWith("Usage: manna [OPTION]..."));
    EXPECT_THAT(CommandLine::Version(), StartsWith("manna "));
    EXPECT_THAT(CommandLine::Version(), Not(HasSubstr("\n")));
    const auto page = FileSystem::ReadFile(std::filesystem::path(MANNA_TEST_DATA_DIR) / ".." /
                                           ".." / "packaging" / "manna.6.in");
    ASSERT_TRUE(page.has_value());
    // These two are added by hand, and the loop below adds the names from the option table, so an
    // option added to the table is checked without a change here.
    std::vector<std::string> names = {"--help", "--version"};
    for (const CommandLine::Option& option : CommandLine::Options()) {
        names.push_back(option.name);
        // The two leading spaces match the start of an entry in the help text. An option with a
        // value must also be followed by a space, where its placeholder comes.
        EXPECT_THAT(help, HasSubstr(std::string("  ") + option.name + (option.value ? " " : "")));
        EXPECT_THAT(help, HasSubstr(option.help));
    }
    // Copied, not referenced, because the loop below rewrites the name.
    for (std::string name : names) {
        SCOPED_TRACE(name);
        // The page writes each dash as "\-".
        for (size_t at = name.find('-'); at != std::string::npos; at = name.find('-', at + 2)) {
            // After the insert the dash sits at at + 1, so the search goes on from at + 2;
            // starting earlier would find the same dash again without end. "--data-dir" becomes
            // "\-\-data\-dir".
            name.insert(at, "\\");
        }
        EXPECT_THAT(*page, HasSubstr(name));
    }
}

}  // namespace
}  // namespace manna
