/*
 * Gives the install one lasting anonymous user id and reports sign-ins through the main thread
 * queue. SignInAnonymously stores the callback in a shared map and posts a task; the task takes it
 * out, gets the user from SignIn, and tells the state listener and then the caller. SignIn tries
 * memory, then the file, then makes a new id.
 */
#include "platform/LocalCloudAuth.h"

#include <random>

#include "platform/BoundedRead.h"
#include "platform/FileSystem.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"
#include "platform/MainThreadQueue.h"
#include "platform/SecretMask.h"

namespace manna {

LocalCloudAuth::LocalCloudAuth(MainThreadQueue& queue, std::filesystem::path file)
    : queue_(queue), file_(std::move(file)) {}

LocalCloudAuth::~LocalCloudAuth() {
    // Callbacks whose task has not yet run end as cancelled; the task later finds the map gone and
    // stops.
    auto pending = std::move(*pending_);
    pending_->clear();
    for (auto& [request, done] : pending) {
        if (done) {
            done(Ending::Cancelled, {});
        }
    }
}

// Checks plain ASCII ranges, so the result does not depend on the locale.
bool LocalCloudAuth::IsUserId(const std::string& text) {
    if (text.size() != kIdLength) {
        return false;
    }
    for (char c : text) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!plain) {
            return false;
        }
    }
    return true;
}

void LocalCloudAuth::SignInAnonymously(Done done) {
    int request = next_++;
    (*pending_)[request] = std::move(done);
    std::weak_ptr<std::map<int, Done>> weak = pending_;
    queue_.Post([this, weak, request] {
        // Locking the map comes before any use of this, because the map belongs to the object and
        // goes with it.
        auto pending = weak.lock();
        if (!pending) {
            return;
        }
        auto it = pending->find(request);
        if (it == pending->end()) {
            return;
        }
        // Removed before the listener and the callback run, so neither can cause this request to
        // be answered again.
        Done ended = std::move(it->second);
        pending->erase(it);
        User user = SignIn();
        if (onAuthStateChanged) {
            onAuthStateChanged(user);
        }
        if (ended) {
            ended(Ending::Done, user);
        }
    });
}

CloudAuth::User LocalCloudAuth::SignIn() {
    // The file is read only while no id is in memory; later sign-ins return the same id without
    // touching the disk.
    if (id_.empty() && FileSystem::Exists(file_)) {
        std::string error;
        std::optional<std::string> text =
            BoundedRead::File(file_, BoundedRead::Kind::Config, error);
        std::optional<nlohmann::json> doc = text ? JsonFile::Parse(*text, error) : std::nullopt;
        // A file that cannot be read or parsed, or has no "uid", gives an empty string, which
        // IsUserId rejects; a new id then replaces the file.
        std::string id = doc && doc->is_object() ? doc->value("uid", "") : "";
        if (IsUserId(id)) {
            id_ = id;
        } else {
            Log::Warn("LocalCloudAuth:SignIn",
                      file_.filename().string() + " holds no user id; a new one is made");
        }
    }
    if (id_.empty()) {
        static constexpr char kChars[] =
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        std::random_device device;
        // sizeof counts the closing zero byte: 62 characters give 63, so the last index is 61, and
        // both ends of the range can be drawn.
        std::uniform_int_distribution<size_t> pick(0, sizeof(kChars) - 2);
        for (size_t i = 0; i < kIdLength; ++i) {
            id_ += kChars[pick(device)];
        }
        nlohmann::json doc{{"uid", id_}};
        if (!FileSystem::WriteFileAtomic(file_, doc.dump(), 0600)) {
            Log::Warn("LocalCloudAuth:SignIn", "the user id is kept for this run only");
        }
        Log::Info("LocalCloudAuth:SignIn", "new anonymous user " + SecretMask::Id(id_));
    }
    return User{id_, ""};
}

}  // namespace manna
