#include "game/profile/ProfileStore.h"

namespace manna {

bool ProfileStore::Shared(int id) const {
    // Each entry is preceded by "," or the start, so "11," does not count as "1,".
    std::string marked = "," + ShareData();
    return marked.find("," + std::to_string(id) + ",") != std::string::npos;
}

void ProfileStore::AddShared(int id) {
    keys_.SetText(kShareDataKey, ShareData() + std::to_string(id) + ",",
                  FeatureStore::kFlushedMirrored);
}

}  // namespace manna
