#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/CloudDatabase.h"
#include "platform/JournalProvider.h"

namespace manna {

class MainThreadQueue;

// The cloud database on the desktop without a server: the tree lives in a file of the data
// directory (so a record made at one start is found at the next), and every read and write
// is a line of the event journal as backend "clouddb" (`read path=...`, `set path=...
// value=...`), the player id and the push token masked.
class SimulatedCloudDatabase : public CloudDatabase, private JournalProvider {
public:
    // file empty: the tree is kept in memory only.
    SimulatedCloudDatabase(EventJournal& journal, const Clock& clock, MainThreadQueue& queue,
                           std::filesystem::path file);
    ~SimulatedCloudDatabase() override;
    SimulatedCloudDatabase(const SimulatedCloudDatabase&) = delete;
    SimulatedCloudDatabase& operator=(const SimulatedCloudDatabase&) = delete;

    void Read(const std::string& path, ReadDone done) override;
    void Write(const std::string& path, const nlohmann::ordered_json& value) override;

    // The value at the path; null when none.
    nlohmann::json At(const std::string& path) const;
    // Reads fail while set.
    bool readFails = false;

private:
    static std::vector<std::string> Keys(const std::string& path);

    MainThreadQueue& queue_;
    std::filesystem::path file_;
    nlohmann::json tree_ = nlohmann::json::object();
    std::shared_ptr<std::vector<ReadDone>> pending_ = std::make_shared<std::vector<ReadDone>>();
};

}  // namespace manna
