#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/content/ContentFile.h"

namespace manna {

// The records of a countries.json document by position, for the checks that span records
// and for the files they name. The Country reader has already checked (and reported) each
// field's type; these accessors yield only values of the expected type.
class CountryIndex {
public:
    // Name of the country records file in a content directory.
    static constexpr const char* kFileName = "countries.json";

    struct Entry {
        size_t index = 0;
        std::string path;  // "CountryList[1]"
        const nlohmann::json* value = nullptr;

        std::optional<int> Int(const char* key) const;
        // The text of a string field; nullopt when absent or of another type.
        std::optional<std::string> String(const char* key) const;
        bool Flag(const char* key) const;
        std::vector<std::string> Strings(const char* key) const;
    };

    explicit CountryIndex(const ContentFile& file);

    // Entries that are JSON objects, in file order.
    const std::vector<Entry>& Entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace manna
