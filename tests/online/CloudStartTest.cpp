/*
 * Drives CloudStart from InitCloud() to a stored player record, with one loopback CloudServer
 * answering both the config fetch and the database write. InitCloud() only sets the work going;
 * the rest runs from the main thread queue, which the test drains in a loop. SdkManager carries
 * the switches and addresses in, and the uid and the started flag out.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/core/SdkManager.h"
#include "game/online/CloudPlayerRecord.h"
#include "game/online/CloudStart.h"
#include "game/online/RemoteConfig.h"
#include "online/CloudServer.h"
#include "platform/CurlHttpClient.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/FileSystem.h"
#include "platform/MainThreadQueue.h"
#include "platform/MemoryKeyValueStore.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace manna {
namespace {

using namespace std::chrono_literals;

// With both addresses configured the cloud start speaks to the servers: the remote config
// is fetched from one, the new player record is written to the other, and nothing goes to
// the simulated services.
TEST(CloudStartTest, ConfiguredAddressesReachTheServers) {
    LogCapture log;
    CloudServer server;
    // The event switch is turned on below, so finding it off at the end shows that the served
    // value was applied.
    server.ServeConfig(R"({"APP_CFG_EVENT_OPEN": false, "SpreadConf": "[]"})");
    ASSERT_TRUE(server.Start());
    TempDir dir;
    MainThreadQueue queue;
    MemoryKeyValueStore store;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    auto http = std::make_unique<CurlHttpClient>(queue);
    SdkManager sdk{{}, {&store, &clock}};
    sdk.CloudEnabled = sdk.CloudDbEnabled = sdk.CloudDataEnabled = sdk.CloudEventEnabled = true;
    sdk.cloudDbUrl = server.Base();
    sdk.remoteConfigUrl = server.ConfigBase();
    RemoteConfig remote(sdk, "https://store.example");
    CloudPlayerRecord record(sdk, store, {});
    auto cloud = std::make_unique<CloudStart>(
        sdk, remote, record, CloudStart::Services{*http, queue, journal, clock, dir.Path(), false});

    cloud->InitCloud();
    EXPECT_FALSE(sdk.isCloudInited);  // continued on the main thread
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // The fetch and the write are separate requests that may end in either order, so the loop
    // waits for both.
    while ((server.Writes().empty() || !remote.HasFetched()) &&
           std::chrono::steady_clock::now() < deadline) {
        queue.Drain();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(sdk.isCloudInited);
    ASSERT_TRUE(remote.HasFetched());
    EXPECT_FALSE(sdk.CloudEventEnabled);
    ASSERT_EQ(server.Writes().size(), 1u);
    EXPECT_EQ(server.Writes()[0].path, "uc_users/" + sdk.uid);
    // Compared as text, so the order of the keys counts too. 1798016400 is 09:00:00 UTC on the
    // clock's day, and both times are equal because the clock stands still.
    EXPECT_EQ(server.Writes()[0].body,
              R"({"regTime":1798016400,"lastLoginTime":1798016400,"token":"","afid":""})");
    EXPECT_EQ(store.GetString(SdkManager::KEY_CLOUDAUTH_ID), sdk.uid);
    EXPECT_TRUE(FileSystem::Exists(dir / CloudStart::kUserFile));
    // The simulated services would have left entries here.
    EXPECT_TRUE(journal.Entries().empty());

    // The cloud start works on *http, so it goes first; the client then goes before the queue and
    // the server, which are still alive at this point.
    cloud.reset();
    http.reset();
}

}  // namespace
}  // namespace manna
