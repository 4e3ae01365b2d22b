/*
 * Follows downloaded level content from its version number to the question on screen: version and
 * manifest rules first, then whole updates over HTTP, then the choice of pack at load time. The
 * server tests register routes and a manifest before StartContent, and RunUpdate pumps the queue
 * until the updater leaves Checking and Downloading. A successful update reaches the level loader
 * through the fixture's onUpdated hook, which counts it and reloads the pack. The loader prefers a
 * pack under upd/ to the packaged one, so the prefix of a question's text tells which file a load
 * used.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <chrono>

#include "content/ContentTestWorld.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/content/ResVersion.h"
#include "game/content/UpdateManifest.h"
#include "game/content/UpdateStore.h"
#include "game/play/QuestionBoard.h"
#include "platform/FakeHttpClient.h"
#include "support/LogCapture.h"

namespace manna::contenttest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using State = UpdateDownloader::State;

// A version becomes one int, first part * 10000000 + second * 10000 + third, so 1.2.3 gives
// 10000000 + 20000 + 3 = 10020003. CheckVer's verdicts agree with comparing these numbers.
TEST(ResVersionTest, NumbersAndTheDownloadRule) {
    struct Num {
        const char* text;
        std::optional<int> number;
    };
    // 214.748.3647 gives 2140000000 + 7480000 + 3647 = 2147483647, the largest 32-bit int; 215.0.0
    // would need 2150000000 and has no number. Text without exactly three parts counts as 0, while
    // three parts with one empty, negative or not numeric give nullopt.
    for (const Num& c : std::vector<Num>{{"1.2.3", 10020003},
                                         {"0.0.0", 0},
                                         {"214.748.3647", 2147483647},
                                         {"1.2", 0},
                                         {"1.2.3.4", 0},
                                         {"", 0},
                                         {"1.x.3", std::nullopt},
                                         {"1..3", std::nullopt},
                                         {"1.2.-3", std::nullopt},
                                         {"215.0.0", std::nullopt}}) {
        EXPECT_EQ(ResVersion::GetVerNum(c.text), c.number) << c.text;
    }
    struct Check {
        const char *packaged, *remote, *stored;
        bool fetch;
    };
    // A fetch needs a remote number above the packaged one and not below the stored one. Being
    // equal to the stored version still fetches, so remote 1.0.1 passes with 1.0.1 stored, but
    // remote 1.0.2 fails against a stored 1.0.3.
    for (const Check& c : std::vector<Check>{
             {"1.0.0", "1.0.1", "", true},        // nothing stored yet
             {"1.0.0", "1.0.1", "1.0.1", true},   // the same version again at the next start
             {"1.0.2", "1.0.1", "", false},       // the app packages newer content
             {"1.0.0", "1.0.0", "", false},       // the packaged version itself
             {"1.0.0", "1.0.2", "1.0.3", false},  // the server rolled back
             {"1.0.0", "1.a.2", "", false},       // cannot be compared
             {"1.0.0", "1.0", "", false},         // the number 0
         }) {
        EXPECT_EQ(ResVersion::CheckVer(c.packaged, c.remote, c.stored), c.fetch)
            << c.packaged << " " << c.remote << " " << c.stored;
    }
}

TEST(UpdateManifestTest, RefusesHostilePathsAndManifestsOverTheCaps) {
    TempDir upd;
    const std::string sha(64, 'a');
    // The link gives out/passwd a path with no odd segment in it, so only resolving it against the
    // update directory shows that it leaves it.
    std::filesystem::create_symlink("/etc", upd / "out");
    struct Case {
        std::string path;
        const char* problem;
    };
    for (const Case& c : std::vector<Case>{{"/etc/passwd", "an absolute path"},
                                           {"../store.db", "a '..' segment"},
                                           {"LvAssets/../../x", "a '..' segment"},
                                           {"LvAssets//englishlevel", "an empty path segment"},
                                           {"LvAssets/", "an empty path segment"},
                                           {"./x", "a '.' segment"},
                                           {"", "an empty path"},
                                           {"a\\b", "a backslash"},
                                           {"out/passwd", "outside the update directory"}}) {
        // Version, size and digest are well formed here, which leaves the path as the one reason
        // to refuse the manifest.
        std::string text =
            nlohmann::json{{"ResVer", "1.0.1"},
                           {"ResList", {{{"path", c.path}, {"size", 1}, {"sha256", sha}}}}}
                .dump();
        std::string error;
        EXPECT_FALSE(UpdateManifest::Parse(text, upd.Path(), error)) << c.path;
        // The message must name the rule that was broken; a refusal for some other reason would
        // not pass.
        EXPECT_THAT(error, HasSubstr(c.problem)) << c.path;
    }

    std::string error;
    // The counterpart that parses, so the refusals above are not just a parser that rejects
    // everything.
    std::optional<UpdateManifest> fine = UpdateManifest::Parse(
        R"({"ResVer": "1.0.1", "ResList": [{"path": "LvAssets/englishlevel", "size": 3,
            "sha256": ")" +
            std::string(64, 'F') + R"("}]})",
        upd.Path(), error);
    ASSERT_TRUE(fine) << error;
    // The digest was given as 64 capital F and comes out in lower case, so a manifest may use
    // either case.
    EXPECT_EQ(fine->ResList[0].sha256, std::string(64, 'f'));

    // Each text breaks one other rule: an entry that is a bare string, a digest of three
    // characters, a size of 9999999999999 bytes, and a manifest without ResVer.
    for (const std::string& text : std::vector<std::string>{
             R"({"ResVer": "1.0.1", "ResList": ["LvAssets/englishlevel"]})",  // no size or digest
             R"({"ResVer": "1.0.1", "ResList": [{"path": "a", "size": 1, "sha256": "abc"}]})",
             R"({"ResVer": "1.0.1", "ResList": [{"path": "a", "size": 9999999999999, "sha256": ")" +
                 sha + R"("}]})",
             R"({"ResList": []})",
         }) {
        EXPECT_FALSE(UpdateManifest::Parse(text, upd.Path(), error)) << text;
    }
    nlohmann::json many = nlohmann::json::array();
    // The <= makes one entry more than kMaxFiles. The paths differ (f0, f1 and so on) and each
    // entry is well formed, so the count alone is at fault, as the message checked below confirms.
    for (size_t i = 0; i <= UpdateManifest::kMaxFiles; ++i) {
        many.push_back({{"path", "f" + std::to_string(i)}, {"size", 1}, {"sha256", sha}});
    }
    EXPECT_FALSE(UpdateManifest::Parse(
        nlohmann::json{{"ResVer", "1.0.1"}, {"ResList", many}}.dump(), upd.Path(), error));
    EXPECT_THAT(error, HasSubstr("files, over the"));
}

// The full path of a good update: download, move into upd/, record the version, reload, and show
// the new question with its picture.
TEST_F(ContentWorld, AnUpdateBringsANewPackAndPicturesAndItsQuestionsPlay) {
    const std::string png = SomePng();
    ASSERT_FALSE(png.empty());
    // Question 1-1-1 of the new table names lv900, which ties the pack to the picture served next
    // to it.
    const std::string pack = PackFile(Table("Updated", "lv900"));
    const std::string picture = Scrambled(png);
    Serve("LvAssets/englishlevel", pack);
    Serve("CpImages/lv900", picture);
    ServeManifest("1.0.1",
                  {Entry("LvAssets/englishlevel", pack), Entry("CpImages/lv900", picture)});
    StartContent();
    // Loaded before the update runs, so the packaged text is in play and the later change can only
    // come from the reload.
    loader.LoadLevelAssetAsync();
    ASSERT_NE(data.LevelAsset, nullptr);
    EXPECT_EQ(data.LevelAsset->GetLevelData(1, 1, 1)->Tips, "Packaged 1-1-1?");

    // Subscribed after the first load, so the single event counted below belongs to the reload
    // that onUpdated starts.
    gametest::BusRecorder loads;
    Subscription sub = EnumEventSystem::Subscribe(
        EnumEvent::LevelAsset, EventListener::Bind(&loads, &gametest::BusRecorder::On));
    RunUpdate();
    EXPECT_EQ(updates->GetState(), State::Updated);
    EXPECT_EQ(UpdateStore(store).NativeResVer(), "1.0.1");
    // Both files are compared with the served bytes: they are stored still scrambled and are
    // decoded only when they are loaded.
    EXPECT_EQ(FileSystem::ReadFile(Upd("LvAssets/englishlevel")), pack);
    EXPECT_EQ(FileSystem::ReadFile(Upd("CpImages/lv900")), picture);
    // The staging directory must be gone once the update is complete, leaving upd/ as the only
    // copy.
    EXPECT_FALSE(FileSystem::Exists(dataDir / UpdateDownloader::kStagingDir));
    EXPECT_EQ(updated, 1);
    EXPECT_EQ(loads.payloads.size(), 1u);

    // The reloaded pack plays: its question and its downloaded picture are on the board.
    Load("Main");
    Run(1.0f);
    QuestionBoard* board = Part<QuestionBoard>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->TextTips2->text, "Updated 1-1-1?");
    // The upd: prefix marks a sprite taken from the downloaded files. The server has no route at
    // the address the picture loader itself would ask, so the picture must come from the update.
    EXPECT_EQ(board->ImageTips->sprite, "upd:lv900");
    EXPECT_TRUE(board->ImageTips->GetNode()->IsActiveSelf());
    EXPECT_FALSE(board->SpriteNet->IsActiveSelf());
}

// The pack as the server sends it, for a manifest that describes it whole.
class FailedDownload : public ContentWorld, public ::testing::WithParamInterface<const char*> {};

// Runs once for each kind of damage; the manifest always describes the intact pack, and only the
// served bytes differ from it.
TEST_P(FailedDownload, KeepsThePreviousContentPlaying) {
    const std::string previous = PackFile(Table("Previous"));
    const std::string pack = PackFile(Table("Broken"));
    std::string served = pack;
    if (GetParam() == std::string("truncated")) {
        served.resize(pack.size() - 10);
    } else if (GetParam() == std::string("oversized")) {
        served += std::string(4096, 'x');
    } else {
        // Flipping bits of one middle byte keeps the size as announced, so only the SHA-256 digest
        // can tell this pack from the good one.
        served[served.size() / 2] ^= 0x55;
    }
    // Puts an earlier download in place by hand, so the test can see that it survives the failed
    // update.
    FileSystem::MakeDirs(Upd("LvAssets"));
    FileSystem::WriteFileAtomic(Upd("LvAssets/englishlevel"), previous);
    const std::string other = Scrambled("a picture");
    Serve("CpImages/a", other);
    Serve("LvAssets/englishlevel", served);
    // The intact picture is listed before the damaged pack, so a file that downloaded well is part
    // of the failed version. Entry takes pack, not served, for the size and digest.
    ServeManifest("1.0.1", {Entry("CpImages/a", other), Entry("LvAssets/englishlevel", pack)});
    StartContent();
    RunUpdate();
    EXPECT_EQ(updates->GetState(), State::Failed);
    ASSERT_EQ(Count("upd:level:loadfail"), 1);
    // No version is recorded for a failed update, so by the CheckVer rule the same remote version
    // is still fetched at a later check.
    EXPECT_EQ(UpdateStore(store).NativeResVer(), "");
    EXPECT_EQ(updated, 0);
    // Nothing of the failed version reaches upd/, not even the file that came whole.
    EXPECT_EQ(FileSystem::ReadFile(Upd("LvAssets/englishlevel")), previous);
    EXPECT_FALSE(FileSystem::Exists(Upd("CpImages/a")));
    // The load must find the earlier download rather than fall back to the packaged table, whose
    // texts start with Packaged.
    loader.LoadLevelAssetAsync();
    EXPECT_EQ(data.LevelAsset->GetLevelData(1, 1, 1)->Tips, "Previous 1-1-1?");
}

// The value corrupt is not compared anywhere; it selects the final else branch, the flipped byte.
INSTANTIATE_TEST_SUITE_P(Downloads, FailedDownload,
                         ::testing::Values("truncated", "oversized", "corrupt"));

TEST_F(ContentWorld, AStalledServerEndsInTheFailureEvent) {
    const std::string pack = PackFile(Table("Slow"));
    server.Server().Get("/app.test/LvAssets/englishlevel",
                        [&pack](const httplib::Request&, httplib::Response& response) {
                            std::this_thread::sleep_for(std::chrono::seconds(3));
                            response.set_content(pack, "application/octet-stream");
                        });
    // The manifest has an ordinary route that answers without delay, so the time limit is met on
    // the pack itself.
    ServeManifest("1.0.1", {Entry("LvAssets/englishlevel", pack)});
    StartContent(/*totalTimeoutMs=*/500);
    // The server would answer after 3 s; the client gives up after half a second.
    RunUpdate();
    EXPECT_EQ(updates->GetState(), State::Failed);
    EXPECT_EQ(Count("upd:level:loadfail"), 1);
    EXPECT_EQ(UpdateStore(store).NativeResVer(), "");
}

