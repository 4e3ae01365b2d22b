#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace manna {

// Every question bank of a content directory (levels_*.json, challenge_*.json,
// infinite_*.json), read by the game's and the validator's readers for the editor's commands
// (verses, lint). Records a reader refuses are left out: `validate` reports them.
class QuestionBanks {
public:
    enum class Kind {
        Chapter,    // levels_*.json: multiple choice
        Challenge,  // challenge_*.json: multiple choice
        Infinite,   // infinite_*.json: true or false
    };

    struct Item {
        std::string label;                 // "ID 12" ("Difficult 2, ID 54" for a statement)
        std::string tips;                  // the question or statement
        std::vector<std::string> answers;  // the right one first; {"TRUE"} or {"FALSE"}
        int tier = 0;                      // a statement's Difficult; 0 for a question
        std::string ref;
    };

    struct Bank {
        std::string file;      // "levels_en.json"
        std::string language;  // "en"
        Kind kind = Kind::Chapter;
        std::vector<Item> items;
        bool MultipleChoice() const { return kind != Kind::Infinite; }
    };

    std::vector<Bank> banks;  // by file name

    static QuestionBanks Load(const std::filesystem::path& dir);
    // "en" for "levels_en.json": what follows the last '_', without ".json".
    static std::string Language(std::string_view file);
};

}  // namespace manna
