/*
 * Gathers the problems found in content files and holds the checks that several rules share:
 * pictures, sprites, Refs and ID order. A game reader's line passes through ReportReaderLines,
 * which strips the file name, then ReportPath, which divides the path into record and field, and
 * ends in Report, which labels the record and drops repeats. The picture, sprite and Ref checks
 * return their problem as a string for the caller to report. Shapes, verse files and fonts are
 * loaded on first need and kept in the context for later checks.
 */
#include "tools/content/ValidationContext.h"

#include <cctype>
#include <optional>

#include "engine/FontCache.h"
#include "engine/ShapeRasterizer.h"
#include "platform/SafePath.h"
#include "tools/content/BibleReference.h"

namespace manna {

namespace {

// "LevelList[12]" -> ("LevelList", 12); nullopt for a segment without an index.
std::optional<std::pair<std::string, size_t>> IndexSegment(std::string_view segment) {
    size_t open = segment.find('[');
    // A '[' has been found by the time back() is read, so the segment is not empty. With ']' known
    // to be last, the length below cannot go under zero: "LevelList[12]" has open 9 and size 13,
    // which leaves two digits.
    if (open == std::string_view::npos || open == 0 || segment.back() != ']') {
        return std::nullopt;
    }
    std::string_view digits = segment.substr(open + 1, segment.size() - open - 2);
    if (digits.empty()) {
        return std::nullopt;
    }
    size_t index = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        index = index * 10 + static_cast<size_t>(c - '0');
    }
    return std::make_pair(std::string(segment.substr(0, open)), index);
}

// The object at one more segment of a record path, a list entry ("LevelList[12]") or a nested
// object ("FaithBox"); null when there is none.
const nlohmann::json* Step(const nlohmann::json* at, std::string_view segment) {
    // Taking null lets a caller walk a path without testing each step: after one missing segment
    // the later ones give null too.
    if (!at || !at->is_object()) {
        return nullptr;
    }
    auto index = IndexSegment(segment);
    if (!index) {
        auto it = at->find(std::string(segment));
        return it != at->end() && it->is_object() ? &*it : nullptr;
    }
    auto it = at->find(index->first);
    // The bounds test has to come before the entry is taken, because operator[] on a const json
    // array does not check its index.
    if (it == at->end() || !it->is_array() || index->second >= it->size()) {
        return nullptr;
    }
    const nlohmann::json& entry = (*it)[index->second];
    return entry.is_object() ? &entry : nullptr;
}

// " (ID 12)": the field that names a record, when it has one.
std::string Label(const nlohmann::json& record) {
    // The first key holding an integer wins, so a record with both ID and Level is labelled by its
    // ID. An ID stored as text is passed over.
    for (const char* key : {"ID", "Id", "Difficult", "Level"}) {
        auto it = record.find(key);
        if (it != record.end() && it->is_number_integer()) {
            return std::string(" (") + key + " " + std::to_string(it->get<long long>()) + ")";
        }
    }
    for (const char* key : {"AbKey", "Key"}) {
        auto it = record.find(key);
        if (it != record.end() && it->is_string()) {
            return std::string(" (") + key + " " + it->get<std::string>() + ")";
        }
    }
    return {};
}

// Splits at each dot and keeps empty parts: "" gives one empty segment, and "A." gives "A" and an
// empty one. The views point into `path`, which must outlive them.
std::vector<std::string_view> Segments(std::string_view path) {
    std::vector<std::string_view> segments;
    size_t start = 0;
    while (start <= path.size()) {
        size_t dot = path.find('.', start);
        if (dot == std::string_view::npos) {
            dot = path.size();
        }
        segments.push_back(path.substr(start, dot - start));
        start = dot + 1;
    }
    return segments;
}

}  // namespace

ValidationContext::ValidationContext(std::filesystem::path contentDir,
                                     std::filesystem::path spritesDir,
                                     std::filesystem::path configDir)
    : contentDir_(std::move(contentDir)),
      spritesDir_(std::move(spritesDir)),
      configDir_(std::move(configDir)) {}

// Defined here because the header only declares FontCache and ShapeRasterizer, and unique_ptr
// needs the complete type to delete its object.
ValidationContext::~ValidationContext() = default;

void ValidationContext::Report(const ContentFile& file, const std::string& record,
                               const std::string& field, const std::string& problem) {
    ContentProblem p{file.name, record.empty() ? record : RecordLabel(file.root, record), field,
                     problem};
    // Repeats are recognised by the finished text, label included. Text() must be taken before the
    // move, which may empty the strings of `p`.
    if (seen_.insert(p.Text()).second) {
        problems_.push_back(std::move(p));
    }
}