// StartContent is not called here, so no server runs and the fixture's own updater stays null; the
// test makes its own on a fake client.
TEST_F(ContentWorld, WithoutAServerThePackagedPackPlaysAtOnce) {
    FakeHttpClient fake(queue);
    // A default DownloadSource has no server set. The check then ends in UpToDate at once and
    // sends no request, so play does not wait for the network.
    UpdateDownloader offline(fake, store, sdk, {DownloadSource{}, "1.0.0", dataDir.Path()});
    offline.CheckAssetUpd();
    EXPECT_EQ(offline.GetState(), State::UpToDate);
    EXPECT_TRUE(fake.Requests().empty());

    gametest::BusRecorder loads;
    Subscription sub = EnumEventSystem::Subscribe(
        EnumEvent::LevelAsset, EventListener::Bind(&loads, &gametest::BusRecorder::On));
    loader.LoadLevelAssetAsync();
    ASSERT_NE(data.LevelAsset, nullptr);
    // The last of the table's 24 questions, which shows that the pack was read to its end.
    EXPECT_EQ(data.LevelAsset->GetLevelData(2, 4, 3)->Tips, "Packaged 2-4-3?");
    EXPECT_EQ(loads.payloads.size(), 1u);

    // A downloaded pack without the table is deleted and the packaged one loads: one event.
    FileSystem::MakeDirs(Upd("LvAssets"));
    // The file decodes as a pack, but its table is stored under OtherLevel, so the loader does not
    // find the one it looks for.
    FileSystem::WriteFileAtomic(Upd("LvAssets/englishlevel"), PackFile(Table("X"), "OtherLevel"));
    loader.LoadLevelAssetAsync();
    EXPECT_FALSE(FileSystem::Exists(Upd("LvAssets/englishlevel")));
    EXPECT_EQ(data.LevelAsset->GetLevelData(1, 1, 1)->Tips, "Packaged 1-1-1?");
    // One event per load makes two: the attempt on the unusable download raises none of its own.
    EXPECT_EQ(loads.payloads.size(), 2u);
}

