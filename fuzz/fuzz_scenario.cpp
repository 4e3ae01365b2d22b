// The scenario parser, with every verb the game registers, on any script. A script is parsed
// whole before anything runs, so this is all a malformed script can reach.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "app/AppScenarioHost.h"
#include "engine/ScenarioRunner.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    manna::Log::SetStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static manna::AppScenarioHost host{{}};
    static manna::ScenarioRunner runner(host, std::cout);
    const std::string script(reinterpret_cast<const char*>(data), size);
    std::vector<manna::ScenarioRunner::Command> commands;
    manna::ScenarioResult result = runner.Parse(script, commands);
    if (!result.IsOk() && result.Status() != 2) {
        __builtin_trap();  // a script that does not parse is malformed (status 2)
    }
    return 0;
}
