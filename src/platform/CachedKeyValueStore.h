#pragma once

#include <vector>

#include "platform/KeyValueCache.h"
#include "platform/KeyValueStore.h"

namespace manna {

// A KeyValueStore that serves every read and write from memory and hands the changed keys to
// Commit() on Flush. Subclasses decide where committed changes go.
class CachedKeyValueStore : public KeyValueStore {
public:
    int GetInt(const std::string& key, int def = 0) const override;
    void SetInt(const std::string& key, int value) override;
    std::string GetString(const std::string& key, const std::string& def = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Flush() override;
    void DiscardUnflushed() override;
    std::vector<std::string> Keys() const override;
    std::optional<StoredValue> Get(const std::string& key) const override;

    // True when sets are waiting for a Flush.
    bool HasUnflushed() const { return cache_.HasChanges(); }

protected:
    // Makes the changes durable; on false they stay pending and the next Flush retries.
    virtual bool Commit(const std::vector<KeyValueCache::Change>& changes) = 0;

    KeyValueCache cache_;
};

}  // namespace manna
