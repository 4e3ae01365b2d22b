/*
 * Drives a simulated ad SDK frame by frame and checks which callbacks it delivers, in what order
 * and with what data. The fixture registers recording callbacks for rewarded, interstitial and
 * banner ads; each delivery appends to calls and infos, which the tests compare with expected
 * lists. A test makes a request, passes time with Run or ads.Advance, and then looks at what
 * arrived. A show needs a ready ad, which Loaded provides, while Script queues outcomes for coming
 * requests. Some tests also read the journal and the captured log.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/SimulatedAdSdk.h"
#include "support/LogCapture.h"

namespace manna {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Kind = SimulatedAdSdk::Kind;
using Outcome = SimulatedAdSdk::Outcome;

// Sixty of these steps make one simulated second.
constexpr float kFrame = 1.0f / 60.0f;
// The key and the three unit ids share the word SECRET, so one substring search over journal lines
// and log texts finds a leak of whichever it was.
const std::string kKey = "sdk-key-SECRET";
const std::string kRewardedUnit = "rewarded-unit-SECRET";
const std::string kInterUnit = "inter-unit-SECRET";
const std::string kBannerUnit = "banner-unit-SECRET";

// The SDK with every callback recorded as "name" or "name:placement", the way the wrapper
// registers them.
class SimulatedAdSdkTest : public ::testing::Test {
protected:
    // Rewarded and interstitial callbacks record the same names, so calls alone does not tell the
    // two formats apart; the adUnitId in infos does.
    SimulatedAdSdkTest() {
        AdSdk::RewardedCallbacks r;
        r.loaded = Note("loaded");
        r.loadFailed = Note("loadFailed");
        r.displayed = Note("displayed");
        r.failedToDisplay = Note("failedToDisplay");
        r.hidden = Note("hidden");
        r.receivedReward = Note("receivedReward");
        r.revenuePaid = Note("revenuePaid");
        ads.SetRewardedCallbacks(r);
        AdSdk::InterstitialCallbacks i;
        i.loaded = Note("loaded");
        i.loadFailed = Note("loadFailed");
        i.displayed = Note("displayed");
        i.failedToDisplay = Note("failedToDisplay");
        i.hidden = Note("hidden");
        i.revenuePaid = Note("revenuePaid");
        ads.SetInterstitialCallbacks(i);
        AdSdk::BannerCallbacks b;
        // A name of its own keeps banner income distinct from the "revenuePaid" of the other
        // formats.
        b.revenuePaid = Note("bannerRevenue");
        ads.SetBannerCallbacks(b);
    }

    // The name is captured by copy because the parameter is gone by the time the callback fires.
    // An info without a placement gives the bare name, as in "loaded"; a show for "wheel" gives
    // "displayed:wheel". Both vectors grow together, so infos[n] describes calls[n] as long as
    // they are also cleared together.
    AdSdk::Callback Note(std::string name) {
        return [this, name](const AdInfo& info) {
            calls.push_back(info.placement.empty() ? name : name + ":" + info.placement);
            infos.push_back(info);
        };
    }

    // Rounds to the nearest frame, since the float quotient can land just under a whole number and
    // truncation would then lose a frame. Run(0.1f) makes 6 steps and Run(0.25f) makes 15.
    void Run(float seconds) {
        long frames = std::lround(seconds / kFrame);
        for (long f = 0; f < frames; ++f) {
            ads.Advance(kFrame);
        }
    }

    const std::string& Unit(Kind kind) const {
        return kind == Kind::Rewarded ? kRewardedUnit : kInterUnit;
    }
    void Load(Kind kind) {
        kind == Kind::Rewarded ? ads.LoadRewarded(Unit(kind)) : ads.LoadInterstitial(Unit(kind));
    }
    bool Ready(Kind kind) {
        return kind == Kind::Rewarded ? ads.IsRewardedReady(Unit(kind))
                                      : ads.IsInterstitialReady(Unit(kind));
    }
    void Show(Kind kind, const std::string& placement) {
        kind == Kind::Rewarded ? ads.ShowRewarded(Unit(kind), placement)
                               : ads.ShowInterstitial(Unit(kind), placement);
    }
    // Loads the unit and waits until it is ready; the recorded calls start afresh.
    void Loaded(Kind kind) {
        Load(kind);
        // Uses the delay set at the moment, so a test may change ads.loadDelay before calling
        // this.
        Run(ads.loadDelay);
        // The readiness check consults the script too: a NoFill at its head would be used up here
        // and fail the assertion. Tests therefore queue NoFill after loading.
        ASSERT_TRUE(Ready(kind));
        calls.clear();
        infos.clear();
    }

    // The members are built in this order, and ads takes the journal and the clock, so both must
    // stay above it. The tests leave the clock alone and pass time through ads.Advance.
    FakeClock clock{DateTime{2026, 12, 23, 9, 0, 0}};
    EventJournal journal{{}};
    SimulatedAdSdk ads{journal, clock};
    std::vector<std::string> calls;
    std::vector<AdInfo> infos;
};

// The report is still missing after 6 frames (0.1 s) and there after 15 (0.25 s). A second
// Initialize on an SDK that is already initialized must report again, or a caller waiting for it
// would hang.
TEST_F(SimulatedAdSdkTest, InitializeReportsAfterADelayAndAgainWhenRepeated) {
    int reported = 0;
    ads.Initialize(kKey, [&] { ++reported; });
    EXPECT_EQ(reported, 0);
    Run(0.1f);
    EXPECT_EQ(reported, 0);
    Run(0.15f);
    EXPECT_EQ(reported, 1);
    EXPECT_TRUE(ads.IsInitialized());
    ads.Initialize(kKey, [&] { ++reported; });
    Run(0.25f);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(ads.initializeCalls, 2);
}

// The default delay lies between the two checks: nothing has arrived after 24 frames (0.4 s), both
// loads have after 33 (0.55 s). Three requests give two "loaded" calls because the repeated one
// joins the load already running.
TEST_F(SimulatedAdSdkTest, ALoadFillsAfterItsDelayAndOnlyOneRunsPerUnit) {
    Load(Kind::Rewarded);
    Load(Kind::Rewarded);  // already loading
    Load(Kind::Interstitial);
    Run(0.4f);
    EXPECT_FALSE(Ready(Kind::Rewarded));
    EXPECT_THAT(calls, IsEmpty());
    Run(0.15f);
    EXPECT_THAT(calls, ElementsAre("loaded", "loaded"));
    EXPECT_EQ(infos[0].networkName, SimulatedAdSdk::kNetworkName);
    EXPECT_EQ(infos[0].adUnitId, kRewardedUnit);
    EXPECT_TRUE(Ready(Kind::Rewarded));
    Load(Kind::Rewarded);  // ready: nothing to do
    // Still 1 after three requests: one started a load, one came during it and one found the ad
    // ready.
    EXPECT_EQ(ads.LoadsStarted(Kind::Rewarded), 1);
    EXPECT_EQ(ads.LoadsStarted(Kind::Interstitial), 1);
}

// Each failing load takes one off loadFails, so 2 gives two failures and then a fill. A failed
// load is not retried by itself; the loop has to ask again each time.
TEST_F(SimulatedAdSdkTest, SetLoadFailuresFailTheComingLoadsThenLoadsFillAgain) {
    ads.loadFails = 2;
    ads.loadDelay = 1.0f;
    for (int i = 0; i < 3; ++i) {
        Load(Kind::Interstitial);
        EXPECT_TRUE(ads.IsLoading(Kind::Interstitial));
        Run(1.0f);
    }
    EXPECT_THAT(calls, ElementsAre("loadFailed", "loadFailed", "loaded"));
    // A failed load has no network to name, unlike the filled one.
    EXPECT_EQ(infos[0].networkName, "");
    EXPECT_TRUE(Ready(Kind::Interstitial));
    EXPECT_EQ(ads.loadFails, 0);
}

// One scripted outcome for one ad format, with the callbacks expected at the start and at the end
// of the ad.
struct ShowCase {
    const char* name;
    Kind kind;
    Outcome outcome;
    std::vector<std::string> atOnce;    // delivered by the first Advance after the show
    std::vector<std::string> atTheEnd;  // delivered once the ad has played its length
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class ShowOutcomes : public SimulatedAdSdkTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowOutcomes, DeliverTheirCallbacksInOrderAndLeaveTheUnitToReload) {
    const ShowCase& c = GetParam();
    ads.autoFinish = true;
    ads.adLength = 3.0f;
    Loaded(c.kind);
    // Queued after loading, so that it applies to the show below. The readiness check that follows
    // must leave it in place, otherwise the Fail and Close cases would play as a plain reward.
    ads.Script(c.outcome, 1);
    ASSERT_TRUE(Ready(c.kind));
    Show(c.kind, "freecoins");
    EXPECT_THAT(calls, IsEmpty()) << "nothing is delivered inside Show";
    ads.Advance(kFrame);
    EXPECT_EQ(calls, c.atOnce);
    calls.clear();
    // One frame plus 174 makes 175 frames, about 2.92 s of the 3 s ad. The next 6 bring it to 181,
    // about 3.02 s, just past the end.
    Run(2.9f);
    EXPECT_THAT(calls, IsEmpty()) << "the ad plays its whole length";
    Run(0.1f);
    EXPECT_EQ(calls, c.atTheEnd);
    EXPECT_EQ(ads.Current(), nullptr);
    // The show used up the loaded ad, even when it failed to display, so the unit must accept a
    // new load.
    EXPECT_FALSE(Ready(c.kind));
    Load(c.kind);
    EXPECT_TRUE(ads.IsLoading(c.kind));
}

// Reward and Close differ for rewarded ads alone: an interstitial has no reward to give, so both
// end in "hidden". A failed display pays no revenue and has nothing to deliver at the end. The
// last argument makes the case name part of the test name.
INSTANTIATE_TEST_SUITE_P(
    SimulatedAdSdk, ShowOutcomes,
    ::testing::Values(
        ShowCase{"RewardedReward",
                 Kind::Rewarded,
                 Outcome::Reward,
                 {"displayed:freecoins", "revenuePaid:freecoins"},
                 {"receivedReward:freecoins", "hidden:freecoins"}},
        ShowCase{"RewardedClose",
                 Kind::Rewarded,
                 Outcome::Close,
                 {"displayed:freecoins", "revenuePaid:freecoins"},
                 {"hidden:freecoins"}},
        ShowCase{"RewardedFail", Kind::Rewarded, Outcome::Fail, {"failedToDisplay:freecoins"}, {}},
        ShowCase{"InterstitialReward",
                 Kind::Interstitial,
                 Outcome::Reward,
                 {"displayed:freecoins", "revenuePaid:freecoins"},
                 {"hidden:freecoins"}},
        ShowCase{"InterstitialClose",
                 Kind::Interstitial,
                 Outcome::Close,
                 {"displayed:freecoins", "revenuePaid:freecoins"},
                 {"hidden:freecoins"}},
        ShowCase{"InterstitialFail",
                 Kind::Interstitial,
                 Outcome::Fail,
                 {"failedToDisplay:freecoins"},
                 {}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SimulatedAdSdkTest, ARewardedVideoPaysOnlyWhenClosedAfterItsLength) {
    ads.adLength = 5.0f;
    Loaded(Kind::Rewarded);
    Show(Kind::Rewarded, "wheel");
    Run(4.0f);
    ASSERT_NE(ads.Current(), nullptr);
    EXPECT_FALSE(ads.Current()->RewardEarned());
    // The tolerance of 0.05 s is three frames, room for the frame that starts the ad and for float
    // rounding.
    EXPECT_NEAR(ads.Current()->Remaining(), 1.0f, 0.05f);
    // Closing is accepted at once, but "hidden" arrives with the next Advance; in between, a
    // second close is refused.
    EXPECT_TRUE(ads.CloseByPlayer());
    EXPECT_FALSE(ads.CloseByPlayer()) << "already closing";
    ads.Advance(kFrame);
    EXPECT_THAT(calls, ElementsAre("displayed:wheel", "revenuePaid:wheel", "hidden:wheel"));

    // Loading again clears the recorded calls, so the list below covers the second show alone.
    Loaded(Kind::Rewarded);
    Show(Kind::Rewarded, "wheel");
    Run(6.0f);  // without autoFinish the ad waits for the player
    ASSERT_NE(ads.Current(), nullptr);
    EXPECT_TRUE(ads.Current()->RewardEarned());
    // The length has passed, so this close pays, and the reward comes before "hidden".
    ads.CloseByPlayer();
    ads.Advance(kFrame);
    EXPECT_THAT(calls, ElementsAre("displayed:wheel", "revenuePaid:wheel", "receivedReward:wheel",
                                   "hidden:wheel"));
    EXPECT_FALSE(ads.CloseByPlayer()) << "nothing left to close";
}

TEST_F(SimulatedAdSdkTest, AnEarlyCloseInAScenarioPaysNothingAndInterstitialsCloseAnyTime) {
    ads.autoFinish = true;
    Loaded(Kind::Rewarded);
    Show(Kind::Rewarded, "life");
    Run(1.0f);
    ads.CloseByPlayer();
    // Six more seconds with autoFinish on show that nothing follows the player's close, neither a
    // late reward nor a second "hidden".
    Run(6.0f);
    EXPECT_THAT(calls, ElementsAre("displayed:life", "revenuePaid:life", "hidden:life"));

    Loaded(Kind::Interstitial);
    Show(Kind::Interstitial, "chaping");
    ads.Advance(kFrame);
    ads.CloseByPlayer();
    ads.Advance(kFrame);
    EXPECT_THAT(calls, ElementsAre("displayed:chaping", "revenuePaid:chaping", "hidden:chaping"));
    // Index 1 is the "revenuePaid" entry, after "displayed" at 0.
    EXPECT_EQ(infos[1].revenue, SimulatedAdSdk::kInterstitialRevenue);
}

TEST_F(SimulatedAdSdkTest, TheScriptServesRequestsOfAnyKindInTurnThenRewards) {
    ads.autoFinish = true;
    ads.adLength = 1.0f;
    // Both units are loaded before the script is filled, because the check inside Loaded would
    // consume the NoFill entries.
    Loaded(Kind::Rewarded);
    Loaded(Kind::Interstitial);
    ads.Script(Outcome::NoFill, 2);
    ads.Script(Outcome::Fail, 1);
    ads.Script(Outcome::Close, 1);
    EXPECT_EQ(ads.ScriptedLeft(), 4);

    // nofill: the ready ad is gone and the check consumes the request.
    EXPECT_FALSE(Ready(Kind::Rewarded));
    EXPECT_FALSE(Ready(Kind::Interstitial));
    EXPECT_EQ(ads.ScriptedLeft(), 2);
    EXPECT_FALSE(Ready(Kind::Rewarded)) << "no ad until a new load fills";
    EXPECT_EQ(ads.ScriptedLeft(), 2) << "a unit that is just empty consumes nothing";
    Loaded(Kind::Rewarded);  // the reload after a nofill fills normally
    Loaded(Kind::Interstitial);
    EXPECT_EQ(ads.LoadsStarted(Kind::Rewarded), 2);

    // Loaded left the script at Fail, Close: a ready unit's check does not use these up, the shows
    // do. The queue is shared, so an interstitial takes the first and a rewarded video the second.
    Show(Kind::Interstitial, "challenge");  // fail
    Run(0.1f);
    Show(Kind::Rewarded, "shopback");  // close
    Run(1.1f);
    Loaded(Kind::Rewarded);
    calls.clear();
    Show(Kind::Rewarded, "shopback");  // the script is used up: reward
    Run(1.1f);
    EXPECT_EQ(ads.ScriptedLeft(), 0);
    EXPECT_THAT(calls, ElementsAre("displayed:shopback", "revenuePaid:shopback",
                                   "receivedReward:shopback", "hidden:shopback"));
    std::vector<std::string> names;
    for (const auto& e : journal.Entries()) {
        names.push_back(e.name);
    }
    // A superset match, since the journal holds other entries as well and their order does not
    // matter here.
    EXPECT_THAT(names, ::testing::IsSupersetOf({"rewarded:no_fill", "interstitial:no_fill",
                                                "interstitial:display_failed", "rewarded:hidden"}));
}

TEST_F(SimulatedAdSdkTest, AShowWithoutAReadyAdOrOverAnotherAdFailsToDisplay) {
    LogCapture log;
    ads.Script(Outcome::Reward, 1);
    Show(Kind::Rewarded, "props");  // never loaded
    ads.Advance(kFrame);
    EXPECT_THAT(calls, ElementsAre("failedToDisplay:props"));
    EXPECT_EQ(ads.ScriptedLeft(), 1) << "a request that found no ad keeps the script";

    Loaded(Kind::Rewarded);
    Loaded(Kind::Interstitial);
    // The second show comes while the first ad is up, with no Advance between them. The first ad's
    // callbacks must still come ahead of the refusal.
    Show(Kind::Rewarded, "props");
    Show(Kind::Interstitial, "chaping");
    ads.Advance(kFrame);
    EXPECT_THAT(calls,
                ElementsAre("displayed:props", "revenuePaid:props", "failedToDisplay:chaping"))
        << "callbacks come in the order their calls caused them";
    // One log line for the show without an ad and one for the show over another ad.
    EXPECT_EQ(log.Count("SimulatedAdSdk:Show"), 2);
}

TEST_F(SimulatedAdSdkTest, TheBannerShowsOnceCreatedAndPaysEachTimeItAppears) {
    LogCapture log;
    ads.ShowBanner(kBannerUnit);
    EXPECT_FALSE(ads.BannerVisible());
    EXPECT_EQ(log.Count("SimulatedAdSdk:ShowBanner"), 1);

    ads.CreateBanner(kBannerUnit);
    EXPECT_FALSE(ads.BannerVisible());
    // Three shows of the created banner make two appearances: the repeated call finds it already
    // visible and pays nothing, while the show after HideBanner pays again.
    ads.ShowBanner(kBannerUnit);
    ads.ShowBanner(kBannerUnit);
    EXPECT_TRUE(ads.BannerVisible());
    ads.Advance(kFrame);
    ads.HideBanner(kBannerUnit);
    EXPECT_FALSE(ads.BannerVisible());
    ads.ShowBanner(kBannerUnit);
    ads.Advance(kFrame);
    EXPECT_THAT(calls, ElementsAre("bannerRevenue", "bannerRevenue"));
    EXPECT_EQ(infos[0].revenue, SimulatedAdSdk::kBannerRevenue);
}

TEST_F(SimulatedAdSdkTest, TheJournalNamesPlacementsAndNetworksButNeverTheSecrets) {
    LogCapture log;
    ads.autoFinish = true;
    ads.Initialize(kKey, {});
    ads.ShowMediationDebugger();
    ads.CreateBanner(kBannerUnit);
    ads.ShowBanner(kBannerUnit);
    Loaded(Kind::Rewarded);
    Show(Kind::Rewarded, "levelbox");
    Show(Kind::Interstitial, "chaping");  // not loaded: fails
    Run(6.0f);

    // Points at an entry inside the journal, so nothing may be journaled between the loop and the
    // checks below.
    const EventJournal::Entry* revenue = nullptr;
    for (const auto& e : journal.Entries()) {
        EXPECT_EQ(e.backend, "ads");
        std::string line = EventJournal::ToLine(e);
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        if (e.name == "rewarded:revenue_paid") {
            revenue = &e;
        }
    }
    ASSERT_NE(revenue, nullptr);
    EXPECT_EQ(revenue->params["placement"], "levelbox");
    EXPECT_EQ(revenue->params["network"], SimulatedAdSdk::kNetworkName);
    EXPECT_EQ(revenue->params["revenue"], SimulatedAdSdk::kRewardedRevenue);
    // The log is searched as well, since the failed interstitial show writes to it.
    for (const std::string& text : log.Texts()) {
        EXPECT_EQ(text.find("SECRET"), std::string::npos) << text;
    }
}

// Each outcome's name must parse back to the same outcome. Matching is case-sensitive, and an
// unknown word gives nullopt instead of a default outcome.
TEST(SimulatedAdSdkOutcome, ParsesTheScenarioWords) {
    for (auto o : {Outcome::Reward, Outcome::Fail, Outcome::Close, Outcome::NoFill}) {
        EXPECT_EQ(SimulatedAdSdk::ParseOutcome(SimulatedAdSdk::OutcomeName(o)), o);
    }
    EXPECT_EQ(SimulatedAdSdk::ParseOutcome("Reward"), std::nullopt);
    EXPECT_EQ(SimulatedAdSdk::ParseOutcome(""), std::nullopt);
}

}  // namespace
}  // namespace manna
