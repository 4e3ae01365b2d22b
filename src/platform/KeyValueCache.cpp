/*
 * Holds the current values in one map and, in a second, what each changed key held at the last
 * commit. Set, Erase and EraseAll call Remember before they touch a value; Changes compares the
 * two maps, and Revert copies the second back over the first.
 */
#include "platform/KeyValueCache.h"

#include <algorithm>

namespace manna {

// The pointer leads into the map: it is valid until the key is erased, and a later Set changes the
// value it shows.
const KeyValueCache::StoredValue* KeyValueCache::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void KeyValueCache::Remember(const std::string& key) {
    // Only the first change since a commit counts: with 1 committed, setting 2 and then 3 must
    // still remember 1.
    if (original_.contains(key)) {
        return;
    }
    auto it = values_.find(key);
    // nullopt records that the key did not exist, so Revert knows to erase it.
    original_.emplace(key, it == values_.end() ? std::nullopt : std::optional(it->second));
}

void KeyValueCache::Set(const std::string& key, StoredValue value) {
    Remember(key);
    values_.insert_or_assign(key, std::move(value));
}

void KeyValueCache::Erase(const std::string& key) {
    if (!values_.contains(key)) {
        return;
    }
    Remember(key);
    values_.erase(key);
}

void KeyValueCache::EraseAll() {
    // Remember changes only original_, so walking values_ here is sound.
    for (const auto& entry : values_) {
        Remember(entry.first);
    }
    values_.clear();
}

std::vector<std::string> KeyValueCache::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& entry : values_) {
        keys.push_back(entry.first);
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

void KeyValueCache::Load(const std::string& key, StoredValue value) {
    values_.insert_or_assign(key, std::move(value));
}

std::vector<KeyValueCache::Change> KeyValueCache::Changes() const {
    std::vector<Change> changes;
    changes.reserve(original_.size());
    for (const auto& entry : original_) {
        // The same holds for a key that was added and erased again: it was absent and still is.
        // Changes can therefore be empty while HasChanges is true.
        auto it = values_.find(entry.first);
        // A key set back to its committed value needs no write.
        if (it == values_.end() ? !entry.second.has_value()
                                : entry.second.has_value() && *entry.second == it->second) {
            continue;
        }
        changes.emplace_back(entry.first,
                             it == values_.end() ? std::nullopt : std::optional(it->second));
    }
    std::sort(changes.begin(), changes.end(),
              [](const Change& a, const Change& b) { return a.first < b.first; });
    return changes;
}

void KeyValueCache::Revert() {
    for (auto& entry : original_) {
        if (entry.second.has_value()) {
            values_.insert_or_assign(entry.first, std::move(*entry.second));
        } else {
            values_.erase(entry.first);
        }
    }
    original_.clear();
}

}  // namespace manna
