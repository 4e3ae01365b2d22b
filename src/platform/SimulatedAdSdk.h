#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "platform/AdSdk.h"
#include "platform/JournalProvider.h"

namespace manna {

// The ad-mediation SDK on the desktop. Units load after a delay, shows follow a scripted
// outcome, and a shown ad "plays" for a length of time that the test-ad overlay puts on
// screen. Nothing happens by itself: Advance (called every frame with unscaled time) moves the
// SDK's own clock and delivers the callbacks that are due, in the order they were caused, so a
// callback never runs inside the call that caused it. Every delivery is a line of the event
// journal as backend "ads", with placements and network names only: the SDK key and the ad
// unit ids are build secrets and never reach the journal or the log.
class SimulatedAdSdk : public AdSdk, private JournalProvider {
public:
    enum class Kind { Rewarded, Interstitial };
    // What the next show request gets: reward = watched to the end, close = closed early,
    // fail = failed to display, nofill = no ad ready.
    enum class Outcome { Reward, Fail, Close, NoFill };

    static constexpr const char* kNetworkName = "SimulatedNetwork";
    static constexpr double kRewardedRevenue = 0.012;
    static constexpr double kInterstitialRevenue = 0.006;
    static constexpr double kBannerRevenue = 0.0008;

    // The ad on screen, from its show until its hidden callback is delivered.
    struct ShownAd {
        Kind kind = Kind::Rewarded;
        std::string placement;
        float length = 0;   // seconds the ad plays
        float elapsed = 0;  // unscaled seconds since it appeared
        Outcome outcome = Outcome::Reward;
        bool finished = false;  // closed or ended; the hidden callback is on its way

        float Remaining() const { return length > elapsed ? length - elapsed : 0.0f; }
        // A rewarded video pays when it is closed after playing its whole length.
        bool RewardEarned() const;
    };

    SimulatedAdSdk(EventJournal& journal, const Clock& clock);

    // "reward", "fail", "close" or "nofill"; empty for anything else.
    static std::optional<Outcome> ParseOutcome(std::string_view text);
    static const char* OutcomeName(Outcome outcome);
    static const char* KindName(Kind kind);

    // --- AdSdk ---------------------------------------------------------------------------
    void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) override;
    void ShowMediationDebugger() override;

    void SetRewardedCallbacks(RewardedCallbacks callbacks) override;
    void LoadRewarded(const std::string& adUnitId) override;
    // Consumes a scripted nofill at the head of the script (the unit loses its ad).
    bool IsRewardedReady(const std::string& adUnitId) const override;
    void ShowRewarded(const std::string& adUnitId, const std::string& placement) override;

    void SetInterstitialCallbacks(InterstitialCallbacks callbacks) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;

    void SetBannerCallbacks(BannerCallbacks callbacks) override;
    void CreateBanner(const std::string& adUnitId) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;

    // --- the simulation --------------------------------------------------------------------
    // Queues outcome for the next `count` show requests of any kind, after those queued
    // already. Without a script every request gets Reward.
    void Script(Outcome outcome, int count = 1);
    // Moves the SDK's clock by unscaled seconds: the shown ad plays on (and, with autoFinish,
    // ends by itself after its length), then every callback due is delivered. Callbacks caused
    // by those deliveries wait for the next Advance.
    void Advance(float unscaledDt);
    // The ad on screen, or null.
    const ShownAd* Current() const { return current_ ? &*current_ : nullptr; }
    // The player closes the ad on screen: a rewarded video pays only after its whole length.
    // False when there is no ad to close.
    bool CloseByPlayer();
    // The player taps the visible banner.
    void ClickBanner();
    bool BannerVisible() const { return bannerVisible_; }

    // Settings.
    float initDelay = 0.2f;   // seconds until Initialize reports
    float loadDelay = 0.5f;   // seconds until a load reports
    int loadFails = 0;        // the next this many loads fail
    float adLength = 5.0f;    // seconds a shown ad plays
    bool autoFinish = false;  // the ad ends by itself after adLength (scenarios)

    // Inspectors for tests.
    int initializeCalls = 0;
    int debuggerShows = 0;
    bool IsInitialized() const { return initialized_; }
    // Loads started (not ignored) for every unit of that kind.
    int LoadsStarted(Kind kind) const;
    bool IsLoading(Kind kind) const;
    // Show requests still scripted.
    int ScriptedLeft() const;
    size_t PendingCallbacks() const { return pending_.size(); }

private:
    enum class UnitState { Idle, Loading, Ready, Showing };
    struct Unit {
        UnitState state = UnitState::Idle;
        int loadsStarted = 0;
    };
    using UnitKey = std::pair<Kind, std::string>;

    void Load(Kind kind, const std::string& adUnitId);
    bool IsReady(Kind kind, const std::string& adUnitId) const;
    void Show(Kind kind, const std::string& adUnitId, const std::string& placement);
    // Ends the ad on screen: the reward (when paid) and the hidden callback follow.
    void Finish(bool paid);
    Outcome PeekOutcome() const;
    void ConsumeOutcome() const;
    // Delivers fn (after journalling `name` with params) once `delay` seconds have passed.
    void Post(float delay, std::string name, nlohmann::json params, std::function<void()> fn);
    // The callback of that kind by member, for deliveries that exist for both kinds.
    void Deliver(Kind kind, Callback RewardedCallbacks::*rewarded,
                 Callback InterstitialCallbacks::*interstitial, const AdInfo& info) const;
    AdInfo Info(const std::string& adUnitId, const std::string& placement, bool filled,
                double revenue = 0) const;

    struct Pending {
        std::string name;
        nlohmann::json params;
        std::function<void()> fn;
    };

    RewardedCallbacks rewarded_;
    InterstitialCallbacks interstitial_;
    BannerCallbacks banner_;
    // IsReady is const in the SDK's interface yet a scripted nofill takes the unit's ad away.
    mutable std::map<UnitKey, Unit> units_;
    mutable std::deque<std::pair<Outcome, int>> script_;
    std::optional<ShownAd> current_;
    std::string currentUnit_;
    std::set<std::string> banners_;
    bool bannerVisible_ = false;
    bool initialized_ = false;

    double now_ = 0;
    uint64_t nextSeq_ = 0;
    // Ordered by due time, then by the order they were posted.
    std::map<std::pair<double, uint64_t>, Pending> pending_;
};

}  // namespace manna
