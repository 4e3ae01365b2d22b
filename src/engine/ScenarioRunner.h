#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace manna {

class Node;
class ScenarioHost;

// Runs a scenario: one command per line, '#' starts a comment. The whole script is checked
// before the first command runs, so a malformed line fails before anything happens.
// Status 0 = every expectation held, 1 = an expectation or action failed
// ("line N: expected ..., got ..."), 2 = the script is malformed or needs something the game
// cannot do yet.
class ScenarioRunner {
public:
    struct Result {
        int status = 0;
        std::string message;  // empty on success
    };

    struct Command {
        int line = 0;
        std::string verb;               // "expect text", "kv-set", ...
        std::vector<std::string> args;  // parsed arguments
    };

    // Frame step of `wait`.
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    ScenarioRunner(ScenarioHost& host, std::ostream& out);

    Result RunFile(const std::filesystem::path& file);
    Result RunText(const std::string& script);

    // Parses a script into commands; on a malformed line returns status 2 with the message.
    static Result Parse(const std::string& script, std::vector<Command>& out);

    // Resolves "@Name/Child" in the tree: the node named Name anywhere (active or not), then
    // descendants by name at any depth; of several matches the single visible one.
    static Node* ResolvePath(Node& root, const std::string& path, std::string& error);

private:
    Result Execute(const Command& c);
    Result Fail(const Command& c, const std::string& what) const;
    Result Malformed(const Command& c, const std::string& what) const;
    Node* NeedNode(const Command& c, const std::string& path, Result& result);
    bool NeedGame(const Command& c, Result& result) const;

    ScenarioHost& host_;
    std::ostream& out_;
};

}  // namespace manna
