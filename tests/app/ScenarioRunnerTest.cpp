// The scenario runner's grammar and messages, run against the real game headless.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <set>
#include <sstream>

#include "app/App.h"
#include "app/AppScenarioHost.h"
#include "engine/Node.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioRunner.h"
#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace manna {
namespace {

using Kind = ScenarioResult::Kind;

// Holds copies of the result and the printed text, so a test can still check them after the
// runner, its stream and even the host are gone.
struct RunOutcome {
    int status;
    Kind kind;
    std::string message;
    std::string out;
};

// `out` must be the stream the runner was built with, or the outcome would lack what the commands
// printed. The stream is not cleared here, so a second call with the same pair returns the earlier
// text as well. Commands added to the runner stay in place between calls.
RunOutcome RunScript(ScenarioRunner& runner, const std::ostringstream& out,
                     const std::string& script) {
    ScenarioResult r = runner.RunText(script);
    return {r.Status(), r.kind, r.message, out.str()};
}

// The runner is new for each call but the host is the caller's. A running game and its stored keys
// carry over to the next script, while line numbers in messages start again at 1.
RunOutcome RunScript(AppScenarioHost& host, const std::string& script) {
    std::ostringstream out;
    ScenarioRunner runner(host, out);
    return RunScript(runner, out, script);
}

// The host lives only for this call, so the script starts without a game and nothing but the
// outcome can be checked afterwards.
RunOutcome RunScript(const std::string& script) {
    AppScenarioHost host("");
    return RunScript(host, script);
}

// The stderr switch is static and outlasts a single test, so TearDown turns it back on for the
// tests that follow in the same process.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetStderr(false); }
    void TearDown() override { Log::SetStderr(true); }
};

// Each bad line is placed second, below a valid command with a visible effect. That shows two
// things at once: the message names the right line, and parsing covers the whole script before the
// first command runs.
TEST_F(ScenarioRunnerTest, MalformedLinesFailBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* message;
        // No row below overrides this default: range errors and a missing content directory count
        // as malformed too, just like an unknown verb.
        Kind kind = Kind::Malformed;
    };
    const Case cases[] = {
        {"tapp @BtTap", "line 2: unknown command 'tapp'"},
        {"clock 2026-02-30 10:00:00", "line 2: clock needs a date-time yyyy-MM-dd HH:mm:ss"},
        {"wait soon", "line 2: wait needs seconds"},
        {"wait -1", "line 2: wait needs seconds"},
        {"kv-set Coins int many", "line 2: kv-set Coins int needs a whole number"},
        {"kv-set Coins float 1", "line 2: usage: kv-set KEY int|str VALUE"},
        {"tap BtTap", "line 2: usage: tap @PATH"},
        {"expect text @TextTaps Taps", "line 2: expect text: expected a text in double quotes"},
        {"expect text @TextTaps \"Taps", "line 2: expect text: missing closing quote"},
        {"expect sound @X",
         "line 2: usage: expect visible @PATH | expect hidden @PATH | "
         "expect text @PATH \"TEXT\" | expect kv KEY VALUE"},
        {"expect event level:win chapter", "line 2: expect event: 'chapter' is not KEY=VALUE"},
        {"ads maybe", "line 2: usage: ads reward|fail|close|nofill [N]"},
        {"net sometimes", "line 2: usage: net on|off"},
        {"print colour", "line 2: usage: print text @PATH"},
        {"dialog", "line 2: usage: dialog NAME [ARG ...]"},
        {"tap-answer maybe", "line 2: usage: tap-answer right|wrong"},
        {"social maybe", "line 2: usage: social ok ID|cancel"},
        {"social ok", "line 2: social ok needs one account id, got ''"},
        {"social cancel now", "line 2: usage: social ok ID|cancel"},
        {"drag @A", "line 2: usage: drag @FROM @TO"},
        // Numbers out of range, or too close to 0 to hold, are refused by the parser: no action
        // ever meets them.
        {"ads reward 9999999999", "line 2: ads reward needs a count from 1 to 2147483647"},
        {"ads close 0", "line 2: ads close needs a count from 1 to 2147483647"},
        {"ads-length 1e-51", "line 2: ads-length needs seconds (a number from 0 to 86400)"},
        {"ads-length nan", "line 2: ads-length needs seconds"},
        {"wait 1e-320", "line 2: wait needs seconds (a number from 0 to 86400), got '1e-320'"},
        {"wait 1e30", "line 2: wait needs seconds"},
        {"wait inf", "line 2: wait needs seconds"},
        {"wait +1", "line 2: wait needs seconds"},
        {"seed 4294967296", "line 2: seed needs a whole number from 0 to 4294967295"},
        {"seed 99999999999999999999", "line 2: seed needs a whole number"},
        {"kv-set Coins int 2147483648", "line 2: kv-set Coins int needs a whole number from"},
        {"content-server", "line 2: usage: content-server DIR"},
        {"content-server /no/such/content",
         "line 2: content-server: /no/such/content: is not a "
         "directory"},
    };
    for (const Case& c : cases) {
        // The first line would write a key: a malformed script must not have run it.
        AppScenarioHost host("");
        RunOutcome r = RunScript(host, std::string("kv-set Ran int 1\n") + c.line + "\n");
        EXPECT_EQ(r.status, 2) << c.line;
        EXPECT_EQ(r.kind, c.kind) << c.line;
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test: 0 means the message begins with the expected text, and any other result is
        // npos.
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << c.line << " → " << r.message;
        EXPECT_FALSE(host.GetKv("Ran").has_value()) << c.line;
    }
}

