/*
 * Checks how DeepLink turns the referrer of a link into name and value pairs, and which links it
 * turns away. Parse() is tested alone on a table of links and gives one of three outcomes: Params
 * with the pairs, Nothing for a link of the right scheme that yields no pairs, or Refused with a
 * reason. The fixture's tests send a link through OnDynamicLink() and then look at the event in
 * the journal, the key-value store and the captured log.
 */
#include "game/online/DeepLink.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/core/SdkManager.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using Params = std::vector<std::pair<std::string, std::string>>;
using Outcome = DeepLink::Outcome;

TEST(DeepLinkTest, OnlyWellFormedReferrersOfTheGamesSchemeGiveParameters) {
    struct Case {
        const char* what;
        std::string link;
        Outcome outcome;
        Params params;
    };
    // The referrer is a query inside a query. The outer one is split first, then the value is
    // unescaped: utm_source%3Dx%26c%3Dy becomes utm_source=x&c=y, which gives the pairs
    // utm_source=x and c=y. Escapes are therefore judged by what they decode to, and %0A or %00 is
    // refused like a raw control character.
    const std::vector<Case> cases = {
        {"escaped referrer",
         "manna://open?referrer=utm_source%3Dx%26c%3Dy",
         Outcome::Params,
         {{"utm_source", "x"}, {"c", "y"}}},
        {"referrer after another member",
         "manna://open?a=1&referrer=utm_source%3Dx",
         Outcome::Params,
         {{"utm_source", "x"}}},
        {"scheme in capitals", "MANNA://open?referrer=a%3D1", Outcome::Params, {{"a", "1"}}},
        {"fragment dropped", "manna://open?referrer=a%3D1#top", Outcome::Params, {{"a", "1"}}},
        {"empty value", "manna://open?referrer=a%3D", Outcome::Params, {{"a", ""}}},
        {"no query", "manna://open", Outcome::Nothing, {}},
        {"empty query", "manna://open?", Outcome::Nothing, {}},
        {"no referrer", "manna://open?foo=bar", Outcome::Nothing, {}},
        {"a piece without '='", "manna://open?referrer=novalue", Outcome::Nothing, {}},
        {"a name twice", "manna://open?referrer=a%3D1%26a%3D2", Outcome::Nothing, {}},
        {"another scheme", "https://evil.example/?referrer=a%3D1", Outcome::Refused, {}},
        {"script scheme", "javascript:alert(1)", Outcome::Refused, {}},
        {"scheme prefix only", "mann", Outcome::Refused, {}},
        {"raw control character", "manna://open\n?referrer=a%3D1", Outcome::Refused, {}},
        {"escaped control character", "manna://open?referrer=a%3D1%0Ab%3D2", Outcome::Refused, {}},
        {"escaped NUL", "manna://open?referrer=a%3D1%00", Outcome::Refused, {}},
        {"cut escape", "manna://open?referrer=a%3", Outcome::Refused, {}},
        {"not hex", "manna://open?referrer=a%ZZ1", Outcome::Refused, {}},
        {"a path as a name", "manna://open?referrer=..%2F..%2Fstore.db%3D1", Outcome::Refused, {}},
        {"overlong link",
         "manna://open?referrer=a%3D" + std::string(3000, 'b'),
         Outcome::Refused,
         {}},
        {"overlong value",
         "manna://open?referrer=a%3D" + std::string(300, 'b'),
         Outcome::Refused,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeepLink::Result r = DeepLink::Parse(c.link);
        EXPECT_EQ(r.outcome, c.outcome) << r.reason;
        // Without the Params outcome the list must be empty, so no half-read pairs get out:
        // a=1&a=2 gives none at all, not the first one.
        EXPECT_EQ(r.params, c.params);
        // A reason comes with a refusal and with no other outcome.
        EXPECT_EQ(r.reason.empty(), c.outcome != Outcome::Refused);
    }

    std::string many = "manna://open?referrer=";
    // The bound is inclusive, so this builds p0=1, p1=1 and so on, one pair more than kMaxParams.
    // The names differ, because a repeated name would give Nothing and hide the limit.
    for (size_t i = 0; i <= DeepLink::kMaxParams; ++i) {
        many += (i ? "%26p" : "p") + std::to_string(i) + "%3D1";
    }
    EXPECT_EQ(DeepLink::Parse(many).outcome, Outcome::Refused);
}

class DeepLinkEventTest : public ::testing::Test {
protected:
    // The pointers refer to the journal's own entries, so use them before anything more is logged.
    std::vector<const EventJournal::Entry*> LinkEvents() const {
        std::vector<const EventJournal::Entry*> found;
        for (const auto& e : journal.Entries()) {
            if (e.name == DeepLink::kEventName) {
                found.push_back(&e);
            }
        }
        return found;
    }

    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    MemoryKeyValueStore store;
    SimulatedAnalyticsSdk analytics{journal, clock};
    // Analytics is the only SDK present, so one logged event makes one journal entry.
    SdkManager sdk{{nullptr, &analytics, nullptr, nullptr}, {&store, &clock}};
};

TEST_F(DeepLinkEventTest, AReferrerIsLoggedAsParametersAndChangesNothingStored) {
    LogCapture log;
    // The link below carries a parameter with the same name as this stored key. Its 999999 may
    // appear in the event, but the stored 10 must stay.
    store.SetInt("Diamond", 10);
    DeepLink::OnDynamicLink(sdk, "manna://open?referrer=utm_source%3Dx%26Diamond%3D999999");
    auto events = LinkEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->params.value("utm_source", ""), "x");
    EXPECT_EQ(events[0]->params.value("Diamond", ""), "999999");
    EXPECT_EQ(store.GetInt("Diamond", 0), 10);
    // The log names the address but not its query, which may carry tokens.
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find("utm_source"), std::string::npos) << line.text;
    }
}

TEST_F(DeepLinkEventTest, ARefusedLinkIsOneWarningAndNoEvent) {
    LogCapture log;
    // The scheme alone gets this link refused; its referrer would decode to a well-formed
    // token=secret.
    DeepLink::OnDynamicLink(sdk, "https://evil.example/?referrer=token%3Dsecret");
    EXPECT_TRUE(LinkEvents().empty());
    auto warnings = log.At(LogLevel::Warn);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning may say why the link was refused, but must not quote its query.
    EXPECT_EQ(warnings[0].find("secret"), std::string::npos) << warnings[0];
}

}  // namespace
}  // namespace manna
