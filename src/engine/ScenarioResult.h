#pragma once

#include <string>
#include <utility>

namespace manna {

// What a scenario, one of its lines or one command came to. The kind decides the exit
// status; the message is for the person reading it.
struct ScenarioResult {
    enum class Kind {
        Ok,            // status 0
        Failed,        // an expectation or action did not hold: status 1
        Malformed,     // the script is wrong: status 2
        NotAvailable,  // the script needs something the game cannot do yet: status 2
    };

    Kind kind = Kind::Ok;
    std::string message;  // empty when Ok

    bool IsOk() const { return kind == Kind::Ok; }
    int Status() const {
        switch (kind) {
            case Kind::Ok:
                return 0;
            case Kind::Failed:
                return 1;
            case Kind::Malformed:
            case Kind::NotAvailable:
                break;
        }
        return 2;
    }

    static ScenarioResult Ok() { return {}; }
    static ScenarioResult Failed(std::string message) { return {Kind::Failed, std::move(message)}; }
    static ScenarioResult Malformed(std::string message) {
        return {Kind::Malformed, std::move(message)};
    }
    // The run ended early because the process was asked to quit.
    static ScenarioResult Stopped() { return Failed("stopped: the process was asked to quit"); }
    static ScenarioResult NotAvailable(std::string message) {
        return {Kind::NotAvailable, std::move(message)};
    }
};

}  // namespace manna
