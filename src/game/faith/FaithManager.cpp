/*
 * Runs the faith economy on values kept in the key-value store: rewards fill daily pops, a faith
 * total pays for tree levels, and a full-grown tree leads to a lucky card. LoadFaithData comes
 * first, since it repairs the stored values, handles a change of day and starts the online
 * counter. Answers, sign-in and tasks all pay through AddFaithDaily, which keeps level pops and
 * task pops in separate slot ranges. The online, chapter and prop tasks share one pattern of
 * count, progress and status keys. Without a configuration no pop is filled and no task counts.
 */
#include "game/faith/FaithManager.h"

#include <algorithm>
#include <set>
#include <utility>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/PropType.h"
#include "game/core/RewardDialog.h"
#include "game/core/SdkManager.h"
#include "game/faith/FaithPanel.h"
#include "platform/Clock.h"
#include "platform/DateText.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

FaithManager* FaithManager::instance = nullptr;

namespace {

constexpr char kSep = ',';
// OnlineStep adds 1 to the stored seconds per call, so this delay has to stay one second for the
// minutes of Condition to come out right.
constexpr float kOnlineStepSeconds = 1.0f;
constexpr int kSecondsPerMinute = 60;

}  // namespace

FaithManager::FaithManager(KeyValueStore& store, const Clock& clock, Random& random, Engine& engine,
                           std::optional<FaithDataConfig> config)
    : keys_(store), clock_(clock), random_(random), engine_(engine), config_(std::move(config)) {
    // The newest manager takes over both pointers; the gateway one serves callers that know only
    // FaithGateway.
    instance = this;
    FaithGateway::instance = this;
}

FaithManager::~FaithManager() {
    // Cleared only while it still points here, so destroying an old manager after a new one was
    // made does not cut off the new one.
    if (instance == this) {
        instance = nullptr;
    }
    if (FaithGateway::instance == this) {
        FaithGateway::instance = nullptr;
    }
}

DateTime FaithManager::Today() const {
    return clock_.Now().Date();
}

void FaithManager::LoadFaithData() {
    if (!config_) {
        Log::Warn("FaithManager:LoadFaithData", "no faith configuration; the faith tree is off");
        return;
    }
    RepairStoredState();
    const DateTime today = Today();
    const std::string last = keys_.Text(FaithStore::kLastDayKey);
    // An empty key is a first start: today is noted, and there is no earlier day to close.
    if (last.empty()) {
        keys_.SetText(FaithStore::kLastDayKey, DateText::Format(today));
    } else {
        std::optional<DateTime> day = DateText::Parse(last);
        if (!day) {
            Log::Error("FaithManager:LoadFaithData", std::string("cannot parse '") +
                                                         FaithStore::kLastDayKey + "' = '" + last +
                                                         "'; starting a new day");
        }
        // Only a later day resets: with day 5 stored, day 6 starts anew, while day 5 again or a
        // clock set back to day 4 changes nothing. A date that cannot be read counts as a new day,
        // which also makes the key readable again.
        if (!day || today > day->Date()) {
            keys_.SetText(FaithStore::kLastDayKey, DateText::Format(today));
            ApplySignInStreak(today);
            DailyReset();
        }
    }
    OnlineTimeCheck();
}

void FaithManager::DailyReset() {
    // Pops not yet collected go with the old day, and PaddedSlots supplies the zeros for the
    // emptied text. A turn of 0 makes the next answer start at the first level pop.
    keys_.SetText(FaithStore::kDailyKey, "");
    keys_.SetInt(FaithStore::kDailyLevelCompKey, 0);
    for (const char* key : FaithStore::DailyTaskKeys()) {
        keys_.SetInt(key, 0);
    }
}

