#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace manna {

// Bible references of the question banks, "Book C:V" or "Book C:V-W", checked against the
// 66 books of the Protestant canon and their chapter counts (English names: "Genesis",
// "1 Kings", "Song of Solomon", "Revelation"; "Psalm" is taken for "Psalms").
class BibleReference {
public:
    // Number of chapters of the book; 0 when the name is not a book of the canon.
    static int ChapterCount(std::string_view book);
    // nullopt when `ref` is a well-formed reference; otherwise what is wrong with it.
    static std::optional<std::string> Check(std::string_view ref);
};

}  // namespace manna
