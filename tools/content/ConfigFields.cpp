/*
 * Reports problems of JSON configuration files and offers the shape checks that rules combine.
 * Open comes first: it parses the text into the reader and passes only a JSON object on, after
 * which a rule takes records from that reader and calls the other helpers on them. Problems of
 * fields are left with the record through Fail, while Open and Unique write to the validation
 * context themselves. No state is kept here between calls; the reader, the record and the map of
 * used values belong to the caller.
 */
#include "tools/content/ConfigFields.h"

namespace manna {

namespace {

// An id outside the table gives an empty name, so GoodsNames then shows only its number.
const char* GoodsName(int id) {
    switch (id) {
        case 1001:
            return "extra time";
        case 1002:
            return "hint";
        case 1003:
            return "pass level";
        case 1004:
            return "delete answer";
        case 2001:
            return "diamonds";
        case 4001:
            return "stars";
        default:
            return "";
    }
}

}  // namespace

bool ConfigFields::Open(ValidationContext& context, const ContentFile& file,
                        ContentReader& reader) {
    // Without text there is nothing to parse, so the load error is reported against the file as a
    // whole.
    if (!file.text) {
        context.Report(file, "", ContentReader::kFileField, file.error);
        return false;
    }
    bool ok = reader.Parse(*file.text);
    if (ok && !reader.Root().is_object()) {
        // The wrong root type is added to the reader's own errors, so that the call below reports
        // it the same way as a parse error.
        reader.Fail(ContentReader::kFileField,
                    std::string("must be an object, not ") + reader.Root().type_name());
        ok = false;
    }
    if (!ok) {
        context.ReportReaderLines(file, reader.Errors());
    }
    return ok;
}

// With limits 2 to 4, a size of 5 gives "needs 2 to 4 entries, has 5"; with both limits 3, a size
// of 2 gives "needs 3 entries, has 2". Limits of 0 and kAny accept every size.
std::string ConfigFields::CountProblem(size_t size, size_t minCount, size_t maxCount) {
    if (size >= minCount && size <= maxCount) {
        return {};
    }
    const std::string has = ", has " + std::to_string(size);
    if (minCount == maxCount) {
        return "needs " + Count(minCount, "entry") + has;
    }
    if (maxCount == kAny) {
        return minCount == 1 ? "must not be empty"
                             : "needs at least " + Count(minCount, "entry") + has;
    }
    return "needs " + std::to_string(minCount) + " to " + Count(maxCount, "entry") + has;
}

std::string ConfigFields::Count(size_t n, const std::string& noun) {
    std::string text = std::to_string(n) + " ";
    if (n == 1) {
        return text + noun;
    }
    if (noun.ends_with("y")) {
        return text + noun.substr(0, noun.size() - 1) + "ies";
    }
    return text + noun + "s";
}

// Only presence counts: a field written as null passes here and is left to the type check that
// follows.
bool ConfigFields::Require(ContentReader::Record& r, const char* key) {
    if (r.Value().contains(key)) {
        return true;
    }
    return r.Fail(key, "missing");
}

bool ConfigFields::IntList(ContentReader::Record& r, const char* key, std::vector<int>& out,
                           int minimum, size_t minCount, size_t maxCount) {
    // The key must be known to exist before it is indexed below.
    if (!Require(r, key)) {
        return false;
    }
    const nlohmann::json& v = r.Value()[key];
    if (!v.is_array()) {
        return r.Fail(key, std::string("must be an array, not ") + v.type_name());
    }
    std::vector<int> values;
    // A bad entry clears this flag but does not end the loop, so one run reports every bad entry
    // as well as a wrong count.
    bool ok = true;
    for (size_t i = 0; i < v.size(); ++i) {
        const std::string at = std::string(key) + "[" + std::to_string(i) + "]";
        int value = 0;
        if (!v[i].is_number_integer()) {
            ok = r.Fail(at.c_str(), std::string("must be an integer, not ") + v[i].type_name());
        } else if (!ContentReader::IntValue(v[i], value)) {
            ok = r.Fail(at.c_str(), "is out of range");
        } else if (value < minimum) {
            ok = r.Fail(at.c_str(), "must be at least " + std::to_string(minimum) + ", not " +
                                        std::to_string(value));
        }
        values.push_back(value);
    }
    // The count is taken from the array itself, so refused entries count towards it too.
    if (std::string problem = CountProblem(v.size(), minCount, maxCount); !problem.empty()) {
        ok = r.Fail(key, problem);
    }
    if (ok) {
        out = std::move(values);
    }
    return ok;
}

std::optional<ContentReader::Record> ConfigFields::Object(ContentReader& reader,
                                                          ContentReader::Record& r,
                                                          const char* key) {
    if (!Require(r, key)) {
        return std::nullopt;
    }
    const nlohmann::json& v = r.Value()[key];
    if (!v.is_object()) {
        r.Fail(key, std::string("must be an object, not ") + v.type_name());
        return std::nullopt;
    }
    // The nested record gets the full path of the field, so its messages name the place from the
    // root down.
    return ContentReader::Record(reader, v, r.FieldPath(key));
}

size_t ConfigFields::Size(const ContentReader::Record& r, const char* key) {
    auto it = r.Value().find(key);
    return it != r.Value().end() && it->is_array() ? it->size() : 0;
}

// Entries without a usable integer are skipped, so a position in the result need not be the
// position in the list. Duplicates stay, in file order. A file that is not JSON has a null root
// and gives an empty result.
std::vector<int> ConfigFields::RawInts(const ContentFile& file, const char* list, const char* key) {
    std::vector<int> values;
    if (!file.root.is_object()) {
        return values;
    }
    auto it = file.root.find(list);
    if (it == file.root.end() || !it->is_array()) {
        return values;
    }
    for (const nlohmann::json& entry : *it) {
        int value = 0;
        if (entry.is_object() && entry.contains(key) &&
            ContentReader::IntValue(entry[key], value)) {
            values.push_back(value);
        }
    }
    return values;
}

size_t ConfigFields::Position(const std::string& path) {
    size_t open = path.rfind('[');
    // The number parse stops at the closing bracket, so "1].x" reads as 1. A path without a
    // bracket gives 0, the same as the first position.
    return open == std::string::npos ? 0 : std::stoul(path.substr(open + 1));
}

std::string ConfigFields::GoodsNames(std::initializer_list<int> ids) {
    std::string text;
    for (int id : ids) {
        if (!text.empty()) {
            text += ", ";
        }
        text += std::to_string(id) + " " + GoodsName(id);
    }
    return text;
}

bool ConfigFields::OneOf(int id, std::initializer_list<int> ids) {
    for (int known : ids) {
        if (id == known) {
            return true;
        }
    }
    return false;
}

void ConfigFields::Unique(ValidationContext& context, const ContentFile& file,
                          std::map<int, std::string>& first, int value, const std::string& path,
                          const char* key) {
    // emplace keeps the path already stored. If entries 2, 5 and 7 share a value, 5 and 7 are both
    // reported against 2. The caller must pass the same map for all records that are compared, and
    // a separate one for each key.
    auto [it, added] = first.emplace(value, path);
    if (!added) {
        context.ReportPath(file, path + "." + key,
                           std::to_string(value) + " is also " +
                               ValidationContext::RecordLabel(file.root, it->second));
    }
}

}  // namespace manna
