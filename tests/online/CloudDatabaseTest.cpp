/*
 * Runs HttpCloudDatabase through a real curl client against a CloudServer on the loopback address
 * and checks the order, the ids and the survival of its writes. A test queues writes and reads,
 * then calls Until(), which drains the main thread queue and advances the database until the
 * expected state shows. Pending writes pass from one database object to the next through the
 * outbox file in the temp directory, so a reset followed by Open() plays a restart. The path rule
 * is tested on its own, without a server.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/CloudServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/FileSystem.h"
#include "platform/HttpCloudDatabase.h"
#include "platform/MainThreadQueue.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

using namespace std::chrono_literals;
using ::testing::ElementsAre;

class CloudDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }
    void TearDown() override {
        // The database is built on *http, so it goes before the client; the server stops last,
        // when no client is left to call it.
        db.reset();
        http.reset();
        server.Stop();
    }
    void Open(const std::string& base) {
        db = std::make_unique<HttpCloudDatabase>(*http, base, dir / "cloud_outbox.json");
    }
    // Drains the queue (and lets retries come due) until done() holds or a deadline passes.
    template <class Fn>
    void Until(Fn done) {
        // The deadline counts real time, but each turn hands Advance() a whole 1.0 for a 2 ms
        // sleep, so a retry wait of 30 would pass in about 30 turns.
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            queue.Drain();
            if (db) {
                db->Advance(1.0f);
            }
            std::this_thread::sleep_for(2ms);
        }
        // On a timeout this ends only the helper: the failure is recorded and the calling test
        // runs on.
        ASSERT_TRUE(done());
    }

    LogCapture log;
    TempDir dir;
    CloudServer server;
    MainThreadQueue queue;
    // The client takes the queue in its initializer, so the queue has to be declared above it.
    std::unique_ptr<CurlHttpClient> http = std::make_unique<CurlHttpClient>(queue);
    std::unique_ptr<HttpCloudDatabase> db;
};

TEST_F(CloudDatabaseTest, WritesMadeWhileTheServerIsDownArriveOnceInOrder) {
    server.down = true;
    Open(server.Base());
    db->Write("uc_users/u1", nlohmann::ordered_json{{"regTime", 5}, {"lastLoginTime", 5}});
    db->Write("uc_users/u1/Diamond", 10);
    db->Write("uc_users/u1/Diamond", 12);
    // Waits until at least two requests met the 503 and a retry is scheduled, so the server comes
    // back in the middle of the retries and not before the first try.
    Until([&] { return server.Seen() >= 2 && db->RetryIn() > 0; });
    EXPECT_EQ(db->PendingWrites(), 3u);
    server.down = false;
    db->Write("uc_users/u1/CurrentNickName", "Ruth");
    Until([&] { return db->PendingWrites() == 0; });

    // Both Diamond values arrive: a later write to the same path does not replace one that is
    // still queued.
    EXPECT_THAT(server.Bodies(), ElementsAre(R"(uc_users/u1={"regTime":5,"lastLoginTime":5})",
                                             "uc_users/u1/Diamond=10", "uc_users/u1/Diamond=12",
                                             R"(uc_users/u1/CurrentNickName="Ruth")"));
    std::set<std::string> ids;
    for (const auto& w : server.Writes()) {
        ids.insert(w.id);
    }
    EXPECT_EQ(ids.size(), 4u);  // a retried write kept its id, each reached the server once
}

TEST_F(CloudDatabaseTest, KeptWritesSurviveARestartAndGoFirst) {
    // No server at all on this address: the writes stay in the outbox file.
    Open("http://127.0.0.1:1/db");
    db->Write("uc_users/u1/Diamond", 10);
    db->Write("uc_users/u1/PropHint", 2);
    // A positive RetryIn() shows that a send was tried and failed, so the reset below ends this
    // run with both writes unsent.
    Until([&] { return db->RetryIn() > 0; });
    db.reset();
    ASSERT_TRUE(FileSystem::Exists(dir / "cloud_outbox.json"));

    Open(server.Base());
    // Queued behind the two writes loaded from the file, so the server must see 10 and the hint
    // before 11.
    db->Write("uc_users/u1/Diamond", 11);
    Until([&] { return db->PendingWrites() == 0; });
    EXPECT_THAT(server.Bodies(), ElementsAre("uc_users/u1/Diamond=10", "uc_users/u1/PropHint=2",
                                             "uc_users/u1/Diamond=11"));
    // Ids stay unique across the restart.
    std::set<std::string> ids;
    for (const auto& w : server.Writes()) {
        ids.insert(w.id);
    }
    EXPECT_EQ(ids.size(), 3u);

    // Nothing is sent twice after the next restart.
    db.reset();
    Open(server.Base());
    queue.Drain();
    EXPECT_EQ(db->PendingWrites(), 0u);
}

TEST_F(CloudDatabaseTest, ARefusedWriteIsDroppedAndTheRestGoOn) {
    Open(server.Base());
    db->Write("refused", 1);
    db->Write("uc_users/u1/Diamond", 3);
    db->Write("../etc/passwd", 1);    // never sent
    db->Write("uc_users/u1?x=1", 1);  // never sent
    Until([&] { return db->PendingWrites() == 0; });
    EXPECT_THAT(server.Bodies(), ElementsAre("uc_users/u1/Diamond=3"));
    // The two bad paths are turned away by Write() itself, the third by the server. A 400 drops
    // the write for good, while a 503 keeps it for a retry.
    EXPECT_EQ(log.Count("refused the path"), 2);
    EXPECT_EQ(log.Count("refused with status 400; dropped"), 1);
}

TEST_F(CloudDatabaseTest, AReadWaitsForEarlierWritesAndFailsWhenTheyCannotBeSent) {
    Open(server.Base());
    db->Write("uc_users/u1", nlohmann::ordered_json{{"regTime", 5}});
    std::optional<nlohmann::json> record;
    // Nothing waits for the write above; finding regTime in the answer shows that the read was
    // held until the write had arrived.
    db->Read("uc_users/u1", [&](CloudDatabase::Ending ending, nlohmann::json value) {
        EXPECT_EQ(ending, CloudDatabase::Ending::Done);
        record = value;
    });
    Until([&] { return record.has_value(); });
    EXPECT_EQ((*record)["regTime"], 5);

    server.down = true;
    db->Write("uc_users/u1/Diamond", 3);
    std::optional<CloudDatabase::Ending> ended;
    db->Read("uc_users/u1", [&](CloudDatabase::Ending ending, nlohmann::json) { ended = ending; });
    Until([&] { return ended.has_value(); });
    // The write ahead of the read cannot be sent, so the read gives up with Failed, while the
    // write itself stays queued.
    EXPECT_EQ(*ended, CloudDatabase::Ending::Failed);
    EXPECT_EQ(db->PendingWrites(), 1u);

    // A read still waiting when the database goes is cancelled.
    std::optional<CloudDatabase::Ending> cancelled;
    db->Read("uc_users/u1",
             [&](CloudDatabase::Ending ending, nlohmann::json) { cancelled = ending; });
    // The callback has to run inside this reset, as nothing drains the queue before the check.
    db.reset();
    EXPECT_EQ(cancelled, CloudDatabase::Ending::Cancelled);
}

TEST(CloudDatabasePathTest, OnlyPlainKeysMakeAPath) {
    struct Case {
        const char* path;
        bool valid;
    };
    // Both sides of the depth limit are here: nine keys (a to i) fail and eight pass. An empty key
    // fails wherever it comes from: an empty path or a leading, trailing or doubled slash.
    const Case cases[] = {
        {"uc_users/abc/Diamond", true},
        {"uc_users", true},
        {"a-b_C9", true},
        {"", false},
        {"/uc_users", false},
        {"uc_users/", false},
        {"uc_users//x", false},
        {"../x", false},
        {"a/b.json", false},
        {"a?b", false},
        {"a b", false},
        {"a/b/c/d/e/f/g/h/i", false},
        {"a/b/c/d/e/f/g/h", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CloudDatabase::IsValidPath(c.path), c.valid) << c.path;
    }
    // The characters are all valid; 65 of them are too many for one key.
    EXPECT_FALSE(CloudDatabase::IsValidPath(std::string(65, 'k')));
}

}  // namespace
}  // namespace manna
