#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace manna {

// Renders the catalog into an audio folder, each file under a temporary name renamed into
// place.
class SoundGenerator {
public:
    // An empty text when `declared` names exactly the catalog's paths (in any order), else
    // what is missing on either side.
    static std::string CompareWithCatalog(const std::vector<std::string>& declared);
    // Writes every sound under `dir`. False with `error` set at the first file that fails.
    // `progress`, when set, is called with each path once written.
    static bool WriteAll(const std::filesystem::path& dir, std::string& error,
                         void (*progress)(const std::string& path) = nullptr);
};

}  // namespace manna
