/*
 * Reads a question list from a file or from text and answers lookups on it. Load and Parse fill a
 * ContentReader and share Read, which builds the items with ReadLevelItem and then passes on the
 * errors. The lookups scan the list from the front and do not sort it, so the order of the content
 * matters.
 */
#include "game/core/LevelConfig.h"

#include "game/core/ContentReader.h"

namespace manna {

namespace {

void ReadLevelItem(ContentReader::Record& r, LevelItem& item) {
    // The last argument is the lowest value accepted: ID may be 0, while the three fields below
    // start at 1.
    r.Int("ID", item.ID, 0);
    r.Int("Chapter", item.Chapter, 1);
    r.Int("Level", item.Level, 1);
    r.Int("Order", item.Order, 1);
    r.String("Tips", item.Tips, false);
    r.StringList("Answer", item.Answer, LevelItem::kMinAnswers, LevelItem::kMaxAnswers, true);
    r.OptionalInt("Diamond", item.Diamond);
    r.OptionalString("ImageTips", item.ImageTips);
    r.OptionalString("Ref", item.Ref);
}

LevelConfig Read(ContentReader& reader, std::vector<std::string>* errors) {
    LevelConfig config;
    config.LevelList = reader.ReadList<LevelItem>("LevelList", ReadLevelItem);
    reader.AppendErrorsTo(errors);
    return config;
}

}  // namespace

LevelConfig LevelConfig::Load(const std::filesystem::path& file, std::vector<std::string>* errors) {
    ContentReader reader(file.filename().string());
    reader.LoadFile(file);
    return Read(reader, errors);
}

LevelConfig LevelConfig::Parse(std::string_view text, const std::string& source,
                               std::vector<std::string>* errors) {
    ContentReader reader(source);
    reader.Parse(text);
    return Read(reader, errors);
}

// The result points into LevelList, so it must not be kept across changes to that vector.
const LevelItem* LevelConfig::GetLevelData(int nChapter, int nLevel, int nOrder) const {
    for (const LevelItem& item : LevelList) {
        if (item.Chapter == nChapter && item.Level == nLevel && item.Order == nOrder) {
            return &item;
        }
    }
    return nullptr;
}

const LevelItem* LevelConfig::GetLevelData(int nID) const {
    for (const LevelItem& item : LevelList) {
        if (item.ID == nID) {
            return &item;
        }
    }
    return nullptr;
}

int LevelConfig::MaxChapter() const {
    // Takes the last item instead of searching for the highest, which relies on play order:
    // chapters 1, 3, 2 would give 2.
    return LevelList.empty() ? 0 : LevelList.back().Chapter;
}

}  // namespace manna
