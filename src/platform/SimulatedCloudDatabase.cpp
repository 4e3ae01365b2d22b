/*
 * Keeps one JSON tree in memory, addressed by slash-separated paths, and writes it out whole after
 * an accepted write when a file was given. Write changes the tree before it returns, while Read
 * takes its value at once and hands it over later through the main thread queue. Waiting callbacks
 * sit in a list held by shared pointer, so the destructor can end them as cancelled and a queued
 * task can tell that the database is gone.
 */
#include "platform/SimulatedCloudDatabase.h"

#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/SecretMask.h"

namespace manna {

namespace {

// The value as the journal shows it: the push token masked.
nlohmann::json Shown(const std::string& path, const nlohmann::json& value) {
    // The slash is part of the test: a/token matches, while a/mytoken and a bare token do not.
    bool isToken = path.size() >= 6 && path.compare(path.size() - 6, 6, "/token") == 0;
    if (isToken && value.is_string()) {
        return SecretMask::Id(value.get<std::string>());
    }
    if (value.is_object() && value.contains("token") && value["token"].is_string()) {
        // Masks a copy, because the caller still stores the real value in the tree.
        nlohmann::json shown = value;
        shown["token"] = SecretMask::Id(value["token"].get<std::string>());
        return shown;
    }
    return value;
}

}  // namespace

SimulatedCloudDatabase::SimulatedCloudDatabase(EventJournal& journal, const Clock& clock,
                                               MainThreadQueue& queue, std::filesystem::path file)
    : JournalProvider(journal, clock, "clouddb"), queue_(queue), file_(std::move(file)) {
    // A missing file is the normal first start, so the tree stays an empty object and nothing is
    // logged.
    if (file_.empty() || !FileSystem::Exists(file_)) {
        return;
    }
    std::string error;
    std::optional<std::string> text = BoundedRead::File(file_, BoundedRead::Kind::Journal, error);
    std::optional<nlohmann::json> doc = text ? JsonFile::Parse(*text, error) : std::nullopt;
    if (doc && doc->is_object()) {
        tree_ = std::move(*doc);
    } else {
        Log::Warn("SimulatedCloudDatabase:Load", file_.filename().string() + ": " + error);
    }
}

SimulatedCloudDatabase::~SimulatedCloudDatabase() {
    // The list is emptied before the callbacks run, so a task still in the queue finds no slot and
    // cannot end the same read twice.
    std::vector<ReadDone> pending = std::move(*pending_);
    pending_->clear();
    for (ReadDone& done : pending) {
        if (done) {
            done(Ending::Cancelled, nullptr);
        }
    }
}

// Splits at each slash: a/b gives a and b. An empty path gives one empty key, and a trailing slash
// adds an empty last key.
std::vector<std::string> SimulatedCloudDatabase::Keys(const std::string& path) {
    std::vector<std::string> keys;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        keys.push_back(path.substr(start, slash == std::string::npos ? slash : slash - start));
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return keys;
}

// An invalid path, a missing key and a step into a scalar all give null, the same as a stored
// null.
nlohmann::json SimulatedCloudDatabase::At(const std::string& path) const {
    if (!IsValidPath(path)) {
        return nullptr;
    }
    const nlohmann::json* node = &tree_;
    for (const std::string& key : Keys(path)) {
        if (!node->is_object() || !node->contains(key)) {
            return nullptr;
        }
        node = &(*node)[key];
    }
    return *node;
}

void SimulatedCloudDatabase::Read(const std::string& path, ReadDone done) {
    bool ok = !readFails && IsValidPath(path);
    Record("read", {{"path", SecretMask::Path(path)}, {"result", ok ? "ok" : "failed"}});
    // The value is copied now, so a Write made before the callback runs does not change what this
    // read delivers.
    nlohmann::json value = ok ? At(path) : nlohmann::json();
    // The index is how the queued task finds its callback again. Used slots are set to null and
    // not erased, which would shift the indexes of reads still waiting.
    size_t index = pending_->size();
    pending_->push_back(std::move(done));
    std::weak_ptr<std::vector<ReadDone>> weak = pending_;
    queue_.Post([weak, index, ok, value = std::move(value)]() mutable {
        auto pending = weak.lock();
        if (!pending || index >= pending->size() || !(*pending)[index]) {
            return;
        }
        // Taken out of the list before the call, since the callback may start another Read and the
        // push_back can move the list's storage.
        ReadDone ended = std::move((*pending)[index]);
        (*pending)[index] = nullptr;
        ended(ok ? Ending::Done : Ending::Failed, std::move(value));
    });
}

void SimulatedCloudDatabase::Write(const std::string& path, const nlohmann::ordered_json& value) {
    if (!IsValidPath(path)) {
        Log::Warn("SimulatedCloudDatabase:Write", "refused the path " + SecretMask::Path(path));
        return;
    }
    nlohmann::json plain = value;
    Record("set", {{"path", SecretMask::Path(path)}, {"value", Shown(path, plain)}});
    // Keys under a scalar replace it, as a realtime database does.
    nlohmann::json* node = &tree_;
    // Missing keys appear as null and become objects on the next round: writing a/b to an empty
    // tree makes a null, turns it into an object, then adds b.
    for (const std::string& key : Keys(path)) {
        if (!node->is_object()) {
            *node = nlohmann::json::object();
        }
        node = &(*node)[key];
    }
    *node = std::move(plain);
    if (!file_.empty() && !FileSystem::WriteFileAtomic(file_, tree_.dump(), 0600)) {
        Log::Warn("SimulatedCloudDatabase:Write", "kept in memory only");
    }
}

}  // namespace manna
