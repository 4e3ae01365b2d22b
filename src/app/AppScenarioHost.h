#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ScenarioHost.h"
#include "game/ads/ScriptedAds.h"
#include "game/online/ScriptedSocial.h"
#include "platform/EventJournal.h"
#include "platform/FakeClock.h"
#include "platform/SimulatedAdSdk.h"
#include "platform/SimulatedSocialSdk.h"

namespace manna {

class App;

// Runs the real game headless for the scenario runner: a fake clock that game time advances,
// the real store in a data directory (a fresh temporary one unless given), the event journal
// and the ad script kept across restarts.
class AppScenarioHost : public ScenarioHost, public ScriptedAds, public ScriptedSocial {
public:
    // dataDir empty = a fresh temporary directory, removed again when the host goes.
    AppScenarioHost(std::filesystem::path dataDir, std::filesystem::path assetsDir = {});
    ~AppScenarioHost() override;

    bool Launch(const std::string& scene, std::string& error) override;
    void Kill() override;
    bool IsRunning() const override { return app_ != nullptr; }
    void Frame(float dt) override;
    Node* SceneRoot() override;
    std::string SceneName() const override;
    void SetClock(const DateTime& now) override { clock_.Set(now); }
    void Seed(uint32_t seed) override;
    bool SetKv(const std::string& key, const KeyValueStore::StoredValue& value,
               std::string& error) override;
    std::optional<KeyValueStore::StoredValue> GetKv(const std::string& key) override;
    const std::vector<EventJournal::Entry>& Events() override { return journal_->Entries(); }
    void ClearEvents() override { journal_->Clear(); }
    bool Screenshot(const std::filesystem::path& file, std::string& error) override;
    void SetNetwork(bool available) override;
    // A quit signal (QuitSignals) stops the run.
    bool StopRequested() const override;
    // The verbs of the game's features, registered here in one place.
    void RegisterCommands(ScenarioCommands& commands) override;

    void ScriptAds(SimulatedAdSdk::Outcome outcome, int count) override;
    void SetAdLength(float seconds) override;
    void ScriptSocialLogin(bool ok, const std::string& userId) override;

    App* GetApp() { return app_.get(); }
    // The output of every launch in pixels (letterboxed like a window of that size); 0 = the
    // canvas.
    int windowWidth = 0;
    int windowHeight = 0;
    const std::filesystem::path& DataDir() const { return dataDir_; }

private:
    std::filesystem::path dataDir_;
    std::filesystem::path assetsDir_;
    bool ownsDataDir_ = false;
    FakeClock clock_;
    std::unique_ptr<EventJournal> journal_;
    std::optional<uint32_t> seed_;
    bool network_ = true;
    float adLength_ = 5.0f;
    // Outcomes scripted before launch, handed to the ad SDK when the game starts.
    std::vector<std::pair<SimulatedAdSdk::Outcome, int>> adScript_;
    // Social logins scripted before launch, handed to the social SDK when the game starts.
    std::vector<SimulatedSocialSdk::Outcome> socialScript_;
    std::unique_ptr<App> app_;
};

}  // namespace manna
