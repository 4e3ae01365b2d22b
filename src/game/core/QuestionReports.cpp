/*
 * Writes player reports to a file of JSON lines and reads them back. Make fills in the version and
 * time, ToLine fixes the text form, and Append puts that line on the disk. Load works on any path
 * without an instance and returns raw JSON values, not Report objects.
 */
#include "game/core/QuestionReports.h"

#include <cstdio>
#include <optional>
#include <sstream>

#include <unistd.h>

#include "game/core/DataManager.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace manna {

QuestionReports* QuestionReports::instance = nullptr;

// An empty dataDir leaves file_ empty, which Append refuses, instead of naming a file in the
// working directory. The clock is held by reference and must outlive this object.
QuestionReports::QuestionReports(std::filesystem::path dataDir, const Clock& clock)
    : file_(dataDir.empty() ? std::filesystem::path() : dataDir / kFile), clock_(clock) {
    instance = this;
}

QuestionReports::~QuestionReports() {
    // A later object may have taken over instance, so only its own pointer is cleared.
    if (instance == this) {
        instance = nullptr;
    }
}

const char* QuestionReports::ReasonName(ReportReason reason) {
    switch (reason) {
        case ReportReason::Unclear:
            return "unclear";
        case ReportReason::Typo:
            return "typo";
        case ReportReason::WrongAnswer:
        // Shares the default branch, so a value outside the enum is also named "wrong_answer".
        default:
            return "wrong_answer";
    }
}

QuestionReports::Report QuestionReports::Make(const AnsweredQuestion& question, ReportReason reason,
                                              const std::string& note) const {
    Report report;
    report.question = question;
    report.reason = reason;
    report.note = note;
    // Without a DataManager the report is still made, with an empty version.
    if (DataManager::instance) {
        report.version = DataManager::instance->Settings().AppVersion;
    }
    report.time = DateText::Format(clock_.Now());
    return report;
}

std::string QuestionReports::ToLine(const Report& report) {
    // ordered_json keeps the order of insertion, so the assignments below set the key order in the
    // file.
    nlohmann::ordered_json line;
    line["time"] = report.time;
    line["version"] = report.version;
    line["bank"] = report.question.bank;
    line["id"] = report.question.id;
    line["question"] = report.question.question;
    line["answer"] = report.question.answer;
    line["ref"] = report.question.ref;
    line["reason"] = ReasonName(report.reason);
    line["note"] = report.note;
    // A note typed on a device may hold bytes that are not UTF-8: replace them, never throw.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool QuestionReports::Append(const Report& report) {
    if (file_.empty()) {
        Log::Error("QuestionReports:Append", "no data directory to write reports to");
        return false;
    }
    // JSON escapes line breaks inside strings, so a note of several lines still takes up one line
    // of the file.
    const std::string line = ToLine(report) + "\n";
    std::FILE* out = std::fopen(file_.c_str(), "ab");
    if (out == nullptr) {
        Log::Error("QuestionReports:Append", "cannot open " + file_.string());
        return false;
    }
    // A line cut short (a full disk) is taken back, so the file keeps whole lines only.
    long before = std::fseek(out, 0, SEEK_END) == 0 ? std::ftell(out) : -1;
    // A full disk may show up only when the buffer is flushed, so the fwrite count alone proves
    // nothing. fflush hands the data to the system and fsync then pushes it to the disk, so their
    // order matters.
    bool written = std::fwrite(line.data(), 1, line.size(), out) == line.size() &&
                   std::fflush(out) == 0 && ::fsync(::fileno(out)) == 0;
    // A before of -1 means the old size is unknown, and nothing is cut.
    if (!written && before >= 0 && ::ftruncate(::fileno(out), before) != 0) {
        Log::Error("QuestionReports:Append", "cannot take back a torn line of " + file_.string());
    }
    bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        Log::Error("QuestionReports:Append", "cannot write " + file_.string());
        return false;
    }
    return true;
}

std::vector<nlohmann::json> QuestionReports::Load(const std::filesystem::path& file) {
    std::vector<nlohmann::json> reports;
    std::optional<std::string> text = FileSystem::ReadFile(file);
    // A file that cannot be read gives an empty list, the same as one without reports.
    if (!text) {
        return reports;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        // The false turns parse exceptions off: a broken line gives a discarded value, which is
        // not an object and so is skipped below.
        nlohmann::json value = nlohmann::json::parse(line, nullptr, false);
        if (value.is_object() && value.contains("id") && value.contains("reason")) {
            reports.push_back(std::move(value));
        }
    }
    return reports;
}

}  // namespace manna
