#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/AnsweredQuestion.h"

namespace manna {

class Clock;

// What is wrong with a question, in the player's words.
enum class ReportReason { WrongAnswer = 0, Unclear = 1, Typo = 2 };

// The player's reports on questions: reports.jsonl in the data directory, one JSON object a
// line in a fixed key order,
//   {"time":"2026-12-23 08:00:00","version":"1.0.0","bank":"levels_en.json","id":3,
//    "question":"...","answer":"...","ref":"Genesis 1:3","reason":"wrong_answer","note":"..."}
// Each report is appended and synced to the disk before Append returns, so it survives a
// crash; the file is only ever appended to. Made once by the core feature (`instance`).
class QuestionReports {
public:
    static QuestionReports* instance;
    static constexpr const char* kFile = "reports.jsonl";

    struct Report {
        AnsweredQuestion question;
        ReportReason reason = ReportReason::WrongAnswer;
        std::string note;
        std::string version;  // the game's version
        std::string time;     // "yyyy-MM-dd HH:mm:ss"
    };

    // Sets instance.
    QuestionReports(std::filesystem::path dataDir, const Clock& clock);
    ~QuestionReports();
    QuestionReports(const QuestionReports&) = delete;
    QuestionReports& operator=(const QuestionReports&) = delete;

    // A report on question, stamped with now and the game's version.
    Report Make(const AnsweredQuestion& question, ReportReason reason,
                const std::string& note) const;
    // Appends the report's line; false (logged) when the file cannot be written, with the
    // file as it was.
    bool Append(const Report& report);

    const std::filesystem::path& File() const { return file_; }

    // "wrong_answer", "unclear", "typo".
    static const char* ReasonName(ReportReason reason);
    // The line Append writes, without its newline.
    static std::string ToLine(const Report& report);
    // The reports of a file, in order; lines that are not reports are skipped.
    static std::vector<nlohmann::json> Load(const std::filesystem::path& file);

private:
    std::filesystem::path file_;
    const Clock& clock_;
};

}  // namespace manna
