#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace manna {

// Bible references of the question banks, "Book C:V" or "Book C:V-W", checked against the
// 66 books of the Protestant canon, their chapters and the verses of each chapter in the King
// James numbering (English names: "Genesis", "1 Kings", "Song of Solomon", "Revelation";
// "Psalm" is taken for "Psalms").
class BibleReference {
public:
    static constexpr int kBooks = 66;

    std::string_view book;  // the canon's name of the book ("Psalms" for "Psalm")
    int bookNumber = 0;     // 1 (Genesis) to 66 (Revelation)
    int chapter = 0;
    int first = 0;  // the first and last verse; equal for one verse
    int last = 0;

    // Number of chapters of the book; 0 when the name is not a book of the canon.
    static int ChapterCount(std::string_view book);
    // Number of verses of a chapter of the book; 0 when there is no such chapter.
    static int VerseCount(std::string_view book, int chapter);
    // The canon's name of book 1 to 66; empty for another number.
    static std::string_view BookName(int number);
    // The reference `ref` names; nullopt with what is wrong with it in `problem`.
    static std::optional<BibleReference> Parse(std::string_view ref,
                                               std::string* problem = nullptr);
    // nullopt when `ref` is a well-formed reference; otherwise what is wrong with it.
    static std::optional<std::string> Check(std::string_view ref);
};

}  // namespace manna
