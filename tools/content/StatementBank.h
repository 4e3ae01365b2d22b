#pragma once

#include <string>
#include <vector>

#include "game/core/ContentReader.h"

namespace manna {

// The Infinite-mode statements of an infinite_*.json file as the content tool reads them:
// five tiers of true-or-false statements. Bad records are reported by the reader and left
// out; each record keeps its path in the file ("LevelDifficultList[1].LevelList[4]").
class StatementBank {
public:
    struct Statement {
        std::string path;
        int ID = 0;
        std::string Tips;
        std::string Answer;  // "TRUE" or "FALSE"
        int Difficult = 0;
        std::string Ref;
    };

    struct Tier {
        std::string path;
        int Difficult = 0;
        std::vector<Statement> LevelList;
    };

    // The tiers of the parsed file of `reader`, in file order.
    static std::vector<Tier> Read(ContentReader& reader);
};

}  // namespace manna
