#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "content/SpreadWorld.h"
#include "engine/PictureFile.h"
#include "engine/SpriteCache.h"
#include "game/content/SpreadDownload.h"
#include "platform/CurlHttpClient.h"
#include "support/LogCapture.h"
#include "support/TestHttpServer.h"

namespace manna::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// The banner pictures on a local server: each path answers what the test set for it and
// counts its requests.
class SpreadDownloadTest : public SpreadWorld {
protected:
    struct Answer {
        int status = 200;
        std::string body;
        int delayMs = 0;
    };

    SpreadDownloadTest() {
        server.Server().Get(
            R"(/p/(.+))", [this](const httplib::Request& request, httplib::Response& response) {
                Answer answer;
                {
                    std::lock_guard lock(mutex);
                    ++hits[request.path];
                    auto it = answers.find(request.path);
                    answer = it != answers.end() ? it->second : Answer{404, "", 0};
                }
                if (answer.delayMs > 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(answer.delayMs));
                }
                response.status = answer.status;
                response.set_content(answer.body, "image/png");
            });
        EXPECT_TRUE(server.Start());
    }
    ~SpreadDownloadTest() override {
        manager.reset();
        http.reset();  // before the server, so no kept-alive connection holds it open
    }

    void Serve(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex);
        answers[path] = std::move(answer);
    }
    int Hits(const std::string& path) {
        std::lock_guard lock(mutex);
        return hits[path];
    }
    std::string Game(int id, const std::string& path) {
        return SpreadWorld::Game(id, server.Url(path), "https://games.test/" + std::to_string(id));
    }
    // The next start: a new manager loads the list as the home view does.
    SpreadManager& Launch() {
        SpreadManager& started = StartManager(*http);
        started.LoadSpreader();
        return started;
    }

    TestHttpServer server;
    std::unique_ptr<CurlHttpClient> http = std::make_unique<CurlHttpClient>(queue);
    std::mutex mutex;
    std::map<std::string, Answer> answers;
    std::map<std::string, int> hits;
};

TEST_F(SpreadDownloadTest, FirstStartDownloadsEveryPictureAndTheNextReadsTheCache) {
    Serve("/p/7.png", {200, Picture(200, 100)});
    Serve("/p/8.jpg", {200, Picture(300, 100, true)});
    SetList(3, {Game(7, "/p/7.png"), Game(8, "/p/8.jpg")});

    Launch();
    EXPECT_EQ(store.GetInt("SpreaderCfgVer", 0), 3);
    WaitForDownloads();
    // Downloads join as they finish.
    EXPECT_THAT(ReadyIds(), UnorderedElementsAre(7, 8));
    EXPECT_THAT(CacheNames(), ElementsAre("7.png", "8.png"));
    for (auto [id, w] : {std::pair{7, 200}, std::pair{8, 300}}) {
        SCOPED_TRACE(id);
        std::string type;
        auto size = PictureFile::HeaderSize(FileSystem::ReadFile(CacheFile(id)).value_or(""), type);
        ASSERT_TRUE(size);
        EXPECT_EQ(type, "PNG");  // the JPEG is kept as PNG
        EXPECT_EQ(size->w, w);
    }

    SpreadManager& next = Launch();
    // From the cache at once, in list order, without a request.
    EXPECT_EQ(next.PendingDownloads(), 0);
    EXPECT_THAT(ReadyIds(), ElementsAre(7, 8));
    EXPECT_EQ(Hits("/p/7.png"), 1);
    EXPECT_EQ(Hits("/p/8.jpg"), 1);
    const SpreaderData& banner = next.SpreaderDataList[1];
    EXPECT_EQ(banner.spreader.homepage, "https://games.test/8");
    Vec2 size = engine.Sprites()->NativeSize(banner.pngSprite);
    EXPECT_EQ(size.x, 300);
    EXPECT_EQ(size.y, 100);
}

TEST_F(SpreadDownloadTest, ANewVersionDownloadsEveryPictureAgainAndAMissingFileAlone) {
    Serve("/p/7.png", {200, Picture(200, 100)});
    Serve("/p/8.png", {200, Picture(200, 100)});
    SetList(3, {Game(7, "/p/7.png"), Game(8, "/p/8.png")});
    Launch();
    WaitForDownloads();

    ASSERT_TRUE(FileSystem::Remove(CacheFile(8)));
    Launch();
    WaitForDownloads();
    EXPECT_THAT(ReadyIds(), ElementsAre(7, 8));  // the cached first, the downloaded after
    EXPECT_EQ(Hits("/p/7.png"), 1);
    EXPECT_EQ(Hits("/p/8.png"), 2);

    // The picture behind an address changes with the version.
    Serve("/p/7.png", {200, Picture(400, 100)});
    SetList(4, {Game(7, "/p/7.png"), Game(8, "/p/8.png")});
    Launch();
    WaitForDownloads();
    EXPECT_EQ(store.GetInt("SpreaderCfgVer", 0), 4);
    EXPECT_EQ(Hits("/p/7.png"), 2);
    EXPECT_EQ(Hits("/p/8.png"), 3);
    EXPECT_THAT(ReadyIds(), UnorderedElementsAre(7, 8));
    std::string type;
    EXPECT_EQ(PictureFile::HeaderSize(*FileSystem::ReadFile(CacheFile(7)), type)->w, 400);
    EXPECT_EQ(engine.Sprites()->NativeSize("spread:7").x, 400);
}

