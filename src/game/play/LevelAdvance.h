#pragma once

namespace manna {

class DataManager;

// Moves the progress cursor to the next level: the next level of the chapter, or level 1 of
// the next chapter when the chapter has no further level (then WillEnterNext is set, else
// cleared). Used by the level-complete and chapter-reward dialogs and by skipping a level.
class LevelAdvance {
public:
    static void Apply(DataManager& data);
    // The current level is the last of its chapter: finishing or skipping it ends the chapter.
    static bool IsChapterEnd(const DataManager& data);
};

}  // namespace manna
