/*
 * Builds the cloud services and starts them in order. InitCloud posts InitializeCloud to the
 * main-thread queue once; that step picks a network or a simulated database and remote config by
 * address, creates the sign-in service, marks the cloud as up, then starts the sign-in and the
 * remote config. The services are owned here, while the objects passed in by reference are
 * borrowed and must outlive this one.
 */
#include "game/online/CloudStart.h"

#include "game/core/SdkManager.h"
#include "game/online/CloudPlayerRecord.h"
#include "game/online/CloudScript.h"
#include "game/online/RemoteConfig.h"
#include "platform/CurlHttpClient.h"
#include "platform/HttpCloudDatabase.h"
#include "platform/HttpRemoteConfig.h"
#include "platform/LocalCloudAuth.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/SimulatedCloudDatabase.h"
#include "platform/SimulatedRemoteConfig.h"

namespace manna {

CloudStart::CloudStart(SdkManager& sdk, RemoteConfig& remote, CloudPlayerRecord& record,
                       Services services)
    : sdk_(sdk), remote_(remote), record_(record), services_(std::move(services)) {}

CloudStart::~CloudStart() {
    *alive_ = false;
    // The record holds a plain pointer to the database that is freed with this object, so it has
    // to let go first.
    record_.ForgetDatabase();
}

void CloudStart::InitCloud() {
    if (started_) {
        return;
    }
    started_ = true;
    // The desktop has every dependency; the check still ends on a later turn of the main
    // thread, as the phone SDK's does.
    services_.queue.Post([this, alive = alive_] {
        // The task holds its own share of the flag, so it can still read it after this object is
        // gone and then leaves the members alone.
        if (*alive) {
            InitializeCloud();
        }
    });
}

void CloudStart::InitializeCloud() {
    const std::filesystem::path& dir = services_.dataDir;
    auto file = [&dir](const char* name) {
        // Without a data directory the path stays empty; joining would give a bare file name in
        // the working directory.
        return dir.empty() ? std::filesystem::path{} : dir / name;
    };
    if (!sdk_.cloudDbUrl.empty() && CurlHttpClient::IsAllowedUrl(sdk_.cloudDbUrl)) {
        auto db =
            std::make_unique<HttpCloudDatabase>(services_.http, sdk_.cloudDbUrl, file(kOutboxFile));
        // A second, non-owning pointer to the concrete type, for Advance; it stays null with the
        // simulated database, where Advance does nothing.
        httpDb_ = db.get();
        db_ = std::move(db);
    } else {
        if (!sdk_.cloudDbUrl.empty()) {
            Log::Error("CloudStart:Database", "CloudDbUrl is not an http(s) address; simulated");
        }
        db_ = std::make_unique<SimulatedCloudDatabase>(services_.journal, services_.clock,
                                                       services_.queue, file(kSimulatedDbFile));
    }
    if (!sdk_.remoteConfigUrl.empty() && CurlHttpClient::IsAllowedUrl(sdk_.remoteConfigUrl)) {
        config_ = std::make_unique<HttpRemoteConfig>(services_.http, sdk_.remoteConfigUrl);
    } else {
        if (!sdk_.remoteConfigUrl.empty()) {
            Log::Error("CloudStart:RemoteConfig",
                       "RemoteConfigUrl is not an http(s) address; simulated");
        }
        auto simulated = std::make_unique<SimulatedRemoteConfig>(services_.journal, services_.clock,
                                                                 services_.queue);
        if (services_.scripted) {
            simulated->values = CloudScript::Instance().remoteValues;
            simulated->fails = CloudScript::Instance().remoteFails;
        }
        config_ = std::move(simulated);
    }
    auth_ = std::make_unique<LocalCloudAuth>(services_.queue, file(kUserFile));
    // Hooked up before the sign-in begins, so a change it reports finds the handler in place.
    auth_->onAuthStateChanged = [this](const CloudAuth::User& user) {
        record_.AuthStateChanged(user);
    };
    // SignInAnonymously returns at once while this flag is false, so it is raised before that
    // call.
    sdk_.isCloudInited = true;
    Log::Info("CloudStart:InitializeCloud", "the cloud backend is up");
    record_.SignInAnonymously(*auth_, *db_);
    remote_.InitializeRemoteConfig(*config_);
}

void CloudStart::Advance(float seconds) {
    if (httpDb_) {
        httpDb_->Advance(seconds);
    }
}

}  // namespace manna
