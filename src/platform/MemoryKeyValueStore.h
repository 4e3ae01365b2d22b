#pragma once

#include "platform/CachedKeyValueStore.h"

namespace manna {

// KeyValueStore kept in memory only. Flush() commits to the in-memory committed state, so
// DiscardUnflushed() behaves as with the real store.
class MemoryKeyValueStore : public CachedKeyValueStore {
protected:
    bool Commit(const std::vector<KeyValueCache::Change>& changes) override;
};

}  // namespace manna
