/*
 * Builds the key of a gift's flag: id 2 gives "collectgift2state".
 */
#include "game/collection/CollectionStore.h"

namespace manna {

std::string CollectionStore::GiftKey(int id) {
    return kGiftKeyPrefix + std::to_string(id) + kGiftKeySuffix;
}

}  // namespace manna
