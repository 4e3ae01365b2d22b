/*
 * Reads the two name lists from a JSON file or text. Load and Parse both end in Read, which
 * reports problems through the error list and still returns a config.
 */
#include "game/core/NameConfig.h"

#include "game/core/ContentReader.h"

namespace manna {

namespace {

NameConfig Read(ContentReader& reader, std::vector<std::string>* errors) {
    NameConfig config;
    if (!reader.Loaded()) {
        // already reported by the reader
    } else if (!reader.Root().is_object()) {
        reader.Fail(ContentReader::kFileField, "must be an object");
    } else {
        // The lists sit directly in the root object, so the root itself is read as the record,
        // once it is known to be an object.
        ContentReader::Record root(reader, reader.Root(), "");
        // A minimum of 0 makes an empty list valid.
        root.StringList("BoyNameList", config.BoyNameList, 0, 10000, true);
        root.StringList("GirlNameList", config.GirlNameList, 0, 10000, true);
    }
    // Runs on all three paths, so a failed load reaches the caller's errors too.
    reader.AppendErrorsTo(errors);
    return config;
}

}  // namespace

NameConfig NameConfig::Load(const std::filesystem::path& file, std::vector<std::string>* errors) {
    ContentReader reader(file.filename().string());
    reader.LoadFile(file);
    return Read(reader, errors);
}

NameConfig NameConfig::Parse(std::string_view text, const std::string& source,
                             std::vector<std::string>* errors) {
    ContentReader reader(source);
    reader.Parse(text);
    return Read(reader, errors);
}

}  // namespace manna
