/*
 * Builds log lines and hands them to stderr, an open file and the registered sinks. The methods
 * named after a level all end in Write, which filters, formats and delivers in one pass. Settings,
 * file handle and sink list share one LogState behind one mutex. Write keeps that mutex through
 * delivery, so lines from different threads do not mix, and a slow sink holds up every other
 * thread that logs.
 */
#include "platform/Log.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace manna {

namespace {

struct LogState {
    // Recursive because sinks run while Write holds it: a sink that logs or changes sinks locks it
    // again on the same thread, which would deadlock with a plain mutex.
    std::recursive_mutex mutex;
    LogLevel level = LogLevel::Info;
    bool toStderr = true;
    std::FILE* file = nullptr;
    int nextSinkId = 1;
    std::vector<std::pair<int, std::shared_ptr<Log::Sink>>> sinks;
};

// Built on the first call, which C++ makes thread-safe, so logging also works from the
// constructors of other static objects.
LogState& State() {
    // Leaked on purpose: logging from static destructors must stay valid.
    static LogState* state = new LogState();
    return *state;
}

}  // namespace

void Log::Debug(std::string_view tag, std::string_view message) {
    Write(LogLevel::Debug, tag, message);
}

void Log::Info(std::string_view tag, std::string_view message) {
    Write(LogLevel::Info, tag, message);
}

void Log::Warn(std::string_view tag, std::string_view message) {
    Write(LogLevel::Warn, tag, message);
}

void Log::Error(std::string_view tag, std::string_view message) {
    Write(LogLevel::Error, tag, message);
}

void Log::Write(LogLevel level, std::string_view tag, std::string_view message) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Relies on the order of the enum: with the level at Warn, Debug and Info stop here while Warn
    // and Error pass.
    if (level < state.level) {
        return;
    }
    std::string line;
    // The 3 covers '[' and "] ": a 7-character tag and a 2-character message make 12.
    line.reserve(tag.size() + message.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    // One entry per line: a message from outside must not be able to forge further lines.
    for (char c : message) {
        line += (c == '\n' || c == '\r') ? ' ' : c;
    }

    if (state.toStderr) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (state.file != nullptr) {
        std::fprintf(state.file, "%s\n", line.c_str());
        std::fflush(state.file);
    }
    // Iterate over a copy so a sink may add or remove sinks (or log) while it runs.
    auto sinks = state.sinks;
    // The copied shared_ptrs keep each sink alive for this pass, so one that is removed meanwhile
    // still gets this line, and one that is added starts with the next.
    for (const auto& entry : sinks) {
        (*entry.second)(level, line);
    }
}

void Log::SetLevel(LogLevel level) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.level = level;
}

LogLevel Log::Level() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    return state.level;
}

std::optional<LogLevel> Log::ParseLevel(std::string_view name) {
    std::string lower;
    for (char c : name) {
        // std::tolower is undefined for negative values other than EOF, hence the cast through
        // unsigned char.
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "debug") {
        return LogLevel::Debug;
    }
    if (lower == "info") {
        return LogLevel::Info;
    }
    if (lower == "warn") {
        return LogLevel::Warn;
    }
    if (lower == "error") {
        return LogLevel::Error;
    }
    return std::nullopt;
}

void Log::SetLevelFromEnvironment(LogLevel fallback) {
    const char* name = std::getenv(kLevelVariable);
    // The null check comes first because a string_view cannot be built from a null pointer.
    SetLevel(name ? ParseLevel(name).value_or(fallback) : fallback);
}

bool Log::OpenFile(const std::filesystem::path& path) {
    // Keeps the log small on the device: a file past the limit becomes "<name>.1" (replacing
    // the previous one) and a new file starts.
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    // A missing file sets ec and skips the rename; a file of exactly kMaxFileBytes is still
    // appended to.
    if (!ec && size > kMaxFileBytes) {
        auto old = path;
        // Plain concatenation, so "game.log" becomes "game.log.1"; /= would add a path component
        // instead.
        old += ".1";
        std::filesystem::rename(path, old, ec);
    }
    std::FILE* file = std::fopen(path.c_str(), "a");
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
    // Stored even when null: after a failed open the earlier file is closed and file output stays
    // off.
    state.file = file;
    return file != nullptr;
}

void Log::CloseFile() {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.file != nullptr) {
        std::fclose(state.file);
        state.file = nullptr;
    }
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const int id = state.nextSinkId++;
    state.sinks.emplace_back(id, std::make_shared<Sink>(std::move(sink)));
    return id;
}

void Log::RemoveSink(int id) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // An unknown id removes nothing.
    std::erase_if(state.sinks, [id](const auto& entry) { return entry.first == id; });
}

void Log::SetStderr(bool enabled) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    state.toStderr = enabled;
}

}  // namespace manna
