#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "tools/content/BibleSource.h"

namespace manna {

// The King James text of Debian's bible-kjv packages, read through their `bible` program
// (started without a shell): `bible -f 1Kings18:19-20` prints one verse a line, each after its
// reference ("1Ki18:19 Now therefore send, ..."). The program moves a verse or chapter past
// the end of its chapter or book to the last one there is, so only the lines that carry the
// asked chapter and a verse of the asked range are taken.
class BibleProgram : public BibleSource {
public:
    // `program` is the command, found on PATH when it has no '/'.
    explicit BibleProgram(std::string program = "bible") : program_(std::move(program)) {}

    std::optional<std::map<int, std::string>> Passage(const BibleReference& ref,
                                                      std::string& error) override;

private:
    std::string program_;
};

}  // namespace manna
