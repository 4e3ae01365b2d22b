/*
 * Reads JSON content into typed values and collects messages about problems. LoadFile fetches the
 * size-limited text and Parse keeps the tree in root_; the list templates in the header then wrap
 * each object entry in a Record, whose getters check a value before they write it out.
 * Record::Fail marks the record bad and passes the message to ContentReader::Fail, which logs and
 * stores it. Records refer into root_, so they must not be used after another LoadFile or Parse.
 */
#include "game/core/ContentReader.h"

#include <optional>

#include "engine/ColorHex.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"

namespace manna {

using json = nlohmann::json;

ContentReader::ContentReader(std::string file) : file_(std::move(file)) {}

bool ContentReader::LoadFile(const std::filesystem::path& path, BoundedRead::Kind kind) {
    std::string error;
    std::optional<std::string> text = BoundedRead::File(path, kind, error);
    if (!text) {
        // Drops the result of an earlier load, so a reader used twice does not hand out the
        // previous file's entries. Messages already in errors_ stay.
        loaded_ = false;
        root_ = nullptr;
        Fail(kFileField, error);
        return false;
    }
    return Parse(*text);
}

bool ContentReader::Parse(std::string_view text) {
    std::string error;
    std::optional<json> root = JsonFile::Parse(text, error);
    // Kept apart from root_ because null is itself valid JSON, so a null root does not tell
    // whether parsing failed.
    loaded_ = root.has_value();
    root_ = root ? std::move(*root) : json(nullptr);
    if (!loaded_) {
        Fail(kFileField, error);
    }
    return loaded_;
}

bool ContentReader::IntValue(const json& v, int& out) {
    // Unsigned values must be tested first: is_number_integer is true for them as well, and
    // 18446744073709551615 read as long long would turn into -1 and pass. Here 2147483647 is
    // accepted and 2147483648 refused.
    if (v.is_number_unsigned()) {
        if (v.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<int>::max())) {
            return false;
        }
    } else if (v.is_number_integer()) {
        long long value = v.get<long long>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
            return false;
        }
    } else {
        return false;
    }
    out = v.get<int>();
    return true;
}

void ContentReader::Fail(const std::string& field, const std::string& problem) {
    std::string line = file_ + ": " + field + ": " + problem;
    // Logged before the line is moved into errors_, which leaves it unspecified.
    Log::Error("Content:Load", line);
    errors_.push_back(std::move(line));
}

// --- Record ------------------------------------------------------------------------------

ContentReader::Record::Record(ContentReader& reader, const json& value, std::string path)
    : reader_(reader), value_(value), path_(std::move(path)) {}

std::string ContentReader::Record::FieldPath(const char* key) const {
    if (!key) {
        return path_;
    }
    return path_.empty() ? std::string(key) : path_ + "." + key;
}

bool ContentReader::Record::Fail(const char* key, const std::string& problem) {
    ok_ = false;
    reader_.Fail(FieldPath(key), problem);
    return false;
}

// A key whose value is null counts as present, so it is reported as a wrong type rather than as
// missing, for optional fields too. The pointer refers into the parsed tree.
const json* ContentReader::Record::Find(const char* key, bool required) {
    auto it = value_.find(key);
    if (it == value_.end()) {
        if (required) {
            Fail(key, "missing");
        }
        return nullptr;
    }
    return &*it;
}

bool ContentReader::Record::WrongType(const char* key, const char* expected, const json& v) {
    return Fail(key, std::string("must be ") + expected + ", not " + v.type_name());
}

// Checks type, then int range, then minimum, and writes out only after all three, so a default set
// by the caller survives a failure. A number written as 3.0 is a float in JSON and is refused.
bool ContentReader::Record::ReadInt(const char* key, const json& v, int& out, int minimum) {
    if (!v.is_number_integer()) {
        return WrongType(key, "an integer", v);
    }
    int value = 0;
    if (!IntValue(v, value)) {
        return Fail(key, "is out of range");
    }
    if (value < minimum) {
        return Fail(
            key, "must be at least " + std::to_string(minimum) + ", not " + std::to_string(value));
    }
    out = value;
    return true;
}

bool ContentReader::Record::Int(const char* key, int& out, int minimum) {
    const json* v = Find(key, true);
    return v && ReadInt(key, *v, out, minimum);
}

