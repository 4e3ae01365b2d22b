#pragma once

#include <string>

#include "game/core/FeatureStore.h"

namespace manna {

class KeyValueStore;
class SdkManager;

// The profile's persistent keys: nickname, avatar and the achievements already shared are
// flushed at once and mirrored to the cloud record; an avatar's unlock flag is kept without a
// flush and not mirrored.
class ProfileStore {
public:
    static constexpr const char* kNickNameKey = "CurrentNickName";
    static constexpr const char* kAvatarIdKey = "CurrentAmAvatorID";
    static constexpr const char* kShareDataKey = "CurrentAmShareData";
    static constexpr const char* kDefaultNickName = "You";

    ProfileStore(KeyValueStore& store, SdkManager* mirror) : keys_(store, mirror) {}

    std::string NickName() const { return keys_.Text(kNickNameKey, kDefaultNickName); }
    void SetNickName(const std::string& nick) {
        keys_.SetText(kNickNameKey, nick, FeatureStore::kFlushedMirrored);
    }
    int AvatarId() const { return keys_.Int(kAvatarIdKey, 1); }
    void SetAvatarId(int id) { keys_.SetInt(kAvatarIdKey, id, FeatureStore::kFlushedMirrored); }
    // Ids of the achievements shared, each followed by "," ("1,3,").
    std::string ShareData() const { return keys_.Text(kShareDataKey, ""); }
    bool Shared(int id) const;
    void AddShared(int id);

    bool AvatarUnlocked(int id) const { return keys_.Flag(UnlockKey(id)); }
    void SetAvatarUnlocked(int id) { keys_.SetFlag(UnlockKey(id), true, FeatureStore::kKept); }
    // "avatoricon5unlock".
    static std::string UnlockKey(int id) { return "avatoricon" + std::to_string(id) + "unlock"; }

private:
    FeatureStore keys_;
};

}  // namespace manna
