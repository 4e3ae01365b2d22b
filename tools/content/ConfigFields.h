#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/core/ContentReader.h"
#include "tools/content/ContentFile.h"
#include "tools/content/ValidationContext.h"

namespace manna {

// What the rules of the configuration records (assets/config) share. The records are read
// with the game's ContentReader, so a missing or mistyped field gets the game's own message;
// these helpers add the shapes the reader has no call for: the file as one object, nested
// objects, lists of integers, counts and ids used once.
class ConfigFields {
public:
    static constexpr size_t kAny = std::numeric_limits<size_t>::max();

    // Parses the file into `reader`; true when it holds one JSON object. Otherwise the
    // problem is reported (with the reader's other lines) and the rule has nothing to check.
    static bool Open(ValidationContext& context, const ContentFile& file, ContentReader& reader);

    // The problem of a list of `size` entries that needs minCount to maxCount (kAny: no
    // upper bound); empty when the size fits.
    static std::string CountProblem(size_t size, size_t minCount, size_t maxCount);
    // "1 entry", "3 entries", "2 stages".
    static std::string Count(size_t n, const std::string& noun);

    // A required field that one of the reader's Optional* functions then reads: reports
    // "missing" when it is absent.
    static bool Require(ContentReader::Record& r, const char* key);

    // A required array of integers, each at least `minimum`, with minCount to maxCount
    // entries. `out` is set only when every entry is good; false otherwise (reported).
    static bool IntList(ContentReader::Record& r, const char* key, std::vector<int>& out,
                        int minimum = std::numeric_limits<int>::min(), size_t minCount = 0,
                        size_t maxCount = kAny);

    // The required nested object `key` of `r` (a record of `reader`), or nullopt (reported)
    // when it is absent or no object.
    static std::optional<ContentReader::Record> Object(ContentReader& reader,
                                                       ContentReader::Record& r, const char* key);

    // Entries of the array `key` of the record's object; 0 when it is absent or no array.
    static size_t Size(const ContentReader::Record& r, const char* key);
    // The integer `key` of every object entry of the array `key` of the root object, as
    // written (also of entries the reader refused), for checks of which ids a list holds.
    static std::vector<int> RawInts(const ContentFile& file, const char* list, const char* key);

    // The last list position of a field path, "taskInfoList[2].taskRewardList[1]" -> 1.
    static size_t Position(const std::string& path);

    // "1001 extra time, 1002 hint, 2001 diamonds": the goods ids a table may pay.
    static std::string GoodsNames(std::initializer_list<int> ids);
    static bool OneOf(int id, std::initializer_list<int> ids);

    // Reports a record whose `key` value was already used by an earlier one:
    // "ID: 103 is also taskInfoList[2] (ID 103)". `first` maps each value to its first path.
    static void Unique(ValidationContext& context, const ContentFile& file,
                       std::map<int, std::string>& first, int value, const std::string& path,
                       const char* key);
};

}  // namespace manna
