/*
 * Keeps logged lines in memory so that a test can check them. The constructor registers a sink
 * that appends to a list, and the destructor removes it by its id. The readers return copies or
 * counts made under the mutex the sink locks, so a line logged by another thread during a read
 * does no harm.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace manna {

// Records every log line while alive and mutes stderr.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture() {
        Log::SetStderr(false);
        id_ = Log::AddSink([this](LogLevel level, const std::string& line) {
            std::lock_guard lock(mutex_);
            lines_.push_back({level, line});
        });
    }
    ~LogCapture() {
        Log::RemoveSink(id_);
        Log::SetStderr(true);
    }
    // The sink holds this, so a copy would receive no lines, yet its destructor would remove the
    // original's sink.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Line> Lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    std::vector<std::string> At(LogLevel level) const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> result;
        for (const Line& line : lines_) {
            if (line.level == level) {
                result.push_back(line.text);
            }
        }
        return result;
    }
    std::vector<std::string> Errors() const { return At(LogLevel::Error); }
    std::vector<std::string> Texts() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> result;
        for (const Line& line : lines_) {
            result.push_back(line.text);
        }
        return result;
    }
    // How many lines contain part.
    int Count(const std::string& part) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const Line& line : lines_) {
            // A line counts once, however often part occurs in it.
            n += line.text.find(part) != std::string::npos ? 1 : 0;
        }
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
    int id_ = 0;
};

}  // namespace manna
