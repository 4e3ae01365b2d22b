#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/LevelItem.h"

namespace manna {

// A list of questions in play order (chapter, then level, then order): one country's chapter
// game or its Challenge content. File format:
//   {"LevelList": [{"ID": 0, "Chapter": 1, "Level": 1, "Order": 1, "Tips": "question",
//                   "Answer": ["right", "wrong", ...], "Diamond": 0, "ImageTips": "",
//                   "Ref": "Genesis 1:1"}]}
// ID, Chapter, Level, Order, Tips and Answer are required; Diamond, ImageTips and Ref are
// optional. A question with a mistyped field, Chapter/Level/Order below 1, a negative ID, an
// empty question text or other than 2..4 non-empty answers is reported and left out.
class LevelConfig {
public:
    std::vector<LevelItem> LevelList;

    // The file's name is used in messages. `errors`, when given, receives every reported line.
    static LevelConfig Load(const std::filesystem::path& file,
                            std::vector<std::string>* errors = nullptr);
    // The same from text (a level pack decoded in memory); `source` names it in messages.
    static LevelConfig Parse(std::string_view text, const std::string& source,
                             std::vector<std::string>* errors = nullptr);

    // The first question with that chapter, level and order; null when there is none.
    const LevelItem* GetLevelData(int nChapter, int nLevel, int nOrder) const;
    // The first question with that ID; null when there is none.
    const LevelItem* GetLevelData(int nID) const;
    // Chapter of the last question. 0 for an empty list: content without questions is an
    // error the caller must not rely on being playable.
    int MaxChapter() const;
};

}  // namespace manna
