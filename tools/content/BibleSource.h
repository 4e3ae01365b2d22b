#pragma once

#include <map>
#include <optional>
#include <string>

#include "tools/content/BibleReference.h"

namespace manna {

// A Bible the verse import reads: the text of the verses a reference names.
class BibleSource {
public:
    virtual ~BibleSource() = default;

    // The verses of `ref` that this Bible has, by verse number (a verse it lacks is absent);
    // nullopt, with `error` set, when the Bible cannot be read at all.
    virtual std::optional<std::map<int, std::string>> Passage(const BibleReference& ref,
                                                              std::string& error) = 0;
};

}  // namespace manna