void FaithManager::ApplySignInStreak(const DateTime& today) {
    const std::string signedOn = SignInTime();
    if (signedOn.empty()) {
        return;
    }
    std::optional<DateTime> day = DateText::Parse(signedOn);
    // Signed in on day 3, the streak holds on day 4 (a gap of 1) but not on day 5 (a gap of 2).
    if (!day || DateText::DaysBetween(day->Date(), today) > 1) {
        // A missed day (or a date that cannot be read) starts the cycle again.
        keys_.SetInt(FaithStore::kSignInIdxKey, 0);
        keys_.SetText(FaithStore::kSignInTimeKey, "");
    } else if (SignInIndex() > FaithDataConfig::kSignInDays - 1 && today > day->Date()) {
        // All seven days are signed and a new day has come, so 7 goes back to 0 and the next
        // sign-in pays the first entry.
        keys_.SetInt(FaithStore::kSignInIdxKey, 0);
    }
}

void FaithManager::RepairStoredState() {
    // The limits come from the configuration, so the caller checks config_ first. Each bad value
    // is replaced on its own, and one damaged key does not cost the player the others.
    const FaithDataConfig& c = *config_;
    const char* where = "FaithManager:Repair";
    int level = CurrentFaithLevel();
    if (level < 1 || level > c.LevelCount()) {
        // Level 0 becomes 1, and with 10 levels a stored 14 becomes 10. clamp needs LevelCount()
        // to be at least 1, which is why a configuration must have a level.
        int repaired = std::clamp(level, 1, c.LevelCount());
        Log::Error(where, std::string(FaithStore::kLevelKey) + " = " + std::to_string(level) +
                              " is outside 1.." + std::to_string(c.LevelCount()) + "; set to " +
                              std::to_string(repaired));
        keys_.SetInt(FaithStore::kLevelKey, repaired);
    }
    if (FaithTotal() < 0) {
        Log::Error(where, std::string(FaithStore::kTotalKey) + " is negative; set to 0");
        SetFaithTotal(0);
    }
    if (int status = TreeStatus(); status != 0 && status != 1) {
        Log::Error(where, std::string(FaithStore::kTreeStatusKey) + " = " + std::to_string(status) +
                              "; the tree grows again");
        SetTreeStatus(0);
    }
    if (int card = LuckyCardIDWillGot(); card != 0 && !FaithDataConfig::IsCollectable(card) &&
                                         !FaithDataConfig::IsOtherResult(card)) {
        Log::Error(where, std::string(FaithStore::kCardWillGotKey) + " = " + std::to_string(card) +
                              " is no card; chosen again");
        // 0 stands for no choice, so GetWillGotLuckyCardID picks a card at its next call.
        SetLuckyCardIDWillGot(0);
    }

    const std::string popsText = keys_.Text(FaithStore::kDailyKey);
    int badPops = 0;
    std::vector<int> pops = FaithStore::BuildListFromString(popsText, kSep, &badPops);
    // A list shorter than PopNumMax is no damage, because PaddedSlots fills it up on use.
    bool popsDamaged = badPops > 0 || pops.size() > static_cast<size_t>(c.PopNumMax);
    for (int& pop : pops) {
        if (pop < 0) {
            pop = 0;
            popsDamaged = true;
        }
    }
    if (popsDamaged) {
        pops.resize(std::min(pops.size(), static_cast<size_t>(c.PopNumMax)));
        Log::Error(where, std::string("cannot read the pops '") + popsText + "'; kept '" +
                              FaithStore::BuildStringFromCollection(pops, kSep) + "'");
        SetFaithDaily(pops);
    }

    const std::string cardsText = UnlockedCards();
    int badCards = 0;
    std::vector<int> cards = FaithStore::BuildListFromString(cardsText, kSep, &badCards);
    std::vector<int> kept;
    std::set<int> seen;
    for (int card : cards) {
        // insert reports false for an id already seen, so each card stays once and in stored
        // order: 5001, 5001, 5003, 6002 becomes 5001, 5003.
        if (FaithDataConfig::IsCollectable(card) && seen.insert(card).second) {
            kept.push_back(card);
        }
    }
    if (badCards > 0 || kept.size() != cards.size()) {
        std::string text;
        for (int card : kept) {
            // The last id gets a separator too, because UnlockCard appends the next id straight to
            // this text.
            text += std::to_string(card) + kSep;
        }
        Log::Error(where,
                   std::string("cannot read the cards '") + cardsText + "'; kept '" + text + "'");
        keys_.SetText(FaithStore::kCardsUnlockedKey, text);
    }
}

