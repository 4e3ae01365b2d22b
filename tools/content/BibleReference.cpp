#include "tools/content/BibleReference.h"

#include <array>
#include <charconv>
#include <utility>

namespace manna {

namespace {

struct Book {
    std::string_view name;
    int chapters;
};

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

constexpr int TotalChapters() {
    int total = 0;
    for (const Book& book : kCanon) {
        total += book.chapters;
    }
    return total;
}
static_assert(TotalChapters() == 1189, "the canon has 1,189 chapters");

// A positive decimal number without leading zeros, the whole of `text`.
std::optional<int> Number(std::string_view text) {
    if (text.empty() || text.size() > 4 || text[0] == '0') {
        return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int BibleReference::ChapterCount(std::string_view book) {
    if (book == "Psalm") {
        book = "Psalms";
    }
    for (const Book& b : kCanon) {
        if (b.name == book) {
            return b.chapters;
        }
    }
    return 0;
}

std::optional<std::string> BibleReference::Check(std::string_view ref) {
    const std::string quoted = "'" + std::string(ref) + "'";
    const std::string form = " (write Book C:V or Book C:V-W, e.g. Genesis 1:1-3)";
    size_t space = ref.rfind(' ');
    if (space == std::string_view::npos || space == 0) {
        return quoted + " is not a reference" + form;
    }
    std::string_view book = ref.substr(0, space);
    std::string_view place = ref.substr(space + 1);
    int chapters = ChapterCount(book);
    if (chapters == 0) {
        return "'" + std::string(book) + "' is not a book of the Bible";
    }
    size_t colon = place.find(':');
    if (colon == std::string_view::npos) {
        return quoted + " has no verse" + form;
    }
    std::optional<int> chapter = Number(place.substr(0, colon));
    if (!chapter) {
        return quoted + ": '" + std::string(place.substr(0, colon)) + "' is not a chapter number" +
               form;
    }
    if (*chapter > chapters) {
        return std::string(book) + " has " + std::to_string(chapters) +
               (chapters == 1 ? " chapter" : " chapters") + ", not " + std::to_string(*chapter);
    }
    std::string_view verses = place.substr(colon + 1);
    size_t dash = verses.find('-');
    std::optional<int> first = Number(verses.substr(0, dash));
    if (!first) {
        return quoted + ": '" + std::string(verses) + "' is not a verse or verse range" + form;
    }
    if (dash != std::string_view::npos) {
        std::optional<int> last = Number(verses.substr(dash + 1));
        if (!last) {
            return quoted + ": '" + std::string(verses) + "' is not a verse or verse range" + form;
        }
        if (*last <= *first) {
            return quoted + ": the verse range " + std::string(verses) + " does not go forward";
        }
    }
    return std::nullopt;
}

}  // namespace manna
