#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace manna {

enum class LogLevel { Debug, Info, Warn, Error };

// Process-wide logger. Every line reads "[Component:Operation] message" and goes to stderr
// (unless muted), to the log file once one is open (appended, flushed per line), and to every
// registered sink. Lines below the current level are dropped. Thread-safe; a sink may log.
class Log {
public:
    using LogLevel = ::manna::LogLevel;
    using Sink = std::function<void(LogLevel, const std::string& line)>;

    static void Debug(std::string_view tag, std::string_view message);
    static void Info(std::string_view tag, std::string_view message);
    static void Warn(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    static void Write(LogLevel level, std::string_view tag, std::string_view message);

    static void SetLevel(LogLevel level);
    static LogLevel Level();
    // "debug", "info", "warn" or "error" (any case); nullopt for anything else.
    static std::optional<LogLevel> ParseLevel(std::string_view name);
    // The level named by $MANNA_LOG_LEVEL when it names one, else `fallback`: a player's
    // build logs from Info up, a developer asks for Debug without rebuilding.
    static void SetLevelFromEnvironment(LogLevel fallback);
    static constexpr const char* kLevelVariable = "MANNA_LOG_LEVEL";

    // A log file larger than this is set aside as "<name>.1" when opened.
    static constexpr uintmax_t kMaxFileBytes = 1024 * 1024;
    // Opens (appending) the log file; replaces any file opened before. False if it cannot.
    static bool OpenFile(const std::filesystem::path& path);
    static void CloseFile();

    // Returns an id for RemoveSink. Sinks run on the logging thread, in registration order.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);

    static void SetStderr(bool enabled);
};

}  // namespace manna
