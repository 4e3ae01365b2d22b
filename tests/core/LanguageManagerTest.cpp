/*
 * Checks how the language manager chooses its country record and text table, how lookups fall back
 * when something is missing, and how layout components take texts and pictures from it. The
 * fixture starts a manager over test content and an in-memory store before each test, while the
 * start tests build their own to watch the start itself or to run it on an empty directory. Texts
 * are looked up by number, which leads to a key, or by key directly. Expected messages are checked
 * through a log capture that has to exist before the manager starts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/Image.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/LanguageImage.h"
#include "game/core/LanguageManager.h"
#include "game/core/LanguageText.h"
#include "platform/MemoryKeyValueStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The texts, records and pictures expected below come from the files in this directory, so editing
// them changes the results.
const std::filesystem::path kLang = std::filesystem::path(MANNA_TEST_DATA_DIR) / "content" / "lang";

class LanguageManagerTest : public ::testing::Test {
protected:
    // The empty callback is deliberate: starting without one has to work.
    LanguageManagerTest() : manager(store, kLang) { manager.Start({}); }

    // Declaration order matters here. The log is there first, so it catches what start-up reports,
    // and the store is built before the manager that uses it and destroyed after it.
    LogCapture log;
    MemoryKeyValueStore store;
    LanguageManager manager;
};

TEST_F(LanguageManagerTest, TextLookups) {
    EXPECT_THAT(log.Errors(), IsEmpty());
    struct Case {
        int id;
        const char* text;
    };
    const Case byId[] = {
        {0, "Level "},       {15, "Correct!"},
        {49, "Watch video"}, {86, "Watch video"},  // the same key as id 49
        {16, "????"},                              // a key of the table that this language lacks
        {-1, "????"},        {87, "????"},
    };
    for (const Case& c : byId) {
        EXPECT_EQ(manager.GetTextById(c.id), c.text) << "id " << c.id;
    }

    // Present but empty is a text, not a miss; the first of two equal keys wins.
    EXPECT_EQ(manager.GetTextByKey("blank", "default"), "");
    EXPECT_EQ(manager.GetTextByKey("absent", "default"), "default");
    EXPECT_EQ(manager.GetTextByKey("twice", "????"), "first");
}

TEST_F(LanguageManagerTest, TextTableFollowsTheLanguageCodeAndFallsBackToEnglish) {
    struct Case {
        CountryType type;
        // The text expected for id 15, which is read after each load.
        const char* level2;
    };
    const Case cases[] = {
        {CountryType::German, "Richtig!"},
        {CountryType::French, "Correct!"},  // no FR table: the first EN one
        {CountryType::IOS, "Correct!"},     // outside 0..9: EN
        {static_cast<CountryType>(-3), "Correct!"},
        {CountryType::English, "Correct!"},
    };
    // All cases run on one manager, so each load must replace the table before it. French right
    // after German shows this: a load that found nothing and kept the old table would still answer
    // "Richtig!".
    for (const Case& c : cases) {
        manager.LoadLanguageTextConfig(c.type);
        EXPECT_EQ(manager.GetTextById(15), c.level2) << static_cast<int>(c.type);
    }
    // These codes select the text table, so Arabic texts have to be filed under "AB".
    EXPECT_STREQ(LanguageManager::LanguageCode(CountryType::Arabic), "AB");
    EXPECT_STREQ(LanguageManager::LanguageCode(CountryType::Italy), "IT");
}

TEST_F(LanguageManagerTest, CurrentCountryIsTheFirstEnglishRecord) {
    // The first record is German: start-up always picks English, the first of its type.
    const Country* country = manager.GetCountryData();
    ASSERT_NE(country, nullptr);
    // The German record comes first in the file, so ID 1 shows that the choice went by type and
    // not by position.
    EXPECT_EQ(country->ID, 1);
    EXPECT_EQ(manager.GetCurrentCountryType(), CountryType::English);
    EXPECT_EQ(country->LevelWordData.LevelList.size(), 2u);
    EXPECT_EQ(country->NamesData, "names.json");

    // The three flags are not all alike, so a getter that read its neighbour's field could be
    // noticed.
    EXPECT_FALSE(manager.IsGuideEnabled());
    EXPECT_TRUE(manager.IsChallengeEnbled());
    EXPECT_FALSE(manager.IsInfiniteEnabled());

    // Pictures are numbered from 0 and this record has two. Id 2 and id -1 lie just outside and
    // give an empty name instead of failing.
    EXPECT_EQ(manager.GetImageByID(0), "pic_a");
    EXPECT_EQ(manager.GetImageByID(1), "pic_b");
    EXPECT_EQ(manager.GetImageByID(2), "");
    EXPECT_EQ(manager.GetImageByID(-1), "");
}

TEST(LanguageManagerStartTest, RunsInOrderAndOwnsTheInstance) {
    MemoryKeyValueStore store;
    {
        LanguageManager manager(store, kLang);
        // The constructor already sets the instance, before Start is called.
        EXPECT_EQ(LanguageManager::instance, &manager);
        bool called = false;
        manager.Start([&] {
            // The country is chosen before the game info loads; the texts only afterwards.
            called = true;
            EXPECT_NE(manager.CountryData, nullptr);
            // Still null at this point; the check after Start returns shows that the texts were
            // loaded in between.
            EXPECT_EQ(manager.CountryTextData, nullptr);
        });
        // Start has run the callback by the time it returns. Without this check the expectations
        // inside the lambda could go unrun unnoticed.
        EXPECT_TRUE(called);
        EXPECT_NE(manager.CountryTextData, nullptr);
    }
    // The destructor resets the pointer, so nobody can reach a destroyed manager through it.
    EXPECT_EQ(LanguageManager::instance, nullptr);
}

TEST(LanguageManagerStartTest, MissingContentFallsBackToDefaults) {
    LogCapture log;
    TempDir empty;
    MemoryKeyValueStore store;
    LanguageManager manager(store, empty.Path());
    manager.Start({});

    // Both files are missing, and with no records the search for type 0, English, fails as well.
    // Each problem is logged once and the start carries on to the end.
    EXPECT_EQ(log.Count("countries.json: (file): cannot be read"), 1);
    EXPECT_EQ(log.Count("texts.json: (file): cannot be read"), 1);
    EXPECT_EQ(log.Count("[Language:Start] no country of type 0"), 1);
    // Without a country the getters below must cope with a null record: texts give their fallback,
    // pictures an empty name and flags false.
    EXPECT_EQ(manager.GetCountryData(), nullptr);
    EXPECT_EQ(manager.GetTextById(0), "????");
    EXPECT_EQ(manager.GetTextByKey("main_1", "dflt"), "dflt");
    EXPECT_EQ(manager.GetImageByID(0), "");
    EXPECT_FALSE(manager.IsGuideEnabled());
    EXPECT_FALSE(manager.IsChallengeEnbled());
    EXPECT_FALSE(manager.IsInfiniteEnabled());
}

TEST_F(LanguageManagerTest, SetCurrentCountryStoresFlushesAndMirrors) {
    std::vector<std::pair<std::string, int>> mirrored;
    manager.mirror = [&](const std::string& key, int value) { mirrored.emplace_back(key, value); };

    manager.SetCurrentCountry(CountryType::French);
    store.DiscardUnflushed();  // what a killed process would lose
    // French is number 2. Since unflushed writes were just thrown away, reading 2 and not the
    // default -1 proves that the setter flushed.
    EXPECT_EQ(store.GetInt("CurrentCountry", -1), 2);
    EXPECT_THAT(mirrored, ElementsAre(std::make_pair(std::string("CurrentCountry"), 2)));
    // Storing does not switch the running language.
    EXPECT_EQ(manager.GetCurrentCountryType(), CountryType::English);

    // The mirror is optional: with none set, the value must still reach the store.
    manager.mirror = nullptr;
    manager.SetCurrentCountry(CountryType::Italy);
    EXPECT_EQ(store.GetInt("CurrentCountry", -1), 9);
}

// Points LayoutLoader::instance at a loader for the test and puts the old one back.
class LoaderScope {
public:
    // Keeps the loader's address without owning it, so the loader has to be declared before the
    // scope and outlive it.
    explicit LoaderScope(LayoutLoader& loader) : previous_(LayoutLoader::instance) {
        LayoutLoader::instance = &loader;
    }
    ~LoaderScope() { LayoutLoader::instance = previous_; }
    // A copy would put the old loader back a second time, possibly over one set in the meantime.
    LoaderScope(const LoaderScope&) = delete;
    LoaderScope& operator=(const LoaderScope&) = delete;

private:
    LayoutLoader* previous_;
};

TEST_F(LanguageManagerTest, LayoutComponentsSetTextAndPicture) {
    // Has to come before the load, which looks up LanguageText and LanguageImage by name.
    LanguageManager::RegisterLayoutComponents();
    TempDir dir;
    LayoutLoader loader(dir.Path());
    LoaderScope scope(loader);
    // Gives pic_b a size of its own, 64 by 32; every other sprite reports 0 by 0.
    loader.nativeSize = [](const std::string& sprite) {
        return sprite == "pic_b" ? Vec2{64, 32} : Vec2{0, 0};
    };

    auto result = loader.LoadFromString("Screen", R"({"name": "Screen", "children": [
        {"name": "TextRight", "text": {"text": "old"},
         "components": {"LanguageText": {"ID": 15, "Str": ":"}}},
        {"name": "TextLevel", "components": {"LanguageText": {"ID": 0}}},
        {"name": "ImgPic", "w": 10, "h": 10, "image": {"sprite": "shape:dot"},
         "components": {"LanguageImage": {"ID": 1}}},
        {"name": "ImgMissing", "w": 10, "h": 10, "components": {"LanguageImage": {"ID": 5}}}
    ]})");
    ASSERT_TRUE(result) << result.error;
    Node& root = *result.root;

    // The text for id 15, "Correct!", replaces "old", and Str is appended to it.
    EXPECT_EQ(root.Find("TextRight")->Get<Text>()->text, "Correct!:");
    // This node's layout has no text entry, so the component must have added the Text itself.
    ASSERT_NE(root.Find("TextLevel")->Get<Text>(), nullptr);
    EXPECT_EQ(root.Find("TextLevel")->Get<Text>()->text, "Level ");
    EXPECT_EQ(root.Find("TextRight")->Get<LanguageText>()->ID, 15);

    Node* pic = root.Find("ImgPic");
    EXPECT_EQ(pic->Get<Image>()->sprite, "pic_b");
    // The sprite's own size wins over the 10 by 10 of the layout.
    EXPECT_EQ(pic->size, (Vec2{64, 32}));
    Node* missing = root.Find("ImgMissing");
    // Picture 5 does not exist. The node still gets an Image, with no sprite, keeps its 10 by 10,
    // and the miss is logged once.
    EXPECT_EQ(missing->Get<Image>()->sprite, "");
    EXPECT_EQ(missing->size, (Vec2{10, 10}));
    EXPECT_EQ(log.Count("[LanguageImage:Apply] no picture 5"), 1);
}

TEST(LanguageLayoutTest, BadArgumentsFailTheLoad) {
    LanguageManager::RegisterLayoutComponents();
    TempDir dir;
    LayoutLoader loader(dir.Path());

    struct Case {
        const char* components;
        const char* error;
    };
    // Argument names are case-sensitive, so "Id" is refused even beside a valid "ID". Each
    // component has its own set: Str is accepted by LanguageText but unknown to LanguageImage.
    const Case cases[] = {
        {R"({"LanguageText": {"ID": "15"}})", "'ID' must be an integer"},
        {R"({"LanguageText": {"ID": 1.5}})", "'ID' must be an integer"},
        {R"({"LanguageText": {"Str": ":"}})", "'ID' is missing"},
        {R"({"LanguageText": {"ID": 1, "Str": 2}})", "'Str' must be a string"},
        {R"({"LanguageText": {"ID": 1, "Id": 2}})", "unknown argument 'Id'"},
        {R"({"LanguageText": 3})", "arguments must be an object"},
        {R"({"LanguageImage": {"ID": 1, "Str": ":"}})", "unknown argument 'Str'"},
        {R"({"LanguageImage": {}})", "'ID' is missing"},
    };
    for (const Case& c : cases) {
        // Wraps each case into a complete node. This test creates no LanguageManager, so the
        // arguments must be rejected without one.
        auto r =
            loader.LoadFromString("Bad", std::string(R"({"components": )") + c.components + "}");
        EXPECT_FALSE(r) << c.components;
        EXPECT_THAT(r.error, HasSubstr(c.error)) << c.components;
    }
}

}  // namespace
}  // namespace manna
