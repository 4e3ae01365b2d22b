#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/content/BibleSource.h"

namespace manna {

// `manna-content verses DIR`: writes the verse file of each language of DIR
// (verses_<language>.json, see VerseFile) with the text of every `Ref` its question banks
// cite, read from `bible`. A Ref that is no reference, names a verse the Bible lacks, or a
// Bible that cannot be read is a problem; with any problem nothing is written, so a verse
// file is always whole.
class VerseImporter {
public:
    struct Result {
        std::vector<std::string> written;   // "verses_en.json: 700 Refs, 1414 verses"
        std::vector<std::string> problems;  // "levels_en.json: ID 3: Ref: ..."
        bool Ok() const { return problems.empty(); }
    };

    static Result Import(const std::filesystem::path& dir, BibleSource& bible);
};

}  // namespace manna
