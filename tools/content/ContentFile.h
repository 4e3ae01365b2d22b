#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace manna {

// One record file of a content directory as the validator sees it: its text for the game's
// readers, and the parsed document for naming records in messages.
struct ContentFile {
    std::string name;                 // relative to the content directory, used in messages
    std::filesystem::path path;       // empty when the name leaves the directory
    std::optional<std::string> text;  // nullopt when the file cannot be read
    nlohmann::json root;              // the parsed text; null when it is not JSON
    bool json = false;                // the text parsed as JSON

    // Reads dir/name (inside dir only). Never throws.
    static ContentFile Load(const std::filesystem::path& dir, const std::string& name);
};

}  // namespace manna
