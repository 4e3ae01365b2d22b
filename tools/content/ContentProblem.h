#pragma once

#include <string>

namespace manna {

// One problem found by `manna-content validate`, printed as
// "<file>: <record>: <field>: <problem>", leaving out the parts that are empty:
//   levels_en.json: LevelList[12] (ID 12): Answer: needs 2 to 4 entries, has 5
//   levels_en.json: LevelList: chapter 3 has 7 of its 12 questions
struct ContentProblem {
    std::string file;     // relative to the content directory
    std::string record;   // "LevelList[12] (ID 12)"; empty for a problem of the whole file
    std::string field;    // "Answer"; empty for a problem of the whole record
    std::string problem;  // what is wrong

    std::string Text() const {
        std::string text = file;
        for (const std::string* part : {&record, &field, &problem}) {
            if (!part->empty()) {
                text += ": " + *part;
            }
        }
        return text;
    }
};

}  // namespace manna
