#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/App.h"
#include "app/AppScenarioHost.h"
#include "app/QuitSignals.h"
#include "engine/ScenarioRunner.h"
#include "platform/Log.h"

namespace {

void Usage(std::ostream& out) {
    out << "usage: manna [--data-dir DIR] [--scene NAME]\n"
           "       manna --headless --script FILE [--data-dir DIR]\n";
}

}  // namespace

int main(int argc, char** argv) {
    manna::QuitSignals::Install();
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::string scene;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::cerr << "manna: " << arg << " needs a value\n";
                return false;
            }
            out = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--script") {
            if (!value(script)) {
                return 2;
            }
        } else if (arg == "--data-dir") {
            if (!value(dataDir)) {
                return 2;
            }
        } else if (arg == "--scene") {
            if (!value(scene)) {
                return 2;
            }
        } else if (arg == "--help" || arg == "-h") {
            Usage(std::cout);
            return 0;
        } else {
            std::cerr << "manna: unknown option " << arg << "\n";
            Usage(std::cerr);
            return 2;
        }
    }

    if (headless) {
        if (script.empty()) {
            std::cerr << "manna: --headless needs --script FILE\n";
            return 2;
        }
        manna::Log::SetLevel(manna::LogLevel::Warn);
        manna::AppScenarioHost host(dataDir);
        manna::ScenarioRunner runner(host, std::cout);
        manna::ScenarioResult result = runner.RunFile(script);
        if (!result.IsOk()) {
            std::cerr << script << ": " << result.message << "\n";
        }
        return manna::QuitSignals::Received() != 0 ? manna::QuitSignals::ExitStatus()
                                                   : result.Status();
    }

    manna::AppOptions options;
    options.dataDir = dataDir;
    options.firstScene = scene;
    manna::App app(options);
    std::string error;
    if (!app.Start(error)) {
        std::cerr << "manna: " << error << "\n";
        return 1;
    }
    return app.Run();
}