void ValidationContext::ReportReaderLines(const ContentFile& file,
                                          const std::vector<std::string>& lines,
                                          std::string_view fromPrefix, std::string_view toPrefix) {
    const std::string head = file.name + ": ";
    for (const std::string& line : lines) {
        std::string_view rest(line);
        if (rest.starts_with(head)) {
            rest.remove_prefix(head.size());
        }
        // The first ": " ends the path, so the problem itself may contain more of them. Without
        // one the whole line is the path and the problem is empty.
        size_t colon = rest.find(": ");
        std::string path(rest.substr(0, colon));
        std::string problem(colon == std::string_view::npos ? "" : rest.substr(colon + 2));
        // The prefix has to end where a segment ends, or it would also match a longer name that
        // begins the same way. With "LevelList[0]" mapped to "LevelList[7]", "LevelList[0].Ref"
        // becomes "LevelList[7].Ref"; ReadEach needs this because it hands the reader each entry
        // as a list of one.
        if (!fromPrefix.empty() && path.starts_with(fromPrefix) &&
            (path.size() == fromPrefix.size() || path[fromPrefix.size()] == '.')) {
            path = std::string(toPrefix) + path.substr(fromPrefix.size());
        }
        ReportPath(file, path, problem);
    }
}

void ValidationContext::ReportPath(const ContentFile& file, const std::string& path,
                                   const std::string& problem) {
    // The record is the longest run of leading segments that name objects in the file; a
    // nested object's name joins it only when a field of that object follows.
    std::vector<std::string_view> segments = Segments(path);
    const nlohmann::json* at = &file.root;
    size_t used = 0;
    while (used < segments.size()) {
        // A plain last segment stays the field even if it names an object, while an indexed one
        // may join the record. "LevelList[12].Ref" gives record "LevelList[12]" and field "Ref";
        // "LevelList[12]" alone gives that record and an empty field.
        if (!IndexSegment(segments[used]) && used + 1 == segments.size()) {
            break;
        }
        at = Step(at, segments[used]);
        // Segments that lead nowhere in the document go to the field, so a path to a missing entry
        // is still reported in full.
        if (!at) {
            break;
        }
        ++used;
    }
    std::string record;
    std::string field;
    for (size_t i = 0; i < segments.size(); ++i) {
        std::string& part = i < used ? record : field;
        if (!part.empty()) {
            part += '.';
        }
        part += segments[i];
    }
    Report(file, record, field, problem);
}

std::string ValidationContext::RecordLabel(const nlohmann::json& root,
                                           std::string_view recordPath) {
    std::string label;
    const nlohmann::json* at = &root;
    for (std::string_view segment : Segments(recordPath)) {
        if (!label.empty()) {
            label += '.';
        }
        label += segment;
        // When a step fails the remaining segments are still written, just without labels.
        at = Step(at, segment);
        if (at) {
            label += Label(*at);
        }
    }
    return label;
}

std::string ValidationContext::Comparable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool space = false;
    for (char c : text) {
        // isspace and tolower are undefined for negative values, which a plain char can hold for
        // bytes outside ASCII.
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            // A run of white space is only noted here and written as one space when another
            // character follows. So a leading run, met while `out` is empty, and a trailing run
            // both vanish.
            space = !out.empty();
            continue;
        }
        if (space) {
            out += ' ';
            space = false;
        }
        out += static_cast<char>(std::tolower(u));
    }
    // Spaces are trimmed together with the marks because one can stand before a mark: "The  Ark ?"
    // becomes "the ark". A text of nothing but these marks comes out empty, which VerseFile::Parse
    // treats as blank.
    while (!out.empty() &&
           (out.back() == '.' || out.back() == '!' || out.back() == '?' || out.back() == ' ')) {
        out.pop_back();
    }
    return out;
}

ValidationContext::IdSequence ValidationContext::CheckIds(
    const std::vector<std::pair<size_t, int>>& ids, std::optional<int> first) {
    IdSequence sequence;
    for (size_t k = 0; k < ids.size(); ++k) {
        const auto [position, id] = ids[k];
        // The distance in positions is added, so a refused record causes no break: after ID 4 at
        // position 3, position 5 expects 6. With no predecessor and no `first`, the ID is its own
        // expectation and passes.
        long long expected = sequence.last ? static_cast<long long>(sequence.last->second) +
                                                 (position - sequence.last->first)
                             : first ? static_cast<long long>(*first) + position
                                     : id;
        if (id == expected) {
            sequence.last = {position, id};
            continue;
        }
        // `k` is the index in `ids`, which differs from the list position once a record has been
        // refused.
        sequence.breaks.emplace_back(k, static_cast<int>(expected));
        // In 1, 2, 9, 4 the 9 was expected to be 3 and the 4 follows from 3, so it is a typo and
        // counting resumes from 3. In 1, 2, 9, 10 it is a jump and counting resumes from 9. A
        // wrong ID at the end has no successor and counts as a jump.
        bool typo =
            k + 1 < ids.size() &&
            ids[k + 1].second == expected + static_cast<long long>(ids[k + 1].first - position);
        sequence.last = {position, typo ? static_cast<int>(expected) : id};
    }
    return sequence;
}

