/*
 * Reads typed values from the key store and returns a fallback when a key is absent or holds the
 * wrong type. An absent key falls back silently; a wrong type is also passed to ReportUnreadable.
 */
#include "game/challenge/ChallengeStore.h"

#include <optional>

#include "platform/KeyValueStore.h"
#include "platform/Log.h"

namespace manna {

int ChallengeStore::Int(const char* key, int def) const {
    std::optional<KeyValueStore::StoredValue> stored = keys_.Store().Get(key);
    if (stored && stored->type != KeyValueStore::StoredValue::Int) {
        ReportUnreadable(key, "reading " + std::to_string(def));
        return def;
    }
    return stored ? stored->i : def;
}

std::string ChallengeStore::Text(const char* key) const {
    std::optional<KeyValueStore::StoredValue> stored = keys_.Store().Get(key);
    if (stored && stored->type != KeyValueStore::StoredValue::String) {
        ReportUnreadable(key, "reading it as empty");
        return {};
    }
    return stored ? stored->s : std::string();
}

void ChallengeStore::ReportUnreadable(const std::string& key, const std::string& what) const {
    // insert gives false for a key already in the set, so a value that is read often, or is
    // damaged again after a rewrite, is logged once in this object's life.
    if (!reported_.insert(key).second) {
        return;
    }
    std::optional<KeyValueStore::StoredValue> stored = keys_.Store().Get(key);
    std::string value = !stored ? "nothing"
                        : stored->type == KeyValueStore::StoredValue::Int
                            ? std::to_string(stored->i)
                            : "'" + stored->s + "'";
    Log::Error("ChallengeStore:Read", "cannot read '" + key + "' = " + value + "; " + what);
}

}  // namespace manna
