#pragma once

#include <string>
#include <string_view>

namespace manna {

// SHA-256 digests (OpenSSL's), written as 64 lower-case hex digits: what the content
// server's manifest gives for every file so a download can be checked before it is used.
class Sha256 {
public:
    static std::string Hex(std::string_view bytes);
    // True for exactly 64 hex digits (either case).
    static bool IsHexDigest(std::string_view text);
};

}  // namespace manna