// --- pops --------------------------------------------------------------------------------------

std::vector<int> FaithManager::GetFaithDaily() const {
    return FaithStore::BuildListFromString(keys_.Text(FaithStore::kDailyKey), kSep);
}

void FaithManager::SetFaithDaily(const std::vector<int>& slots) {
    keys_.SetText(FaithStore::kDailyKey, FaithStore::BuildStringFromCollection(slots, kSep));
}

std::vector<int> FaithManager::PaddedSlots() const {
    // The result has at least PopNumMax slots, which the iterator arithmetic in AddFaithDaily and
    // SubFaithDaily depends on. config_ is read unchecked, so callers test it first.
    std::vector<int> slots = GetFaithDaily();
    if (slots.size() < static_cast<size_t>(config_->PopNumMax)) {
        slots.resize(static_cast<size_t>(config_->PopNumMax), 0);
    }
    return slots;
}

// Slots 0 to PopNumFaith - 1 collect faith from answers; the rest, up to PopNumMax - 1, hold task
// rewards. A task reward takes one empty slot (value 0) whole, without the PopFaithMax cap, while
// answer faith is added to what a slot already holds.
void FaithManager::AddFaithDaily(int faithValue, FaithType faithType) {
    if (config_) {
        const FaithDataConfig& c = *config_;
        std::vector<int> slots = PaddedSlots();
        if (faithType == FaithType::Task) {
            auto first = slots.begin() + c.PopNumFaith;
            auto last = slots.begin() + c.PopNumMax;
            auto empty = std::find(first, last, 0);
            if (empty != last) {
                *empty = faithValue;
            } else {
                Log::Info("FaithManager:AddFaithDaily",
                          "every task pop is full; " + std::to_string(faithValue) + " dropped");
            }
        } else {
            int turn = keys_.Int(FaithStore::kDailyLevelCompKey) + 1;
            // Turns go round the level pops: with a PopNumFaith of 3 they run 1, 2, 3, 1. A stored
            // value out of range also lands on 1.
            if (turn > c.PopNumFaith || turn < 1) {
                turn = 1;
            }
            keys_.SetInt(FaithStore::kDailyLevelCompKey, turn);
            int carry = faithValue;
            // Each pop fills up to PopFaithMax and passes the excess on: with a maximum of 10, a
            // slot at 8 given 5 becomes 10 and hands 3 to the next. The loop ends at the last
            // level pop without going round, and what is left there is not kept.
            for (int k = turn - 1; k < c.PopNumFaith && carry > 0; ++k) {
                int& slot = slots[static_cast<size_t>(k)];
                int v = slot + carry;
                slot = std::min(v, c.PopFaithMax);
                carry = v - slot;
            }
        }
        SetFaithDaily(slots);
    }
    // A closed screen shows the pops again when it opens.
    if (panel_ && panel_->IsShown()) {
        panel_->RefreshFaith();
    }
}

// Empties the first slot in the range of faithType that holds exactly faithValue, so the caller
// passes the amount as stored. A value that is not found clears nothing, and the faith total is
// not touched here.
void FaithManager::SubFaithDaily(int faithValue, FaithType faithType) {
    if (!config_) {
        return;
    }
    std::vector<int> slots = PaddedSlots();
    bool task = faithType == FaithType::Task;
    auto first = slots.begin() + (task ? config_->PopNumFaith : 0);
    auto last = slots.begin() + (task ? config_->PopNumMax : config_->PopNumFaith);
    auto pop = std::find(first, last, faithValue);
    if (pop != last) {
        *pop = 0;
    }
    SetFaithDaily(slots);
}

// --- the tree ----------------------------------------------------------------------------------

