/*
 * Turns the faith tree's JSON into a FaithDataConfig, or into nothing when a required part is
 * unusable. Load and Parse only feed a ContentReader; FromReader does the checking for both. It
 * reads every section even after a failure, so one pass can report several mistakes, and the root
 * record's Ok decides at the end whether the result is kept. Nested objects are records of their
 * own, whose failures are passed up to the root by hand.
 */
#include "game/faith/FaithDataConfig.h"

#include <algorithm>

#include "game/core/ContentReader.h"

namespace manna {

namespace {

void ReadConditional(ContentReader::Record& r, FaithConditional& c) {
    r.Int("Condition", c.Condition, 1);
    r.Int("Reward", c.Reward, 0);
}

// The nested object `key` of r as a record; none (reported) when missing or not an object.
std::optional<ContentReader::Record> Object(ContentReader& reader, ContentReader::Record& r,
                                            const char* key) {
    auto it = r.Value().find(key);
    if (it == r.Value().end() || !it->is_object()) {
        r.Fail(key, "must be an object");
        return std::nullopt;
    }
    // The field path of key is passed on so that messages about nested fields name the whole path.
    return ContentReader::Record(reader, *it, r.FieldPath(key));
}

// An array of ints; false (reported) when missing, mistyped or shorter than minCount.
bool IntList(ContentReader::Record& r, const char* key, std::vector<int>& out, size_t minCount) {
    auto it = r.Value().find(key);
    if (it == r.Value().end() || !it->is_array()) {
        return r.Fail(key, "must be an array of whole numbers");
    }
    // Earlier contents are dropped only once the value is known to be an array. After a bad
    // element out holds just the numbers before it, so it must not be used when this returns
    // false.
    out.clear();
    for (const auto& value : *it) {
        int n = 0;
        if (!ContentReader::IntValue(value, n)) {
            return r.Fail(key, "must be an array of whole numbers");
        }
        out.push_back(n);
    }
    // The smallest length depends on the list: one entry is enough for the coins, while sign-in
    // needs kSignInDays.
    if (out.size() < minCount) {
        return r.Fail(key, "needs at least " + std::to_string(minCount) + " entries");
    }
    return true;
}

// Callers ignore the result, because the failure is recorded in r and shows in its Ok.
bool NotEmpty(ContentReader::Record& r, const char* key, size_t size) {
    return size > 0 || r.Fail(key, "must not be empty");
}

std::optional<FaithDataConfig> FromReader(ContentReader& reader, std::vector<std::string>* errors) {
    std::optional<FaithDataConfig> result;
    // A file that did not load takes neither branch: the result stays empty and the reader's
    // errors are still handed over below.
    if (reader.Loaded() && !reader.Root().is_object()) {
        reader.Fail(ContentReader::kFileField, "must be an object");
    } else if (reader.Loaded()) {
        FaithDataConfig c;
        ContentReader::Record root(reader, reader.Root(), "");
        root.List("FaithLevelList", c.FaithLevelList, [](ContentReader::Record& r, FaithLevel& l) {
            r.Int("Level", l.Level);
            r.Int("Faith", l.Faith, 1);
        });
        NotEmpty(root, "FaithLevelList", c.FaithLevelList.size());
        root.Int("PopNumMax", c.PopNumMax, 1);
        root.Int("PopNumFaith", c.PopNumFaith, 1);
        root.OptionalInt("PopNumTask", c.PopNumTask);
        root.Int("PopFaithMax", c.PopFaithMax, 1);
        root.OptionalInt("PopFaithMin", c.PopFaithMin);
        root.Int("LevelFaithNum", c.LevelFaithNum, 1);
        // A rule between two fields, which their separate reads cannot check: 5 against 6 fails, 6
        // against 6 passes.
        if (c.PopNumMax < c.PopNumFaith) {
            root.Fail("PopNumMax", "must be at least PopNumFaith");
        }
        // A missing FaithBox needs no else branch, since Object has already reported it on root.
        if (auto box = Object(reader, root, "FaithBox")) {
            IntList(*box, "RandomCoinList", c.Box.RandomCoinList, 1);
            box->List("RandomPropList", c.Box.RandomPropList,
                      [](ContentReader::Record& r, FaithProp& p) {
                          r.Int("ID", p.ID);
                          r.Int("Count", p.Count, 1);
                      });
            NotEmpty(*box, "RandomPropList", c.Box.RandomPropList.size());
            // The box's failures are kept in its own record; without this step root could pass
            // with an unusable box.
            if (!box->Ok()) {
                root.Fail("FaithBox", "is not usable");
            }
        }
        root.List("LuckyCardList", c.LuckyCardList,
                  [](ContentReader::Record& r, FaithLuckyCard& card) {
                      r.Int("ID", card.ID);
                      r.OptionalInt("Probit", card.Probit);
                      r.OptionalString("Desc", card.Desc);
                  });
        // FaithCardPanel binds up to kCardCount views and takes their ids from this list by index,
        // so a shorter list could not supply them all. Extra cards are accepted.
        if (c.LuckyCardList.size() < static_cast<size_t>(FaithDataConfig::kCardCount)) {
            root.Fail("LuckyCardList", "needs at least 12 cards");
        }
        if (auto task = Object(reader, root, "FaithTask")) {
            IntList(*task, "SignInList", c.Task.SignInList, FaithDataConfig::kSignInDays);
            task->Int("BindSocial", c.Task.BindSocial, 0);
            task->List("OnlineList", c.Task.OnlineList, ReadConditional);
            task->List("AccumulateChapterList", c.Task.AccumulateChapterList, ReadConditional);
            task->List("AccumulatePropList", c.Task.AccumulatePropList, ReadConditional);
            NotEmpty(*task, "OnlineList", c.Task.OnlineList.size());
            NotEmpty(*task, "AccumulateChapterList", c.Task.AccumulateChapterList.size());
            NotEmpty(*task, "AccumulatePropList", c.Task.AccumulatePropList.size());
            // Passed up to root for the same reason as the box; any one bad task list turns the
            // whole configuration down.
            if (!task->Ok()) {
                root.Fail("FaithTask", "is not usable");
            }
        }
        // All or nothing: a partly read c is never returned, so callers need no checks for missing
        // sections.
        if (root.Ok()) {
            result = std::move(c);
        } else {
            reader.Fail(ContentReader::kFileField, "not usable; the faith tree is off");
        }
    }
    // Runs on every path, so errors also receives what was reported when no configuration comes
    // back.
    reader.AppendErrorsTo(errors);
    return result;
}

}  // namespace

// Looks up by position in the list, not by the Level field, so the entries must stand in level
// order starting at level 1.
int FaithDataConfig::NeedFor(int level) const {
    if (FaithLevelList.empty()) {
        return 0;
    }
    // With 10 levels, level 7 reads index 6, level 0 is raised to 1 and reads index 0, and level
    // 15 is lowered to 10 and reads index 9. The empty list is handled above because std::clamp
    // needs an upper limit not below the lower one.
    int index = std::clamp(level, 1, LevelCount()) - 1;
    return FaithLevelList[static_cast<size_t>(index)].Faith;
}

std::optional<FaithDataConfig> FaithDataConfig::Load(const std::filesystem::path& file,
                                                     std::vector<std::string>* errors) {
    // Messages name only the file, without its folders.
    ContentReader reader(file.filename().string());
    reader.LoadFile(file);
    return FromReader(reader, errors);
}

std::optional<FaithDataConfig> FaithDataConfig::Parse(std::string_view text,
                                                      const std::string& source,
                                                      std::vector<std::string>* errors) {
    ContentReader reader(source);
    reader.Parse(text);
    return FromReader(reader, errors);
}

}  // namespace manna
