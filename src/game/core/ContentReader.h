#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Math.h"
#include "platform/BoundedRead.h"

namespace manna {

// Checked reading of one JSON content file (countries, levels, texts, ...). Every problem is
// logged as Log::Error("Content:Load", "<file>: <field>: <problem>"), where the field is a
// path such as "LevelList[3].Answer", and kept in Errors(). A record with a bad field is
// skipped and the good ones are kept; a file that cannot be read or parsed reads as empty.
// Never throws.
//
//   ContentReader reader("levels_en.json");
//   reader.LoadFile(path);
//   auto items = reader.ReadList<LevelItem>("LevelList", [](ContentReader::Record& r,
//                                                           LevelItem& item) {
//       r.Int("ID", item.ID, 0);
//       r.String("Tips", item.Tips);
//   });
class ContentReader {
public:
    // One JSON object of the file and its field path. Required fields fail when missing or of
    // another type; optional ones keep `out` when absent and fail only when mistyped. A
    // failure is reported at once and marks the record bad (Ok() false).
    class Record {
    public:
        Record(ContentReader& reader, const nlohmann::json& value, std::string path);

        bool Int(const char* key, int& out, int minimum = std::numeric_limits<int>::min());
        bool OptionalInt(const char* key, int& out, int minimum = std::numeric_limits<int>::min());
        bool Bool(const char* key, bool& out);
        bool OptionalBool(const char* key, bool& out);
        bool String(const char* key, std::string& out, bool allowEmpty = true);
        bool OptionalString(const char* key, std::string& out);
        // An array of strings with minCount..maxCount entries; nonEmpty refuses "".
        bool StringList(const char* key, std::vector<std::string>& out, size_t minCount = 0,
                        size_t maxCount = std::numeric_limits<size_t>::max(),
                        bool nonEmpty = false);
        bool OptionalStringList(const char* key, std::vector<std::string>& out);
        // A number (integer or not).
        bool OptionalNumber(const char* key, float& out);
        // An array of colours "#RRGGBB" or "#RRGGBBAA"; out is kept unless every entry parses.
        bool OptionalColorList(const char* key, std::vector<Color>& out);
        // A nested array of records read like ContentReader::ReadList: bad entries are
        // reported and skipped without failing this record; a missing or non-array key fails.
        template <class T, class ReadFn>
        bool List(const char* key, std::vector<T>& out, ReadFn read);

        // Reports "<path>.<key>: <problem>" (or "<path>: <problem>" for a null key) and marks
        // the record bad. Always false, so checks can `return r.Fail(...)`.
        bool Fail(const char* key, const std::string& problem);

        bool Ok() const { return ok_; }
        const std::string& Path() const { return path_; }
        const nlohmann::json& Value() const { return value_; }
        // "<path>.<key>", or the key alone at the top of the file.
        std::string FieldPath(const char* key) const;

    private:
        // The value of key, or null when absent (reported when required).
        const nlohmann::json* Find(const char* key, bool required);
        bool WrongType(const char* key, const char* expected, const nlohmann::json& v);
        bool ReadInt(const char* key, const nlohmann::json& v, int& out, int minimum);

        ContentReader& reader_;
        const nlohmann::json& value_;
        std::string path_;
        bool ok_ = true;
    };

    // `file` names the file in every message (usually its file name).
    explicit ContentReader(std::string file);

    // Reads and parses the file; false, with the problem reported, when it cannot be read, is
    // larger than its kind may be, is not JSON or nests too deep (platform/JsonFile.h).
    bool LoadFile(const std::filesystem::path& path,
                  BoundedRead::Kind kind = BoundedRead::Kind::Content);
    bool Parse(std::string_view text);
    // True once a file or text was parsed as JSON.
    bool Loaded() const { return loaded_; }
    const nlohmann::json& Root() const { return root_; }

    // Reads the top-level array `key`: read(Record&, T&) fills one entry from a fresh T; an
    // entry that is not an object or whose record went bad is skipped. Empty when the file
    // did not load (already reported) or the key is missing or not an array (reported here).
    template <class T, class ReadFn>
    std::vector<T> ReadList(const char* key, ReadFn read);

    // Logs and records "<file>: <field>: <problem>".
    void Fail(const std::string& field, const std::string& problem);

    const std::string& File() const { return file_; }
    const std::vector<std::string>& Errors() const { return errors_; }
    // Appends every reported line to `out`; nothing when out is null.
    void AppendErrorsTo(std::vector<std::string>* out) const {
        if (out) {
            out->insert(out->end(), errors_.begin(), errors_.end());
        }
    }

    // True, with out set, when v is an integer that fits an int.
    static bool IntValue(const nlohmann::json& v, int& out);

    // The field path used for whole-file problems: "levels.json: (file): cannot be read".
    static constexpr const char* kFileField = "(file)";

private:
    template <class T, class ReadFn>
    void ReadEntries(const nlohmann::json& array, const std::string& path, std::vector<T>& out,
                     ReadFn& read);

    std::string file_;
    nlohmann::json root_;
    bool loaded_ = false;
    std::vector<std::string> errors_;
};

template <class T, class ReadFn>
void ContentReader::ReadEntries(const nlohmann::json& array, const std::string& path,
                                std::vector<T>& out, ReadFn& read) {
    out.reserve(out.size() + array.size());
    for (size_t i = 0; i < array.size(); ++i) {
        std::string entryPath = path + "[" + std::to_string(i) + "]";
        const nlohmann::json& value = array[i];
        if (!value.is_object()) {
            Fail(entryPath, std::string("must be an object, not ") + value.type_name());
            continue;
        }
        Record record(*this, value, std::move(entryPath));
        T entry{};
        read(record, entry);
        if (record.Ok()) {
            out.push_back(std::move(entry));
        }
    }
}

template <class T, class ReadFn>
std::vector<T> ContentReader::ReadList(const char* key, ReadFn read) {
    std::vector<T> out;
    if (!loaded_) {
        return out;
    }
    if (!root_.is_object()) {
        Fail(kFileField, std::string("must be an object, not ") + root_.type_name());
        return out;
    }
    auto it = root_.find(key);
    if (it == root_.end()) {
        Fail(key, "missing");
        return out;
    }
    if (!it->is_array()) {
        Fail(key, std::string("must be an array, not ") + it->type_name());
        return out;
    }
    ReadEntries(*it, key, out, read);
    return out;
}

template <class T, class ReadFn>
bool ContentReader::Record::List(const char* key, std::vector<T>& out, ReadFn read) {
    const nlohmann::json* v = Find(key, true);
    if (!v) {
        return false;
    }
    if (!v->is_array()) {
        return WrongType(key, "an array", *v);
    }
    reader_.ReadEntries(*v, FieldPath(key), out, read);
    return true;
}

}  // namespace manna