// Counterpart of the malformed cases: the largest and smallest values still accepted, such as
// 4294967295 for the seed, where 4294967296 is refused. The second half shows limits that only the
// dialogs themselves know.
TEST_F(ScenarioRunnerTest, NumbersAtTheEndsOfTheirRangesRun) {
    // The seed, key, ad and zero wait commands stand before the launch, so they also show that
    // these work without a running game. The value 1.5e-38 lies just above the smallest normal
    // float, about 1.18e-38, so it can be held without becoming 0.
    RunOutcome r = RunScript(
        "seed 4294967295\n"
        "kv-set Low int -2147483648\n"
        "kv-set High int 2147483647\n"
        "ads reward 2147483647\n"
        "ads reward 2147483647\n"
        "ads-length 1.5e-38\n"
        "ads-length 86400\n"
        "wait 0\n"
        "launch\n"
        "wait 0.0001\n"
        "dialog RewardDialog 2001:1000000 1002:0\n"
        "dialog RewardVideoDialog Shop 1000000\n"
        "expect kv Low -2147483648\n"
        "expect kv High 2147483647\n");
    EXPECT_EQ(r.status, 0) << r.message;

    // One more than the 1000000 accepted above. The status is 1 and not 2, so the parser let the
    // line through and the dialog's own check refused the goods at run time, after the launch.
    r = RunScript("launch\ndialog RewardDialog 2001:1000001\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.message.rfind("line 2: expected dialog RewardDialog shown, got bad goods", 0), 0u)
        << r.message;
    // A negative count takes the same route: it is well formed for the parser and fails only when
    // the dialog is asked to show.
    r = RunScript("launch\ndialog RewardVideoDialog Shop -1\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.message.find("bad diamond count '-1'"), std::string::npos) << r.message;
}

// Where the malformed cases stop at parsing, these lines parse and then fail against a running
// game. The messages are compared whole, so a change of wording in a command has to be made here
// as well.
TEST_F(ScenarioRunnerTest, FailedExpectationsNameLineExpectedAndGot) {
    struct Case {
        const char* line;
        // 1 stands for an expectation the game did not meet, 2 for a script that misuses a
        // command, as the second launch does.
        int status;
        const char* message;
        bool prefix = false;  // the message starts with `message`
    };
    const Case cases[] = {
        {"expect text @TextPlay \"Go\"", 1,
         "line 4: expected text \"Go\" at @TextPlay, got \"Play\""},
        {"expect scene Main", 1, "line 4: expected scene Main, got Start"},
        {"expect kv Missing 3", 1, "line 4: expected kv Missing = 3, got no such key"},
        {"expect kv Coins 7", 1, "line 4: expected kv Coins = 7, got 5"},
        {"expect no-kv Coins", 1, "line 4: expected no kv Coins, got 5"},
        {"expect hidden @ImgBg", 1, "line 4: expected @ImgBg hidden, got visible"},
        {"expect visible @Nowhere", 1,
         "line 4: expected @Nowhere visible, got no node @Nowhere in scene Start"},
        {"tap @ImgBg", 1, "line 4: expected @ImgBg tappable, got no button"},
        {"expect event level:open", 1, "line 4: expected event level:open, got none"},
        {"tap-answer right", 1,
         "line 4: expected a right answer button, got no answer board on this screen"},
        {"launch", 2, "line 4: the game is already running (use restart)"},
        // Every registered dialog is named in order; the features register their own, so only
        // the start of the message and a sorted run of core dialogs are fixed here.
        {"dialog NoSuchDialog", 1,
         "line 4: expected dialog NoSuchDialog shown, got no dialog named NoSuchDialog (known: ",
         true},
        {"dialog RewardDialog 2001", 1,
         "line 4: expected dialog RewardDialog shown, got bad goods '2001': want ID:COUNT "
         "(2001:50) or 'added'"},
    };
    for (const Case& c : cases) {
        RunOutcome r = RunScript(std::string("kv-set Coins int 5\nlaunch\n# a comment\n") + c.line);
        EXPECT_EQ(r.status, c.status) << c.line;
        if (c.prefix) {
            EXPECT_TRUE(r.message.starts_with(c.message)) << r.message;
            // The leading comma shows that another name comes before these two. Together with the
            // next check it samples the sorted order without fixing the full list, so a newly
            // registered dialog breaks the test only if it sorts between two names tested as
            // neighbours.
            EXPECT_NE(r.message.find(", TipsDialog, TipsFloatDialog"), std::string::npos)
                << r.message;
            EXPECT_NE(r.message.find("ChallengeDialog, ChallengeInfoDialog, "), std::string::npos)
                << r.message;
            EXPECT_TRUE(r.message.ends_with(")")) << r.message;
        } else {
            EXPECT_EQ(r.message, c.message) << c.line;
        }
    }
}

// The line is well formed, yet the status is 2 as for a malformed one: the need for a game is a
// rule about the script, not an expectation about the game.
TEST_F(ScenarioRunnerTest, CommandsThatNeedTheGameSayLaunchFirst) {
    RunOutcome r = RunScript("tap @BtPlay\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.message, "line 1: 'tap' needs a running game: launch it first");
}

// The restart is expected to behave as if the process had ended without a last flush: the new game
// sees only what had reached the disk.
TEST_F(ScenarioRunnerTest, RestartKeepsFlushedDataAndDropsTheRest) {
    AppScenarioHost host("");
    ASSERT_EQ(RunScript(host, "launch\n").status, 0);
    host.GetApp()->Store().SetInt("Flushed", 1);
    host.GetApp()->Store().Flush();
    // Written after the flush, so it is still pending when the restart comes. Set before the
    // flush, it would be kept like the other key.
    host.GetApp()->Store().SetInt("Unflushed", 1);
    RunOutcome r = RunScript(host,
                             "restart\nexpect kv Flushed 1\nexpect no-kv Unflushed\n"
                             "expect scene Start\n");
    EXPECT_EQ(r.status, 0) << r.message;
}

// Resolving a path yields a node, a match count and an error text. The test adds its own nodes to
// the running scene, then changes their visibility to move the same path from ambiguous to unique.
TEST_F(ScenarioRunnerTest, PathsPreferTheSingleVisibleMatchAndListAmbiguity) {
    AppScenarioHost host("");
    ASSERT_EQ(RunScript(host, "launch\n").status, 0);
    Node* root = host.SceneRoot();
    ASSERT_NE(root, nullptr);
    // Two nodes named Twin: while both show, the path is ambiguous; once one hides, it is not.
    Node& a = root->CreateChild("Twin");
    // The second Twin sits one level deeper, so the two have different full paths, which the error
    // must list: Start/Twin and Start/Box/Twin.
    Node& b = root->CreateChild("Box").CreateChild("Twin");
    auto twin = ScenarioCommands::ResolvePath(*root, "@Twin");
    EXPECT_EQ(twin.node, nullptr);
    EXPECT_EQ(twin.matches, 2u);
    EXPECT_NE(twin.error.find("@Twin matches 2 nodes (2 visible): Start/Twin Start/Box/Twin"),
              std::string::npos)
        << twin.error;
    RunOutcome r = RunScript(host, "expect hidden @Twin\n");
    EXPECT_EQ(r.status, 1) << "an ambiguous path is not a hidden node";
    // Two nodes still match by name, but only one is visible now, and that one wins. The hidden
    // node no longer makes the path ambiguous.
    a.SetActive(false);
    EXPECT_EQ(ScenarioCommands::ResolvePath(*root, "@Twin").node, &b);
    EXPECT_EQ(ScenarioCommands::ResolvePath(*root, "@Box/Twin").node, &b);
    // A path may begin with the root's own name. The Box node was never kept in a variable, so it
    // is reached as the parent of its child.
    EXPECT_EQ(ScenarioCommands::ResolvePath(*root, "@Start/Box").node, b.Parent());
    EXPECT_EQ(ScenarioCommands::ResolvePath(*root, "@Nowhere").matches, 0u);
}

TEST_F(ScenarioRunnerTest, PrintsAndHeadlessScreenshotShowTheScene) {
    AppScenarioHost host("");
    // The picture goes into the host's own data directory, so the path is known before the launch
    // and no other place is written to.
    auto shot = host.DataDir() / "shot.png";
    RunOutcome r = RunScript(host,
                             "launch\nwait 3\nprint kv NotAKey\nprint text @TextPlay\n"
                             "screenshot " +
                                 shot.string() + "\n");
    ASSERT_EQ(r.status, 0) << r.message;
    EXPECT_NE(r.out.find("NotAKey = (absent)"), std::string::npos);
    EXPECT_NE(r.out.find("@TextPlay: \"Play\""), std::string::npos);

    // The file is read back from disk, so the check covers the written image as well as the
    // drawing.
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr);
    // A loaded image may have another pixel layout. After the conversion each pixel is exactly
    // four bytes, which the cast to uint32_t below depends on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(rgba, nullptr);
    EXPECT_EQ(rgba->w, 720);
    EXPECT_EQ(rgba->h, 1280);
    std::set<uint32_t> colours;
    const auto* pixels = static_cast<const uint32_t*>(rgba->pixels);
    // Every seventh pixel is enough: of 720 * 1280 = 921600 pixels, 131658 are looked at. Since
    // 720 is not a multiple of 7, the sampled columns shift from row to row instead of forming
    // fixed stripes. The index treats the rows as contiguous, without padding.
    for (int i = 0; i < rgba->w * rgba->h; i += 7) {
        colours.insert(pixels[i]);
    }
    SDL_FreeSurface(rgba);
    EXPECT_GT(colours.size(), 50u) << "the screenshot looks blank";
}

// The engine's verbs only: a host that registers none of the game's.
class EngineOnlyHost : public AppScenarioHost {
public:
    EngineOnlyHost() : AppScenarioHost("") {}
    // The empty body replaces the app host's registration, so the game still launches as usual but
    // its verbs are unknown to the parser.
    void RegisterCommands(ScenarioCommands&) override {}
};

// The same kinds of verb are tried on two hosts. Without registration they are unknown words that
// stop the whole script; with it they parse, run and reach the app.
TEST_F(ScenarioRunnerTest, GameVerbsExistOnlyWhenTheirFeatureRegistersThem) {
    for (std::string verb : {"dialog TipsDialog Hello", "tap-answer right", "ads nofill"}) {
        EngineOnlyHost host;
        RunOutcome r = RunScript(host, "kv-set Ran int 1\nlaunch\n" + verb + "\n");
        EXPECT_EQ(r.status, 2) << verb;
        EXPECT_EQ(r.kind, Kind::Malformed) << verb;
        // Only the word before the first space is named, so "ads nofill" is reported as 'ads'.
        EXPECT_EQ(r.message, "line 3: unknown command '" + verb.substr(0, verb.find(' ')) + "'");
        EXPECT_FALSE(host.GetKv("Ran").has_value()) << verb;
    }

    // The features' verbs through the app's host: the ad script waits for the launch.
    AppScenarioHost host("");
    RunOutcome r = RunScript(host,
                             "ads nofill 2\nads-length 1.5\nlaunch\n"
                             "dialog TipsDialog Saved.\nexpect text @TipsDialog/TextTips "
                             "\"Saved.\"\n");
    ASSERT_EQ(r.status, 0) << r.message;
    // Both ad commands came before the launch, when there was no app to take them. Finding them
    // here shows that the host kept them and handed them over. The length can be compared exactly
    // because 1.5 has an exact float value.
    EXPECT_EQ(host.GetApp()->Ads().ScriptedLeft(), 2);
    EXPECT_EQ(host.GetApp()->Ads().adLength, 1.5f);
}

// One runner serves three scripts: one refused by the verb's own parse step, one refused for lack
// of a game, and one that runs until a note fails. `ran` records each call of the run step, and so
// tells refused lines from executed ones.
TEST_F(ScenarioRunnerTest, ARegisteredVerbIsParsedWithTheScriptAndRunInItsTurn) {
    AppScenarioHost host("");
    std::ostringstream out;
    ScenarioRunner runner(host, out);
    std::vector<std::string> ran;
    runner.Commands().Add(
        "note",
        {.usage = "note WORD",
         .parse =
             [](const std::string& rest, ScenarioCommands::Args& args) {
                 args = ScenarioCommands::Words(rest);
                 return args.size() == 1 ? ScenarioResult::Ok() : ScenarioResult::Malformed("");
             },
         .run =
             [&ran](const ScenarioCommands::Call& call) {
                 // Recorded before the verdict, so a note that fails is in the list too.
                 ran.push_back(call.args[0]);
                 call.out << "noted " << call.args[0] << "\n";
                 return call.args[0] == "fail" ? ScenarioResult::Failed("expected a note, got fail")
                                               : ScenarioResult::Ok();
             },
         .needsGame = true});

    RunOutcome r = RunScript(runner, out, "launch\nnote one two\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.message, "line 2: usage: note WORD");
    EXPECT_FALSE(host.IsRunning()) << "a malformed line fails before anything runs";

    // The launch in the previous script never ran, so there is still no game on this host and the
    // needsGame rule applies.
    r = RunScript(runner, out, "note early\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.message, "line 1: 'note' needs a running game: launch it first");

    r = RunScript(runner, out, "launch\nnote hello\nnote fail\nnote never\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.kind, Kind::Failed);
    EXPECT_EQ(r.message, "line 3: expected a note, got fail");
    // The script stops at the first failure: "fail" was run and recorded, while "never" on the
    // next line was not reached.
    EXPECT_EQ(ran, (std::vector<std::string>{"hello", "fail"}));
    EXPECT_NE(r.out.find("noted hello\n"), std::string::npos);
}

}  // namespace
}  // namespace manna
