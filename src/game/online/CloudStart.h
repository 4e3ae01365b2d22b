#pragma once

#include <filesystem>
#include <memory>

namespace manna {

class Clock;
class CloudAuth;
class CloudDatabase;
class CloudPlayerRecord;
class EventJournal;
class HttpClient;
class HttpCloudDatabase;
class MainThreadQueue;
class RemoteConfig;
class RemoteConfigService;
class SdkManager;

// The cloud backend's start, once the configuration enables it: the services chosen by the
// configured addresses (HTTPS to RemoteConfigUrl and CloudDbUrl; the simulated ones writing
// to the event journal where none is set), the dependency check continued on the main
// thread, then the sign-in and the remote config.
class CloudStart {
public:
    static constexpr const char* kUserFile = "cloud_user.json";
    static constexpr const char* kOutboxFile = "cloud_outbox.json";
    static constexpr const char* kSimulatedDbFile = "cloud_db.json";

    struct Services {
        HttpClient& http;
        MainThreadQueue& queue;
        EventJournal& journal;
        const Clock& clock;
        std::filesystem::path dataDir;
        bool scripted = false;  // the simulated remote config answers the scenario's script
    };

    CloudStart(SdkManager& sdk, RemoteConfig& remote, CloudPlayerRecord& record, Services services);
    ~CloudStart();
    CloudStart(const CloudStart&) = delete;
    CloudStart& operator=(const CloudStart&) = delete;

    // SdkBootstrap's initCloud.
    void InitCloud();
    // Dependencies resolved: the cloud is up; sign-in and remote config start.
    void InitializeCloud();
    // Game time for the database's retries.
    void Advance(float seconds);

    CloudDatabase* Database() { return db_.get(); }

private:
    SdkManager& sdk_;
    RemoteConfig& remote_;
    CloudPlayerRecord& record_;
    Services services_;
    std::unique_ptr<CloudAuth> auth_;
    std::unique_ptr<CloudDatabase> db_;
    HttpCloudDatabase* httpDb_ = nullptr;
    std::unique_ptr<RemoteConfigService> config_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool started_ = false;
};

}  // namespace manna
