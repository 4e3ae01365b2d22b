/*
 * Finds characters that the game's fonts cannot draw in the string values of a JSON document.
 * Check first makes sure each family opens in both weights, then a Walker goes down through arrays
 * and objects, building the path as it goes. Each string is decoded into code points, and these
 * are tested against the font stacks of the context's shared FontCache.
 */
#include "tools/content/FontCoverageRules.h"

#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "engine/FontCache.h"
#include "engine/Utf8.h"

namespace manna {

namespace {

// Any size will do: coverage does not depend on it.
constexpr int kProbePixels = 16;

std::string CodePointName(char32_t cp) {
    char buffer[16];
    // At least four hex digits are written, so 0x41 gives "U+0041 'A'". A 32-bit value needs at
    // most eight, which fits the buffer with the prefix and the terminator.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    std::string name = buffer;
    name += " '";
    Utf8::Append(name, cp);
    return name + "'";
}

class Walker {
public:
    Walker(ValidationContext& context, const ContentFile& file, FontCache& fonts)
        : context_(context), file_(file), fonts_(fonts) {}

    void Walk(const nlohmann::json& value, const std::string& path) {
        if (value.is_string()) {
            CheckText(value.get_ref<const std::string&>(), path);
        } else if (value.is_array()) {
            for (size_t i = 0; i < value.size(); ++i) {
                Walk(value[i], path + "[" + std::to_string(i) + "]");
            }
        } else if (value.is_object()) {
            for (const auto& [key, member] : value.items()) {
                // The root path is empty, so the first key gets no leading dot: a text may end up
                // as "List[0].Tips". Keys themselves are not checked, only their values.
                Walk(member, path.empty() ? key : path + "." + key);
            }
        }
    }

private:
    void CheckText(std::string_view text, const std::string& path) {
        std::set<char32_t> reported;
        size_t at = 0;
        while (at < text.size()) {
            // Next moves `at` forward, which is what ends the loop; the continue below relies on
            // it.
            char32_t cp = Utf8::Next(text, at);
            if (cp < 0x20 || cp == 0x7F || reported.contains(cp) || Covered(cp)) {
                continue;
            }
            reported.insert(cp);
            context_.ReportPath(file_, path.empty() ? "(text)" : path,
                                "has " + CodePointName(cp) + ", which no font of the game draws");
        }
    }

    bool Covered(char32_t cp) {
        for (const std::string& family : FontCache::Families()) {
            for (bool bold : {false, true}) {
                // One stack lacking the character is enough to fail it, because the walker does
                // not know which family or weight a text will be drawn in.
                if (!fonts_.StackOf(family, kProbePixels, bold).Covers(cp)) {
                    return false;
                }
            }
        }
        return true;
    }

    ValidationContext& context_;
    const ContentFile& file_;
    FontCache& fonts_;
};

}  // namespace

void FontCoverageRules::Check(ValidationContext& context, const ContentFile& file) {
    if (!file.json) {
        return;  // the file's own rule reports that it is not JSON
    }
    FontCache& fonts = context.Fonts();
    for (const std::string& family : FontCache::Families()) {
        for (bool bold : {false, true}) {
            if (!fonts.StackOf(family, kProbePixels, bold).Primary()) {
                // Made only to carry a name, so that the problem appears under the font's path and
                // not under the content file being checked.
                ContentFile fontFile;
                fontFile.name = (fonts.Directory() / FontCache::FileName(family, bold)).string();
                context.Report(fontFile, "", "", "cannot be opened (the fonts texts are drawn in)");
                return;
            }
        }
    }
    Walker(context, file, fonts).Walk(file.root, "");
}

}  // namespace manna
