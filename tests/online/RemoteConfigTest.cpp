/*
 * Checks how RemoteConfig lays fetched values over the packaged defaults and how they move the
 * cloud switches in SdkManager. The first fixture feeds chosen values through a simulated service;
 * the second adds a loopback server and a curl client to run HttpRemoteConfig, failures included.
 * Start() hooks onFetchEnded and begins the fetch, then WaitForFetch() drains the main thread
 * queue until that hook has fired. The results are read back through SdkManager, as the game would
 * read them.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "game/core/SdkManager.h"
#include "game/online/RemoteConfig.h"
#include "platform/CurlHttpClient.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/HttpRemoteConfig.h"
#include "platform/MainThreadQueue.h"
#include "platform/SimulatedCloudAnalytics.h"
#include "platform/SimulatedRemoteConfig.h"
#include "support/LogCapture.h"
#include "support/TestHttpServer.h"

namespace manna {
namespace {

using namespace std::chrono_literals;

class RemoteConfigTest : public ::testing::Test {
protected:
    RemoteConfigTest() {
        sdk.isCloudInited = true;
        // These three are the opposite of what the first test fetches, so each switch has to
        // change visibly there.
        sdk.CloudDbEnabled = false;
        sdk.CloudDataEnabled = false;
        sdk.CloudEventEnabled = true;
    }

    // Drains until the fetch has ended (or a generous deadline passes).
    void WaitForFetch() {
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!ended && std::chrono::steady_clock::now() < deadline) {
            queue.Drain();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(ended);
    }
    void Start(RemoteConfigService& service) {
        // Hooked up before the fetch begins, so its end cannot be missed.
        remote.onFetchEnded = [this] { ended = true; };
        remote.InitializeRemoteConfig(service);
    }

    LogCapture log;
    MainThreadQueue queue;
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    SimulatedCloudAnalytics cloud{journal, clock};
    SdkManager sdk{{nullptr, nullptr, &cloud, nullptr}};
    // This address is the default for APP_CFG_LINK_DOWNLOAD, used until a fetched value replaces
    // it.
    RemoteConfig remote{sdk, "https://store.example/details?id=app.manna"};
    // Not set back by Start(), so a second WaitForFetch() in the same test would return at once.
    bool ended = false;
};

TEST_F(RemoteConfigTest, FetchedValuesOverrideTheDefaultsAndTheCloudSwitches) {
    SimulatedRemoteConfig service(journal, clock, queue);
    // A switch may come as a JSON boolean or as the text "true"; both forms are used here.
    service.values = {{"APP_CFG_DB_OPEN", true},
                      {"APP_CFG_DATA_SAVE", "true"},
                      {"APP_CFG_EVENT_OPEN", false},
                      {"APP_CFG_UPDATE", R"({"NeedUpdate":true})"},
                      {"WEB_CFG_SHARE", R"({"101":"a.html"})"}};
    Start(service);
    // Before the fetch ends the defaults hold.
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("APP_CFG_LINK_DOWNLOAD"),
              "https://store.example/details?id=app.manna");
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("APP_CFG_UPDATE"), "");
    EXPECT_TRUE(sdk.GetRemoteConfigBooleanValue("APP_CFG_EVENT_OPEN"));
    WaitForFetch();

    EXPECT_TRUE(sdk.CloudDbEnabled);
    EXPECT_TRUE(sdk.CloudDataEnabled);
    EXPECT_FALSE(sdk.CloudEventEnabled);
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("APP_CFG_UPDATE"), R"({"NeedUpdate":true})");
    // The fetch had no value for this key, so the default stays beside the fetched ones.
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("APP_CFG_LINK_DOWNLOAD"),
              "https://store.example/details?id=app.manna");
    // Cloud analytics stop from the moment the fetch completed.
    journal.Clear();
    sdk.LogEvent("level:click:hint");
    EXPECT_TRUE(journal.Entries().empty());

    // One fetch per process.
    remote.FetchDataAsync();
    remote.InitializeRemoteConfig(service);
    int fetches = 0;
    for (const auto& e : journal.Entries()) {
        fetches += e.backend == "remoteconfig" && e.name == "fetch";
    }
    EXPECT_EQ(fetches, 0);
}

TEST_F(RemoteConfigTest, ValuesOfTheWrongTypeAreRefusedWithOneLineEach) {
    SimulatedRemoteConfig service(journal, clock, queue);
    // Five values are refused: a number for a switch, an object and a number for texts, an array,
    // and a text one byte over the limit. Fine is a plain number under a key without a fixed type,
    // so it is taken and read back as the text 3.
    service.values = {{"APP_CFG_DB_OPEN", 1},
                      {"APP_CFG_UPDATE", {{"NeedUpdate", true}}},
                      {"APP_CFG_LINK_DOWNLOAD", 7},
                      {"Other", nlohmann::json::array()},
                      {"SpreadConf", std::string(RemoteConfig::kMaxTextBytes + 1, 'x')},
                      {"Fine", 3}};
    // Turned on first, so a refusal that fell back to off would show.
    sdk.CloudDbEnabled = true;
    Start(service);
    WaitForFetch();
    // The packaged switch stays: the remote value was refused.
    EXPECT_TRUE(sdk.CloudDbEnabled);
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("APP_CFG_UPDATE"), "");
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("APP_CFG_LINK_DOWNLOAD"),
              "https://store.example/details?id=app.manna");
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("Fine"), "3");
    EXPECT_EQ(log.Count("refused the value of"), 5);
    for (const char* key :
         {"APP_CFG_DB_OPEN", "APP_CFG_UPDATE", "APP_CFG_LINK_DOWNLOAD", "Other", "SpreadConf"}) {
        // The colon closes the key, so a longer key with the same beginning would not be counted.
        EXPECT_EQ(log.Count(std::string("refused the value of ") + key + ":"), 1) << key;
    }
}

TEST_F(RemoteConfigTest, NothingStartsWhileTheCloudIsOff) {
    sdk.isCloudInited = false;
    SimulatedRemoteConfig service(journal, clock, queue);
    Start(service);
    queue.Drain();
    EXPECT_FALSE(ended);
    EXPECT_TRUE(journal.Entries().empty());
    // Not even the defaults are in place: the link reads as empty and not as the packaged address.
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("APP_CFG_LINK_DOWNLOAD"), "");
}

// Against a local server: an answer, a server error, a body that is no object, and one that
// comes too late leave the defaults (or take the values) as they should.
class HttpRemoteConfigTest : public RemoteConfigTest {
protected:
    void SetUp() override {
        server.Server().Get("/ok/config.json", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"APP_CFG_EVENT_OPEN": false, "SpreadConf": "[1]"})",
                            "application/json");
        });
        server.Server().Get("/down/config.json", [](const httplib::Request&,
                                                    httplib::Response& res) { res.status = 503; });
        server.Server().Get("/list/config.json",
                            [](const httplib::Request&, httplib::Response& res) {
                                res.set_content("[1, 2]", "application/json");
                            });
        server.Server().Get(
            "/slow/config.json", [this](const httplib::Request&, httplib::Response& res) {
                // Holds the answer back until TearDown() sets release, so a client with a time
                // limit gives up first.
                while (!release) {
                    std::this_thread::sleep_for(5ms);
                }
                res.set_content(R"({"APP_CFG_EVENT_OPEN": false})", "application/json");
            });
        ASSERT_TRUE(server.Start());
    }
    void TearDown() override {
        // Has to come before Stop(), as the /slow handler may still be looping on a server thread
        // and ends only once this is set.
        release = true;
        http.reset();
        server.Stop();
    }

    TestHttpServer server;
    // Written by the test thread and read by a server thread, hence atomic.
    std::atomic<bool> release{false};
    std::unique_ptr<CurlHttpClient> http = std::make_unique<CurlHttpClient>(queue);
};

TEST_F(HttpRemoteConfigTest, ServedValuesAreTaken) {
    // The address ends in a slash here, and the request must still reach /ok/config.json.
    HttpRemoteConfig service(*http, server.Url("/ok/"));
    Start(service);
    WaitForFetch();
    EXPECT_FALSE(sdk.CloudEventEnabled);
    EXPECT_EQ(sdk.GetRemoteConfigStringValue("SpreadConf"), "[1]");
}

TEST_F(HttpRemoteConfigTest, AFailedOrLateFetchLeavesTheDefaults) {
    // Four ways to fail: a 503, a JSON array in place of an object, an answer that is held back,
    // and a path the server does not have.
    for (const char* path : {"/down", "/list", "/slow", "/nothing-here"}) {
        SCOPED_TRACE(path);
        // A new RemoteConfig for each path keeps the fetches apart. The sdk is shared, so its
        // event switch is turned on again in each turn.
        RemoteConfig fresh(sdk, "https://store.example");
        HttpRemoteConfig service(*http, server.Url(path));
        // Short enough for /slow to run out well inside the 20 s deadline.
        service.totalTimeoutMs = 300;
        bool done = false;
        fresh.onFetchEnded = [&done] { done = true; };
        sdk.CloudEventEnabled = true;
        fresh.InitializeRemoteConfig(service);
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done && std::chrono::steady_clock::now() < deadline) {
            queue.Drain();
            std::this_thread::sleep_for(2ms);
        }
        ASSERT_TRUE(done);
        EXPECT_TRUE(sdk.CloudEventEnabled);
        // onFetchEnded fires after a failure too, so HasFetched() is what tells a taken answer
        // from a failed fetch.
        EXPECT_FALSE(fresh.HasFetched());
        EXPECT_EQ(sdk.GetRemoteConfigStringValue("APP_CFG_LINK_DOWNLOAD"), "https://store.example");
    }
    // One line for each of the four paths.
    EXPECT_EQ(log.Count("the fetch failed"), 4);
}

}  // namespace
}  // namespace manna
