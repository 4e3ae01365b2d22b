#include "engine/ScenarioRunner.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <ostream>
#include <sstream>

#include "engine/InputRouter.h"
#include "engine/Node.h"
#include "engine/ScenarioHost.h"
#include "engine/Text.h"
#include "platform/DateText.h"

namespace manna {
namespace {

using Result = ScenarioRunner::Result;
using Command = ScenarioRunner::Command;

std::string Trim(std::string_view s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) {
        return {};
    }
    size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// Splits off the first word; rest keeps everything after the separating blanks.
std::string NextWord(std::string& rest) {
    rest = Trim(rest);
    size_t space = rest.find_first_of(" \t");
    std::string word = rest.substr(0, space);
    rest = space == std::string::npos ? std::string{} : Trim(rest.substr(space));
    return word;
}

bool ParseInt(const std::string& s, long long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool ParseSeconds(const std::string& s, float& out) {
    if (s.empty()) {
        return false;
    }
    std::istringstream in(s);
    in >> out;
    return !in.fail() && in.eof() && std::isfinite(out) && out >= 0.0f;
}

// A double-quoted string with \" and \\ escapes; the rest after it must be empty.
bool ParseQuoted(const std::string& s, std::string& out, std::string& error) {
    if (s.size() < 2 || s.front() != '"') {
        error = "expected a text in double quotes";
        return false;
    }
    out.clear();
    for (size_t i = 1; i < s.size(); ++i) {
        char ch = s[i];
        if (ch == '\\' && i + 1 < s.size()) {
            char next = s[++i];
            out += next == 'n' ? '\n' : next;
        } else if (ch == '"') {
            if (!Trim(s.substr(i + 1)).empty()) {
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

std::string Unquote(const std::string& s) {
    std::string out;
    std::string error;
    if (!s.empty() && s.front() == '"' && ParseQuoted(s, out, error)) {
        return out;
    }
    return s;
}

std::string ValueText(const nlohmann::json& v) {
    if (v.is_string()) {
        return v.get<std::string>();
    }
    return v.dump();
}

std::string StoredText(const KeyValueStore::StoredValue& v) {
    return v.type == KeyValueStore::StoredValue::Int ? std::to_string(v.i) : v.s;
}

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

void CollectMatches(Node& node, const std::vector<std::string>& steps, size_t index,
                    std::vector<Node*>& out) {
    if (index == steps.size()) {
        out.push_back(&node);
        return;
    }
    std::vector<Node*> next;
    node.FindAll(steps[index], next);
    for (Node* n : next) {
        CollectMatches(*n, steps, index + 1, out);
    }
}

// Each command's words: how many fixed arguments and what they must be.
Result ParseLine(int line, const std::string& text, Command& c) {
    auto malformed = [line](const std::string& what) {
        return Result{2, "line " + std::to_string(line) + ": " + what};
    };
    std::string rest = text;
    std::string verb = NextWord(rest);
    c.line = line;
    c.args.clear();

    auto needPath = [&](const std::string& p) -> bool { return p.size() > 1 && p[0] == '@'; };

    if (verb == "clock") {
        if (!DateText::Parse(rest)) {
            return malformed("clock needs a date-time yyyy-MM-dd HH:mm:ss, got '" + rest + "'");
        }
        c.verb = verb;
        c.args = {rest};
    } else if (verb == "seed") {
        long long seed = 0;
        if (!ParseInt(rest, seed) || seed < 0 || seed > 0xFFFFFFFFLL) {
            return malformed("seed needs a whole number, got '" + rest + "'");
        }
        c.verb = verb;
        c.args = {rest};
    } else if (verb == "kv-set") {
        std::string key = NextWord(rest);
        std::string type = NextWord(rest);
        if (key.empty() || (type != "int" && type != "str")) {
            return malformed("usage: kv-set KEY int|str VALUE");
        }
        long long v = 0;
        if (type == "int" && (!ParseInt(rest, v) || v < INT32_MIN || v > INT32_MAX)) {
            return malformed("kv-set " + key + " int needs a whole number, got '" + rest + "'");
        }
        c.verb = verb;
        c.args = {key, type, rest};
    } else if (verb == "net") {
        if (rest != "on" && rest != "off") {
            return malformed("usage: net on|off");
        }
        c.verb = verb;
        c.args = {rest};
    } else if (verb == "ads") {
        std::string outcome = NextWord(rest);
        long long n = 1;
        if ((outcome != "reward" && outcome != "fail" && outcome != "close" &&
             outcome != "nofill") ||
            (!rest.empty() && (!ParseInt(rest, n) || n < 1))) {
            return malformed("usage: ads reward|fail|close|nofill [N]");
        }
        c.verb = verb;
        c.args = {outcome, std::to_string(n)};
    } else if (verb == "ads-length") {
        float s = 0;
        if (!ParseSeconds(rest, s)) {
            return malformed("usage: ads-length SECONDS");
        }
        c.verb = verb;
        c.args = {rest};
    } else if (verb == "social") {
        std::string outcome = NextWord(rest);
        if (!((outcome == "ok" && !rest.empty()) || (outcome == "cancel" && rest.empty()))) {
            return malformed("usage: social ok ID|cancel");
        }
        c.verb = verb;
        c.args = {outcome, rest};
    } else if (verb == "content-server") {
        if (rest.empty()) {
            return malformed("usage: content-server DIR");
        }
        c.verb = verb;
        c.args = {rest};
    } else if (verb == "launch") {
        if (rest.find_first_of(" \t") != std::string::npos) {
            return malformed("usage: launch [SCENE]");
        }
        c.verb = verb;
        c.args = {rest};
    } else if (verb == "restart" || (verb == "events" && rest == "clear")) {
        if (verb == "restart" && !rest.empty()) {
            return malformed("restart takes no arguments");
        }
        c.verb = verb == "events" ? "events clear" : verb;
    } else if (verb == "wait") {
        float s = 0;
        if (!ParseSeconds(rest, s)) {
            return malformed("wait needs seconds (a number ≥ 0), got '" + rest + "'");
        }
        c.verb = verb;
        c.args = {rest};
    } else if (verb == "tap") {
        if (!needPath(rest) || rest.find_first_of(" \t") != std::string::npos) {
            return malformed("usage: tap @PATH");
        }
        c.verb = verb;
        c.args = {rest};
    } else if (verb == "dialog") {
        c.verb = verb;
        for (std::string word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
            c.args.push_back(word);
        }
        if (c.args.empty()) {
            return malformed("usage: dialog NAME [ARG ...]");
        }
    } else if (verb == "tap-answer") {
        if (rest != "right" && rest != "wrong") {
            return malformed("usage: tap-answer right|wrong");
        }
        c.verb = verb;
        c.args = {rest};
    } else if (verb == "screenshot") {
        if (rest.empty()) {
            return malformed("usage: screenshot FILE.png");
        }
        c.verb = verb;
        c.args = {rest};
    } else if (verb == "expect") {
        std::string what = NextWord(rest);
        c.verb = "expect " + what;
        if (what == "visible" || what == "hidden") {
            if (!needPath(rest) || rest.find_first_of(" \t") != std::string::npos) {
                return malformed("usage: expect " + what + " @PATH");
            }
            c.args = {rest};
        } else if (what == "text") {
            std::string path = NextWord(rest);
            std::string value;
            std::string error;
            if (!needPath(path)) {
                return malformed("usage: expect text @PATH \"TEXT\"");
            }
            if (!ParseQuoted(rest, value, error)) {
                return malformed("expect text: " + error);
            }
            c.args = {path, value};
        } else if (what == "kv") {
            std::string key = NextWord(rest);
            if (key.empty() || rest.empty()) {
                return malformed("usage: expect kv KEY VALUE");
            }
            c.args = {key, Unquote(rest)};
        } else if (what == "no-kv" || what == "scene" || what == "no-event") {
            if (rest.empty() || rest.find_first_of(" \t") != std::string::npos) {
                return malformed("usage: expect " + what + (what == "scene" ? " NAME" : " KEY"));
            }
            c.args = {rest};
        } else if (what == "event") {
            std::string name = NextWord(rest);
            if (name.empty()) {
                return malformed("usage: expect event NAME [KEY=VALUE ...]");
            }
            c.args = {name};
            while (!rest.empty()) {
                std::string pair = NextWord(rest);
                if (pair.find('=') == std::string::npos || pair.front() == '=') {
                    return malformed("expect event: '" + pair + "' is not KEY=VALUE");
                }
                c.args.push_back(pair);
            }
        } else {
            return malformed("unknown expectation 'expect " + what + "'");
        }
    } else if (verb == "print") {
        std::string what = NextWord(rest);
        c.verb = "print " + what;
        if (what == "text" && needPath(rest)) {
            c.args = {rest};
        } else if (what == "kv" && !rest.empty()) {
            c.args = {rest};
        } else if ((what == "tree" || what == "events") && rest.empty()) {
        } else {
            return malformed("usage: print text @PATH | print kv KEY | print tree | print events");
        }
    } else {
        return malformed("unknown command '" + verb + "'");
    }
    return {};
}

}  // namespace

ScenarioRunner::ScenarioRunner(ScenarioHost& host, std::ostream& out) : host_(host), out_(out) {}

Result ScenarioRunner::Parse(const std::string& script, std::vector<Command>& out) {
    out.clear();
    std::istringstream in(script);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        std::string text = Trim(raw);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        Command c;
        Result r = ParseLine(line, text, c);
        if (r.status != 0) {
            return r;
        }
        out.push_back(std::move(c));
    }
    return {};
}

Result ScenarioRunner::RunFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return {2, "cannot read scenario " + file.string()};
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return RunText(buffer.str());
}

Result ScenarioRunner::RunText(const std::string& script) {
    std::vector<Command> commands;
    Result parsed = Parse(script, commands);
    if (parsed.status != 0) {
        return parsed;
    }
    for (const Command& c : commands) {
        Result r = Execute(c);
        if (r.status != 0) {
            return r;
        }
    }
    return {};
}

Result ScenarioRunner::Fail(const Command& c, const std::string& what) const {
    return {1, "line " + std::to_string(c.line) + ": " + what};
}

Result ScenarioRunner::Malformed(const Command& c, const std::string& what) const {
    return {2, "line " + std::to_string(c.line) + ": " + what};
}

bool ScenarioRunner::NeedGame(const Command& c, Result& result) const {
    if (host_.IsRunning() && host_.SceneRoot()) {
        return true;
    }
    result = Malformed(c, "'" + c.verb + "' needs a running game: launch it first");
    return false;
}

Node* ScenarioRunner::NeedNode(const Command& c, const std::string& path, Result& result) {
    if (!NeedGame(c, result)) {
        return nullptr;
    }
    std::string error;
    Node* node = ResolvePath(*host_.SceneRoot(), path, error);
    if (!node) {
        result = Fail(c, error);
    }
    return node;
}

Node* ScenarioRunner::ResolvePath(Node& root, const std::string& path, std::string& error) {
    std::vector<std::string> steps;
    std::string_view rest = std::string_view(path).substr(1);
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string step(rest.substr(0, slash));
        if (!step.empty()) {
            steps.push_back(step);
        }
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    }
    if (steps.empty()) {
        error = "empty path " + path;
        return nullptr;
    }
    std::vector<Node*> matches;
    if (root.Name() == steps[0]) {
        CollectMatches(root, steps, 1, matches);
    }
    CollectMatches(root, steps, 0, matches);
    if (matches.size() == 1) {
        return matches[0];
    }
    if (matches.empty()) {
        error = "no node " + path + " in scene " + root.Name();
        return nullptr;
    }
    std::vector<Node*> visible;
    for (Node* n : matches) {
        if (n->IsVisible()) {
            visible.push_back(n);
        }
    }
    if (visible.size() == 1) {
        return visible[0];
    }
    error = path + " matches " + std::to_string(matches.size()) + " nodes (" +
            std::to_string(visible.size()) + " visible):";
    for (Node* n : matches) {
        error += " " + n->PathName();
    }
    return nullptr;
}

Result ScenarioRunner::Execute(const Command& c) {
    Result result;
    const auto& a = c.args;
    if (c.verb == "clock") {
        host_.SetClock(*DateText::Parse(a[0]));
    } else if (c.verb == "seed") {
        host_.Seed(static_cast<uint32_t>(std::stoull(a[0])));
    } else if (c.verb == "kv-set") {
        KeyValueStore::StoredValue v = a[1] == "int"
                                           ? KeyValueStore::StoredValue::OfInt(std::stoi(a[2]))
                                           : KeyValueStore::StoredValue::OfString(a[2]);
        std::string error;
        if (!host_.SetKv(a[0], v, error)) {
            return Fail(c, "kv-set " + a[0] + ": " + error);
        }
    } else if (c.verb == "net") {
        host_.SetNetwork(a[0] == "on");
    } else if (c.verb == "ads" || c.verb == "ads-length" || c.verb == "social" ||
               c.verb == "content-server") {
        std::string error;
        if (c.verb == "ads") {
            error = host_.Ads(a[0], std::stoi(a[1]));
        } else if (c.verb == "ads-length") {
            error = host_.AdsLength(std::stof(a[0]));
        } else if (c.verb == "social") {
            error = host_.Social(a[0] == "ok", a[1]);
        } else {
            error = host_.ContentServer(a[0]);
        }
        if (!error.empty()) {
            return Malformed(c, c.verb + ": " + error);
        }
    } else if (c.verb == "launch") {
        if (host_.IsRunning()) {
            return Malformed(c, "the game is already running (use restart)");
        }
        std::string error;
        if (!host_.Launch(a[0], error)) {
            return Fail(c, "launch failed: " + error);
        }
    } else if (c.verb == "restart") {
        if (!host_.IsRunning()) {
            return Malformed(c, "restart needs a running game: launch it first");
        }
        std::string scene;
        host_.Kill();
        std::string error;
        if (!host_.Launch(scene, error)) {
            return Fail(c, "restart failed: " + error);
        }
    } else if (c.verb == "wait") {
        // Whole frames; a remainder shorter than half a frame is dropped.
        double seconds = std::stod(a[0]);
        long frames = std::lround(seconds / kFrameSeconds);
        for (long i = 0; i < frames; ++i) {
            host_.Frame(kFrameSeconds);
        }
    } else if (c.verb == "tap") {
        Node* node = NeedNode(c, a[0], result);
        if (!node) {
            return result;
        }
        std::string why = InputRouter::CheckTappable(*node);
        if (!why.empty()) {
            return Fail(c, "expected " + a[0] + " tappable, got " + why);
        }
        InputRouter::Tap(*node);
    } else if (c.verb == "dialog") {
        if (!NeedGame(c, result)) {
            return result;
        }
        std::string error = host_.ShowDialog(a[0], {a.begin() + 1, a.end()});
        if (!error.empty()) {
            return error.find("not available") != std::string::npos
                       ? Malformed(c, "dialog: " + error)
                       : Fail(c, "expected dialog " + a[0] + " shown, got " + error);
        }
    } else if (c.verb == "tap-answer") {
        if (!NeedGame(c, result)) {
            return result;
        }
        Node* node = nullptr;
        std::string error = host_.FindAnswer(a[0] == "right", node);
        if (!error.empty() && !node) {
            return error.find("not available") != std::string::npos
                       ? Malformed(c, "tap-answer: " + error)
                       : Fail(c, "expected a " + a[0] + " answer button, got " + error);
        }
        std::string why = InputRouter::CheckTappable(*node);
        if (!why.empty()) {
            return Fail(c, "expected the " + a[0] + " answer tappable, got " + why);
        }
        InputRouter::Tap(*node);
    } else if (c.verb == "expect visible" || c.verb == "expect hidden") {
        if (!NeedGame(c, result)) {
            return result;
        }
        bool wantVisible = c.verb == "expect visible";
        std::string error;
        Node* node = ResolvePath(*host_.SceneRoot(), a[0], error);
        bool visible = node && node->IsVisible();
        if (!node && wantVisible) {
            return Fail(c, "expected " + a[0] + " visible, got " + error);
        }
        if (!node && error.find("matches") != std::string::npos) {
            return Fail(c, "expected " + a[0] + " hidden, got " + error);
        }
        if (visible != wantVisible) {
            return Fail(c, "expected " + a[0] + (wantVisible ? " visible" : " hidden") + ", got " +
                               (visible ? "visible" : "hidden"));
        }
    } else if (c.verb == "expect text" || c.verb == "print text") {
        Node* node = NeedNode(c, a[0], result);
        if (!node) {
            return result;
        }
        const Text* text = node->Get<Text>();
        if (c.verb == "print text") {
            out_ << a[0] << ": " << (text ? "\"" + text->text + "\"" : "(no text)") << "\n";
        } else if (!text) {
            return Fail(c,
                        "expected text \"" + a[1] + "\" at " + a[0] + ", got a node without text");
        } else if (text->text != a[1]) {
            return Fail(
                c, "expected text \"" + a[1] + "\" at " + a[0] + ", got \"" + text->text + "\"");
        }
    } else if (c.verb == "expect kv") {
        auto v = host_.GetKv(a[0]);
        if (!v) {
            return Fail(c, "expected kv " + a[0] + " = " + a[1] + ", got no such key");
        }
        if (StoredText(*v) != a[1]) {
            return Fail(c, "expected kv " + a[0] + " = " + a[1] + ", got " + StoredText(*v));
        }
    } else if (c.verb == "expect no-kv") {
        if (auto v = host_.GetKv(a[0])) {
            return Fail(c, "expected no kv " + a[0] + ", got " + StoredText(*v));
        }
    } else if (c.verb == "print kv") {
        auto v = host_.GetKv(a[0]);
        out_ << a[0] << " = " << (v ? StoredText(*v) : "(absent)") << "\n";
    } else if (c.verb == "expect scene") {
        if (!NeedGame(c, result)) {
            return result;
        }
        if (host_.SceneName() != a[0]) {
            return Fail(c, "expected scene " + a[0] + ", got " + host_.SceneName());
        }
    } else if (c.verb == "expect event" || c.verb == "expect no-event") {
        const auto& events = host_.Events();
        bool found = false;
        for (const auto& e : events) {
            if (e.name != a[0]) {
                continue;
            }
            bool all = true;
            for (size_t i = 1; i < a.size() && all; ++i) {
                size_t eq = a[i].find('=');
                std::string key = a[i].substr(0, eq);
                std::string value = Unquote(a[i].substr(eq + 1));
                all = e.params.is_object() && e.params.contains(key) &&
                      ValueText(e.params[key]) == value;
            }
            if (all) {
                found = true;
                break;
            }
        }
        if (c.verb == "expect event" && !found) {
            std::string names;
            for (const auto& e : events) {
                if (e.name == a[0]) {
                    names += " " + e.params.dump();
                }
            }
            return Fail(c, "expected event " + a[0] +
                               (names.empty() ? ", got none" : ", got only" + names));
        }
        if (c.verb == "expect no-event" && found) {
            return Fail(c, "expected no event " + a[0] + ", got one");
        }
    } else if (c.verb == "events clear") {
        host_.ClearEvents();
    } else if (c.verb == "print tree") {
        if (!NeedGame(c, result)) {
            return result;
        }
        PrintTree(out_, *host_.SceneRoot(), 0);
    } else if (c.verb == "print events") {
        for (const auto& e : host_.Events()) {
            out_ << e.time << " " << e.backend << " " << e.name << " " << e.params.dump() << "\n";
        }
    } else if (c.verb == "screenshot") {
        if (!NeedGame(c, result)) {
            return result;
        }
        std::string error;
        if (!host_.Screenshot(a[0], error)) {
            return Fail(c, "screenshot failed: " + error);
        }
    }
    return {};
}

}  // namespace manna
