/*
 * Implements the scenario verbs as pairs of functions: a parser checks the rest of a script line
 * and stores strings in Args, and a runner acts on call.host with those strings. Register binds
 * each pair to a verb name and its usage text. Runners index args and convert them again on the
 * strength of what their parser accepted, so the two must change together. Nothing is kept here
 * between calls; clock, stored values, events and scene are reached through the host. Malformed
 * reports a line that is wrong or comes at the wrong time, Failed an action or expectation that
 * did not hold.
 */
#include "engine/EngineScenarioVerbs.h"

#include <cmath>
#include <cstdint>
#include <ostream>

#include "engine/Node.h"
#include "engine/ScenarioCommands.h"
#include "engine/ScenarioHost.h"
#include "engine/Text.h"
#include "platform/DateText.h"

namespace manna {
namespace {

using Args = ScenarioCommands::Args;
using Call = ScenarioCommands::Call;

ScenarioResult Ok() {
    return ScenarioResult::Ok();
}

// Malformed with an empty reason: the runner names the verb's usage.
ScenarioResult Usage() {
    return ScenarioResult::Malformed("");
}

// A double-quoted string with \" and \\ escapes; the rest after it must be empty.
bool ParseQuoted(const std::string& s, std::string& out, std::string& error) {
    // Two characters are the least a quoted text can have: "" is accepted and gives an empty out.
    if (s.size() < 2 || s.front() != '"') {
        error = "expected a text in double quotes";
        return false;
    }
    out.clear();
    for (size_t i = 1; i < s.size(); ++i) {
        char ch = s[i];
        // A backslash takes the next character with it, so \" does not end the text: "a\"b" gives
        // a"b. \n becomes a line break and any other escaped character stands for itself. A
        // backslash at the very end has nothing to escape, is copied as it is, and the loop then
        // runs out into the missing-quote error.
        if (ch == '\\' && i + 1 < s.size()) {
            char next = s[++i];
            out += next == 'n' ? '\n' : next;
        } else if (ch == '"') {
            if (!ScenarioCommands::Trim(s.substr(i + 1)).empty()) {
                error = "unexpected text after the closing quote";
                return false;
            }
            return true;
        } else {
            out += ch;
        }
    }
    error = "missing closing quote";
    return false;
}

// Quotes are optional here: text that does not start with a quote, or that ParseQuoted rejects,
// comes back unchanged, and the parse error is dropped.
std::string Unquote(const std::string& s) {
    std::string out;
    std::string error;
    if (!s.empty() && s.front() == '"' && ParseQuoted(s, out, error)) {
        return out;
    }
    return s;
}

// Strings are returned without the quotes dump() would add, so a script can write KEY=abc. Other
// values use their JSON form: 3 gives 3, true gives true.
std::string ValueText(const nlohmann::json& v) {
    if (v.is_string()) {
        return v.get<std::string>();
    }
    return v.dump();
}

// Both stored types are compared and printed as text, so an int 5 and a string "5" look the same
// to the verbs that use this.
std::string StoredText(const KeyValueStore::StoredValue& v) {
    return v.type == KeyValueStore::StoredValue::Int ? std::to_string(v.i) : v.s;
}

// Prints one line per node, parents before children, indented two spaces a level. Inactive nodes
// are marked but their children are still listed, so hidden parts of the scene can be found too.
void PrintTree(std::ostream& out, const Node& node, int depth) {
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << node.Name();
    if (!node.IsActiveSelf()) {
        out << " (inactive)";
    }
    if (const Text* text = node.Get<Text>()) {
        out << " \"" << text->text << "\"";
    }
    out << "\n";
    for (const auto& child : node.Children()) {
        PrintTree(out, *child, depth + 1);
    }
}

// Parsers shared by several verbs.
ScenarioResult NoArguments(const std::string& rest, Args&) {
    return rest.empty() ? Ok() : Usage();
}
ScenarioResult OnePath(const std::string& rest, Args& args) {
    if (!ScenarioCommands::IsPath(rest)) {
        return Usage();
    }
    args = {rest};
    return Ok();
}
// Spaces and tabs inside the argument are refused rather than cut off, so a stray second word is
// reported and not ignored.
ScenarioResult OneWord(const std::string& rest, Args& args) {
    if (rest.empty() || rest.find_first_of(" \t") != std::string::npos) {
        return Usage();
    }
    args = {rest};
    return Ok();
}
ScenarioResult AnyText(const std::string& rest, Args& args) {
    if (rest.empty()) {
        return Usage();
    }
    args = {rest};
    return Ok();
}

// The node at the path of the running scene; null with result Failed when there is none.
Node* NodeAt(const Call& call, const std::string& path, ScenarioResult& result) {
    // result is written only when no node is found; on success the caller's value stays as it was.
    // SceneRoot() is dereferenced, so callers need a running scene.
    auto match = ScenarioCommands::ResolvePath(*call.host.SceneRoot(), path);
    if (!match.node) {
        result = ScenarioResult::Failed(match.error);
    }
    return match.node;
}

// a[0] is the event name and the rest are KEY=VALUE conditions that must all hold. Parameters the
// event has beyond those are ignored, and with no conditions the name alone decides.
bool EventMatches(const EventJournal::Entry& e, const Args& a) {
    if (e.name != a[0]) {
        return false;
    }
    for (size_t i = 1; i < a.size(); ++i) {
        // Splits at the first '=', so the value may contain more of them: expr=a=b looks for key
        // expr with value a=b.
        size_t eq = a[i].find('=');
        std::string key = a[i].substr(0, eq);
        std::string value = Unquote(a[i].substr(eq + 1));
        // The comparison is on text: level=3 matches a parameter holding the number 3 as well as
        // the string "3". A missing key, or params that are not an object, is a mismatch and not
        // an error.
        if (!e.params.is_object() || !e.params.contains(key) || ValueText(e.params[key]) != value) {
            return false;
        }
    }
    return true;
}

bool AnyEventMatches(ScenarioHost& host, const Args& a) {
    for (const auto& e : host.Events()) {
        if (EventMatches(e, a)) {
            return true;
        }
    }
    return false;
}

// --- set-up ---------------------------------------------------------------------------------

ScenarioResult ParseClock(const std::string& rest, Args& args) {
    if (!DateText::Parse(rest)) {
        return ScenarioResult::Malformed("clock needs a date-time yyyy-MM-dd HH:mm:ss, got '" +
                                         rest + "'");
    }
    // The checked text is kept, not the parsed date, because Args carries strings; RunClock parses
    // it a second time.
    args = {rest};
    return Ok();
}
ScenarioResult RunClock(const Call& call) {
    // Dereferences the parse result directly, which relies on ParseClock having accepted the same
    // text.
    call.host.SetClock(*DateText::Parse(call.args[0]));
    return Ok();
}

ScenarioResult ParseSeed(const std::string& rest, Args& args) {
    long long seed = 0;
    // The number is read as long long so that the whole uint32_t range fits; the bounds here are
    // what make the narrowing cast in RunSeed keep the value.
    if (!ScenarioCommands::ParseInt(rest, seed, 0, UINT32_MAX)) {
        return ScenarioResult::Malformed("seed needs a whole number from 0 to " +
                                         std::to_string(UINT32_MAX) + ", got '" + rest + "'");
    }
    args = {rest};
    return Ok();
}
ScenarioResult RunSeed(const Call& call) {
    long long seed = 0;
    ScenarioCommands::ParseInt(call.args[0], seed, 0, UINT32_MAX);
    call.host.Seed(static_cast<uint32_t>(seed));
    return Ok();
}

ScenarioResult ParseKvSet(const std::string& line, Args& args) {
    std::string rest = line;
    std::string key = ScenarioCommands::NextWord(rest);
    // Each NextWord takes a word off rest, so what remains after key and type is the value. A str
    // value can therefore contain spaces or be empty.
    std::string type = ScenarioCommands::NextWord(rest);
    if (key.empty() || (type != "int" && type != "str")) {
        return Usage();
    }
    long long v = 0;
    // Only int values are range-checked, against the 32-bit limits, since RunKvSet casts the
    // number to int.
    if (type == "int" && !ScenarioCommands::ParseInt(rest, v, INT32_MIN, INT32_MAX)) {
        return ScenarioResult::Malformed("kv-set " + key + " int needs a whole number from " +
                                         std::to_string(INT32_MIN) + " to " +
                                         std::to_string(INT32_MAX) + ", got '" + rest + "'");
    }
    args = {key, type, rest};
    return Ok();
}
ScenarioResult RunKvSet(const Call& call) {
    const Args& a = call.args;
    // Stays 0 and unused for a str value; the type word in a[1] picks which kind of StoredValue is
    // built.
    long long number = 0;
    if (a[1] == "int") {
        ScenarioCommands::ParseInt(a[2], number, INT32_MIN, INT32_MAX);
    }
    auto v = a[1] == "int" ? KeyValueStore::StoredValue::OfInt(static_cast<int>(number))
                           : KeyValueStore::StoredValue::OfString(a[2]);
    std::string error;
    if (!call.host.SetKv(a[0], v, error)) {
        return ScenarioResult::Failed("kv-set " + a[0] + ": " + error);
    }
    return Ok();
}

ScenarioResult ParseNet(const std::string& rest, Args& args) {
    if (rest != "on" && rest != "off") {
        return Usage();
    }
    args = {rest};
    return Ok();
}
ScenarioResult RunNet(const Call& call) {
    call.host.SetNetwork(call.args[0] == "on");
    return Ok();
}

// --- the game's run ------------------------------------------------------------------------

ScenarioResult ParseLaunch(const std::string& rest, Args& args) {
    // An empty argument passes, because the scene is optional: args then holds one empty string,
    // so RunLaunch can still read args[0].
    if (rest.find_first_of(" \t") != std::string::npos) {
        return Usage();
    }
    args = {rest};
    return Ok();
}
ScenarioResult RunLaunch(const Call& call) {
    if (call.host.IsRunning()) {
        // Launching twice is a mistake in the script, so it is Malformed, while a launch that the
        // host cannot carry out is Failed.
        return ScenarioResult::Malformed("the game is already running (use restart)");
    }
    std::string error;
    if (!call.host.Launch(call.args[0], error)) {
        return ScenarioResult::Failed("launch failed: " + error);
    }
    return Ok();
}

ScenarioResult RunRestart(const Call& call) {
    if (!call.host.IsRunning()) {
        return ScenarioResult::Malformed("restart needs a running game: launch it first");
    }
    // The running game is ended before the new launch, which names no scene. If that launch fails,
    // the old game is already gone.
    call.host.Kill();
    std::string error;
    if (!call.host.Launch({}, error)) {
        return ScenarioResult::Failed("restart failed: " + error);
    }
    return Ok();
}

ScenarioResult ParseWait(const std::string& rest, Args& args) {
    double seconds = 0;
    if (!ScenarioCommands::ParseSeconds(rest, seconds)) {
        return ScenarioCommands::SecondsExpected("wait", rest);
    }
    args = {rest};
    return Ok();
}
ScenarioResult RunWait(const Call& call) {
    // Whole frames; a remainder shorter than half a frame is dropped.
    double seconds = 0;
    ScenarioCommands::ParseSeconds(call.args[0], seconds);
    // Rounding matters as well as dividing: the float 1/60 is slightly above the true value, so 1
    // second gives about 59.999997 and truncation would run 59 frames instead of 60. 0.02 seconds
    // is 1.2 frames and runs one.
    long frames = std::lround(seconds / EngineScenarioVerbs::kFrameSeconds);
    for (long i = 0; i < frames; ++i) {
        // Asked before each frame, so a long wait ends within one frame of a stop request and
        // reports Stopped instead of success.
        if (call.host.StopRequested()) {
            return ScenarioResult::Stopped();
        }
        call.host.Frame(EngineScenarioVerbs::kFrameSeconds);
    }
    return Ok();
}

ScenarioResult RunTap(const Call& call) {
    ScenarioResult result;
    Node* node = NodeAt(call, call.args[0], result);
    return node ? ScenarioCommands::Tap(*node, call.args[0]) : result;
}

ScenarioResult RunScreenshot(const Call& call) {
    std::string error;
    if (!call.host.Screenshot(call.args[0], error)) {
        return ScenarioResult::Failed("screenshot failed: " + error);
    }
    return Ok();
}

// --- expectations --------------------------------------------------------------------------

ScenarioResult ExpectShown(const Call& call, bool wantVisible) {
    const std::string& path = call.args[0];
    auto match = ScenarioCommands::ResolvePath(*call.host.SceneRoot(), path);
    // Visibility is the node's own IsVisible() answer; a path without a single match counts as not
    // visible here, and the next check decides whether that is an error.
    bool visible = match.node && match.node->IsVisible();
    std::string expected = "expected " + path + (wantVisible ? " visible" : " hidden") + ", got ";
    // An absent node is hidden; an ambiguous path is an error either way.
    if (!match.node && (wantVisible || match.matches > 1)) {
        return ScenarioResult::Failed(expected + match.error);
    }
    if (visible != wantVisible) {
        return ScenarioResult::Failed(expected + (visible ? "visible" : "hidden"));
    }
    return Ok();
}
ScenarioResult RunExpectVisible(const Call& call) {
    return ExpectShown(call, true);
}
ScenarioResult RunExpectHidden(const Call& call) {
    return ExpectShown(call, false);
}

ScenarioResult ParseExpectText(const std::string& line, Args& args) {
    std::string rest = line;
    std::string path = ScenarioCommands::NextWord(rest);
    if (!ScenarioCommands::IsPath(path)) {
        return Usage();
    }
    std::string value;
    std::string error;
    // Quotes are required, unlike in expect kv, so leading spaces and an empty text can be written
    // without doubt about where the text starts and ends.
    if (!ParseQuoted(rest, value, error)) {
        return ScenarioResult::Malformed("expect text: " + error);
    }
    args = {path, value};
    return Ok();
}
ScenarioResult RunExpectText(const Call& call) {
    const Args& a = call.args;
    ScenarioResult result;
    Node* node = NodeAt(call, a[0], result);
    if (!node) {
        return result;
    }
    const Text* text = node->Get<Text>();
    std::string expected = "expected text \"" + a[1] + "\" at " + a[0] + ", got ";
    // A node that exists but has no Text component fails with its own message, to tell it apart
    // from a wrong path and from a differing text. The text itself must match exactly.
    if (!text) {
        return ScenarioResult::Failed(expected + "a node without text");
    }
    if (text->text != a[1]) {
        return ScenarioResult::Failed(expected + "\"" + text->text + "\"");
    }
    return Ok();
}

ScenarioResult ParseExpectKv(const std::string& line, Args& args) {
    std::string rest = line;
    std::string key = ScenarioCommands::NextWord(rest);
    // A bare empty value is a usage error; to expect an empty stored string, write "", which
    // Unquote turns into an empty text.
    if (key.empty() || rest.empty()) {
        return Usage();
    }
    args = {key, Unquote(rest)};
    return Ok();
}
ScenarioResult RunExpectKv(const Call& call) {
    const Args& a = call.args;
    auto v = call.host.GetKv(a[0]);
    std::string expected = "expected kv " + a[0] + " = " + a[1] + ", got ";
    if (!v) {
        return ScenarioResult::Failed(expected + "no such key");
    }
    // Only the text is compared, not the stored type: expect kv coins 5 passes for the int 5 and
    // for the string "5".
    if (StoredText(*v) != a[1]) {
        return ScenarioResult::Failed(expected + StoredText(*v));
    }
    return Ok();
}

ScenarioResult RunExpectNoKv(const Call& call) {
    if (auto v = call.host.GetKv(call.args[0])) {
        return ScenarioResult::Failed("expected no kv " + call.args[0] + ", got " + StoredText(*v));
    }
    return Ok();
}

ScenarioResult RunExpectScene(const Call& call) {
    if (call.host.SceneName() != call.args[0]) {
        return ScenarioResult::Failed("expected scene " + call.args[0] + ", got " +
                                      call.host.SceneName());
    }
    return Ok();
}

ScenarioResult ParseExpectEvent(const std::string& line, Args& args) {
    args = ScenarioCommands::Words(line);
    if (args.empty()) {
        return Usage();
    }
    for (size_t i = 1; i < args.size(); ++i) {
        // Each condition needs a non-empty key before its '='. KEY= is allowed and asks for an
        // empty value, while =VALUE is refused. EventMatches depends on the '=' being there.
        if (args[i].find('=') == std::string::npos || args[i].front() == '=') {
            return ScenarioResult::Malformed("expect event: '" + args[i] + "' is not KEY=VALUE");
        }
    }
    return Ok();
}
ScenarioResult RunExpectEvent(const Call& call) {
    const Args& a = call.args;
    if (AnyEventMatches(call.host, a)) {
        return Ok();
    }
    // On failure, lists the parameters of the events with the right name, so the message shows
    // whether the event never came or came with other values.
    std::string got;
    for (const auto& e : call.host.Events()) {
        if (e.name == a[0]) {
            got += " " + e.params.dump();
        }
    }
    return ScenarioResult::Failed("expected event " + a[0] +
                                  (got.empty() ? ", got none" : ", got only" + got));
}

ScenarioResult RunExpectNoEvent(const Call& call) {
    // args holds just the name, so any event of that name still in the journal fails this,
    // whatever its parameters.
    if (AnyEventMatches(call.host, call.args)) {
        return ScenarioResult::Failed("expected no event " + call.args[0] + ", got one");
    }
    return Ok();
}

ScenarioResult RunEventsClear(const Call& call) {
    // Expectations search every event the host still holds, so clearing first limits the later
    // ones to what happens afterwards.
    call.host.ClearEvents();
    return Ok();
}

// --- prints --------------------------------------------------------------------------------

ScenarioResult RunPrintText(const Call& call) {
    ScenarioResult result;
    Node* node = NodeAt(call, call.args[0], result);
    if (!node) {
        return result;
    }
    const Text* text = node->Get<Text>();
    // A node without text is printed as such and the step succeeds; only an unresolved path fails,
    // unlike in expect text.
    call.out << call.args[0] << ": " << (text ? "\"" + text->text + "\"" : "(no text)") << "\n";
    return Ok();
}

ScenarioResult RunPrintKv(const Call& call) {
    auto v = call.host.GetKv(call.args[0]);
    // An absent key is shown, not treated as a failure, so printing never decides the outcome of a
    // scenario.
    call.out << call.args[0] << " = " << (v ? StoredText(*v) : "(absent)") << "\n";
    return Ok();
}

ScenarioResult RunPrintTree(const Call& call) {
    PrintTree(call.out, *call.host.SceneRoot(), 0);
    return Ok();
}

ScenarioResult RunPrintEvents(const Call& call) {
    for (const auto& e : call.host.Events()) {
        call.out << e.time << " " << e.backend << " " << e.name << " " << e.params.dump() << "\n";
    }
    return Ok();
}

}  // namespace

void EngineScenarioVerbs::Register(ScenarioCommands& commands) {
    // Passed as the last field for verbs that act on the running scene. The runners that
    // dereference host.SceneRoot() do not test it for null, so a new verb of that kind needs this
    // flag too. Verbs without it, such as clock and kv-set, can prepare state before launch.
    constexpr bool kNeedsGame = true;
    commands.Add("clock", {"clock yyyy-MM-dd HH:mm:ss", ParseClock, RunClock});
    commands.Add("seed", {"seed N", ParseSeed, RunSeed});
    commands.Add("kv-set", {"kv-set KEY int|str VALUE", ParseKvSet, RunKvSet});
    commands.Add("net", {"net on|off", ParseNet, RunNet});
    commands.Add("launch", {"launch [SCENE]", ParseLaunch, RunLaunch});
    commands.Add("restart", {"restart", NoArguments, RunRestart});
    commands.Add("wait", {"wait SECONDS", ParseWait, RunWait});
    commands.Add("tap", {"tap @PATH", OnePath, RunTap, kNeedsGame});
    commands.Add("screenshot", {"screenshot FILE.png", AnyText, RunScreenshot, kNeedsGame});
    // In this order the usage of each group reads as the README lists it.
    commands.Add("expect visible", {"expect visible @PATH", OnePath, RunExpectVisible, kNeedsGame});
    commands.Add("expect hidden", {"expect hidden @PATH", OnePath, RunExpectHidden, kNeedsGame});
    commands.Add("expect text",
                 {"expect text @PATH \"TEXT\"", ParseExpectText, RunExpectText, kNeedsGame});
    commands.Add("expect kv", {"expect kv KEY VALUE", ParseExpectKv, RunExpectKv});
    commands.Add("expect no-kv", {"expect no-kv KEY", OneWord, RunExpectNoKv});
    commands.Add("expect scene", {"expect scene NAME", OneWord, RunExpectScene, kNeedsGame});
    commands.Add("expect event",
                 {"expect event NAME [KEY=VALUE ...]", ParseExpectEvent, RunExpectEvent});
    commands.Add("expect no-event", {"expect no-event NAME", OneWord, RunExpectNoEvent});
    commands.Add("events clear", {"events clear", NoArguments, RunEventsClear});
    commands.Add("print text", {"print text @PATH", OnePath, RunPrintText, kNeedsGame});
    commands.Add("print kv", {"print kv KEY", AnyText, RunPrintKv});
    commands.Add("print tree", {"print tree", NoArguments, RunPrintTree, kNeedsGame});
    commands.Add("print events", {"print events", NoArguments, RunPrintEvents});
}

}  // namespace manna
