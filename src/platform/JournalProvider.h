#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace manna {

class Clock;
class EventJournal;

// Base of the simulated outside services: each delivery becomes one line of the event
// journal, stamped with the game clock and the backend's name; ids and tokens among the
// parameters are masked.
class JournalProvider {
public:
    JournalProvider(EventJournal& journal, const Clock& clock, std::string backend);

protected:
    void Record(const std::string& name, const nlohmann::json& params) const;

private:
    EventJournal& journal_;
    const Clock& clock_;
    std::string backend_;
};

}  // namespace manna
