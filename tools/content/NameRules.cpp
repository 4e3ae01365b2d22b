/*
 * Checks that the boy and girl name lists together offer enough different names. The reader
 * handles structure and types, and its problems are reported before the names are counted. Names
 * are compared in the form Comparable gives them, not as written.
 */
#include "tools/content/NameRules.h"

#include <set>

#include "game/core/ContentReader.h"

namespace manna {

void NameRules::Check(ValidationContext& context, const ContentFile& file) {
    if (!file.text) {
        context.Report(file, "", ContentReader::kFileField, file.error);
        return;
    }
    ContentReader reader(file.name);
    std::vector<std::string> lists[2];
    const char* keys[2] = {"BoyNameList", "GirlNameList"};
    bool read = false;
    if (reader.Parse(*file.text)) {
        if (!reader.Root().is_object()) {
            // Added to the reader's errors so that it is reported with them in the single call
            // below.
            reader.Fail(ContentReader::kFileField,
                        std::string("must be an object, not ") + reader.Root().type_name());
        } else {
            ContentReader::Record root(reader, reader.Root(), "");
            for (int i = 0; i < 2; ++i) {
                root.StringList(keys[i], lists[i], 0, std::numeric_limits<size_t>::max(), true);
            }
            read = true;
        }
    }
    context.ReportReaderLines(file, reader.Errors());
    // Without this stop, a file that could not be read would also be reported for having too few
    // names.
    if (!read) {
        return;
    }

    // One set serves both lists, so a name in both counts once: Ann and Lee with Lee and Kim make
    // 3. Blank names are reported and not counted.
    std::set<std::string> distinct;
    for (int i = 0; i < 2; ++i) {
        for (size_t j = 0; j < lists[i].size(); ++j) {
            std::string name = ValidationContext::Comparable(lists[i][j]);
            if (name.empty()) {
                context.Report(file, "", std::string(keys[i]) + "[" + std::to_string(j) + "]",
                               "is blank");
            } else {
                distinct.insert(name);
            }
        }
    }
    context.Count("name", distinct.size());
    if (distinct.size() < kMinimumNames) {
        context.Report(file, "", "BoyNameList, GirlNameList",
                       "hold " + std::to_string(distinct.size()) +
                           " distinct names together, need " + "at least " +
                           std::to_string(kMinimumNames));
    }
}

}  // namespace manna
