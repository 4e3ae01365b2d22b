#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>

namespace manna {

// Opens the DejaVu families by name and pixel size and keeps them open. "sans", "serif" and
// "mono" map to DejaVuSans, DejaVuSerif and DejaVuSansMono (regular or bold); an unknown
// family falls back to sans. A font that cannot be opened is logged once and reads as null,
// so texts in it draw nothing.
class FontCache {
public:
    // Font directory: MANNA_FONT_DIR when set, else the system DejaVu directory.
    FontCache();
    explicit FontCache(std::filesystem::path fontDir);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // px is the em size in output pixels (clamped to 1..kMaxPixels).
    TTF_Font* Get(std::string_view family, int px, bool bold);

    const std::filesystem::path& Directory() const { return dir_; }
    static std::filesystem::path DefaultDirectory();
    // File name of a family, e.g. ("serif", true) -> "DejaVuSerif-Bold.ttf"; empty if unknown.
    static std::string FileName(std::string_view family, bool bold);

    static constexpr int kMaxPixels = 1024;

private:
    std::filesystem::path dir_;
    std::map<std::tuple<std::string, int, bool>, TTF_Font*, std::less<>> fonts_;
    std::set<std::string, std::less<>> failed_;  // files that could not be opened
    std::set<std::string, std::less<>> unknownFamilies_;
};

}  // namespace manna
