#pragma once

#include <string>

namespace manna {

// Ids and tokens of the outside services as they may appear in the log and the event
// journal: never in clear.
class SecretMask {
public:
    static constexpr const char* kMask = "***";
    // What the device services answer when they have no id; not a secret.
    static constexpr const char* kNoId = "unknown";

    // The first 3 characters of a long id followed by the mask, enough to tell two apart in
    // a log; the mask alone for a short one; empty and kNoId stay as they are.
    static std::string Id(const std::string& id);
    // A database path with the player id that follows "uc_users/" masked.
    static std::string Path(const std::string& path);
};

}  // namespace manna
