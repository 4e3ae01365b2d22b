/*
 * Gathers the question banks of a folder into one common shape, whatever their file format. Load
 * lists the JSON files, sorts them, picks a reader by the prefix of the name and appends one bank
 * per matching file. Both readers fill the same Item records, so a caller can go through questions
 * and statements alike and needs the kind only where they differ.
 */
#include "tools/content/QuestionBanks.h"

#include <algorithm>
#include <system_error>

#include "game/core/ContentReader.h"
#include "game/core/LevelConfig.h"
#include "tools/content/StatementBank.h"

namespace manna {

namespace {

struct Pattern {
    const char* prefix;
    QuestionBanks::Kind kind;
};

// No prefix is the beginning of another, so a file name matches at most one row and gives at most
// one bank.
constexpr Pattern kPatterns[] = {
    {"levels_", QuestionBanks::Kind::Chapter},
    {"challenge_", QuestionBanks::Kind::Challenge},
    {"infinite_", QuestionBanks::Kind::Infinite},
};

void ReadQuestions(const std::filesystem::path& path, QuestionBanks::Bank& bank) {
    for (const LevelItem& q : LevelConfig::Load(path).LevelList) {
        bank.items.push_back({"ID " + std::to_string(q.ID), q.Tips, q.Answer, 0, q.Ref});
    }
}

// Flattens the tiers into one list. The label names the tier as well as the ID, and the single
// answer is wrapped in a list to fit Item. bank.file must be set before the call, since the reader
// is named after it.
void ReadStatements(const std::filesystem::path& path, QuestionBanks::Bank& bank) {
    ContentReader reader(bank.file);
    reader.LoadFile(path);
    for (const StatementBank::Tier& tier : StatementBank::Read(reader)) {
        for (const StatementBank::Statement& s : tier.LevelList) {
            bank.items.push_back(
                {"Difficult " + std::to_string(tier.Difficult) + ", ID " + std::to_string(s.ID),
                 s.Tips,
                 {s.Answer},
                 tier.Difficult,
                 s.Ref});
        }
    }
}

}  // namespace

std::string QuestionBanks::Language(std::string_view file) {
    if (file.ends_with(".json")) {
        file.remove_suffix(5);
    }
    // A name with several underscores keeps just the last piece, so "levels_pt_br.json" gives
    // "br"; a name with none is returned whole.
    size_t underscore = file.rfind('_');
    return std::string(underscore == std::string_view::npos ? file : file.substr(underscore + 1));
}

QuestionBanks QuestionBanks::Load(const std::filesystem::path& dir) {
    QuestionBanks result;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // Directory order is unspecified, so sorting is what makes the order of the banks repeatable.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files) {
        const std::string name = path.filename().string();
        for (const Pattern& pattern : kPatterns) {
            if (!name.starts_with(pattern.prefix)) {
                continue;
            }
            Bank bank;
            bank.file = name;
            bank.language = Language(name);
            bank.kind = pattern.kind;
            if (pattern.kind == Kind::Infinite) {
                ReadStatements(path, bank);
            } else {
                ReadQuestions(path, bank);
            }
            result.banks.push_back(std::move(bank));
        }
    }
    return result;
}

}  // namespace manna
