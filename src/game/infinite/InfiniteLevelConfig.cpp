/*
 * Turns an Infinite statements file or text into tiers of items through ContentReader. Load and
 * Parse differ only in how they fill the reader; both finish in Read, which walks the list, then
 * each tier, then each item.
 */
#include "game/infinite/InfiniteLevelConfig.h"

#include "game/core/ContentReader.h"

namespace manna {

namespace {

// Only these four keys are read; others in a record, such as Ref, do not reach the item.
void ReadItem(ContentReader::Record& r, InfiniteLevelItem& item) {
    r.Int("ID", item.ID);
    r.String("Tips", item.Tips, false);
    r.String("Answer", item.Answer);
    r.Int("Difficult", item.Difficult);
}

void ReadTier(ContentReader::Record& r, InfiniteLevelDifficult& tier) {
    r.Int("Difficult", tier.Difficult);
    r.List("LevelList", tier.LevelList, ReadItem);
}

InfiniteLevelConfig Read(ContentReader& reader, std::vector<std::string>* errors) {
    InfiniteLevelConfig config;
    config.LevelDifficultList =
        reader.ReadList<InfiniteLevelDifficult>("LevelDifficultList", ReadTier);
    // Comes after ReadList so that errors found in single records are passed on as well.
    reader.AppendErrorsTo(errors);
    return config;
}

}  // namespace

InfiniteLevelConfig InfiniteLevelConfig::Load(const std::filesystem::path& file,
                                              std::vector<std::string>* errors) {
    ContentReader reader(file.filename().string());
    reader.LoadFile(file);
    return Read(reader, errors);
}

InfiniteLevelConfig InfiniteLevelConfig::Parse(std::string_view text, const std::string& source,
                                               std::vector<std::string>* errors) {
    ContentReader reader(source);
    reader.Parse(text);
    return Read(reader, errors);
}

}  // namespace manna
