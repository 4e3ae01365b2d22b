#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace manna {

// The one way JSON is parsed, from files (read with BoundedRead) and from outside text: objects
// and arrays may nest at most kMaxDepth deep, since copying, comparing or dumping a value
// recurses once per level and a deeper document would overflow the stack. Never throws.
class JsonFile {
public:
    static constexpr int kMaxDepth = 64;

    // The parsed value, or nullopt with `error` set to one line: "JSON syntax error at byte
    // 17: parse error at line 2, column 8: ..." or "JSON nested deeper than 64 levels at byte
    // 130".
    static std::optional<nlohmann::json> Parse(std::string_view text, std::string& error);

    // The byte at which an object or array opens deeper than maxDepth, strings skipped;
    // nullopt when the text stays within it. Exact for any text the parser accepts.
    static std::optional<size_t> TooDeepAt(std::string_view text, int maxDepth = kMaxDepth);
};

}  // namespace manna
