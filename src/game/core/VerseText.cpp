/*
 * Reads a flat JSON object of references and texts into a map and looks texts up by exact
 * reference. Load and Parse differ only in how they feed the reader; ReadTexts then checks the
 * result entry by entry, so one bad entry does not cost the others. A failed read still yields a
 * usable object, just without texts.
 */
#include "game/core/VerseText.h"

#include <cctype>

#include "game/core/ContentReader.h"
#include "platform/Log.h"

namespace manna {

namespace {

// Fills texts from the parsed file; every bad entry is reported by the reader.
void ReadTexts(ContentReader& reader, std::unordered_map<std::string, std::string>& texts) {
    if (!reader.Loaded()) {
        return;
    }
    const nlohmann::json& root = reader.Root();
    if (!root.is_object()) {
        reader.Fail(ContentReader::kFileField,
                    std::string("must be an object, not ") + root.type_name());
        return;
    }
    for (const auto& [ref, text] : root.items()) {
        if (!text.is_string() || text.get_ref<const std::string&>().empty()) {
            reader.Fail(ref, "must be a non-empty string");
            continue;
        }
        texts.emplace(ref, text.get<std::string>());
    }
}

}  // namespace

std::string VerseText::LanguageFile(const std::string& kind, const std::string& languageCode) {
    std::string lower;
    for (char c : languageCode) {
        // std::tolower is undefined for negative values other than EOF, which a plain char can
        // hold, hence the cast to unsigned char.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return kind + "_" + lower + ".json";
}

VerseText VerseText::Load(const std::filesystem::path& file) {
    VerseText verses;
    verses.source_ = file.filename().string();
    ContentReader reader(verses.source_);
    reader.LoadFile(file);
    ReadTexts(reader, verses.texts_);
    return verses;
}

VerseText VerseText::Parse(std::string_view text, const std::string& source) {
    VerseText verses;
    verses.source_ = source;
    ContentReader reader(source);
    reader.Parse(text);
    ReadTexts(reader, verses.texts_);
    return verses;
}

// The result refers either to an entry of texts_, which lives no longer than this object, or to
// the static empty string.
const std::string& VerseText::Find(const std::string& ref) const {
    static const std::string kNone;
    if (ref.empty()) {
        return kNone;
    }
    auto it = texts_.find(ref);
    if (it != texts_.end()) {
        return it->second;
    }
    // insert reports true only for a reference not yet in the set, which limits the warning to one
    // per reference.
    if (reported_.insert(ref).second) {
        Log::Warn("VerseText:Find", "no text for '" + ref + "' in " + source_);
    }
    return kNone;
}

}  // namespace manna
