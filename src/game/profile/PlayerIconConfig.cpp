/*
 * Reads the avatar table from a file or from text in memory. Both entry points prepare a
 * ContentReader and share FromReader, which builds the list and passes on the reader's errors.
 */
#include "game/profile/PlayerIconConfig.h"

#include "game/core/ContentReader.h"

namespace manna {

namespace {

constexpr const char* kFile = "PlayerIconConfig.json";

PlayerIconConfig FromReader(ContentReader& reader, std::vector<std::string>* errors) {
    PlayerIconConfig config;
    config.PlayerIcons = reader.ReadList<PlayerIconInfo>(
        "PlayerIcons", [](ContentReader::Record& r, PlayerIconInfo& info) {
            r.Int("Id", info.Id, 0);
            r.Int("Chapter", info.Chapter, 0);
            r.Int("Diamond", info.Diamond, 0);
        });
    // Comes after ReadList, so that errors met while reading the records are included.
    reader.AppendErrorsTo(errors);
    return config;
}

}  // namespace

PlayerIconConfig PlayerIconConfig::Load(const std::filesystem::path& file,
                                        std::vector<std::string>* errors) {
    ContentReader reader(file.filename().string());
    reader.LoadFile(file);
    return FromReader(reader, errors);
}

PlayerIconConfig PlayerIconConfig::Parse(std::string_view text, std::vector<std::string>* errors) {
    // Text in memory has no path, so the reader gets the fixed file name instead.
    ContentReader reader(kFile);
    reader.Parse(text);
    return FromReader(reader, errors);
}

}  // namespace manna