std::string ValidationContext::CheckPicture(const std::string& name) {
    const std::filesystem::path dir = spritesDir_ / "LevelImages";
    std::optional<std::filesystem::path> base = SafePath::Resolve(dir, name);
    // A separator would name something in a subdirectory, but pictures must lie directly in
    // LevelImages.
    if (!base || name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
        return "'" + name + "' is not a picture name";
    }
    std::error_code ec;
    const std::string ext = base->extension().string();
    // The name may carry its extension already. If that file does not exist, the loop below still
    // tries the name with each extension added, which also serves names that contain a dot.
    if ((ext == ".svg" || ext == ".png" || ext == ".jpg") &&
        std::filesystem::is_regular_file(*base, ec)) {
        return {};
    }
    for (const char* e : {".svg", ".png", ".jpg"}) {
        if (std::filesystem::is_regular_file(dir / (name + e), ec)) {
            return {};
        }
    }
    return "no picture " + (dir / name).string() + " (.svg, .png or .jpg)";
}

std::string ValidationContext::CheckSprite(const std::string& sprite) {
    static constexpr std::string_view kShape = "shape:";
    if (sprite.starts_with(kShape)) {
        if (!shapesLoaded_) {
            // Set before the attempt, so a shapes.json that fails to load is not tried again. From
            // then on a null `shapes_` means the load failed.
            shapesLoaded_ = true;
            shapes_ = std::make_unique<ShapeRasterizer>();
            if (!shapes_->LoadFile(spritesDir_ / "shapes.json")) {
                shapes_.reset();
            }
        }
        if (!shapes_) {
            return "'" + sprite + "' needs " + (spritesDir_ / "shapes.json").string() +
                   ", which cannot be read";
        }
        if (!shapes_->Find(std::string_view(sprite).substr(kShape.size()))) {
            return "'" + sprite + "' is not a shape of " + (spritesDir_ / "shapes.json").string();
        }
        return {};
    }
    std::optional<std::filesystem::path> path = SafePath::Resolve(spritesDir_, sprite);
    std::error_code ec;
    if (!path) {
        return "'" + sprite + "' is not a sprite name inside " + spritesDir_.string();
    }
    if (!std::filesystem::is_regular_file(*path, ec)) {
        return "no sprite " + path->string();
    }
    return {};
}

std::string ValidationContext::CheckRef(const ContentFile& bank, const std::string& ref) {
    if (ref.empty()) {
        return {};
    }
    if (std::optional<std::string> problem = BibleReference::Check(ref)) {
        return *problem;
    }
    const std::string name = VerseFile::NameFor(bank.name);
    // The outcome is cached by verse file name, so banks that map to the same name share one load.
    auto it = verses_.find(name);
    if (it == verses_.end()) {
        ContentFile file = ContentFile::Load(contentDir_, name, BoundedRead::Kind::Content);
        std::optional<VerseFile> verses;
        if (file.text) {
            // The file's own rule reports its problems; one that spoils the whole file is not
            // repeated for every Ref.
            std::vector<std::pair<std::string, std::string>> problems;
            verses = VerseFile::Parse(*file.text, &problems);
            for (const auto& problem : problems) {
                // Without a value here, Refs into this file pass unchecked. A problem with a
                // single entry keeps the file, but Parse left that entry out, so a Ref citing it
                // is reported as having no text.
                if (problem.first.empty()) {
                    verses.reset();
                }
            }
        } else {
            Report(file, "", "(file)",
                   "cannot be read: it holds the verse text of every Ref of the question banks "
                   "(manna-content verses writes it)");
        }
        // A failed load is stored as nullopt as well, which keeps the next Ref from loading the
        // file again.
        it = verses_.emplace(name, std::move(verses)).first;
    }
    if (!it->second || it->second->Text(ref)) {
        return {};
    }
    return "'" + ref + "' has no text in " + name + " (manna-content verses imports it)";
}

FontCache& ValidationContext::Fonts() {
    if (!fonts_) {
        fonts_ = std::make_unique<FontCache>();
    }
    return *fonts_;
}

}  // namespace manna
