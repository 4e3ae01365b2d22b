#pragma once

#include <functional>
#include <string>
#include <vector>

namespace manna {

// What `manna` was asked to do.
struct LaunchOptions {
    bool headless = false;
    std::string script;    // the scenario a headless run plays
    std::string dataDir;   // empty = the XDG data directory
    std::string scene;     // empty = the game's first scene
    std::string deepLink;  // a manna:// address the desktop opened the game with
    // --window-size: the window in screen points, or the headless output in pixels; 0 = the
    // kept or fitted window, the canvas headless.
    int windowWidth = 0;
    int windowHeight = 0;
};

// The command line of `manna`. Every option is one row of Options(): its name, the value it
// takes, its line of --help and how it sets LaunchOptions; Help() is written from the rows,
// so an option added there is parsed and documented at once. A value is given as the next
// argument or after '=' ("--data-dir DIR", "--data-dir=DIR").
class CommandLine {
public:
    static constexpr const char* kProgram = "manna";
    static constexpr const char* kLinkScheme = "manna:";

    struct Option {
        const char* name;   // "--data-dir"
        const char* value;  // the value's placeholder in --help ("DIR"); null for a switch
        const char* help;
        // Sets the option; returns the problem with the value, or "" when it is taken.
        std::function<std::string(LaunchOptions&, const std::string& value)> apply;
    };

    enum class Action { Run, Help, Version, Fail };
    struct Result {
        Action action = Action::Run;
        LaunchOptions options;
        std::string error;  // Fail: one line, "manna: ..."
    };

    static const std::vector<Option>& Options();
    // `args` without the program name.
    static Result Parse(const std::vector<std::string>& args);
    static Result Parse(int argc, const char* const* argv);

    // The usage, every option and where the game finds its files, for --help.
    static std::string Help();
    // "manna 1.0.0", for --version.
    static std::string Version();
};

}  // namespace manna
