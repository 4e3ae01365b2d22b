/*
 * Maps the typed store calls onto one in-memory cache, where changes gather until Flush commits
 * them or DiscardUnflushed drops them.
 */
#include "platform/CachedKeyValueStore.h"

namespace manna {

int CachedKeyValueStore::GetInt(const std::string& key, int def) const {
    const StoredValue* value = cache_.Find(key);
    // Types are not converted: after SetString with "7", GetInt returns def.
    return value != nullptr && value->type == StoredValue::Int ? value->i : def;
}

void CachedKeyValueStore::SetInt(const std::string& key, int value) {
    cache_.Set(key, StoredValue::OfInt(value));
}

std::string CachedKeyValueStore::GetString(const std::string& key, const std::string& def) const {
    const StoredValue* value = cache_.Find(key);
    return value != nullptr && value->type == StoredValue::String ? value->s : def;
}

void CachedKeyValueStore::SetString(const std::string& key, const std::string& value) {
    cache_.Set(key, StoredValue::OfString(value));
}

// Ignores the type, so this can be true for a key whose GetInt still gives the default.
bool CachedKeyValueStore::HasKey(const std::string& key) const {
    return cache_.Find(key) != nullptr;
}

void CachedKeyValueStore::DeleteKey(const std::string& key) {
    cache_.Erase(key);
}

void CachedKeyValueStore::DeleteAll() {
    cache_.EraseAll();
}

void CachedKeyValueStore::Flush() {
    // Without changes the subclass's Commit is not called at all.
    if (!cache_.HasChanges()) {
        return;
    }
    if (Commit(cache_.Changes())) {
        cache_.MarkCommitted();
    }
}

void CachedKeyValueStore::DiscardUnflushed() {
    cache_.Revert();
}

std::vector<std::string> CachedKeyValueStore::Keys() const {
    return cache_.Keys();
}

std::optional<KeyValueStore::StoredValue> CachedKeyValueStore::Get(const std::string& key) const {
    const StoredValue* value = cache_.Find(key);
    // Hands out a copy, which later changes to the cache do not touch.
    return value == nullptr ? std::nullopt : std::optional(*value);
}

}  // namespace manna
