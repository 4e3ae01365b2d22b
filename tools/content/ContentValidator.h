#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/content/ContentFile.h"
#include "tools/content/ContentProblem.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// `manna-content validate DIR`: checks every record file of a content directory and of the
// configuration directory beside it, and reports every problem found in one run.
//
// The files are found by kind: a fixed name (countries.json, TaskConfig.json), a name pattern
// (levels_*.json, ...) and the countries.json field that names files of that kind. Each kind
// has one rule function; a new record kind is one more entry of Kinds() and one rule
// function. Problems of a configuration file name it by its file name.
class ContentValidator {
public:
    using RuleFn = void (*)(ValidationContext&, const ContentFile&);

    enum class Dir {
        Content,  // the content directory
        Config,   // the configuration directory
    };

    struct RecordKind {
        const char* name;          // "chapter bank", for the reader of this code
        Dir dir;                   // where its files are
        const char* fileName;      // a fixed file name, or null
        const char* prefix;        // files named <prefix>*.json, or null
        const char* countryField;  // the countries.json field that names files of this kind
        bool required;             // a fixed file the directory must have
        RuleFn check;
    };

    struct Options {
        std::filesystem::path contentDir;
        std::filesystem::path spritesDir;  // empty: <contentDir>/../sprites
        std::filesystem::path configDir;   // empty: <contentDir>/../config
    };

    struct Result {
        std::vector<ContentProblem> problems;
        size_t files = 0;                                    // record files checked
        std::vector<std::pair<std::string, size_t>> counts;  // ("question", 24), in kind order
        bool Ok() const { return problems.empty(); }
        // "assets/content: 14 files valid: 2 countries, 1 text table, 24 questions, ...,
        // 9 config records"
        std::string Summary(const std::filesystem::path& dir) const;
    };

    static const std::vector<RecordKind>& Kinds();
    static Result Validate(const Options& options);
};

}  // namespace manna
