#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/KeyValueStore.h"

namespace manna {

// The in-memory half of every KeyValueStore: current values plus, for each key changed since
// the last commit, the value it had then. That is enough to commit only what changed and to
// revert to the committed state.
class KeyValueCache {
public:
    using StoredValue = KeyValueStore::StoredValue;
    // A pending change: the key and its current value (nullopt = deleted).
    using Change = std::pair<std::string, std::optional<StoredValue>>;

    const StoredValue* Find(const std::string& key) const;
    void Set(const std::string& key, StoredValue value);
    void Erase(const std::string& key);
    void EraseAll();
    std::vector<std::string> Keys() const;
    size_t Size() const { return values_.size(); }

    // Loads a committed value (no pending change is recorded).
    void Load(const std::string& key, StoredValue value);

    bool HasChanges() const { return !original_.empty(); }
    std::vector<Change> Changes() const;
    // The changes are now committed.
    void MarkCommitted() { original_.clear(); }
    // Restores every changed key to its committed value.
    void Revert();

private:
    void Remember(const std::string& key);

    std::unordered_map<std::string, StoredValue> values_;
    std::unordered_map<std::string, std::optional<StoredValue>> original_;
};

}  // namespace manna