void FaithManager::FaithLevelUp() {
    // Pays for one level per call, so a large total takes several calls. Status 1 is the
    // full-grown tree, which takes no more faith until ResetTreeStatus.
    if (!config_ || TreeStatus() == 1) {
        return;
    }
    int level = CurrentFaithLevel();
    int need = config_->NeedFor(level);
    if (FaithTotal() < need) {
        return;
    }
    // Only the cost is taken: a total of 50 against a need of 30 leaves 20 for the next level.
    SetFaithTotal(FaithTotal() - need);
    ++level;
    // Completing the last level marks the tree full-grown and holds the stored level inside the
    // list, the range RepairStoredState enforces.
    if (level > config_->LevelCount()) {
        SetTreeStatus(1);
        level = config_->LevelCount();
    }
    keys_.SetInt(FaithStore::kLevelKey, level);
}

int FaithManager::GetWillGotLuckyCardID() {
    // The choice is stored, so repeated calls name the same card until ResetTreeStatus clears it.
    if (int chosen = LuckyCardIDWillGot(); chosen != 0) {
        return chosen;
    }
    if (config_) {
        std::vector<int> unlocked = GetUnlockedCardIDList();
        // The first card in list order that is not unlocked wins: in a list sorted by id, with
        // 5001 and 5002 unlocked, it is 5003. Indexing up to kCardCount relies on the
        // configuration holding twelve cards.
        for (int i = 0; i < FaithDataConfig::kCardCount; ++i) {
            int id = config_->LuckyCardList[static_cast<size_t>(i)].ID;
            if (std::find(unlocked.begin(), unlocked.end(), id) == unlocked.end()) {
                SetLuckyCardIDWillGot(id);
                keys_.SetInt(FaithStore::kLevelKey, 1);
                return id;
            }
        }
    }
    // Reached when the whole list is unlocked or there is no configuration. Range leaves out its
    // upper bound, hence the + 1 that lets 5012 come up.
    int id = random_.Range(FaithDataConfig::kFirstCard, FaithDataConfig::kLastCard + 1);
    SetLuckyCardIDWillGot(id);
    return id;
}

void FaithManager::UnlockCard(int cardID) {
    keys_.SetText(FaithStore::kCardsUnlockedKey, UnlockedCards() + std::to_string(cardID) + kSep);
}

std::vector<int> FaithManager::GetUnlockedCardIDList() const {
    return FaithStore::BuildListFromString(UnlockedCards(), kSep);
}

void FaithManager::ResetTreeStatus() {
    SetLuckyCardIDWillGot(0);
    SetTreeStatus(0);
    if (!config_) {
        return;
    }
    int need = config_->NeedFor(CurrentFaithLevel());
    if (FaithTotal() >= need) {
        SetFaithTotal(FaithTotal() - need);
    }
}

std::vector<GoodsInfo> FaithManager::RollGiftBox() const {
    // Coins and prop are drawn independently, and both lists must have an entry for the index to
    // be valid. config_ is read unchecked; ShowGotGiftView tests it first.
    const FaithBox& box = config_->Box;
    int coins = box.RandomCoinList[static_cast<size_t>(
        random_.Range(0, static_cast<int>(box.RandomCoinList.size())))];
    const FaithProp& prop = box.RandomPropList[static_cast<size_t>(
        random_.Range(0, static_cast<int>(box.RandomPropList.size())))];
    GoodsInfo diamonds;
    diamonds.GoodsId = static_cast<int>(PropType::Diamond);
    diamonds.GoodsNum = coins;
    GoodsInfo item;
    item.GoodsId = prop.ID;
    item.GoodsNum = prop.Count;
    return {diamonds, item};
}

void FaithManager::ShowGotGiftView(std::function<void()> closeAction) {
    if (!config_ || !panel_ || !panel_->GetNode()) {
        return;
    }
    RewardDialog* dialog = CoreDialogs::FindOrCreate<RewardDialog>(*panel_->GetNode()->Root());
    if (!dialog) {
        return;
    }
    // The box is rolled only once a dialog exists to show it. closeAction moves into the callback
    // because it runs after this method has returned, and it may be empty; on the early returns
    // above it does not run.
    dialog->Show("", RollGiftBox(), false, [action = std::move(closeAction)] {
        if (action) {
            action();
        }
    });
}

// --- the faith screen --------------------------------------------------------------------------

