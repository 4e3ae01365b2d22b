#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "engine/ScenarioResult.h"

namespace manna {

class Node;
class ScenarioHost;

// The verbs a scenario can use, each with the parser that checks its line (the runner parses
// the whole script before the first command runs) and the action that runs it. The engine
// registers its own verbs (EngineScenarioVerbs); every feature registers the verbs of what
// it owns, so the runner knows no game verb by name.
//
// A verb is one word ("tap") or two ("expect text"). Two-word verbs with the same first word
// form a group: a line that starts with the group's word but names none of its verbs is told
// the usage of the whole group.
class ScenarioCommands {
public:
    using Args = std::vector<std::string>;

    // What an action gets: the host it drives, where `print` writes, and the arguments its
    // parser made of the line.
    struct Call {
        ScenarioHost& host;
        std::ostream& out;
        const Args& args;
    };

    // Checks the words after the verb (trimmed) and fills args. Returns Ok, Malformed with
    // the reason (an empty reason stands for "usage: USAGE"), or NotAvailable.
    using Parser = std::function<ScenarioResult(const std::string& rest, Args& args)>;
    // Ok, or Failed ("expected ..., got ...") or Malformed with the reason.
    using Action = std::function<ScenarioResult(const Call& call)>;

    struct Command {
        std::string usage;  // the verb and its arguments: "tap @PATH"
        Parser parse;
        Action run;
        // Refused as malformed while no game runs: "'tap' needs a running game: launch it
        // first". The action can then count on host.SceneRoot().
        bool needsGame = false;
    };

    // Registering a verb again replaces it.
    void Add(const std::string& verb, Command command);
    // A verb whose service is not built yet: a line using it is NotAvailable ("VERB: WHAT is
    // not available yet") when the script is parsed, before anything runs.
    void AddNotAvailable(const std::string& verb, const std::string& what);

    // Parses one line (trimmed, not a comment) into its verb and arguments; Malformed with
    // the reason, without a line number, when it does not parse.
    ScenarioResult Parse(const std::string& line, std::string& verb, Args& args) const;
    // Null when no such verb is registered.
    const Command* Find(const std::string& verb) const;

    // --- helpers for parsers ---------------------------------------------------------------
    // Blanks (spaces, tabs, CR) off both ends.
    static std::string Trim(const std::string& text);
    // Splits off the first word of rest; rest keeps what follows the separating blanks.
    static std::string NextWord(std::string& rest);
    // Every word of text.
    static Args Words(const std::string& text);
    // Checked numbers: the whole text is the number (no blanks, no '+'), within its range;
    // they never throw. Parsers check their arguments with them and actions read the checked
    // text back with them, so an action never meets a number its parser refused.
    // A whole number from min to max.
    static bool ParseInt(const std::string& text, long long& out,
                         long long min = std::numeric_limits<long long>::min(),
                         long long max = std::numeric_limits<long long>::max());
    // A finite number from min to max; refused too when it is not 0 but too close to 0 to
    // be held as a float (1e-51).
    static bool ParseNumber(const std::string& text, double& out, double min, double max);
    // The largest count of goods a scenario pays at once: beyond any reward of the game, and
    // far enough from the int range that sums of them do not overflow.
    static constexpr long long kMaxCount = 1000000;
    // Seconds of game time: a number from 0 to kMaxSeconds.
    static constexpr double kMaxSeconds = 24 * 60 * 60;
    static bool ParseSeconds(const std::string& text, double& out);
    static bool ParseSeconds(const std::string& text, float& out);
    // Malformed "VERB needs seconds (a number from 0 to 86400), got 'TEXT'".
    static ScenarioResult SecondsExpected(const std::string& verb, const std::string& text);
    // "@Name/Child/..." as one word.
    static bool IsPath(const std::string& text);

    // --- helpers for actions ---------------------------------------------------------------
    struct PathMatch {
        Node* node = nullptr;  // the node meant, or null
        size_t matches = 0;    // how many nodes the path names
        std::string error;     // why node is null: none matches, or several and not one visible
    };
    // Resolves "@Name/Child" in the tree: the node named Name anywhere (active or not), then
    // descendants by name at any depth; of several matches the single visible one.
    static PathMatch ResolvePath(Node& root, const std::string& path);
    // Clicks the node's button when it is tappable; otherwise Failed "expected WHAT tappable,
    // got REASON" (see InputRouter::CheckTappable).
    static ScenarioResult Tap(Node& node, const std::string& what);

private:
    // The usage of every verb of the group `word`, in registration order, joined by " | ";
    // empty when no verb starts with it.
    std::string GroupUsage(const std::string& word) const;

    std::map<std::string, Command> commands_;
    std::vector<std::string> order_;  // verbs in registration order
};

}  // namespace manna
