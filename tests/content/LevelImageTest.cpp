/*
 * Checks where LevelImageLoader finds a question's picture and what it does to the image,
 * callbacks and events, on a fake HTTP client with answers from a map. Requests are answered
 * through the queue, so a picture that needs the server is settled only when the queue is drained.
 * Tests prepare the packaged folder, the downloaded files and the served map, then compare the
 * sprite name and the list of requested addresses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "content/ContentTestWorld.h"
#include "engine/Image.h"
#include "platform/FakeHttpClient.h"

namespace manna::contenttest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The picture loader on a fake server: `served` answers by address, anything else fails.
class LevelImageTest : public ContentWorld {
protected:
    // The handler looks in served when a request is made, so a test may add answers after
    // construction. The node starts inactive, so finding it active later means that the loader
    // switched it on.
    LevelImageTest() {
        fake.SetHandler([this](const HttpRequest& request) {
            HttpResponse response;
            auto it = served.find(request.url);
            if (it != served.end()) {
                response.ok = true;
                response.status = 200;
                response.body = it->second;
            } else {
                response.status = 404;
            }
            return response;
        });
        DownloadSource source;
        source.baseUrl = "http://cdn.test";
        source.appId = kAppId;
        pictures = std::make_unique<LevelImageLoader>(
            fake, sdk, data,
            LevelImageLoader::Settings{source, dataDir.Path(), sprites.Path(), "English"});
        FileSystem::MakeDirs(sprites / "LevelImages");
        Load("Plain");
        node = &Scene().AddChild(std::make_unique<Node>("Picture"));
        image = &node->Add<Image>();
        node->SetActive(false);
    }
    // Loads a picture and lets the fake server answer; "succ", "fail" or "" (neither). The
    // endings are kept by the fixture, since a retry may run them after this returns.
    std::string LoadPicture(const std::string& name) {
        ending.clear();
        pictures->LoadLevelImage(
            name, image, [this] { ending += "succ"; }, [this] { ending += "fail"; });
        queue.Drain();
        return ending;
    }
    std::string ending;
    std::vector<std::string> Urls() const {
        std::vector<std::string> urls;
        for (const HttpRequest& r : fake.Requests()) {
            urls.push_back(r.url);
        }
        return urls;
    }
    // The address is the base URL, the app id, CpImages, the language folder from the settings and
    // the picture name.
    static std::string Cdn(const std::string& name) {
        return "http://cdn.test/app.test/CpImages/English/" + name;
    }

    FakeHttpClient fake{queue};
    std::map<std::string, std::string> served;
    std::unique_ptr<LevelImageLoader> pictures;
    Node* node = nullptr;
    Image* image = nullptr;
};

// Names starting with movie are looked up in the package alone. Others are tried among the
// downloaded files, then on the server, and in the package only when the server fails.
TEST_F(LevelImageTest, PicturesComeFromThePackageTheUpdateOrTheServerInThatOrder) {
    const std::string png = SomePng();
    ASSERT_FALSE(png.empty());
    FileSystem::WriteFileAtomic(sprites / "LevelImages" / "movie1.png", png);
    FileSystem::WriteFileAtomic(sprites / "LevelImages" / "lv7.svg", "<svg/>");
    FileSystem::WriteFileAtomic(pictures->GetLevelImageUdpPath("lv5"), Scrambled(png));
    served[Cdn("lv6")] = Scrambled(png);

    struct Case {
        const char* name;
        const char* ending;
        const char* sprite;  // on the image afterwards
        bool fetched;        // the server was asked
    };
    for (const Case& c : {
             Case{"movie1", "succ", "LevelImages/movie1.png", false},  // always packaged
             Case{"movie2", "", "", false},          // packaged only, and missing: no callback
             Case{"lv5", "succ", "upd:lv5", false},  // downloaded before
             Case{"lv6", "succ", "upd:lv6", true},   // from the server, stored for next time
             Case{"lv7", "succ", "LevelImages/lv7.svg", true},  // the server fails: packaged
             Case{"lv8", "fail", "", true},                     // nowhere
         }) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, so a sprite or active node seen afterwards belongs
        // to this one.
        image->sprite.clear();
        node->SetActive(false);
        size_t asked = fake.Requests().size();
        // Count reads the recorded events, so they are cleared to count this case's failures
        // alone.
        journal.Clear();
        EXPECT_EQ(LoadPicture(c.name), c.ending);
        EXPECT_EQ(image->sprite, c.sprite);
        EXPECT_EQ(node->IsActiveSelf(), std::string(c.sprite) != "");
        ASSERT_EQ(fake.Requests().size(), asked + (c.fetched ? 1 : 0));
        if (c.fetched) {
            EXPECT_EQ(fake.Requests().back().url, Cdn(c.name));
            bool ok = served.count(Cdn(c.name)) > 0;
            // A failed request reports its event even when the packaged copy saves the picture:
            // lv7 ends in succ with one loadfail event.
            EXPECT_EQ(Count("upd:image:loadfail"), ok ? 0 : 1);
        }
    }
    // The server's bytes are kept as they came, still scrambled.
    EXPECT_EQ(FileSystem::ReadFile(pictures->GetLevelImageUdpPath("lv6")), served[Cdn("lv6")]);
    // A name that would climb out of the picture folder gets an empty path.
    EXPECT_TRUE(pictures->GetLevelImageUdpPath("../store.db").empty());
}

TEST_F(LevelImageTest, APictureThatArrivesLateLeavesTheImageToTheLaterOne) {
    FileSystem::WriteFileAtomic(sprites / "LevelImages" / "movie1.png", SomePng());
    served[Cdn("lv6")] = Scrambled(SomePng());
    std::string first;
    // The queue is not drained yet, so this download is still open when movie1 is asked for on the
    // same image; the drain inside LoadPicture then delivers it late.
    pictures->LoadLevelImage(
        "lv6", image, [&first] { first += "succ"; }, [&first] { first += "fail"; });
    // The next question asks for its picture before the first download is back.
    EXPECT_EQ(LoadPicture("movie1"), "succ");
    // The overtaken request calls neither of its callbacks, so a caller cannot count on hearing
    // back.
    EXPECT_EQ(first, "");
    EXPECT_EQ(image->sprite, "LevelImages/movie1.png");
}

TEST_F(LevelImageTest, OfflineInChapterPlayTheNetworkPanelRetriesTheDownload) {
    served[Cdn("lv6")] = Scrambled(SomePng());
    bool online = false;
    std::function<void()> retry;
    pictures->networkAvailable = [&online] { return online; };
    pictures->inChapterPlay = [] { return true; };
    pictures->openNetworkPanel = [&retry](std::function<void()> action) {
        retry = std::move(action);
    };
    // The fail callback runs although no request was sent; the loader hands the panel an action
    // that repeats the load.
    EXPECT_EQ(LoadPicture("lv6"), "fail");
    EXPECT_THAT(Urls(), IsEmpty());
    ASSERT_TRUE(retry);
    online = true;
    retry();
    queue.Drain();
    EXPECT_THAT(Urls(), ElementsAre(Cdn("lv6")));
    EXPECT_EQ(image->sprite, "upd:lv6");

    // Outside chapter play the picture is fetched without the panel.
    online = false;
    // Cleared so that a set retry below could only mean that the panel was opened again.
    retry = nullptr;
    pictures->inChapterPlay = [] { return false; };
    // lv9 is not served, so this failure is the server's 404. The address checked below proves
    // that the request went out although networkAvailable says no.
    EXPECT_EQ(LoadPicture("lv9"), "fail");
    EXPECT_FALSE(retry);
    EXPECT_EQ(Urls().back(), Cdn("lv9"));
}

TEST_F(LevelImageTest, PreloadsTheLevelsPicturesFromChapterTwoLevelFour) {
    LevelConfig table = Table("Q");
    for (LevelItem& item : table.LevelList) {
        // Levels 2-3 and 2-4 both get pictures, p31 to p33 and p41 to p43, so the missing requests
        // at 2-3 are not for want of names.
        if (item.Chapter == 2 && item.Level >= 3) {
            item.ImageTips = "p" + std::to_string(item.Level) + std::to_string(item.Order);
        }
    }
    // Index 22 is 12 questions of chapter 1, 9 of levels 2-1 to 2-3, and one more before it; this
    // replaces p42.
    table.LevelList[22].ImageTips = "movie3";  // 2-4-2: packaged, never downloaded
    data.LevelAsset = &table;
    FileSystem::WriteFileAtomic(pictures->GetLevelImageUdpPath("p43"), "here");
    served[Cdn("p41")] = "scrambled bytes";

    SetCursor(2, 3);
    pictures->PreLoadLevelImages();
    EXPECT_THAT(Urls(), IsEmpty());
    SetCursor(2, 4);
    pictures->PreLoadLevelImages();
    queue.Drain();
    // Of the level's three pictures, movie3 is packaged and p43 is already on disk, which leaves
    // p41.
    EXPECT_THAT(Urls(), ElementsAre(Cdn("p41")));
    // The served text is no picture at all, yet it is stored as it came, so preloading does not
    // decode.
    EXPECT_EQ(FileSystem::ReadFile(pictures->GetLevelImageUdpPath("p41")), "scrambled bytes");
    // The table is local to this test, so the shared pointer is cleared before the table goes
    // away.
    data.LevelAsset = nullptr;
}

}  // namespace
}  // namespace manna::contenttest
