/*
 * Parses and checks Bible references against two built-in tables: the books with their chapter
 * counts, and the verse count of every chapter in one flat array. A book's position in the first
 * table gives both its number and, by adding up the chapters before it, its place in the second.
 * The order of the two tables must therefore agree. Parse splits the text, looks up the book, and
 * tests chapter and verses in turn, stopping at the first problem with a message for the person
 * who wrote the reference.
 */
#include "tools/content/BibleReference.h"

#include <array>
#include <charconv>
#include <utility>

namespace manna {

namespace {

// The number of chapters serves twice: as the upper limit for a chapter number, and as the width
// of the book's run in kVerses.
struct Book {
    std::string_view name;
    int chapters;
};

// The order is significant: it defines the book numbers and the offsets into kVerses. A book that
// moves here must have its row of verse counts moved as well.
constexpr std::array<Book, 66> kCanon = {{
    {"Genesis", 50},
    {"Exodus", 40},
    {"Leviticus", 27},
    {"Numbers", 36},
    {"Deuteronomy", 34},
    {"Joshua", 24},
    {"Judges", 21},
    {"Ruth", 4},
    {"1 Samuel", 31},
    {"2 Samuel", 24},
    {"1 Kings", 22},
    {"2 Kings", 25},
    {"1 Chronicles", 29},
    {"2 Chronicles", 36},
    {"Ezra", 10},
    {"Nehemiah", 13},
    {"Esther", 10},
    {"Job", 42},
    {"Psalms", 150},
    {"Proverbs", 31},
    {"Ecclesiastes", 12},
    {"Song of Solomon", 8},
    {"Isaiah", 66},
    {"Jeremiah", 52},
    {"Lamentations", 5},
    {"Ezekiel", 48},
    {"Daniel", 12},
    {"Hosea", 14},
    {"Joel", 3},
    {"Amos", 9},
    {"Obadiah", 1},
    {"Jonah", 4},
    {"Micah", 7},
    {"Nahum", 3},
    {"Habakkuk", 3},
    {"Zephaniah", 3},
    {"Haggai", 2},
    {"Zechariah", 14},
    {"Malachi", 4},
    {"Matthew", 28},
    {"Mark", 16},
    {"Luke", 24},
    {"John", 21},
    {"Acts", 28},
    {"Romans", 16},
    {"1 Corinthians", 16},
    {"2 Corinthians", 13},
    {"Galatians", 6},
    {"Ephesians", 6},
    {"Philippians", 4},
    {"Colossians", 4},
    {"1 Thessalonians", 5},
    {"2 Thessalonians", 3},
    {"1 Timothy", 6},
    {"2 Timothy", 4},
    {"Titus", 3},
    {"Philemon", 1},
    {"Hebrews", 13},
    {"James", 5},
    {"1 Peter", 5},
    {"2 Peter", 3},
    {"1 John", 5},
    {"2 John", 1},
    {"3 John", 1},
    {"Jude", 1},
    {"Revelation", 22},
}};

// It is constexpr because its result is the size of kVerses, so it has to stand before that array.
constexpr int TotalChapters() {
    int total = 0;
    for (const Book& book : kCanon) {
        total += book.chapters;
    }
    return total;
}
// Catches a mistyped chapter count at compile time. Two errors that cancel out, or two books
// swapped, leave the sum unchanged and pass.
static_assert(TotalChapters() == 1189, "the canon has 1,189 chapters");

// The verses of every chapter of the canon in book order, King James numbering.
constexpr std::array<unsigned char, TotalChapters()> kVerses = {
    {// Genesis
     31, 25, 24, 26, 32, 22, 24, 22, 29, 32, 32, 20, 18, 24, 21, 16, 27, 33, 38, 18, 34, 24, 20, 67,
     34, 35, 46, 22, 35, 43, 55, 32, 20, 31, 29, 43, 36, 30, 23, 23, 57, 38, 34, 34, 28, 34, 31, 22,
     33, 26,
     // Exodus
     22, 25, 22, 31, 23, 30, 25, 32, 35, 29, 10, 51, 22, 31, 27, 36, 16, 27, 25, 26, 36, 31, 33, 18,
     40, 37, 21, 43, 46, 38, 18, 35, 23, 35, 35, 38, 29, 31, 43, 38,
     // Leviticus
     17, 16, 17, 35, 19, 30, 38, 36, 24, 20, 47, 8, 59, 57, 33, 34, 16, 30, 37, 27, 24, 33, 44, 23,
     55, 46, 34,
     // Numbers
     54, 34, 51, 49, 31, 27, 89, 26, 23, 36, 35, 16, 33, 45, 41, 50, 13, 32, 22, 29, 35, 41, 30, 25,
     18, 65, 23, 31, 40, 16, 54, 42, 56, 29, 34, 13,
     // Deuteronomy
     46, 37, 29, 49, 33, 25, 26, 20, 29, 22, 32, 32, 18, 29, 23, 22, 20, 22, 21, 20, 23, 30, 25, 22,
     19, 19, 26, 68, 29, 20, 30, 52, 29, 12,
     // Joshua
     18, 24, 17, 24, 15, 27, 26, 35, 27, 43, 23, 24, 33, 15, 63, 10, 18, 28, 51, 9, 45, 34, 16, 33,
     // Judges
     36, 23, 31, 24, 31, 40, 25, 35, 57, 18, 40, 15, 25, 20, 20, 31, 13, 31, 30, 48, 25,
     // Ruth
     22, 23, 18, 22,
     // 1 Samuel
     28, 36, 21, 22, 12, 21, 17, 22, 27, 27, 15, 25, 23, 52, 35, 23, 58, 30, 24, 42, 15, 23, 29, 22,
     44, 25, 12, 25, 11, 31, 13,
     // 2 Samuel
     27, 32, 39, 12, 25, 23, 29, 18, 13, 19, 27, 31, 39, 33, 37, 23, 29, 33, 43, 26, 22, 51, 39, 25,
     // 1 Kings
     53, 46, 28, 34, 18, 38, 51, 66, 28, 29, 43, 33, 34, 31, 34, 34, 24, 46, 21, 43, 29, 53,
     // 2 Kings
     18, 25, 27, 44, 27, 33, 20, 29, 37, 36, 21, 21, 25, 29, 38, 20, 41, 37, 37, 21, 26, 20, 37, 20,
     30,
     // 1 Chronicles
     54, 55, 24, 43, 26, 81, 40, 40, 44, 14, 47, 40, 14, 17, 29, 43, 27, 17, 19, 8, 30, 19, 32, 31,
     31, 32, 34, 21, 30,
     // 2 Chronicles
     17, 18, 17, 22, 14, 42, 22, 18, 31, 19, 23, 16, 22, 15, 19, 14, 19, 34, 11, 37, 20, 12, 21, 27,
     28, 23, 9, 27, 36, 27, 21, 33, 25, 33, 27, 23,
     // Ezra
     11, 70, 13, 24, 17, 22, 28, 36, 15, 44,
     // Nehemiah
     11, 20, 32, 23, 19, 19, 73, 18, 38, 39, 36, 47, 31,
     // Esther
     22, 23, 15, 17, 14, 14, 10, 17, 32, 3,
     // Job
     22, 13, 26, 21, 27, 30, 21, 22, 35, 22, 20, 25, 28, 22, 35, 22, 16, 21, 29, 29, 34, 30, 17, 25,
     6, 14, 23, 28, 25, 31, 40, 22, 33, 37, 16, 33, 24, 41, 30, 24, 34, 17,
     // Psalms
     6, 12, 8, 8, 12, 10, 17, 9, 20, 18, 7, 8, 6, 7, 5, 11, 15, 50, 14, 9, 13, 31, 6, 10, 22, 12,
     14, 9, 11, 12, 24, 11, 22, 22, 28, 12, 40, 22, 13, 17, 13, 11, 5, 26, 17, 11, 9, 14, 20, 23,
     19, 9, 6, 7, 23, 13, 11, 11, 17, 12, 8, 12, 11, 10, 13, 20, 7, 35, 36, 5, 24, 20, 28, 23, 10,
     12, 20, 72, 13, 19, 16, 8, 18, 12, 13, 17, 7, 18, 52, 17, 16, 15, 5, 23, 11, 13, 12, 9, 9, 5,
     8, 28, 22, 35, 45, 48, 43, 13, 31, 7, 10, 10, 9, 8, 18, 19, 2, 29, 176, 7, 8, 9, 4, 8, 5, 6, 5,
     6, 8, 8, 3, 18, 3, 3, 21, 26, 9, 8, 24, 13, 10, 7, 12, 15, 21, 10, 20, 14, 9, 6,
     // Proverbs
     33, 22, 35, 27, 23, 35, 27, 36, 18, 32, 31, 28, 25, 35, 33, 33, 28, 24, 29, 30, 31, 29, 35, 34,
     28, 28, 27, 28, 27, 33, 31,
     // Ecclesiastes
     18, 26, 22, 16, 20, 12, 29, 17, 18, 20, 10, 14,
     // Song of Solomon
     17, 17, 11, 16, 16, 13, 13, 14,
     // Isaiah
     31, 22, 26, 6, 30, 13, 25, 22, 21, 34, 16, 6, 22, 32, 9, 14, 14, 7, 25, 6, 17, 25, 18, 23, 12,
     21, 13, 29, 24, 33, 9, 20, 24, 17, 10, 22, 38, 22, 8, 31, 29, 25, 28, 28, 25, 13, 15, 22, 26,
     11, 23, 15, 12, 17, 13, 12, 21, 14, 21, 22, 11, 12, 19, 12, 25, 24,
     // Jeremiah
     19, 37, 25, 31, 31, 30, 34, 22, 26, 25, 23, 17, 27, 22, 21, 21, 27, 23, 15, 18, 14, 30, 40, 10,
     38, 24, 22, 17, 32, 24, 40, 44, 26, 22, 19, 32, 21, 28, 18, 16, 18, 22, 13, 30, 5, 28, 7, 47,
     39, 46, 64, 34,
     // Lamentations
     22, 22, 66, 22, 22,
     // Ezekiel
     28, 10, 27, 17, 17, 14, 27, 18, 11, 22, 25, 28, 23, 23, 8, 63, 24, 32, 14, 49, 32, 31, 49, 27,
     17, 21, 36, 26, 21, 26, 18, 32, 33, 31, 15, 38, 28, 23, 29, 49, 26, 20, 27, 31, 25, 24, 23, 35,
     // Daniel
     21, 49, 30, 37, 31, 28, 28, 27, 27, 21, 45, 13,
     // Hosea
     11, 23, 5, 19, 15, 11, 16, 14, 17, 15, 12, 14, 16, 9,
     // Joel
     20, 32, 21,
     // Amos
     15, 16, 15, 13, 27, 14, 17, 14, 15,
     // Obadiah
     21,
     // Jonah
     17, 10, 10, 11,
     // Micah
     16, 13, 12, 13, 15, 16, 20,
     // Nahum
     15, 13, 19,
     // Habakkuk
     17, 20, 19,
     // Zephaniah
     18, 15, 20,
     // Haggai
     15, 23,
     // Zechariah
     21, 13, 10, 14, 11, 15, 14, 23, 17, 12, 17, 14, 9, 21,
     // Malachi
     14, 17, 18, 6,
     // Matthew
     25, 23, 17, 25, 48, 34, 29, 34, 38, 42, 30, 50, 58, 36, 39, 28, 27, 35, 30, 34, 46, 46, 39, 51,
     46, 75, 66, 20,
     // Mark
     45, 28, 35, 41, 43, 56, 37, 38, 50, 52, 33, 44, 37, 72, 47, 20,
     // Luke
     80, 52, 38, 44, 39, 49, 50, 56, 62, 42, 54, 59, 35, 35, 32, 31, 37, 43, 48, 47, 38, 71, 56, 53,
     // John
     51, 25, 36, 54, 47, 71, 53, 59, 41, 42, 57, 50, 38, 31, 27, 33, 26, 40, 42, 31, 25,
     // Acts
     26, 47, 26, 37, 42, 15, 60, 40, 43, 48, 30, 25, 52, 28, 41, 40, 34, 28, 41, 38, 40, 30, 35, 27,
     27, 32, 44, 31,
     // Romans
     32, 29, 31, 25, 21, 23, 25, 39, 33, 21, 36, 21, 14, 23, 33, 27,
     // 1 Corinthians
     31, 16, 23, 21, 13, 20, 40, 13, 27, 33, 34, 31, 13, 40, 58, 24,
     // 2 Corinthians
     24, 17, 18, 18, 21, 18, 16, 24, 15, 18, 33, 21, 14,
     // Galatians
     24, 21, 29, 31, 26, 18,
     // Ephesians
     23, 22, 21, 32, 33, 24,
     // Philippians
     30, 30, 21, 23,
     // Colossians
     29, 23, 25, 18,
     // 1 Thessalonians
     10, 20, 13, 18, 28,
     // 2 Thessalonians
     12, 17, 18,
     // 1 Timothy
     20, 15, 16, 16, 25, 21,
     // 2 Timothy
     18, 26, 17, 22,
     // Titus
     16, 15, 15,
     // Philemon
     25,
     // Hebrews
     14, 18, 19, 16, 14, 20, 28, 13, 28, 39, 40, 29, 25,
     // James
     27, 26, 18, 17, 20,
     // 1 Peter
     25, 25, 22, 19, 14,
     // 2 Peter
     21, 22, 18,
     // 1 John
     10, 29, 24, 21, 21,
     // 2 John
     13,
     // 3 John
     14,
     // Jude
     25,
     // Revelation
     20, 29, 22, 11, 14, 17, 17, 13, 21, 11, 19, 17, 18, 20, 8, 21, 18, 24, 21, 15, 27, 21}};

// Adds in int, as the sum is far beyond the unsigned char of the elements. That type is wide
// enough for a single chapter: the largest entry is 176, in Psalms.
constexpr int TotalVerses() {
    int total = 0;
    for (unsigned char verses : kVerses) {
        total += verses;
    }
    return total;
}
// A forgotten entry would leave a zero at the end of the array and lower the sum, so it is caught
// here; surplus entries do not compile at all. Counts in the wrong order keep the sum and are not
// noticed.
static_assert(TotalVerses() == 31102, "the King James canon has 31,102 verses");

// The canon's entry of a book name; nullptr when there is none.
const Book* Find(std::string_view book) {
    // A single psalm is usually cited as "Psalm 23:1", while the table has the plural. Both
    // spellings lead to the same entry.
    if (book == "Psalm") {
        book = "Psalms";
    }
    // The comparison is exact, including case and inner spaces: "genesis" and "1Samuel" are not
    // found. The result points into kCanon, and callers use its distance from the start as the
    // book's index.
    for (const Book& b : kCanon) {
        if (b.name == book) {
            return &b;
        }
    }
    return nullptr;
}

// A positive decimal number without leading zeros, the whole of `text`.
std::optional<int> Number(std::string_view text) {
    // Four digits are at most 9999, so the value fits an int. Refusing a leading zero rules out 0
    // itself and second spellings such as "01".
    if (text.empty() || text.size() > 4 || text[0] == '0') {
        return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The parse must reach the end of the text, so "3a" is refused and not read as 3.
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// An unknown book gives 0, which no book in the table has, so 0 can serve as the test for a valid
// name.
int BibleReference::ChapterCount(std::string_view book) {
    const Book* b = Find(book);
    return b ? b->chapters : 0;
}

// Gives 0 for an unknown book or a chapter outside it, so any verse from 1 up compares as too
// large.
int BibleReference::VerseCount(std::string_view book, int chapter) {
    const Book* b = Find(book);
    if (!b || chapter < 1 || chapter > b->chapters) {
        return 0;
    }
    // Skips the chapters of all earlier books. For Exodus 3 that is the 50 of Genesis, and adding
    // 3 - 1 gives index 52, which holds 22. The range check above keeps the index within the
    // book's own run.
    size_t at = 0;
    for (const Book* before = kCanon.data(); before != b; ++before) {
        at += static_cast<size_t>(before->chapters);
    }
    return kVerses[at + static_cast<size_t>(chapter - 1)];
}

// Numbers start at 1 for Genesis, as in `bookNumber`; a number out of range gives an empty view.
std::string_view BibleReference::BookName(int number) {
    return number >= 1 && number <= kBooks ? kCanon[static_cast<size_t>(number - 1)].name
                                           : std::string_view();
}

std::optional<BibleReference> BibleReference::Parse(std::string_view ref, std::string* problem) {
    std::string ignored;
    // `problem` may be null: the messages then go to a local string, and the code below need not
    // test for it. It is written only on failure, so a successful parse leaves the caller's string
    // as it was.
    std::string& why = problem ? *problem : ignored;
    const std::string quoted = "'" + std::string(ref) + "'";
    const std::string form = " (write Book C:V or Book C:V-W, e.g. Genesis 1:1-3)";
    // The last space separates book from place, as book names hold spaces themselves: "Song of
    // Solomon 2:1" splits into "Song of Solomon" and "2:1". A space at 0 would mean an empty book
    // name.
    size_t space = ref.rfind(' ');
    if (space == std::string_view::npos || space == 0) {
        why = quoted + " is not a reference" + form;
        return std::nullopt;
    }
    std::string_view book = ref.substr(0, space);
    std::string_view place = ref.substr(space + 1);
    // Looked up before the numbers are read, since the limits for both depend on the book.
    const Book* entry = Find(book);
    if (!entry) {
        why = "'" + std::string(book) + "' is not a book of the Bible";
        return std::nullopt;
    }
    const int chapters = entry->chapters;
    // The chapter is required even for books that have only one: "Jude 5" ends here, "Jude 1:5"
    // goes on.
    size_t colon = place.find(':');
    if (colon == std::string_view::npos) {
        why = quoted + " has no verse" + form;
        return std::nullopt;
    }
    std::optional<int> chapter = Number(place.substr(0, colon));
    if (!chapter) {
        why = quoted + ": '" + std::string(place.substr(0, colon)) + "' is not a chapter number" +
              form;
        return std::nullopt;
    }
    // The message uses the book as it was written, so "Psalm 151:1" is answered with "Psalm has
    // 150 chapters, not 151".
    if (*chapter > chapters) {
        why = std::string(book) + " has " + std::to_string(chapters) +
              (chapters == 1 ? " chapter" : " chapters") + ", not " + std::to_string(*chapter);
        return std::nullopt;
    }
    std::string_view verses = place.substr(colon + 1);
    // Without a dash, substr takes the whole text and the range is one verse, with `last` equal to
    // `first`.
    size_t dash = verses.find('-');
    std::optional<int> first = Number(verses.substr(0, dash));
    std::optional<int> last = first;
    // Everything after the first dash must be one number, so "1-2-3" fails on "2-3".
    if (first && dash != std::string_view::npos) {
        last = Number(verses.substr(dash + 1));
    }
    if (!first || !last) {
        why = quoted + ": '" + std::string(verses) + "' is not a verse or verse range" + form;
        return std::nullopt;
    }
    // A range of one verse, "3-3", is refused along with "5-3", so a single verse has just the one
    // spelling "3". The dash has to be tested because a plain verse also has `last` equal to
    // `first`.
    if (*last <= *first && dash != std::string_view::npos) {
        why = quoted + ": the verse range " + std::string(verses) + " does not go forward";
        return std::nullopt;
    }
    // Testing `last` is enough, as `first` is not greater. Genesis 1:99 stops here with "Genesis 1
    // has 31 verses, not 99".
    const int count = VerseCount(entry->name, *chapter);
    if (*last > count) {
        why = std::string(book) + " " + std::to_string(*chapter) + " has " + std::to_string(count) +
              " verses, not " + std::to_string(*last);
        return std::nullopt;
    }
    BibleReference parsed;
    // The table's name replaces the written one: "Psalm 23:1" yields the book "Psalms", so code
    // that looks up verses by book sees one spelling.
    parsed.book = entry->name;
    // The distance from the start of the table counts from 0 and book numbers from 1: Genesis is
    // 1, Jonah 32.
    parsed.bookNumber = static_cast<int>(entry - kCanon.data()) + 1;
    parsed.chapter = *chapter;
    parsed.first = *first;
    parsed.last = *last;
    return parsed;
}

// The sense is the reverse of Parse: nullopt means that the reference is good, and a value is the
// text of the problem. Parse sets that text before each of its failing returns, so a bad reference
// does not come back with an empty message.
std::optional<std::string> BibleReference::Check(std::string_view ref) {
    std::string problem;
    if (Parse(ref, &problem)) {
        return std::nullopt;
    }
    return problem;
}

}  // namespace manna
