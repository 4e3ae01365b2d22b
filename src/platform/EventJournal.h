#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace manna {

// The analytics log: one JSON object per line,
//   {"time":...,"backend":...,"name":...,"params":{...}}
// appended (and flushed) to a file, and kept in memory for tests and the debug overlay.
// Used from the main thread only.
class EventJournal {
public:
    struct Entry {
        std::string time;
        std::string backend;
        std::string name;
        nlohmann::json params;
    };

    // An empty path keeps the journal in memory only. A file that cannot be opened is logged
    // once and the journal carries on in memory.
    explicit EventJournal(std::filesystem::path file);
    ~EventJournal();
    EventJournal(const EventJournal&) = delete;
    EventJournal& operator=(const EventJournal&) = delete;

    void Append(const std::string& time, const std::string& backend, const std::string& name,
                const nlohmann::json& params);
    // Entries appended since the last Clear().
    const std::vector<Entry>& Entries() const { return entries_; }
    // Clears the memory list only; the file keeps every line.
    void Clear() { entries_.clear(); }

    const std::filesystem::path& File() const { return file_; }

    // The JSON line Append writes for an entry (without the newline).
    static std::string ToLine(const Entry& entry);
    // Reads a journal file back; lines that are not journal entries are skipped.
    static std::vector<Entry> Load(const std::filesystem::path& file);

private:
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    std::vector<Entry> entries_;
};

}  // namespace manna
