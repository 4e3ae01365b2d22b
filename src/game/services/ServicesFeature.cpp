/*
 * Builds the outside services in AddServices and starts them in Register, which looks up the
 * objects the first step left in the context. The providers, the address opener and the settings
 * template come first because SdkManager, the network probe and SdkBootstrap are built from them.
 * All of them share the context's journal, clock, queue or store. Afterwards a frame listener
 * drives the network probe, and the debug console joins it when the bootstrap has one.
 */
#include "game/services/ServicesFeature.h"

#include "engine/Engine.h"
#include "engine/FrameListener.h"
#include "game/core/DataManagerTemplate.h"
#include "game/core/FeatureContext.h"
#include "game/core/SdkManager.h"
#include "game/services/DebugConsole.h"
#include "game/services/SdkBootstrap.h"
#include "platform/JournalUrlOpener.h"
#include "platform/NetworkMonitor.h"
#include "platform/SimulatedAdSdk.h"
#include "platform/SimulatedAnalyticsSdk.h"
#include "platform/SimulatedAttributionSdk.h"
#include "platform/SimulatedCloudAnalytics.h"
#include "platform/SimulatedSocialSdk.h"
#include "platform/SystemUrlOpener.h"
#include "platform/UrlOpener.h"

namespace manna {

namespace {

// Steps the network probes on real time.
class ServiceFrames : public FrameListener {
public:
    explicit ServiceFrames(NetworkMonitor& network) : network_(network) {}
    void OnFrame(float dt, float unscaledDt) override {
        (void)dt;
        // Time scaling, which the bootstrap can change through setTimeScale, must not speed up or
        // stall the probes.
        network_.Advance(unscaledDt);
    }

private:
    NetworkMonitor& network_;
};

}  // namespace

void ServicesFeature::AddServices(FeatureContext& context) {
    EventJournal& journal = context.journal;
    const Clock& clock = context.clock;
    auto& social = context.Make<SimulatedSocialSdk>(journal, clock, &context.queue);
    auto& analytics = context.Make<SimulatedAnalyticsSdk>(journal, clock);
    auto& cloud = context.Make<SimulatedCloudAnalytics>(journal, clock);
    auto& attribution = context.Make<SimulatedAttributionSdk>(journal, clock);
    auto& ads = context.Make<SimulatedAdSdk>(journal, clock);
    // Only scripted runs set this; a headless run without a script leaves it false.
    ads.autoFinish = context.options.scripted;
    // Both headless and scripted runs get the journalling opener, so a scripted run with a window
    // opens no real address either. Both branches yield the same base reference, so the code below
    // need not know which was made.
    UrlOpener& opener =
        context.options.headless || context.options.scripted
            ? context.Own<UrlOpener>(
                  std::make_unique<JournalUrlOpener>(journal, clock, context.queue))
            : context.Own<UrlOpener>(std::make_unique<SystemUrlOpener>(context.queue));
    UrlOpener::instance = &opener;
    // Clears the global pointer only while it still names this opener, so one installed later by
    // another context is left alone.
    context.AtTeardown([&opener] {
        if (UrlOpener::instance == &opener) {
            UrlOpener::instance = nullptr;
        }
    });
    auto& settings = context.Make<DataManagerTemplate>(
        DataManagerTemplate::Load(context.options.assetsDir / "config" / "DataManager.json"));
    auto& network = context.Make<NetworkMonitor>(context.http, settings.baseUrl);
    auto& sdk =
        context.Make<SdkManager>(SdkManager::Providers{&social, &analytics, &cloud, &attribution},
                                 SdkManager::Environment{&context.store, &context.clock});
    // The probe captures the monitor by reference, so SdkManager must not call it once the monitor
    // is gone.
    sdk.networkProbe = [&network] { return network.Available(); };
    // Made here so that later features can set its hooks (the cloud start) before it runs.
    std::filesystem::path config = context.options.sdkConfigFile.empty()
                                       ? context.options.assetsDir / "config" / "sdk_config.json"
                                       : context.options.sdkConfigFile;
    // An sdkConfigFile given in the options replaces the packaged path entirely; the two are not
    // merged.
    context.Make<SdkBootstrap>(sdk, SdkBootstrap::Services{&social, &analytics, &attribution},
                               context.clock, context.options.dataDir, config);
}

void ServicesFeature::Register(FeatureContext& context) {
    auto& sdk = context.Get<SdkManager>();
    SdkBootstrap& bootstrap = context.Get<SdkBootstrap>();
    Engine& engine = context.engine;
    // The hook is set before Install and InitSdk, so it is in place for whatever they run. It
    // holds the engine by reference.
    bootstrap.setTimeScale = [&engine](float scale) { engine.timeScale = scale; };
    bootstrap.Install();
    // Every feature has added what the start-up reaches; the home screen asks again later,
    // which changes nothing.
    sdk.InitSdk();
    context.AddFrameListener(context.Make<ServiceFrames>(context.Get<NetworkMonitor>()));
    // Console() may return null, in which case no listener is added for it.
    if (DebugConsole* console = bootstrap.Console()) {
        context.AddFrameListener(*console);
    }
}

}  // namespace manna
