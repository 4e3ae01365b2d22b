/*
 * Reports each commit as successful without writing the changes anywhere.
 */
#include "platform/MemoryKeyValueStore.h"

namespace manna {

bool MemoryKeyValueStore::Commit(const std::vector<KeyValueCache::Change>& /*changes*/) {
    return true;
}

}  // namespace manna
