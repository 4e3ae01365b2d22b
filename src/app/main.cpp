#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/App.h"
#include "app/AppScenarioHost.h"
#include "app/QuitSignals.h"
#include "engine/ScenarioRunner.h"
#include "engine/WindowGeometry.h"
#include "platform/Log.h"

namespace {

void Usage(std::ostream& out) {
    out << "usage: manna [--data-dir DIR] [--scene NAME] [--window-size WxH]\n"
           "       manna --headless --script FILE [--data-dir DIR] [--window-size WxH]\n";
}

}  // namespace

int main(int argc, char** argv) {
    manna::QuitSignals::Install();
    bool headless = false;
    std::string script;
    std::string dataDir;
    std::string scene;
    int windowWidth = 0;  // 0: the kept or fitted window, the canvas headless
    int windowHeight = 0;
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
        } else if (arg == "--window-size") {
            std::string size;
            if (!value(size)) {
                return 2;
            }
            auto parsed = manna::WindowGeometry::ParseSize(size);
            if (!parsed) {
                std::cerr << "manna: --window-size needs WIDTHxHEIGHT, as 1280x720\n";
                return 2;
            }
            windowWidth = parsed->first;
            windowHeight = parsed->second;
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
        manna::Log::SetLevelFromEnvironment(manna::LogLevel::Warn);
        manna::AppScenarioHost host(dataDir);
        host.windowWidth = windowWidth;
        host.windowHeight = windowHeight;
        manna::ScenarioRunner runner(host, std::cout);
        manna::ScenarioResult result = runner.RunFile(script);
        if (!result.IsOk()) {
            std::cerr << script << ": " << result.message << "\n";
        }
        return manna::QuitSignals::Received() != 0 ? manna::QuitSignals::ExitStatus()
                                                   : result.Status();
    }

    manna::Log::SetLevelFromEnvironment(manna::LogLevel::Info);
    manna::AppOptions options;
    options.dataDir = dataDir;
    options.firstScene = scene;
    options.windowWidth = windowWidth;
    options.windowHeight = windowHeight;
    manna::App app(options);
    std::string error;
    if (!app.Start(error)) {
        std::cerr << "manna: " << error << "\n";
        return 1;
    }
    return app.Run();
}
