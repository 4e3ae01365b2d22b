/*
 * Keeps the table of scenario verbs, turns a script line into a verb with checked arguments, and
 * offers helpers to the parsers and actions behind those verbs. Parse picks the verb, then hands
 * the remaining words to that verb's own parser; the action is run later by the caller, which
 * looks it up with Find. The map serves lookups, while a separate list remembers registration
 * order for usage messages. The remaining helpers split words, check numbers, resolve node paths
 * and tap nodes.
 */
#include "engine/ScenarioCommands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

#include "engine/InputRouter.h"
#include "engine/Node.h"

namespace manna {
namespace {

// Walks the path one name per level of recursion: index is the next step to match, and a node
// reached with no steps left is a result. Called with index 1 on a one-step path, it therefore
// adds the starting node itself.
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

}  // namespace

void ScenarioCommands::Add(const std::string& verb, Command command) {
    // A verb registered again keeps its first place in order_, so GroupUsage does not list it
    // twice.
    if (commands_.find(verb) == commands_.end()) {
        order_.push_back(verb);
    }
    commands_[verb] = std::move(command);
}

void ScenarioCommands::AddNotAvailable(const std::string& verb, const std::string& what) {
    std::string message = verb + ": " + what + " is not available yet";
    // The parser itself returns NotAvailable, so the script is turned down while it is being
    // parsed. The action gives the same answer should it be run directly.
    Add(verb, {.usage = verb,
               .parse = [message](const std::string&,
                                  Args&) { return ScenarioResult::NotAvailable(message); },
               .run = [message](const Call&) { return ScenarioResult::NotAvailable(message); }});
}

const ScenarioCommands::Command* ScenarioCommands::Find(const std::string& verb) const {
    auto it = commands_.find(verb);
    return it == commands_.end() ? nullptr : &it->second;
}

std::string ScenarioCommands::GroupUsage(const std::string& word) const {
    std::string usage;
    for (const std::string& verb : order_) {
        // The space after the word keeps "expect" from matching a verb such as "expected".
        if (verb.size() > word.size() && verb.compare(0, word.size(), word) == 0 &&
            verb[word.size()] == ' ') {
            usage += (usage.empty() ? "" : " | ") + commands_.at(verb).usage;
        }
    }
    return usage;
}

ScenarioResult ScenarioCommands::Parse(const std::string& line, std::string& verb,
                                       Args& args) const {
    args.clear();
    std::string rest = line;
    std::string first = NextWord(rest);
    std::string afterSecond = rest;
    std::string second = NextWord(afterSecond);
    // A two-word verb first, so "expect text" is not taken for a verb "expect".
    verb = first + " " + second;
    // For "expect text hi" the pair "expect text" is looked up and, if found, the parser gets
    // "hi". For "tap @A" the pair "tap @A" is not a verb, so "tap" is tried and its parser gets
    // "@A". Joining with one space makes extra blanks between the two words harmless.
    const Command* command = second.empty() ? nullptr : Find(verb);
    if (command) {
        rest = afterSecond;
    } else {
        verb = first;
        command = Find(verb);
    }
    if (!command) {
        std::string usage = GroupUsage(first);
        return ScenarioResult::Malformed(usage.empty() ? "unknown command '" + first + "'"
                                                       : "usage: " + usage);
    }
    ScenarioResult parsed = command->parse(rest, args);
    if (parsed.kind == ScenarioResult::Kind::Malformed && parsed.message.empty()) {
        parsed.message = "usage: " + command->usage;
    }
    return parsed;
}

std::string ScenarioCommands::Trim(const std::string& text) {
    size_t b = text.find_first_not_of(" \t\r");
    if (b == std::string::npos) {
        return {};
    }
    size_t e = text.find_last_not_of(" \t\r");
    return text.substr(b, e - b + 1);
}

std::string ScenarioCommands::NextWord(std::string& rest) {
    // When nothing but blanks is left the word comes out empty, which is what ends the loop in
    // Words.
    rest = Trim(rest);
    size_t space = rest.find_first_of(" \t");
    std::string word = rest.substr(0, space);
    rest = space == std::string::npos ? std::string{} : Trim(rest.substr(space));
    return word;
}

ScenarioCommands::Args ScenarioCommands::Words(const std::string& text) {
    Args words;
    std::string rest = text;
    for (std::string word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        words.push_back(word);
    }
    return words;
}

bool ScenarioCommands::ParseInt(const std::string& text, long long& out, long long min,
                                long long max) {
    long long value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On failure out keeps its old value. The check on p refuses trailing characters, as in "12x",
    // and ec reports a number too large for long long.
    if (ec != std::errc() || p != text.data() + text.size() || text.empty() || value < min ||
        value > max) {
        return false;
    }
    out = value;
    return true;
}

bool ScenarioCommands::ParseNumber(const std::string& text, double& out, double min, double max) {
    double value = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", and a NaN would slip through the range tests because
    // its comparisons are false. The last test refuses nonzero values below the smallest normal
    // float, so a value does not turn into 0 when narrowed to float.
    if (ec != std::errc() || p != text.data() + text.size() || text.empty() ||
        !std::isfinite(value) || value < min || value > max ||
        (value != 0 && std::fabs(value) < std::numeric_limits<float>::min())) {
        return false;
    }
    out = value;
    return true;
}

bool ScenarioCommands::ParseSeconds(const std::string& text, double& out) {
    return ParseNumber(text, out, 0, kMaxSeconds);
}

bool ScenarioCommands::ParseSeconds(const std::string& text, float& out) {
    double seconds = 0;
    if (!ParseSeconds(text, seconds)) {
        return false;
    }
    out = static_cast<float>(seconds);
    return true;
}

ScenarioResult ScenarioCommands::SecondsExpected(const std::string& verb, const std::string& text) {
    // The cast makes std::to_string print 86400 rather than 86400.000000.
    return ScenarioResult::Malformed(verb + " needs seconds (a number from 0 to " +
                                     std::to_string(static_cast<long long>(kMaxSeconds)) +
                                     "), got '" + text + "'");
}

bool ScenarioCommands::IsPath(const std::string& text) {
    return text.size() > 1 && text[0] == '@' && text.find_first_of(" \t") == std::string::npos;
}

ScenarioCommands::PathMatch ScenarioCommands::ResolvePath(Node& root, const std::string& path) {
    PathMatch result;
    std::vector<std::string> steps;
    // Drops the leading '@' without looking at it; an empty path would make substr throw, so the
    // path should have passed IsPath. Empty steps are skipped, so "@A//B/" gives A and B, while
    // "@/" passes IsPath but ends as an empty path.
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
        result.error = "empty path " + path;
        return result;
    }
    std::vector<Node*> matches;
    // The root may itself be the first name of the path, in which case matching goes on from the
    // second step.
    if (root.Name() == steps[0]) {
        CollectMatches(root, steps, 1, matches);
    }
    CollectMatches(root, steps, 0, matches);
    result.matches = matches.size();
    // A single match is taken even when it is not visible; visibility only decides between
    // several. With three matches of which one is visible, that node is returned and matches stays
    // 3.
    if (matches.size() == 1) {
        result.node = matches[0];
        return result;
    }
    if (matches.empty()) {
        result.error = "no node " + path + " in scene " + root.Name();
        return result;
    }
    std::vector<Node*> visible;
    std::copy_if(matches.begin(), matches.end(), std::back_inserter(visible),
                 [](Node* n) { return n->IsVisible(); });
    if (visible.size() == 1) {
        result.node = visible[0];
        return result;
    }
    result.error = path + " matches " + std::to_string(matches.size()) + " nodes (" +
                   std::to_string(visible.size()) + " visible):";
    for (Node* n : matches) {
        result.error += " " + n->PathName();
    }
    return result;
}

ScenarioResult ScenarioCommands::Tap(Node& node, const std::string& what) {
    // An empty reason means the node can be tapped; otherwise the reason goes into the message and
    // no tap is sent.
    std::string why = InputRouter::CheckTappable(node);
    if (!why.empty()) {
        return ScenarioResult::Failed("expected " + what + " tappable, got " + why);
    }
    InputRouter::Tap(node);
    return ScenarioResult::Ok();
}

}  // namespace manna