void FaithManager::ShowFaithPanel(Node* parent, bool fromPlay) {
    Node* root = engine_.Scenes().Current();
    // A null parent falls back to the Canvas of the current scene, then to its root.
    if (!parent && root) {
        parent = root->Find("Canvas");
        parent = parent ? parent : root;
    }
    if (!parent) {
        Log::Error("FaithManager:ShowFaithPanel", "no scene to open the faith screen over");
        return;
    }
    FaithPanel* panel = nullptr;
    // The screen is found by name and reused, so opening it again under the same parent makes no
    // second one. This is why a new panel is renamed right after Create.
    if (Node* existing = parent->Child(kPanelName)) {
        panel = existing->Get<FaithPanel>();
    }
    if (!panel) {
        std::string error;
        panel = DialogBase::Create<FaithPanel>(*parent, error);
        if (!panel) {
            return;
        }
        panel->GetNode()->SetName(kPanelName);
    }
    panel->Show();
    panel->GetNode()->SetSiblingIndex(0);
    // Sent only once the screen is up, so a failed build does not leave play paused. StopMusic
    // sends the matching 0 and clears the flag.
    EnumEventSystem::SendEvent(EnumEvent::PlayPause, EventPayload{1});
    InFaithPanelFlag = true;
    GameUi::LogEvent(fromPlay ? "tree:game:click" : "tree:home:click");
}

void FaithManager::StopMusic() {
    // The flag and the event below stay outside this check, so play resumes without an audio
    // manager too.
    if (AudioManager::instance) {
        AudioManager::instance->PlayPreMusic();
    }
    InFaithPanelFlag = false;
    EnumEventSystem::SendEvent(EnumEvent::PlayPause, EventPayload{0});
}

void FaithManager::PlayMusic() {
    if (panel_ && AudioManager::instance) {
        AudioManager::instance->PlayMusic(panel_->GetAudioClip(FaithAudioType::Bgm));
    }
}

void FaithManager::ReplayMusic() {
    AudioManager* audio = AudioManager::instance;
    if (!panel_ || !audio) {
        return;
    }
    // When the faith clip ends the playlist goes on with a track of its own: the faith clip
    // starts again, and that track is what plays once the screen closes. A paused faith clip
    // (music off) stays as it is.
    const std::string& bgm = panel_->GetAudioClip(FaithAudioType::Bgm);
    // A failed clip is left alone; otherwise every call would try to start it anew.
    if (audio->CurrentClip() != bgm && !audio->IsClipFailed(bgm)) {
        audio->PlayMusic(bgm);
    }
}

void FaithManager::PlaySound(FaithAudioType type) {
    if (panel_ && AudioManager::instance) {
        AudioManager::instance->PlaySoundEffect(panel_->GetAudioClip(type));
    }
}

std::string FaithManager::RandomNpcDialog() const {
    // The text keys count from 1, so the draw covers common_dialog_1 up to the one numbered
    // kNpcLines.
    int line = random_.Range(1, kNpcLines + 1);
    return GameUi::TextByKey(("common_dialog_" + std::to_string(line)).c_str());
}

// --- sign-in -----------------------------------------------------------------------------------

bool FaithManager::CanSignIn() {
    const std::string signedOn = SignInTime();
    if (signedOn.empty()) {
        return true;
    }
    std::optional<DateTime> day = DateText::Parse(signedOn);
    if (!day) {
        return true;
    }
    const DateTime today = Today();
    bool later = today > day->Date();
    // The seventh sign-in leaves the index at 7. On a later day it wraps to 0 here, so a new cycle
    // can begin without another LoadFaithData; on the same day the answer stays no.
    if (SignInIndex() == FaithDataConfig::kSignInDays && later) {
        keys_.SetInt(FaithStore::kSignInIdxKey, 0);
    }
    return later && SignInIndex() < FaithDataConfig::kSignInDays;
}

