/*
 * Runs a scenario script against a host in two passes. RunText first parses the whole script into
 * commands, so a bad last line stops it before the first command has had any effect, and then
 * executes them in order until one fails or a stop is requested. Results that are not Ok carry the
 * script line they came from.
 */
#include "engine/ScenarioRunner.h"

#include <optional>
#include <sstream>

#include "engine/EngineScenarioVerbs.h"
#include "engine/ScenarioHost.h"
#include "platform/BoundedRead.h"

namespace manna {
namespace {

ScenarioResult AtLine(int line, ScenarioResult result) {
    if (!result.IsOk()) {
        result.message = "line " + std::to_string(line) + ": " + result.message;
    }
    return result;
}

}  // namespace

// The host registers after the engine, so a host verb with the same name as an engine verb
// replaces it.
ScenarioRunner::ScenarioRunner(ScenarioHost& host, std::ostream& out) : host_(host), out_(out) {
    EngineScenarioVerbs::Register(commands_);
    host_.RegisterCommands(commands_);
}

ScenarioResult ScenarioRunner::Parse(const std::string& script, std::vector<Command>& out) const {
    out.clear();
    std::istringstream in(script);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        ++line;
        std::string text = ScenarioCommands::Trim(raw);
        if (text.empty() || text[0] == '#') {
            continue;
        }
        Command c;
        c.line = line;
        ScenarioResult parsed = commands_.Parse(text, c.verb, c.args);
        if (!parsed.IsOk()) {
            return AtLine(line, std::move(parsed));
        }
        out.push_back(std::move(c));
    }
    return {};
}

ScenarioResult ScenarioRunner::RunFile(const std::filesystem::path& file) {
    std::string error;
    std::optional<std::string> text = BoundedRead::File(file, BoundedRead::Kind::Script, error);
    if (!text) {
        // A file that cannot be read counts as a malformed script, so its status is 2 and no line
        // is named.
        return ScenarioResult::Malformed("scenario " + file.string() + " " + error);
    }
    return RunText(*text);
}

ScenarioResult ScenarioRunner::RunText(const std::string& script) {
    std::vector<Command> commands;
    ScenarioResult parsed = Parse(script, commands);
    if (!parsed.IsOk()) {
        return parsed;
    }
    for (const Command& c : commands) {
        if (host_.StopRequested()) {
            // Names the command that was about to run, not the last one that finished.
            return AtLine(c.line, ScenarioResult::Stopped());
        }
        ScenarioResult r = Execute(c);
        if (!r.IsOk()) {
            return r;
        }
    }
    return {};
}

ScenarioResult ScenarioRunner::Execute(const Command& c) {
    const ScenarioCommands::Command* command = commands_.Find(c.verb);
    // Checked here and not while parsing, because an earlier command may launch or kill the game.
    // The lookup needs no null check: c comes from Parse, which accepts only registered verbs.
    if (command->needsGame && !(host_.IsRunning() && host_.SceneRoot())) {
        return AtLine(c.line, ScenarioResult::Malformed("'" + c.verb +
                                                        "' needs a running game: launch it first"));
    }
    return AtLine(c.line, command->run({host_, out_, c.args}));
}

}  // namespace manna
