#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace manna {

class ValidationContext;
struct ContentFile;

// The verse texts of one language, verses_<language>.json beside its question banks: one
// object from each `Ref` the banks of that language cite to the King James text it names (the
// verses of a range joined by a space), written by `manna-content verses` in canon order:
//   {
//     "Genesis 1:1": "In the beginning God created the heaven and the earth.",
//     "Genesis 2:2-3": "And on the seventh day ... And God blessed the seventh day, ..."
//   }
class VerseFile {
public:
    static constexpr const char* kPrefix = "verses_";

    // "verses_en.json" for the bank "levels_en.json": the language is what follows the last
    // '_' ("verses_bank.json" for a bank "bank.json" without one).
    static std::string NameFor(std::string_view bankFile);

    // Reads the text of a verse file; every problem (not an object, a key that is no
    // reference, a text that is not a string or blank) goes to `problems` as (key, problem),
    // the key empty for the whole file. Entries with a problem are left out.
    static VerseFile Parse(std::string_view text,
                           std::vector<std::pair<std::string, std::string>>* problems);
    // The file's text for `texts` (Ref to text), one Ref a line in canon order.
    static std::string Write(const std::map<std::string, std::string>& texts);

    // The text of `ref`; null when the file has none.
    const std::string* Text(const std::string& ref) const;
    size_t Size() const { return texts_.size(); }

    // The rule of `manna-content validate` for verses_*.json.
    static void Check(ValidationContext& context, const ContentFile& file);

private:
    std::map<std::string, std::string> texts_;
};

}  // namespace manna
