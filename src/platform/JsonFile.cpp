/*
 * Parses JSON text in two passes: TooDeepAt first measures the nesting without building anything,
 * then the library parses what passed. Each failure becomes an empty result with a reason, so
 * callers need no exception handling.
 */
#include "platform/JsonFile.h"

namespace manna {

// Counts open brackets outside strings. With maxDepth 1 the text "[[" gives 1, the zero-based
// place of the second bracket.
std::optional<size_t> JsonFile::TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and a bracket behind it is not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > maxDepth) {
                    return i;
                }
                break;
            case ']':
            case '}':
                // A stray closing bracket keeps the depth at 0; reporting it is left to the
                // parser.
                depth = depth > 0 ? depth - 1 : 0;
                break;
            default:
                break;
        }
    }
    return std::nullopt;
}

std::optional<nlohmann::json> JsonFile::Parse(std::string_view text, std::string& error) {
    if (std::optional<size_t> at = TooDeepAt(text)) {
        error = "JSON nested deeper than " + std::to_string(kMaxDepth) + " levels at byte " +
                std::to_string(*at);
        return std::nullopt;
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Drop the library's "[json.exception.parse_error.101] " prefix; keep one line.
        std::string what = e.what();
        if (size_t close = what.find("] ");
            what.starts_with("[json.exception.") && close != std::string::npos) {
            what.erase(0, close + 2);
        }
        for (char& ch : what) {
            if (ch == '\n' || ch == '\r') {
                ch = ' ';
            }
        }
        error = "JSON syntax error at byte " + std::to_string(e.byte) + ": " + what;
    } catch (const nlohmann::json::exception& e) {
        // Covers errors other than bad syntax, such as the number 1e999, which is well formed but
        // too large for a double.
        error = std::string("JSON cannot be read: ") + e.what();
    }
    return std::nullopt;
}

}  // namespace manna
