#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "engine/ScenarioCommands.h"
#include "engine/ScenarioResult.h"

namespace manna {

class ScenarioHost;

// Runs a scenario: one command per line, '#' starts a comment. The whole script is checked
// before the first command runs, so a malformed line fails before anything happens.
// Status 0 = every expectation held, 1 = an expectation or action failed
// ("line N: expected ..., got ..."), 2 = the script is malformed or needs something the game
// cannot do yet.
//
// The verbs come from a command table: the engine's own, then those the host registers for
// the game's features.
class ScenarioRunner {
public:
    struct Command {
        int line = 0;
        std::string verb;             // "expect text", "kv-set", ...
        ScenarioCommands::Args args;  // parsed arguments
    };

    ScenarioRunner(ScenarioHost& host, std::ostream& out);

    ScenarioResult RunFile(const std::filesystem::path& file);
    ScenarioResult RunText(const std::string& script);

    // Parses a script into commands; the first line that does not parse gives its result.
    ScenarioResult Parse(const std::string& script, std::vector<Command>& out) const;

    // The verb table: the engine's verbs and the host's. A test may add its own.
    ScenarioCommands& Commands() { return commands_; }

private:
    ScenarioResult Execute(const Command& c);

    ScenarioHost& host_;
    std::ostream& out_;
    ScenarioCommands commands_;
};

}  // namespace manna