// A pack read ahead serves the load that finds that very file unchanged; a file changed since,
// another file or a broken pack is read (and reported) by the load itself.
TEST_F(ContentWorld, APackReadAheadServesTheLoadOnlyWhileItsFileIsUnchanged) {
    // ReadAhead is static and gets only paths and a language, so its result reaches the loader
    // solely through Offer.
    auto ahead = [&] {
        return LevelAssetLoader::ReadAhead(dataDir.Path(), streaming, CountryType::English);
    };
    LevelAssetLoader::Ahead packaged = ahead();
    ASSERT_NE(packaged.table, nullptr);
    // The raw pointer is kept before the move, so the check below can show that the load adopted
    // this very table and did not parse the file again.
    const LevelConfig* offered = packaged.table.get();
    loader.Offer(std::move(packaged));
    loader.LoadLevelAssetAsync();
    EXPECT_EQ(data.LevelAsset, offered);

    // Rewritten after it was read ahead: the load reads the new file.
    LevelAssetLoader::Ahead stale = ahead();
    const std::filesystem::path file = streaming / LevelPack::kDirectory / "englishlevel";
    FileSystem::WriteFileAtomic(file, PackFile(Table("Rewritten")));
    // Sets the write time five seconds past the one read ahead, so the two differ even where file
    // times are coarse or both writes fall close together.
    std::filesystem::last_write_time(file, stale.time + std::chrono::seconds(5));
    loader.Offer(std::move(stale));
    loader.LoadLevelAssetAsync();
    ASSERT_NE(data.LevelAsset, nullptr);
    EXPECT_EQ(data.LevelAsset->GetLevelData(1, 1, 1)->Tips, "Rewritten 1-1-1?");

    // A downloaded pack came after: the packaged one read ahead is not taken for it.
    LevelAssetLoader::Ahead old = ahead();
    // The packaged file itself is unchanged here, but a pack in upd/ now comes first, so the offer
    // is for the wrong file.
    FileSystem::MakeDirs(Upd("LvAssets"));
    FileSystem::WriteFileAtomic(Upd("LvAssets/englishlevel"), PackFile(Table("Downloaded")));
    loader.Offer(std::move(old));
    loader.LoadLevelAssetAsync();
    EXPECT_EQ(data.LevelAsset->GetLevelData(1, 1, 1)->Tips, "Downloaded 1-1-1?");

    // A broken download read ahead yields no table: the load deletes it, with its log line.
    FileSystem::WriteFileAtomic(Upd("LvAssets/englishlevel"), PackFile(Table("X"), "OtherLevel"));
    LevelAssetLoader::Ahead broken = ahead();
    EXPECT_EQ(broken.table, nullptr);
    // Capture starts after ReadAhead, so both counted lines come from the load.
    LogCapture log;
    loader.Offer(std::move(broken));
    loader.LoadLevelAssetAsync();
    EXPECT_FALSE(FileSystem::Exists(Upd("LvAssets/englishlevel")));
    EXPECT_EQ(log.Count("[DataManager:LoadLevelAsset]"), 2) << "the error, then the removal";
    // With the download deleted, the load falls back to the packaged file, which an earlier step
    // of this test rewrote.
    EXPECT_EQ(data.LevelAsset->GetLevelData(1, 1, 1)->Tips, "Rewritten 1-1-1?");
}

}  // namespace
}  // namespace manna::contenttest
