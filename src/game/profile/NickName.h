#pragma once

#include <string>
#include <string_view>

namespace manna {

// The rules of a typed nickname: surrounding spaces trimmed, at most kMaxLength characters,
// and an empty result falls back to the default name. The name is kept as typed otherwise;
// labels that show it draw it as plain text, so tags in it are never interpreted.
class NickName {
public:
    static constexpr size_t kMaxLength = 12;  // characters (code points), not bytes

    static std::string Clean(std::string_view typed);
};

}  // namespace manna
