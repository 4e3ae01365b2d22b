/*
 * Keeps a pointer to each object in CountryList with its place in the file, and answers typed
 * lookups on it without copying the record. The pointers go into the ContentFile given to the
 * constructor, so that file must outlive the index and stay unchanged.
 */
#include "tools/content/CountryIndex.h"

#include "game/core/ContentReader.h"

namespace manna {

std::optional<int> CountryIndex::Entry::Int(const char* key) const {
    auto it = value->find(key);
    int out = 0;
    if (it == value->end() || !ContentReader::IntValue(*it, out)) {
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> CountryIndex::Entry::String(const char* key) const {
    auto it = value->find(key);
    if (it == value->end() || !it->is_string()) {
        return std::nullopt;
    }
    return it->get<std::string>();
}

bool CountryIndex::Entry::Flag(const char* key) const {
    auto it = value->find(key);
    return it != value->end() && it->is_boolean() && it->get<bool>();
}

std::vector<std::string> CountryIndex::Entry::Strings(const char* key) const {
    std::vector<std::string> out;
    auto it = value->find(key);
    if (it == value->end() || !it->is_array()) {
        return out;
    }
    for (const nlohmann::json& v : *it) {
        // A wrong-typed element becomes an empty string instead of being dropped, so out[i] still
        // matches element i of the JSON array.
        out.push_back(v.is_string() ? v.get<std::string>() : std::string());
    }
    return out;
}

CountryIndex::CountryIndex(const ContentFile& file) {
    if (!file.root.is_object()) {
        return;
    }
    auto list = file.root.find("CountryList");
    if (list == file.root.end() || !list->is_array()) {
        return;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& value = (*list)[i];
        // Entries that are not objects are left out, but i still counts them: with a number at 0,
        // the first entry is "CountryList[1]".
        if (value.is_object()) {
            entries_.push_back({i, "CountryList[" + std::to_string(i) + "]", &value});
        }
    }
}

}  // namespace manna
