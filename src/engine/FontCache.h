#pragma once

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace manna {

// Opens the DejaVu families by name and pixel size and keeps them open. "sans", "serif" and
// "mono" map to DejaVuSans, DejaVuSerif and DejaVuSansMono (regular or bold); an unknown
// family falls back to sans. A font that cannot be opened is logged once and reads as null,
// so texts in it draw nothing.
//
// Each family draws through a stack of faces, chosen per glyph: the family's own face, then
// the other DejaVu faces of the same weight, then those of the other weight. A character none
// of them has is drawn as its compatibility form when a face has that (the full-width "！"
// as "!"), and only otherwise as the own face's missing-glyph box.
class FontCache {
public:
    // Font directory: MANNA_FONT_DIR when set, else the system DejaVu directory.
    FontCache();
    explicit FontCache(std::filesystem::path fontDir);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // A face and the code point it draws for a character of the text.
    struct Glyph {
        TTF_Font* face = nullptr;
        char32_t codepoint = 0;
    };

    // The faces of one family, weight and size in the order they are asked for a glyph;
    // fallback faces are opened on first need.
    class Stack {
    public:
        // The family's own face (line metrics, empty lines); null when it cannot be opened.
        TTF_Font* Primary();
        // The face that draws cp: see the class comment. Null face only when no face of the
        // stack opens.
        Glyph Find(char32_t cp);
        // Whether Find(cp) draws a real glyph rather than a missing-glyph box.
        bool Covers(char32_t cp);

    private:
        friend class FontCache;
        TTF_Font* Face(size_t i);

        FontCache* cache_ = nullptr;
        int px_ = 0;
        std::vector<std::string> files_;  // own file first
        std::vector<TTF_Font*> faces_;    // opened so far, in the order of files_
    };

    // px is the em size in output pixels (clamped to 1..kMaxPixels). The stack lives as long
    // as the cache.
    Stack& StackOf(std::string_view family, int px, bool bold);
    // The family's own face; the same as StackOf(...).Primary().
    TTF_Font* Get(std::string_view family, int px, bool bold);

    const std::filesystem::path& Directory() const { return dir_; }
    static std::filesystem::path DefaultDirectory();
    // File name of a family, e.g. ("serif", true) -> "DejaVuSerif-Bold.ttf"; empty if unknown.
    static std::string FileName(std::string_view family, bool bold);
    // The families texts are drawn in.
    static const std::vector<std::string>& Families();
    // The compatibility form of a character that the faces lack: the full-width forms of
    // ASCII ("！" -> "!") and the ideographic space, comma and full stop; 0 when it has none.
    static char32_t CompatibleForm(char32_t cp);

    static constexpr int kMaxPixels = 1024;

private:
    TTF_Font* Open(const std::string& file, int px);

    std::filesystem::path dir_;
    std::map<std::tuple<std::string, int, bool>, Stack, std::less<>> stacks_;
    std::map<std::pair<std::string, int>, TTF_Font*, std::less<>> fonts_;  // (file, px)
    std::set<std::string, std::less<>> failed_;  // files that could not be opened
    std::set<std::string, std::less<>> unknownFamilies_;
};

}  // namespace manna
