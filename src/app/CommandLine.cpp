/*
 * Turns the program's arguments into a Result: what to do, the launch options, or a one-line
 * error. A single table of options drives both parsing and the help text, so an entry added there
 * shows up in both. Parse goes from left to right and stops at the first problem or at a request
 * for help or the version; rules that join several options are checked after the last argument.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <optional>
#include <sstream>

#include "engine/WindowGeometry.h"

namespace manna {

namespace {

// "--data-dir DIR", as --help shows it.
std::string Shown(const CommandLine::Option& option) {
    // A null value marks a flag, which is shown by its name alone, as "--headless".
    return option.value ? std::string(option.name) + " " + option.value : option.name;
}

// Starts from a fresh Result, so none of the options read before the problem reach the caller.
CommandLine::Result Failed(const std::string& problem) {
    CommandLine::Result result;
    result.action = CommandLine::Action::Fail;
    result.error = std::string(CommandLine::kProgram) + ": " + problem + " (see " +
                   CommandLine::kProgram + " --help)";
    return result;
}

}  // namespace

const std::vector<CommandLine::Option>& CommandLine::Options() {
    // Each entry holds the name, the value's placeholder (null for a flag), the help text and a
    // function that stores the value. That function returns an empty string on success, or the
    // problem in words, which Parse puts after the option's name.
    static const std::vector<Option> options = {
        {"--data-dir", "DIR", "keep the player's data in DIR instead of $XDG_DATA_HOME/manna",
         [](LaunchOptions& o, const std::string& v) {
             o.dataDir = v;
             return std::string();
         }},
        {"--scene", "NAME", "start in scene NAME (Start, Main) instead of the home screen",
         [](LaunchOptions& o, const std::string& v) {
             o.scene = v;
             return std::string();
         }},
        {"--headless", nullptr, "run without a window, playing the scenario of --script",
         [](LaunchOptions& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"--script", "FILE", "the scenario a headless run plays (see the README)",
         [](LaunchOptions& o, const std::string& v) {
             o.script = v;
             return std::string();
         }},
        {"--window-size", "WxH",
         "open the window at W x H points (headless: screenshots of W x H pixels)",
         [](LaunchOptions& o, const std::string& v) {
             // The options change only after the size has parsed: "1280x720" stores 1280 and 720,
             // while a bad size leaves both as they were.
             auto parsed = WindowGeometry::ParseSize(v);
             if (!parsed) {
                 return std::string("needs WIDTHxHEIGHT, as 1280x720");
             }
             o.windowWidth = parsed->first;
             o.windowHeight = parsed->second;
             return std::string();
         }},
    };
    return options;
}

CommandLine::Result CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program's own name; an argc of 0 gives an empty list.
    for (int i = 1; i < argc; ++i) {
        args.emplace_back(argv[i]);
    }
    return Parse(args);
}

CommandLine::Result CommandLine::Parse(const std::vector<std::string>& args) {
    Result result;
    LaunchOptions& options = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Returns before the checks at the end, so "--headless --help" shows the help. An earlier
        // mistake still wins: "--nope --help" fails on "--nope".
        if (arg == "--help" || arg == "-h") {
            result.action = Action::Help;
            return result;
        }
        if (arg == "--version") {
            result.action = Action::Version;
            return result;
        }
        // Anything without a leading dash must be a link, so an empty argument is refused here,
        // while a lone "-" goes on and fails as an unknown option.
        if (!arg.starts_with("-")) {
            if (!arg.starts_with(kLinkScheme)) {
                return Failed("unexpected argument '" + arg + "'");
            }
            if (!options.deepLink.empty()) {
                return Failed("more than one address given");
            }
            options.deepLink = arg;
            continue;
        }
        std::string name = arg;
        std::optional<std::string> value;
        // Splits at the first equals sign, so "--data-dir=a=b" gives the value "a=b". Only names
        // with two dashes are split; "-x=1" is looked up whole.
        if (size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string::npos) {
            name = arg.substr(0, equals);
            value = arg.substr(equals + 1);
        }
        const auto& table = Options();
        auto option = std::find_if(table.begin(), table.end(),
                                   [&](const Option& o) { return name == o.name; });
        if (option == table.end()) {
            return Failed("unknown option '" + name + "'");
        }
        // An empty value counts as given, so "--headless=" is refused just as "--headless=yes" is.
        if (!option->value && value) {
            return Failed(name + " takes no value");
        }
        if (option->value && !value) {
            if (i + 1 >= args.size()) {
                return Failed(name + " needs a value (" + Shown(*option) + ")");
            }
            // Advancing i keeps the loop from reading the value as an argument of its own. The
            // next argument is taken whatever it looks like, even "--help". With "--data-dir=" the
            // value is present but empty, and nothing more is consumed.
            value = args[++i];
        }
        // Flags get an empty string, which they ignore. A repeated option overwrites the earlier
        // value, so the last one counts.
        if (std::string problem = option->apply(options, value.value_or("")); !problem.empty()) {
            return Failed(name + ": " + problem);
        }
    }
    // Checked after the loop so that the order of the two options does not matter. An empty
    // "--script=" counts as no script.
    if (options.headless && options.script.empty()) {
        return Failed("--headless needs --script FILE");
    }
    if (!options.headless && !options.script.empty()) {
        return Failed("--script plays only in a --headless run");
    }
    return result;
}

std::string CommandLine::Help() {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const Option& option : Options()) {
        rows.emplace_back(Shown(option), option.help);
    }
    rows.emplace_back("-h, --help", "show this help and exit");
    rows.emplace_back("--version", "show the version and exit");
    // The widest first column sets where the help texts begin. "--window-size WxH" has 17
    // characters and gets 2 spaces, "--headless" has 10 and gets 17 - 10 + 2 = 9. Because width is
    // the maximum over all rows, the unsigned subtraction cannot wrap, so every row must be added
    // before this loop.
    size_t width = 0;
    for (const auto& row : rows) {
        width = std::max(width, row.first.size());
    }
    std::ostringstream out;
    out << "Usage: manna [OPTION]... [manna://ADDRESS]\n"
           "   or: manna --headless --script FILE [OPTION]...\n"
           "Manna, a Bible trivia game: answer questions in chapters against the clock.\n\n";
    for (const auto& [shown, help] : rows) {
        out << "  " << shown << std::string(width - shown.size() + 2, ' ') << help << "\n";
    }
    out << "\nThe game's files are read from $MANNA_DATA_DIR when it is set, else from\n"
           "../share/manna beside the program's directory, else from the build tree.\n";
    return out.str();
}

std::string CommandLine::Version() {
    return std::string(kProgram) + " " + MANNA_VERSION;
}

}  // namespace manna
