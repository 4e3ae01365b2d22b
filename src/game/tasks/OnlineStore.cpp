/*
 * Builds the collected-mark key of a step, such as onlinereward0collectstate for step 0.
 */
#include "game/tasks/OnlineStore.h"

namespace manna {

std::string OnlineStore::CollectKey(int i) {
    return "onlinereward" + std::to_string(i) + "collectstate";
}

}  // namespace manna
