#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/BoundedRead.h"

namespace manna {

// One record file of a content directory as the validator sees it: its text for the game's
// readers, and the parsed document for naming records in messages.
struct ContentFile {
    std::string name;                 // relative to the content directory, used in messages
    std::filesystem::path path;       // empty when the name leaves the directory
    std::optional<std::string> text;  // nullopt when the file cannot be read
    std::string error;                // why text is nullopt: "cannot be read", too large
    nlohmann::json root;              // the parsed text; null when it is not JSON
    bool json = false;                // the text parsed as JSON

    // Reads dir/name (inside dir only) with the size cap of `kind`; the JSON nests at most
    // JsonFile::kMaxDepth deep. Never throws.
    static ContentFile Load(const std::filesystem::path& dir, const std::string& name,
                            BoundedRead::Kind kind);
};

}  // namespace manna