// What the server sends instead of a banner never reaches the cache: the game is left out
// of this process, the file the version before left stays as it was, no temp file is left,
// and the good game beside it shows.
TEST_F(SpreadDownloadTest, AFailedDownloadLeavesTheGameOutAndTheCacheAsItWas) {
    const std::string good = Picture(200, 100);
    const std::string cut = good.substr(0, good.size() / 2);
    std::string corrupt = good;
    for (size_t i = 40; i < corrupt.size(); i += 7) {
        corrupt[i] = static_cast<char>(corrupt[i] ^ 0x5A);
    }
    struct Case {
        const char* what;
        Answer answer;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"not found", {404, "missing"}, "status 404"},
        {"a server error", {500, ""}, "status 500"},
        {"a web page", {200, "<html>sold out</html>"}, "not a PNG or JPEG picture"},
        {"a cut picture", {200, cut}, "cannot decode"},
        {"a corrupt picture", {200, corrupt}, "cannot decode"},
        {"too many pixels", {200, Picture(SpreadPicture::kMaxSide + 1, 4)}, "pixels, over the"},
        {"too many bytes",
         {200, good + std::string(SpreadDownload::kMaxBytes, '\0')},
         "exceeds the size cap"},
    };
    const std::string old = Picture(120, 60, false, 0xD8453AFF);
    int version = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Serve("/p/7.png", {200, good});
        Serve("/p/8.png", c.answer);
        Cache(8, old);
        SetList(++version, {Game(7, "/p/7.png"), Game(8, "/p/8.png")});
        LogCapture log;
        Launch();
        WaitForDownloads();
        EXPECT_THAT(ReadyIds(), ElementsAre(7));
        EXPECT_EQ(FileSystem::ReadFile(CacheFile(8)), old);
        EXPECT_THAT(CacheNames(), ElementsAre("7.png", "8.png"));
        std::vector<std::string> lines;
        for (const std::string& line : log.Texts()) {
            if (line.find("[SpreadDownload:Get]") != std::string::npos) {
                lines.push_back(line);
            }
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_THAT(lines[0], HasSubstr(c.logged));
    }
}

TEST_F(SpreadDownloadTest, ACachedFileThatDoesNotDecodeIsDownloadedAgain) {
    Serve("/p/7.png", {200, Picture(200, 100)});
    SetList(3, {Game(7, "/p/7.png")});
    store.SetInt("SpreaderCfgVer", 3);
    Cache(7, "half a picture");
    Launch();
    EXPECT_THAT(ReadyIds(), IsEmpty());
    WaitForDownloads();
    EXPECT_THAT(ReadyIds(), ElementsAre(7));
    EXPECT_EQ(Hits("/p/7.png"), 1);
    std::string type;
    EXPECT_TRUE(PictureFile::HeaderSize(*FileSystem::ReadFile(CacheFile(7)), type));
}

// The list is built once per process; an empty one is built again at the next home visit,
// but never while its downloads are on the way.
TEST_F(SpreadDownloadTest, AnEmptyListIsBuiltAgainAtTheNextVisitButNotTwiceAtOnce) {
    Serve("/p/7.png", {503, "", 200});
    SetList(3, {Game(7, "/p/7.png")});
    SpreadManager& spread = Launch();
    spread.LoadSpreader();
    WaitForDownloads();
    EXPECT_EQ(Hits("/p/7.png"), 1);
    EXPECT_THAT(ReadyIds(), IsEmpty());

    Serve("/p/7.png", {200, Picture(200, 100)});
    spread.LoadSpreader();
    WaitForDownloads();
    EXPECT_THAT(ReadyIds(), ElementsAre(7));
    spread.LoadSpreader();
    EXPECT_EQ(spread.PendingDownloads(), 0);
    EXPECT_EQ(Hits("/p/7.png"), 2);
}

// The game ends before the answer: nothing is written and nothing runs on the gone manager.
TEST_F(SpreadDownloadTest, ADownloadWhoseManagerIsGoneIsCancelled) {
    Serve("/p/7.png", {200, Picture(200, 100), 300});
    SetList(3, {Game(7, "/p/7.png")});
    Launch();
    ASSERT_EQ(manager->PendingDownloads(), 1);
    manager.reset();
    for (int i = 0; i < 200 && Hits("/p/7.png") == 0; ++i) {
        SDL_Delay(5);
    }
    SDL_Delay(500);
    queue.Drain();
    EXPECT_THAT(CacheNames(), IsEmpty());
}

TEST_F(SpreadDownloadTest, NoListMeansNoBannersAndNoRequest) {
    SpreadManager& spread = Launch();
    EXPECT_THAT(ReadyIds(), IsEmpty());
    EXPECT_EQ(spread.PendingDownloads(), 0);
    EXPECT_FALSE(store.HasKey("SpreaderCfgVer"));
    EXPECT_TRUE(std::filesystem::is_directory(CacheDir()));
}

// A link planted in the cache under a game's file name is not followed out of it.
TEST_F(SpreadDownloadTest, ALinkInTheCacheIsNotFollowedOut) {
    TempDir outside;
    const std::string secret = Picture(50, 50);
    ASSERT_TRUE(FileSystem::WriteFileAtomic(outside / "secret.png", secret));
    ASSERT_TRUE(FileSystem::MakeDirs(CacheDir()));
    std::filesystem::create_symlink(outside / "secret.png", CacheFile(7));
    Serve("/p/7.png", {200, Picture(200, 100)});
    SetList(3, {Game(7, "/p/7.png")});
    store.SetInt("SpreaderCfgVer", 3);
    LogCapture log;
    Launch();
    WaitForDownloads();
    EXPECT_THAT(ReadyIds(), IsEmpty());
    EXPECT_EQ(Hits("/p/7.png"), 0);
    EXPECT_EQ(FileSystem::ReadFile(outside / "secret.png"), secret);
    EXPECT_EQ(log.Count("[SpreadManager:CacheFile]"), 1);
}

}  // namespace
}  // namespace manna::gametest
