/*
 * Converts the faith tree's id lists to and from separated text, and decides for each text write
 * whether it is flushed at once. A list joined with a separator such as "," reads back unchanged.
 */
#include "game/faith/FaithStore.h"

#include <charconv>
#include <cstring>

namespace manna {

const std::vector<const char*>& FaithStore::DailyTaskKeys() {
    static const std::vector<const char*> keys = {
        kOnlineTimeKey,   kOnlineProgressKey,       kOnlineStatusKey,
        kDailyChapterKey, kDailyChapterProgressKey, kDailyChapterStatusKey,
        kDailyPropKey,    kDailyPropProgressKey,    kDailyPropStatusKey,
    };
    return keys;
}

void FaithStore::SetText(const char* key, const std::string& value) {
    // The collection is rewritten at every card; the store's next flush is soon enough.
    bool flush = std::strcmp(key, kCardsUnlockedKey) != 0;
    keys_.SetText(key, value, flush ? FeatureStore::kFlushed : FeatureStore::kKept);
}

std::vector<int> FaithStore::BuildListFromString(const std::string& values, char sep, int* bad) {
    std::vector<int> out;
    size_t start = 0;
    // The bound is inclusive so that a trailing separator ends cleanly: "5001," gives 5001, then
    // an empty piece at 5, which is skipped, and start 6 ends the loop. An empty text gives an
    // empty list.
    while (start <= values.size()) {
        size_t end = values.find(sep, start);
        if (end == std::string::npos) {
            end = values.size();
        }
        if (end > start) {
            int n = 0;
            const char* first = values.data() + start;
            const char* last = values.data() + end;
            auto [ptr, ec] = std::from_chars(first, last, n);
            // Both tests are needed: from_chars stops at the first non-digit without an error, so
            // "12x" yields 12 but leaves ptr short of last. A number too big for int sets ec.
            if (ec == std::errc() && ptr == last) {
                out.push_back(n);
            } else if (bad) {
                ++*bad;
            }
        }
        start = end + 1;
    }
    return out;
}

std::string FaithStore::BuildStringFromCollection(const std::vector<int>& values, char sep) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            out += sep;
        }
        out += std::to_string(values[i]);
    }
    return out;
}

}  // namespace manna
