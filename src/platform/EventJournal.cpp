/*
 * Writes events as JSON lines to a file and a memory list, and reads such files back. An open out_
 * means the file is in use; a null one means memory only, either from the start or after a failed
 * open or write. Append builds its line with ToLine, and Load takes the same fields apart again.
 */
#include "platform/EventJournal.h"

#include <optional>
#include <sstream>
#include <utility>

#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"

namespace manna {

namespace {

// Text from outside may not be valid UTF-8; replace bad bytes instead of throwing.
std::string Dump(const nlohmann::json& value) {
    // An indent of -1 gives compact output, and JSON escapes newlines inside strings, so one entry
    // always stays on one line.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

EventJournal::EventJournal(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) {
        return;
    }
    if (file_.has_parent_path()) {
        FileSystem::MakeDirs(file_.parent_path());
    }
    // Append mode keeps the lines of earlier runs.
    out_ = std::fopen(file_.c_str(), "ab");
    if (out_ == nullptr) {
        Log::Error("EventJournal:Open",
                   "cannot open " + file_.string() + "; events kept in memory");
    }
}

EventJournal::~EventJournal() {
    if (out_ != nullptr) {
        std::fclose(out_);
    }
}

void EventJournal::Append(const std::string& time, const std::string& backend,
                          const std::string& name, const nlohmann::json& params) {
    // Null params become an empty object, so the file and the memory list both hold {} for an
    // event without parameters.
    Entry entry{time, backend, name, params.is_null() ? nlohmann::json::object() : params};
    if (out_ != nullptr) {
        const std::string line = ToLine(entry) + "\n";
        // The flush is checked as well because fwrite may only fill the buffer; a full disk can
        // show up first at fflush.
        if (std::fwrite(line.data(), 1, line.size(), out_) != line.size() ||
            std::fflush(out_) != 0) {
            Log::Error("EventJournal:Append",
                       "cannot write " + file_.string() + "; events kept in memory");
            // Closing and clearing out_ makes later calls skip the file, so a broken disk logs one
            // error instead of one per event, and the destructor does not close it twice.
            std::fclose(out_);
            out_ = nullptr;
        }
    }
    // Reached whether or not the write worked, and only after ToLine has read the entry, since
    // this moves it.
    entries_.push_back(std::move(entry));
}

std::string EventJournal::ToLine(const Entry& entry) {
    // Built by hand to keep the field order fixed (nlohmann::json sorts keys).
    std::string line = "{\"time\":";
    line += Dump(entry.time);
    line += ",\"backend\":";
    line += Dump(entry.backend);
    line += ",\"name\":";
    line += Dump(entry.name);
    line += ",\"params\":";
    line += Dump(entry.params);
    line += '}';
    return line;
}

std::vector<EventJournal::Entry> EventJournal::Load(const std::filesystem::path& file) {
    std::vector<Entry> entries;
    std::string error;
    const auto bytes = BoundedRead::File(file, BoundedRead::Kind::Journal, error);
    if (!bytes) {
        return entries;
    }
    std::istringstream in(*bytes);
    std::string line;
    while (std::getline(in, line)) {
        // A line that does not parse becomes a null value and fails the object test, so a
        // half-written last line costs only itself.
        const nlohmann::json value = JsonFile::Parse(line, error).value_or(nlohmann::json());
        if (!value.is_object()) {
            continue;
        }
        auto text = [&value](const char* key) -> std::optional<std::string> {
            auto it = value.find(key);
            if (it == value.end() || !it->is_string()) {
                return std::nullopt;
            }
            return it->get<std::string>();
        };
        // The name is the one required field. A time or backend that is missing or not a string
        // loads as empty text, and params are taken as they stand.
        const auto name = text("name");
        if (!name) {
            continue;
        }
        Entry entry;
        entry.time = text("time").value_or("");
        entry.backend = text("backend").value_or("");
        entry.name = *name;
        auto params = value.find("params");
        entry.params = params != value.end() ? *params : nlohmann::json::object();
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace manna
