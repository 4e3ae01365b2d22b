/*
 * Checks that the English table of texts.json holds the texts the game asks for. Scanners turn C++
 * source (by regex) and layout JSON (by tree walk) into KeyUse records, mapping ids to keys
 * through LanguageManager's table. The coverage test joins these with the id table and the
 * numbered dialog keys and looks each one up among the EN rows; another test checks that
 * placeholders survive. The scanners have a test of their own, since one that found nothing would
 * let the coverage test pass. The real source and asset folders must be there at run time.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/core/LanguageManager.h"
#include "game/core/LanguageTextConfig.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The macro has to expand to a string literal, because it is joined with "/../.." at compile time.
// Both src and assets are looked up below this folder.
const std::filesystem::path kRoot = std::filesystem::path(MANNA_TEST_DATA_DIR "/../..");

// A text key the game looks up, and where it is looked up (shown when it is missing).
struct KeyUse {
    std::string key;
    std::string where;

    bool operator==(const KeyUse&) const = default;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of KeyUse;
// it makes a failed match print readable text.
void PrintTo(const KeyUse& use, std::ostream* os) {
    *os << "'" << use.key << "' at " << use.where;
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as "", which
// KeysInLayout reports as not JSON.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The key of a text id, or "" outside the id table.
std::string KeyOfId(int id) {
    // Checked before the cast below, which would turn a negative id into a huge index.
    if (id < 0 || id >= LanguageManager::kTextIdCount) {
        return "";
    }
    return LanguageManager::textKeyArr[static_cast<size_t>(id)];
}

// Literal lookups in C++ source: [Get]TextByKey("key", ...) and [Get]TextById(15). Lookups with
// a computed key or id are not seen here.
std::vector<KeyUse> KeysInSource(const std::string& source, const std::string& where) {
    // `\s*` also matches line breaks, so a key on the line after the bracket is found. The capture
    // stops at the first quote or backslash.
    static const std::regex byKey(R"re((?:Get)?TextByKey\s*\(\s*"([^"\\]*)")re");
    // The closing bracket must follow the digits, so a call such as GetTextById(15 + n) is not
    // taken for id 15. A minus sign is accepted so that a negative id is reported, not skipped.
    static const std::regex byId(R"re((?:Get)?TextById\s*\(\s*(-?\d+)\s*\))re");
    std::vector<KeyUse> uses;
    for (std::sregex_iterator it(source.begin(), source.end(), byKey), end; it != end; ++it) {
        uses.push_back({(*it)[1].str(), where});
    }
    // A second pass, so ids come after all the keys whatever their place in the source; the
    // ElementsAre check below relies on that order.
    for (std::sregex_iterator it(source.begin(), source.end(), byId), end; it != end; ++it) {
        int id = std::stoi((*it)[1].str());
        std::string key = KeyOfId(id);
        // An id without a key is kept under a made-up name that the text table is not expected to
        // hold, so it shows up as missing instead of vanishing.
        uses.push_back({key.empty() ? "<no key for id " + std::to_string(id) + ">" : key,
                        where + " (id " + std::to_string(id) + ")"});
    }
    return uses;
}

// Every "LanguageText": {"ID": n} component in a layout tree (templates and overrides alike).
void CollectLayoutIds(const nlohmann::json& value, const std::string& where,
                      std::vector<KeyUse>& uses) {
    if (value.is_object()) {
        auto component = value.find("LanguageText");
        // Each condition guards the next one; a component without a whole-number ID is passed over
        // in silence.
        if (component != value.end() && component->is_object() && component->contains("ID") &&
            (*component)["ID"].is_number_integer()) {
            int id = (*component)["ID"].get<int>();
            std::string key = KeyOfId(id);
            uses.push_back({key.empty() ? "<no key for id " + std::to_string(id) + ">" : key,
                            where + " (id " + std::to_string(id) + ")"});
        }
    }
    // True for objects and arrays, so the walk enters whatever is nested, under any key. Object
    // keys are visited in alphabetical order: in the sample layout "children" comes before
    // "components", so id 56 is found before id 7.
    if (value.is_structured()) {
        for (const auto& child : value) {
            CollectLayoutIds(child, where, uses);
        }
    }
}

std::vector<KeyUse> KeysInLayout(const std::string& text, const std::string& where) {
    std::vector<KeyUse> uses;
    // The last argument turns exceptions off; bad text gives a discarded value instead.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        // Marks the test as failed without stopping it, so the remaining layouts are still
        // scanned.
        ADD_FAILURE() << where << ": not JSON";
        return uses;
    }
    CollectLayoutIds(root, where, uses);
    return uses;
}

std::vector<std::filesystem::path> FilesUnder(const std::filesystem::path& dir,
                                              const std::set<std::string>& extensions) {
    std::vector<std::filesystem::path> files;
    // Throws if the folder does not exist, so a moved folder fails the test and is not mistaken
    // for one without lookups. The order of the files is unspecified.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file() && extensions.count(entry.path().extension().string())) {
            files.push_back(entry.path());
        }
    }
    return files;
}

std::string Relative(const std::filesystem::path& path) {
    // Forward slashes on all platforms, to keep failure messages alike.
    return std::filesystem::relative(path, kRoot).generic_string();
}

TEST(TextCoverageTest, ScannersFindLiteralLookups) {
    const std::string source = R"(
        auto a = manager.GetTextByKey("ad_1", "????");
        auto b = LanguageManager::instance->GetTextByKey(
            "wheel_2",
            kMissing);
        auto c = manager.GetTextByKey(key, "????");  // computed: not seen
        auto d = manager.GetTextById( 15 );
        auto e = manager.GetTextById(nId);           // computed: not seen
        auto f = manager.GetTextById(87);
    )";
    EXPECT_THAT(KeysInSource(source, "f.cpp"),
                ElementsAre(KeyUse{"ad_1", "f.cpp"}, KeyUse{"wheel_2", "f.cpp"},
                            KeyUse{"level_2", "f.cpp (id 15)"},
                            KeyUse{"<no key for id 87>", "f.cpp (id 87)"}));

    const std::string layout = R"({"name": "D", "components": {"LanguageText": {"ID": 7}},
        "children": [{"template": "Row", "components": {"LanguageText": {"ID": 56, "Str": ":"}}},
                     {"name": "Other", "components": {"LanguageImage": {"ID": 3}}}]})";
    EXPECT_THAT(
        KeysInLayout(layout, "D.json"),
        UnorderedElementsAre(KeyUse{"set_6", "D.json (id 7)"}, KeyUse{"task_6", "D.json (id 56)"}));
}

TEST(TextCoverageTest, EnglishTableHoldsEveryKeyTheGameLooksUp) {
    std::vector<std::string> errors;
    LanguageTextConfig config =
        LanguageTextConfig::Load(kRoot / "assets" / "content" / "texts.json", &errors);
    EXPECT_THAT(errors, IsEmpty());
    const CountryText* english = config.Find("EN");
    // An ASSERT, because the pointer is dereferenced right after it.
    ASSERT_NE(english, nullptr) << "texts.json has no EN table";
    std::set<std::string> present;
    for (const CountryTextItem& item : english->CountryTextItemList) {
        present.insert(item.Key);
    }

    std::vector<KeyUse> uses;
    for (int id = 0; id < LanguageManager::kTextIdCount; ++id) {
        // Ids in the table count as used even if no scanned file names them. An empty slot gives
        // the key "" and is reported too.
        uses.push_back({KeyOfId(id), "the text id table (id " + std::to_string(id) + ")"});
    }
    // The faith screen's character says "common_dialog_" + a number from 1 to 30.
    for (int n = 1; n <= 30; ++n) {
        // These keys are computed at run time, where the scanners cannot see them. If the range
        // changes in the game, change it here as well.
        uses.push_back({"common_dialog_" + std::to_string(n), "the faith screen's character"});
    }
    for (const auto& file : FilesUnder(kRoot / "src", {".cpp", ".h"})) {
        for (KeyUse& use : KeysInSource(ReadFile(file), Relative(file))) {
            uses.push_back(std::move(use));
        }
    }
    for (const auto& file : FilesUnder(kRoot / "assets" / "layouts", {".json"})) {
        for (KeyUse& use : KeysInLayout(ReadFile(file), Relative(file))) {
            uses.push_back(std::move(use));
        }
    }

    for (const KeyUse& use : uses) {
        if (!present.count(use.key)) {
            // Does not stop the loop, so one run lists all the missing texts.
            ADD_FAILURE() << "text '" << use.key << "' used by " << use.where
                          << " is missing from the EN table of texts.json";
        }
    }
}

// Screens put numbers into these texts by replacing a placeholder; a text that lost it would
// show a wrong number or none.
TEST(TextCoverageTest, FilledInTextsKeepTheirPlaceholder) {
    LanguageTextConfig config =
        LanguageTextConfig::Load(kRoot / "assets" / "content" / "texts.json");
    const CountryText* english = config.Find("EN");
    ASSERT_NE(english, nullptr);
    struct Case {
        const char* key;
        const char* placeholder;
    };
    // Spaces are part of the placeholder: " X " needs one on both sides, while "X" matches
    // anywhere in the text.
    const Case cases[] = {
        {"complete_9", "20"},    {"complete_10", "20"},   {"rewardvideo_3", "25"},
        {"ads_control_6", "X"},  {"online_3", " X "},     {"task_5", " X"},
        {"task_9", " X"},        {"task_10", " X"},       {"task_11", " X"},
        {"task_12", " X"},       {"task_13", " X"},       {"task_14", " X"},
        {"task_15", " X"},       {"task_16", " X"},       {"task_17", " X"},
        {"collect_6", " X"},     {"achivement_9", " X"},  {"faith_task_5_1", "X"},
        {"faith_task_6_1", "X"}, {"faith_task_7_1", "X"},
    };
    for (const Case& c : cases) {
        // Stays empty if the key is not in the table, and the search below then fails, so a lost
        // key is reported here too.
        std::string text;
        for (const CountryTextItem& item : english->CountryTextItemList) {
            if (item.Key == c.key) {
                text = item.Text;
                break;
            }
        }
        EXPECT_NE(text.find(c.placeholder), std::string::npos)
            << c.key << ": \"" << text << "\" has no \"" << c.placeholder << "\"";
    }
}

}  // namespace
}  // namespace manna
