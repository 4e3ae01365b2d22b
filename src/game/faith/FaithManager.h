#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Lifetime.h"
#include "game/core/FaithGateway.h"
#include "game/core/GoodsInfo.h"
#include "game/faith/FaithDataConfig.h"
#include "game/faith/FaithStore.h"
#include "game/faith/FaithTaskData.h"
#include "game/faith/FaithType.h"
#include "platform/DateTime.h"

namespace manna {

class Clock;
class Engine;
class FaithPanel;
class KeyValueStore;
class Node;
class Random;

// The model of the faith tree. Faith waits in pop slots (the first PopNumFaith hold faith
// from right answers, round-robin with carry; the rest one task or sign-in claim each) until
// the faith screen collects it into the total, which pays for tree levels; each level but
// the last opens a gift box, and the full-grown tree gives the next lucky card of the list
// and starts again at level 1. Beside it: the seven-day sign-in, the three daily step lists
// (online minutes, chapters, props) and the one-time bind-account task. Everything lives in
// the store (FaithStore); without a configuration every operation does nothing.
// Process-wide: made by FaithFeature after the player store and the audio manager.
class FaithManager : public FaithGateway {
public:
    static FaithManager* instance;

    static constexpr const char* kPanelName = "FaithPanel";
    static constexpr int kNpcLines = 30;

    FaithManager(KeyValueStore& store, const Clock& clock, Random& random, Engine& engine,
                 std::optional<FaithDataConfig> config);
    ~FaithManager() override;
    FaithManager(const FaithManager&) = delete;
    FaithManager& operator=(const FaithManager&) = delete;

    // The start of a run: repairs a damaged stored state, runs the daily reset on a new day
    // (with the sign-in streak rule) and starts the online-time counter.
    void LoadFaithData();
    const FaithDataConfig* GetFaithDataConfig() const { return config_ ? &*config_ : nullptr; }

    // --- the tree --------------------------------------------------------------------------
    int CurrentFaithLevel() const { return keys_.Int(FaithStore::kLevelKey, 1); }
    int FaithTotal() const { return keys_.Int(FaithStore::kTotalKey); }
    void SetFaithTotal(int total) { keys_.SetInt(FaithStore::kTotalKey, total); }
    void AddFaithTotal(int value) { SetFaithTotal(FaithTotal() + value); }
    // 0 growing, 1 full grown (waiting to give its card).
    int TreeStatus() const { return keys_.Int(FaithStore::kTreeStatusKey); }
    void SetTreeStatus(int status) { keys_.SetInt(FaithStore::kTreeStatusKey, status); }

    // The pop slots as stored (0 = empty).
    std::vector<int> GetFaithDaily() const;
    void SetFaithDaily(const std::vector<int>& slots);
    // Level faith goes round-robin into the level pops, a full pop carrying into the next
    // ones (what passes the last level pop is dropped); task faith takes the first empty
    // task pop or is dropped. Refreshes the open faith screen's pops.
    void AddFaithDaily(int faithValue, FaithType faithType);
    // Clears the first pop of that kind holding exactly faithValue.
    void SubFaithDaily(int faithValue, FaithType faithType);

    // Spends the current level's faith when the total covers it: the next level, or the
    // full-grown tree after the last.
    void FaithLevelUp();
    // The card the full tree gives, chosen once: the first of the first twelve not yet
    // unlocked (which sets the level back to 1), else any of the twelve at random.
    int GetWillGotLuckyCardID();
    int LuckyCardIDWillGot() const { return keys_.Int(FaithStore::kCardWillGotKey); }
    void SetLuckyCardIDWillGot(int id) { keys_.SetInt(FaithStore::kCardWillGotKey, id); }
    void UnlockCard(int cardID);
    std::string UnlockedCards() const { return keys_.Text(FaithStore::kCardsUnlockedKey); }
    std::vector<int> GetUnlockedCardIDList() const;
    // After the card: the tree grows again; the current level's faith is spent again when
    // the total covers it.
    void ResetTreeStatus();
    // The gift box of a level: diamonds and a prop drawn from the box lists.
    std::vector<GoodsInfo> RollGiftBox() const;
    // Rolls the box and pays it through the screen's reward dialog; closeAction runs when
    // the dialog closes. Nothing without a faith screen.
    void ShowGotGiftView(std::function<void()> closeAction);

    // --- the faith screen --------------------------------------------------------------------
    void ShowFaithPanel(Node* parent, bool fromPlay) override;
    // The screen closes: the music before it, play resumes.
    void StopMusic();
    void PlayMusic();
    // Called every frame while the screen shows: keeps the faith clip on.
    void ReplayMusic();
    void PlaySound(FaithAudioType type);
    std::string RandomNpcDialog() const;
    // The open faith screen registers itself here; null when there is none.
    void SetPanel(FaithPanel* panel) { panel_ = panel; }
    FaithPanel* Panel() const { return panel_; }
    bool InFaithPanel() const override { return InFaithPanelFlag; }
    bool InFaithPanelFlag = false;

    // --- sign-in -------------------------------------------------------------------------------
    int SignInIndex() const { return keys_.Int(FaithStore::kSignInIdxKey); }
    std::string SignInTime() const { return keys_.Text(FaithStore::kSignInTimeKey); }
    bool CanSignIn();
    // Pays today's sign-in day as task faith and moves the cycle on (the panel's button is
    // enabled only while CanSignIn holds).
    void SignIn();

    // --- daily tasks ---------------------------------------------------------------------------
    // Starts the one-second counter when the current online step is counting.
    void OnlineTimeCheck();
    void GainDailyOnlineReward();
    void DailyChapterAdd();
    void GainDailyChapterReward();
    void DailyPropAdd();
    void GainDailyPropReward();
    // The player logged in with the social network.
    void SetBindSocial(bool bound) override {
        keys_.SetInt(FaithStore::kBindSocialKey, bound ? 1 : 0);
    }
    void GainBindSocialReward();
    // Online, chapter and prop rows, then the bind-account row while it is unclaimed.
    std::vector<FaithTaskData> GetFaithTaskList() const;
    // Today's sign-in or a task reward waits to be claimed.
    bool HasSomethingToClaim();

    // --- chapter play ----------------------------------------------------------------------------
    int AddAnswerFaith() override;
    void CountChapter() override { DailyChapterAdd(); }
    void CountProp() override { DailyPropAdd(); }

    const FaithStore& Keys() const { return keys_; }

private:
    // Today at midnight.
    DateTime Today() const;
    // The slots padded with empty ones up to PopNumMax.
    std::vector<int> PaddedSlots() const;
    void DailyReset();
    void ApplySignInStreak(const DateTime& today);
    void RepairStoredState();
    void OnlineStep();
    // A daily step list: its count, step and state keys and its table.
    struct StepList {
        const char* count;
        const char* progress;
        const char* status;
        const std::vector<FaithConditional>* steps;
    };
    StepList Online() const;
    StepList Chapters() const;
    StepList Props() const;
    void CountStep(const StepList& list);
    // Pays the current step when it is reached; false (nothing changed) otherwise.
    bool GainStep(const StepList& list);
    FaithTaskData Row(FaithTaskType type, const StepList& list) const;

    FaithStore keys_;
    const Clock& clock_;
    Random& random_;
    Engine& engine_;
    std::optional<FaithDataConfig> config_;
    FaithPanel* panel_ = nullptr;
    ActionScope onlineScope_;
    bool onlineCounting_ = false;
};

}  // namespace manna
