#include <gtest/gtest.h>

#include "platform/FakeHttpClient.h"
#include "platform/MainThreadQueue.h"
#include "platform/NetworkMonitor.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

// The network counts as reachable while the content server answers at all; a forced answer
// (the scenarios' `net on|off`) replaces the probes.
TEST(NetworkMonitorTest, ReachabilityFollowsTheServersAnswersUnlessForced) {
    LogCapture log;
    MainThreadQueue queue;
    FakeHttpClient http(queue);
    long status = 0;  // 0: no answer at all
    http.SetHandler([&](const HttpRequest&) {
        HttpResponse r;
        r.status = status;
        r.ok = status >= 200 && status < 300;
        r.error = status == 0 ? "could not connect" : "";
        return r;
    });
    NetworkMonitor monitor(http, "https://content.example/prod");
    EXPECT_TRUE(monitor.Available());  // nothing known yet

    monitor.Probe();
    queue.Drain();
    EXPECT_FALSE(monitor.Available());

    status = 404;  // a server that answers, even with an error, is reachable
    monitor.Advance(NetworkMonitor::kProbeIntervalSeconds);
    queue.Drain();
    EXPECT_TRUE(monitor.Available());
    EXPECT_EQ(http.Requests().size(), 2u);
    EXPECT_EQ(http.Requests().back().method, "HEAD");

    monitor.SetForced(false);
    EXPECT_FALSE(monitor.Available());
    monitor.Advance(NetworkMonitor::kProbeIntervalSeconds);
    EXPECT_EQ(http.Requests().size(), 2u);  // no probes while forced
    monitor.SetForced(std::nullopt);
    EXPECT_TRUE(monitor.Available());
}

TEST(NetworkMonitorTest, WithoutAServerItNeverProbesAndCountsAsReachable) {
    MainThreadQueue queue;
    FakeHttpClient http(queue);
    NetworkMonitor monitor(http, "");
    monitor.Probe();
    monitor.Advance(100);
    queue.Drain();
    EXPECT_TRUE(http.Requests().empty());
    EXPECT_TRUE(monitor.Available());
}

}  // namespace
}  // namespace manna