bool ContentReader::Record::OptionalInt(const char* key, int& out, int minimum) {
    const json* v = Find(key, false);
    // An absent key is a success that leaves out untouched; a present one gets the same checks as
    // a required field.
    return !v || ReadInt(key, *v, out, minimum);
}

bool ContentReader::Record::OptionalNumber(const char* key, float& out) {
    const json* v = Find(key, false);
    if (!v) {
        return true;
    }
    if (!v->is_number()) {
        return WrongType(key, "a number", *v);
    }
    out = v->get<float>();
    return true;
}

bool ContentReader::Record::OptionalColorList(const char* key, std::vector<Color>& out) {
    std::vector<std::string> texts;
    // Tested up front because StringList treats the key as required and would report it missing.
    if (!value_.contains(key)) {
        return true;
    }
    if (!StringList(key, texts)) {
        return false;
    }
    // Collected in a local list, so a bad colour in the middle does not leave out half replaced.
    std::vector<Color> colors;
    for (size_t i = 0; i < texts.size(); ++i) {
        auto color = ColorHex::Parse(texts[i]);
        if (!color) {
            return Fail(key, "entry " + std::to_string(i) + " '" + texts[i] +
                                 "' is not a colour \"#RRGGBB\"");
        }
        colors.push_back(*color);
    }
    out = std::move(colors);
    return true;
}

bool ContentReader::Record::Bool(const char* key, bool& out) {
    const json* v = Find(key, true);
    if (!v) {
        return false;
    }
    if (!v->is_boolean()) {
        return WrongType(key, "true or false", *v);
    }
    out = v->get<bool>();
    return true;
}

bool ContentReader::Record::OptionalBool(const char* key, bool& out) {
    // The order matters: Bool reports an absent key, so it is called only when the key exists.
    // OptionalString and OptionalStringList work the same way.
    return !value_.contains(key) || Bool(key, out);
}

bool ContentReader::Record::String(const char* key, std::string& out, bool allowEmpty) {
    const json* v = Find(key, true);
    if (!v) {
        return false;
    }
    if (!v->is_string()) {
        return WrongType(key, "a string", *v);
    }
    const std::string& s = v->get_ref<const std::string&>();
    // Optional strings come through here with allowEmpty at its default, so "" is a valid value
    // for them.
    if (!allowEmpty && s.empty()) {
        return Fail(key, "must not be empty");
    }
    out = s;
    return true;
}

bool ContentReader::Record::OptionalString(const char* key, std::string& out) {
    return !value_.contains(key) || String(key, out);
}

// One bad entry fails the whole list and ends the check at that entry, unlike the record lists,
// which skip bad entries and go on.
bool ContentReader::Record::StringList(const char* key, std::vector<std::string>& out,
                                       size_t minCount, size_t maxCount, bool nonEmpty) {
    const json* v = Find(key, true);
    if (!v) {
        return false;
    }
    if (!v->is_array()) {
        return WrongType(key, "an array", *v);
    }
    // The count is checked before the entries. With limits 2 and 4, five entries give "needs 2 to
    // 4 entries, has 5"; with no upper limit the message says "at least".
    if (v->size() < minCount || v->size() > maxCount) {
        std::string range = maxCount == std::numeric_limits<size_t>::max()
                                ? "at least " + std::to_string(minCount)
                                : std::to_string(minCount) + " to " + std::to_string(maxCount);
        return Fail(key, "needs " + range + " entries, has " + std::to_string(v->size()));
    }
    std::vector<std::string> values;
    values.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) {
        const json& e = (*v)[i];
        // The index becomes part of the key, so in a record at LevelList[3] the second entry of
        // Words is reported as LevelList[3].Words[1].
        std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        if (!e.is_string()) {
            return Fail(at.c_str(), std::string("must be a string, not ") + e.type_name());
        }
        if (nonEmpty && e.get_ref<const std::string&>().empty()) {
            return Fail(at.c_str(), "must not be empty");
        }
        values.push_back(e.get<std::string>());
    }
    // Replaces what out held, where Record::List appends to it.
    out = std::move(values);
    return true;
}

bool ContentReader::Record::OptionalStringList(const char* key, std::vector<std::string>& out) {
    return !value_.contains(key) || StringList(key, out);
}

}  // namespace manna
