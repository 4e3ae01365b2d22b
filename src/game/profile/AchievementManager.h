#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/profile/Achievement.h"
#include "game/profile/AvatarKind.h"
#include "game/profile/PlayerIconConfig.h"
#include "game/profile/ProfileStore.h"

namespace manna {

class DataManager;
class KeyValueStore;
class SdkManager;

// The achievements of chapter progress, the avatar table with its unlock rules, and the
// profile (nickname, avatar, achievements shared). Process-wide: made by ProfileFeature
// after DataManager.
class AchievementManager {
public:
    static AchievementManager* Instance;

    static constexpr int kShareReward = 20;  // diamonds, once per achievement
    static constexpr int kDailyGiftAvatar = 2;

    // What choosing a locked avatar came to.
    enum class UnlockResult { Unlocked, ChapterNotReached, TooFewDiamonds };
    // What confirming a nickname came to.
    enum class RenameResult { Unchanged, Renamed, TakenByRival };

    AchievementManager(KeyValueStore& store, SdkManager* mirror, DataManager& data,
                       PlayerIconConfig config);
    ~AchievementManager();
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    // Builds the nine achievements when the table is empty.
    void Init();
    const Achievement* Get(int id) const;
    const std::vector<Achievement>& GetList() const { return achievements; }
    // The number of the question reached: 4 levels of 3 questions per chapter.
    int GetCurrentScore() const;
    // The last achievement whose Score is <= score; 0 when none.
    int GetCurrentID(int score) const;

    // How achievement id shows against CurrentScore and CurrentID (set when the dialog opens):
    // a reached one full with its Score; the next one its share of the way and "score/Score";
    // a later one empty with its Score.
    struct Progress {
        bool reached = false;
        float fill = 0.0f;
        std::string text;
    };
    Progress ProgressOf(int id) const;
    // Computes CurrentScore and CurrentID from the progress cursor.
    void RefreshCurrent();

    std::string CurrentNickName() const { return keys_.NickName(); }
    int CurrentAvatorID() const { return keys_.AvatarId(); }
    void SetCurrentAvatorID(int id) { keys_.SetAvatarId(id); }
    std::string CurrentShareData() const { return keys_.ShareData(); }

    // Stores the cleaned nickname unless a rival has it (checkNick). On a change the
    // rankings rename the player's own entry (resetMinePlayer) with the old name.
    RenameResult Rename(const std::string& typed);

    // Whether achievement id was shared already.
    bool Shared(int id) const { return keys_.Shared(id); }
    // A successful share of a reached achievement: pays kShareReward and marks it, once.
    // False (nothing paid) when it was shared before or is not reached.
    bool PayShareReward(int id);

    // The table entry of avatar id (Id == id - 1); null when there is none.
    const PlayerIconInfo* GetAvatorIconInfo(int id) const;
    bool GetAvatorIconUnlock(int id) const { return keys_.AvatarUnlocked(id); }
    void SetAvatorIconUnlock(int id) { keys_.SetAvatarUnlocked(id); }
    AvatarKind KindOf(int id) const;
    // The picture of avatar id (AvatorSpriteArray, 1-based); the first one for an id outside
    // the list, empty without any.
    std::string AvatarSprite(int id) const;
    // Whether the profile panel lists avatar id: the daily gift only once it was received.
    bool Shown(int id) const;
    // Whether avatar id can be chosen without paying. A chapter avatar whose chapter was
    // passed, and the selected one, get their unlock key written here.
    bool Unlocked(int id, bool isSelected, bool isChallenge);
    // Unlocks avatar id for the player, paying its price; the chapter must be reached.
    UnlockResult UnLock(int id);

    // The rankings' seam: true when no rival has the name (every name is free without it),
    // and the rename of the player's own entry after a change (given the old name).
    std::function<bool(const std::string& nick)> checkNick;
    std::function<void(const std::string& oldNick)> resetMinePlayer;

    PlayerIconConfig AvatorIconConfig;
    std::vector<Achievement> achievements;
    int CurrentScore = 0;
    int CurrentID = 0;

private:
    ProfileStore keys_;
    DataManager& data_;
};

}  // namespace manna
