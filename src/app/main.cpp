/*
 * Turns the command line into one of three outcomes: a text printed at once, a headless scenario
 * run, or the game in its window. The exit status tells them apart for the calling shell: 2 for a
 * bad command line, 1 for a failed start, otherwise what the run itself returns.
 */
#include <iostream>

#include "app/App.h"
#include "app/AppScenarioHost.h"
#include "app/CommandLine.h"
#include "app/QuitSignals.h"
#include "engine/ScenarioRunner.h"
#include "game/core/SdkManager.h"
#include "game/online/DeepLink.h"
#include "platform/Log.h"

int main(int argc, char** argv) {
    // Installed first, so that a signal during start-up is recorded too.
    manna::QuitSignals::Install();
    const manna::CommandLine::Result command = manna::CommandLine::Parse(argc, argv);
    switch (command.action) {
        case manna::CommandLine::Action::Help:
            std::cout << manna::CommandLine::Help();
            return 0;
        case manna::CommandLine::Action::Version:
            std::cout << manna::CommandLine::Version() << "\n";
            return 0;
        case manna::CommandLine::Action::Fail:
            std::cerr << command.error << "\n";
            return 2;
        case manna::CommandLine::Action::Run:
            break;
    }
    const manna::LaunchOptions& launch = command.options;

    if (launch.headless) {
        // Headless output goes to stdout, so the default log level is quieter here than for the
        // windowed game.
        manna::Log::SetLevelFromEnvironment(manna::LogLevel::Warn);
        manna::AppScenarioHost host(launch.dataDir);
        host.windowWidth = launch.windowWidth;
        host.windowHeight = launch.windowHeight;
        manna::ScenarioRunner runner(host, std::cout);
        manna::ScenarioResult result = runner.RunFile(launch.script);
        if (!result.IsOk()) {
            std::cerr << launch.script << ": " << result.message << "\n";
        }
        // A signal outranks the scenario's result: SIGTERM, number 15, gives 143 even if the
        // script had passed.
        return manna::QuitSignals::Received() != 0 ? manna::QuitSignals::ExitStatus()
                                                   : result.Status();
    }

    manna::Log::SetLevelFromEnvironment(manna::LogLevel::Info);
    manna::AppOptions options;
    options.dataDir = launch.dataDir;
    options.firstScene = launch.scene;
    options.windowWidth = launch.windowWidth;
    options.windowHeight = launch.windowHeight;
    manna::App app(options);
    std::string error;
    if (!app.Start(error)) {
        std::cerr << "manna: " << error << "\n";
        return 1;
    }
    // The link is delivered after Start has succeeded, since SdkManager::instance is dereferenced
    // here.
    if (!launch.deepLink.empty()) {
        manna::DeepLink::OnDynamicLink(*manna::SdkManager::instance, launch.deepLink);
    }
    return app.Run();
}