void FaithManager::SignIn() {
    if (!config_) {
        return;
    }
    // CanSignIn is not asked here, so the caller does that first. The index counts the days
    // already signed: 0 pays entry 0, the first day, and then becomes 1.
    int i = SignInIndex();
    const std::vector<int>& days = config_->Task.SignInList;
    if (i >= 0 && i < static_cast<int>(days.size())) {
        AddFaithDaily(days[static_cast<size_t>(i)], FaithType::Task);
    }
    keys_.SetInt(FaithStore::kSignInIdxKey, i + 1);
    keys_.SetText(FaithStore::kSignInTimeKey, DateText::Format(Today()));
}

// --- daily tasks -------------------------------------------------------------------------------

void FaithManager::OnlineTimeCheck() {
    // At most one call is pending, since a second chain would count two seconds per second. A
    // status other than 0 means a reward is waiting, and the counter rests until it is claimed.
    if (!config_ || onlineCounting_ || keys_.Int(FaithStore::kOnlineStatusKey) != 0) {
        return;
    }
    // The flag stays false when nothing could be scheduled, so a later call can try again.
    onlineCounting_ =
        Scheduler::instance && Scheduler::instance->Delay(onlineScope_, kOnlineStepSeconds, [this] {
            // Cleared first, because OnlineStep continues through OnlineTimeCheck, which refuses
            // while the flag is set.
            onlineCounting_ = false;
            OnlineStep();
        }) != kNoCall;
}

void FaithManager::OnlineStep() {
    int progress = keys_.Int(FaithStore::kOnlineProgressKey);
    const std::vector<FaithConditional>& steps = config_->Task.OnlineList;
    // Once progress has passed the last step, returning without OnlineTimeCheck ends the counter.
    if (progress < 0 || progress >= static_cast<int>(steps.size())) {
        return;
    }
    int seconds = keys_.Int(FaithStore::kOnlineTimeKey) + 1;
    keys_.SetInt(FaithStore::kOnlineTimeKey, seconds);
    // A Condition of 5 minutes is met at 300 stored seconds; until then each step schedules the
    // next.
    if (seconds < steps[static_cast<size_t>(progress)].Condition * kSecondsPerMinute) {
        OnlineTimeCheck();
    } else {
        keys_.SetInt(FaithStore::kOnlineStatusKey, 1);
    }
}

void FaithManager::GainDailyOnlineReward() {
    if (GainStep(Online())) {
        // Every step measures its own minutes from 0. The status must be 0 before OnlineTimeCheck,
        // or counting would not start again.
        keys_.SetInt(FaithStore::kOnlineTimeKey, 0);
        keys_.SetInt(FaithStore::kOnlineStatusKey, 0);
        OnlineTimeCheck();
    }
}

FaithManager::StepList FaithManager::Online() const {
    return {FaithStore::kOnlineTimeKey, FaithStore::kOnlineProgressKey,
            FaithStore::kOnlineStatusKey, config_ ? &config_->Task.OnlineList : nullptr};
}

FaithManager::StepList FaithManager::Chapters() const {
    return {FaithStore::kDailyChapterKey, FaithStore::kDailyChapterProgressKey,
            FaithStore::kDailyChapterStatusKey,
            config_ ? &config_->Task.AccumulateChapterList : nullptr};
}

FaithManager::StepList FaithManager::Props() const {
    return {FaithStore::kDailyPropKey, FaithStore::kDailyPropProgressKey,
            FaithStore::kDailyPropStatusKey, config_ ? &config_->Task.AccumulatePropList : nullptr};
}

void FaithManager::CountStep(const StepList& list) {
    // Counting stops while a reward waits, so what is done before the claim does not count toward
    // the next step.
    if (!list.steps || keys_.Int(list.status) == 1) {
        return;
    }
    int progress = keys_.Int(list.progress);
    if (progress < 0 || progress >= static_cast<int>(list.steps->size())) {
        return;
    }
    int count = keys_.Int(list.count) + 1;
    keys_.SetInt(list.count, count);
    if (count >= (*list.steps)[static_cast<size_t>(progress)].Condition) {
        keys_.SetInt(list.status, 1);
    }
}

bool FaithManager::GainStep(const StepList& list) {
    // Only a reached step pays. Count and status are left to the caller on success, because the
    // task lists treat their counts differently.
    if (!list.steps || keys_.Int(list.status) != 1) {
        return false;
    }
    int progress = keys_.Int(list.progress);
    if (progress < 0 || progress >= static_cast<int>(list.steps->size())) {
        return false;
    }
    AddFaithDaily((*list.steps)[static_cast<size_t>(progress)].Reward, FaithType::Task);
    keys_.SetInt(list.progress, progress + 1);
    return true;
}

void FaithManager::DailyChapterAdd() {
    CountStep(Chapters());
}

void FaithManager::GainDailyChapterReward() {
    StepList list = Chapters();
    if (GainStep(list)) {
        // The count is kept, so Conditions act as running totals: with steps of 3 and 5 chapters,
        // two more after the first claim reach the second.
        keys_.SetInt(list.status, 0);
    }
}

void FaithManager::DailyPropAdd() {
    CountStep(Props());
}

void FaithManager::GainDailyPropReward() {
    StepList list = Props();
    if (GainStep(list)) {
        // Here the count starts over, so with steps of 3 and 5 props the second needs five more
        // after the claim.
        keys_.SetInt(list.count, 0);
        keys_.SetInt(list.status, 0);
    }
}

void FaithManager::GainBindSocialReward() {
    // The first key says the reward is due, the second that it has been taken; setting the second
    // below keeps it from being paid again.
    if (!config_ || keys_.Int(FaithStore::kBindSocialKey) != 1 ||
        keys_.Int(FaithStore::kBindSocialStatusKey) != 0) {
        return;
    }
    AddFaithDaily(config_->Task.BindSocial, FaithType::Task);
    keys_.SetInt(FaithStore::kBindSocialStatusKey, 1);
}

FaithTaskData FaithManager::Row(FaithTaskType type, const StepList& list) const {
    FaithTaskData row;
    row.Type = type;
    int progress = keys_.Int(list.progress);
    const std::vector<FaithConditional>& steps = *list.steps;
    // After the last claim progress equals the list size; the row then shows the last step with
    // status 0, so it does not look claimable. back() needs a list with at least one step.
    bool inside = progress >= 0 && progress < static_cast<int>(steps.size());
    const FaithConditional& step = inside ? steps[static_cast<size_t>(progress)] : steps.back();
    row.Condition = step.Condition;
    row.Reward = step.Reward;
    row.Status = inside ? keys_.Int(list.status) : 0;
    return row;
}

std::vector<FaithTaskData> FaithManager::GetFaithTaskList() const {
    std::vector<FaithTaskData> rows;
    if (!config_) {
        return rows;
    }
    rows.push_back(Row(FaithTaskType::DailyOnline, Online()));
    rows.push_back(Row(FaithTaskType::DailyChapter, Chapters()));
    rows.push_back(Row(FaithTaskType::DailyProp, Props()));
    // The bind row is listed only until its reward is taken.
    if (keys_.Int(FaithStore::kBindSocialStatusKey) == 0) {
        FaithTaskData bind;
        bind.Type = FaithTaskType::BindSocial;
        bind.Reward = config_->Task.BindSocial;
        bind.Status = keys_.Int(FaithStore::kBindSocialKey) == 1 ? 1 : 0;
        rows.push_back(bind);
    }
    return rows;
}

bool FaithManager::HasSomethingToClaim() {
    if (!config_) {
        return false;
    }
    // Status 1 means ready to claim in every row, so one test covers all the tasks next to the
    // sign-in.
    bool claimable = CanSignIn();
    for (const FaithTaskData& row : GetFaithTaskList()) {
        claimable = claimable || row.Status == 1;
    }
    return claimable;
}

// --- chapter play ------------------------------------------------------------------------------

int FaithManager::AddAnswerFaith() {
    if (!config_) {
        // No pop is filled in this case; the caller only gets a number back.
        return kDefaultAnswerFaith;
    }
    AddFaithDaily(config_->LevelFaithNum, FaithType::Level);
    // This is the full amount, even when the level pops had no room for all of it.
    return config_->LevelFaithNum;
}

}  // namespace manna
