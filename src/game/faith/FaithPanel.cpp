/*
 * Runs the faith screen: it shows the stored pops, tree, progress bar and NPC, and turns taps into
 * manager calls, animations and sub-panels. A collected pop enters FaithFly, which raises the
 * total and, after its flight, calls RefreshProgress; once the level is covered, that starts the
 * tree's upgrade. OpenGift leads back into RefreshProgress with the upgrade flag, which pays the
 * gift and may let the next level follow. m_bUpgrading keeps these steps from overlapping. Show
 * starts the endless ambient tweens and Hide stops them, so a closed screen holds no running loops
 * of its own.
 */
#include "game/faith/FaithPanel.h"

#include <algorithm>
#include <utility>

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutComponent.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "game/core/GameUi.h"
#include "game/faith/FaithCardGotPanel.h"
#include "game/faith/FaithCardPanel.h"
#include "game/faith/FaithDataConfig.h"
#include "game/faith/FaithManager.h"
#include "game/faith/FaithObject.h"
#include "game/faith/FaithObjectPanel.h"
#include "game/faith/FaithTaskPanel.h"
#include "game/faith/FaithTree.h"
#include "platform/Log.h"

namespace manna {

namespace {

constexpr float kBreathUp = 1.1f;
constexpr float kBreathDown = 0.9f;
constexpr float kShakeDegrees = 5.0f;
constexpr float kShakeShort = 0.04f;
constexpr float kShakeLong = 0.08f;
constexpr float kUpgradeSeconds = 1.0f;

// The placeholders are replaced one after the other; the first number cannot disturb the second
// pass, since digits and signs never form "{1}".
std::string Format2(std::string text, int a, int b) {
    text = GameUi::ReplaceAll(std::move(text), "{0}", std::to_string(a));
    return GameUi::ReplaceAll(std::move(text), "{1}", std::to_string(b));
}

// The text of button's label child, when it has one.
void SetLabel(Node& button, const char* child, const std::string& text) {
    if (Node* label = button.Find(child)) {
        if (Text* t = label->Get<Text>()) {
            t->text = text;
        }
    }
}

}  // namespace

// GetAudioClip uses the numeric value of FaithAudioType as the index into this list, so the order
// here must follow that enum.
const std::array<const char*, 9>& FaithPanel::AudioClipList() {
    static const std::array<const char*, 9> clips = {
        "faith/bgm.wav",        "faith/tap.wav",           "faith/pop_fly.wav",
        "faith/box_open.wav",   "faith/card_got.wav",      "faith/pop_click.wav",
        "faith/tree_click.wav", "faith/tree_level_up.wav", "faith/card_collect.wav"};
    return clips;
}

const std::array<const char*, 5>& FaithPanel::TaskIconSpriteList() {
    static const std::array<const char*, 5> icons = {"tree/task_online.svg",
                                                     "tree/task_chapter.svg", "tree/task_prop.svg",
                                                     "tree/task_chapter.svg", "tree/task_bind.svg"};
    return icons;
}

// Ids that are not collectable get the card back, so callers can pass any id and still have a
// sprite to draw.
std::string FaithPanel::CardSprite(int cardId) {
    if (!FaithDataConfig::IsCollectable(cardId)) {
        return CardBackSprite();
    }
    return "cards/card_" + std::to_string(cardId) + ".svg";
}

std::string FaithPanel::CardBackSprite() {
    return "cards/card_back.svg";
}

// Searches the configured cards in order and returns the first match's text. Without a
// configuration, or for an unknown id, the result is an empty string.
std::string FaithPanel::CardName(int cardId) {
    if (const FaithDataConfig* config = FaithManager::instance->GetFaithDataConfig()) {
        for (const FaithLuckyCard& card : config->LuckyCardList) {
            if (card.ID == cardId) {
                return card.Desc;
            }
        }
    }
    return {};
}

std::string FaithPanel::ButtonSprite(bool active) {
    return active ? "shape:button_gold" : "shape:button_grey";
}

void FaithPanel::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, FaithPart);
    MANNA_BIND(binder, TreeUpgradeEffect);
    MANNA_BIND(binder, ProgressPart);
    MANNA_BIND(binder, ProgressImage);
    MANNA_BIND(binder, LevelText);
    MANNA_BIND(binder, TipText);
    MANNA_BIND(binder, GiftImage);
    MANNA_BIND(binder, GiftFullImage);
    MANNA_BIND(binder, NpcFigure);
    MANNA_BIND(binder, NpcDialogImage);
    MANNA_BIND(binder, NpcDialogText);
    MANNA_BIND(binder, TaskButton);
    MANNA_BIND(binder, CardButton);
    MANNA_BIND(binder, TestButton);
    MANNA_BIND(binder, BtBack);
    MANNA_BIND(binder, FloatImage);
    MANNA_BIND(binder, FloatText);
    MANNA_BIND(binder, ImageLotusRight);
    MANNA_BIND(binder, ImageLotusLeft);

    Node* treeNode = nullptr;
    binder.Bind(treeNode, "FaithTree");
    std::string error;
    if (treeNode && !(Tree = AttachLayoutComponent<FaithTree>(*treeNode, error))) {
        Log::Error("FaithPanel:Bind", error);
    }
    // RefreshFaith compares positions in this list with FaithObjectPanelIdx, so the layouts are
    // added in the order of their numbers.
    FaithObjectPanelList.clear();
    for (int i = 0; i < kPopLayouts; ++i) {
        Node* layout = nullptr;
        binder.Bind(layout, "FaithObjectPanel" + std::to_string(i));
        if (!layout) {
            continue;
        }
        if (FaithObjectPanel* pops = AttachLayoutComponent<FaithObjectPanel>(*layout, error)) {
            FaithObjectPanelList.push_back(pops);
        } else {
            Log::Error("FaithPanel:Bind", error);
        }
    }
}

void FaithPanel::Start() {
    FaithManager& faith = *FaithManager::instance;
    faith.SetPanel(this);
    m_audioClipList.assign(AudioClipList().begin(), AudioClipList().end());
    if (Tree) {
        Tree->panel = this;
    }
    // Each pop needs this link twice: it floats only while its panel is shown, and a tap hands its
    // faith to the panel.
    for (FaithObjectPanel* layout : FaithObjectPanelList) {
        for (FaithObject* pop : layout->FaithObjectList) {
            pop->panel = this;
        }
    }
    // The resting positions are taken before any tween moves these nodes; StopAmbient and FloatTip
    // later put them back to these values.
    m_floatLocalPostion = FloatImage->position;
    m_localPositionRight = ImageLotusRight->position;
    m_localPositionLeft = ImageLotusLeft->position;
    TestButton->GetNode()->SetActive(false);
    SetLabel(*TaskButton->GetNode(), "TaskLabel", GameUi::TextByKey("faith_task_1"));
    SetLabel(*CardButton->GetNode(), "CardLabel", GameUi::TextByKey("faith_card_1"));

    GiftImage->onClick = [this] { OnClickGiftButton(); };
    NpcFigure->onClick = [this] { OnClickNpc(); };
    TaskButton->onClick = [this] { OnClickTaskButton(); };
    CardButton->onClick = [this] { OnClickCardButton(); };
    BtBack->onClick = [this] { OnClickBackButton(); };
}

void FaithPanel::OnDestroy() {
    // The manager may be gone already: the App tears its features down before the scene.
    FaithManager* faith = FaithManager::instance;
    // Unregisters only when this screen is still the registered one, so destroying an old screen
    // does not detach another that has taken its place.
    if (faith && faith->Panel() == this) {
        faith->SetPanel(nullptr);
        // The screen went with its scene: play must not stay paused for it.
        faith->InFaithPanelFlag = false;
    }
    DialogBase::OnDestroy();
}

void FaithPanel::Update(float dt, float unscaledDt) {
    (void)dt;
    (void)unscaledDt;
    // The shown check matters after the back button: a hidden screen that kept calling ReplayMusic
    // would claim the faith clip again right after StopMusic.
    if (IsShown()) {
        FaithManager::instance->ReplayMusic();
    }
}

// The four moves run one after another: right down, left down, right up, left up. One loop thus
// lasts four times kLotusSeconds and ends at the resting positions, so the repeat has no visible
// jump.
void FaithPanel::StartLotusFloat() {
    NodeHandle right = ImageLotusRight->Handle();
    NodeHandle left = ImageLotusLeft->Handle();
    Vec2 down{0, -kLotusDistance};
    Sequence lotus;
    lotus.Append(Tween::LocalMoveTo(right, m_localPositionRight + down, kLotusSeconds))
        .Append(Tween::LocalMoveTo(left, m_localPositionLeft + down, kLotusSeconds))
        .Append(Tween::LocalMoveTo(right, m_localPositionRight, kLotusSeconds))
        .Append(Tween::LocalMoveTo(left, m_localPositionLeft, kLotusSeconds))
        .SetLoops(-1);
    m_lotusId = TweenSystem::instance->Play(lotus, scope);
}

// Killing a tween leaves its node wherever it was, so lotus positions and button scale are set
// back by hand. Clearing the ids lets the IsPlaying checks start fresh loops at the next Show.
void FaithPanel::StopAmbient() {
    TweenSystem::instance->Kill(m_lotusId);
    m_lotusId = kNoTween;
    ImageLotusRight->position = m_localPositionRight;
    ImageLotusLeft->position = m_localPositionLeft;
    TweenSystem::instance->Kill(m_taskBtnBreathSeq);
    m_taskBtnBreathSeq = kNoTween;
    TaskButton->GetNode()->scale = {1, 1};
    Tree->StopSway();
    for (FaithObjectPanel* layout : FaithObjectPanelList) {
        layout->StopFloats();
    }
}

void FaithPanel::Hide() {
    DialogBase::Hide();
    StopAmbient();
}

void FaithPanel::Show() {
    FaithManager::instance->PlayMusic();
    FloatImage->SetActive(false);
    GiftFullImage->SetActive(false);
    NpcDialogImage->SetActive(false);
    TreeUpgradeEffect->SetActive(false);
    // Opens before the pops are refreshed, because a pop asks its panel whether it is shown before
    // it starts to float. Refreshed earlier, the pops would stand still.
    Open();
    if (!TweenSystem::instance->IsPlaying(m_lotusId)) {
        StartLotusFloat();
    }
    RefreshFaith();
    RefreshProgress(false);
    Tree->Refresh(false);
    CheckTaskStatus();
}

// Picks the pop layout for the tree's size: levels 1 and 2 use layout 0, 3 and 4 use 1, 5 and 6
// use 2, and higher levels use 3. A level below 1 also gives 3.
int FaithPanel::FaithObjectPanelIdx() const {
    int level = FaithManager::instance->CurrentFaithLevel();
    if (level < 1) {
        return 3;
    }
    if (level <= 2) {
        return 0;
    }
    if (level <= 4) {
        return 1;
    }
    return level <= 6 ? 2 : 3;
}

void FaithPanel::RefreshFaith() {
    FaithManager& faith = *FaithManager::instance;
    const FaithDataConfig* config = faith.GetFaithDataConfig();
    const int shown = FaithObjectPanelIdx();
    const std::vector<int> slots = faith.GetFaithDaily();
    // Shows one layout and hides the rest, which also stops their floats. Without a configuration
    // the boundary is 0, so any filled slot is shown as a task pop.
    for (int i = 0; i < static_cast<int>(FaithObjectPanelList.size()); ++i) {
        FaithObjectPanel* layout = FaithObjectPanelList[static_cast<size_t>(i)];
        if (i == shown) {
            layout->Show(slots, config ? config->PopNumFaith : 0);
        } else {
            layout->Hide();
        }
    }
}

// Redraws level, tip and bar from the stored state, and starts the next growth when the total
// covers it. With bUpgrade true it first pays the gift for a level just reached. Without a
// configuration only the NPC speaks, since there is no cost to compare with.
void FaithPanel::RefreshProgress(bool bUpgrade) {
    FaithManager& faith = *FaithManager::instance;
    const FaithDataConfig* config = faith.GetFaithDataConfig();
    TipText->GetNode()->SetActive(true);
    // The refresh makes the NPC speak through the same path as a tap, including the tap sound and
    // the logged event.
    OnClickNpc();
    if (!config) {
        return;
    }
    const int level = faith.CurrentFaithLevel();
    const int total = faith.FaithTotal();
    const int levels = config->LevelCount();
    const int need = config->NeedFor(level);
    const int diff = need - total;
    // A gift arrives after growth, so the flag is cleared. If the new level needs 50 and the total
    // is 60, diff is -10: the flag is set again and the redraw waits for the reward dialog to
    // close. With total 20, diff is 30 and the redraw goes on behind the dialog.
    if (bUpgrade) {
        faith.PlaySound(FaithAudioType::BoxOpen);
        m_bUpgrading = false;
        if (diff <= 0) {
            // The next level is paid already: it grows once the gift is closed.
            m_bUpgrading = true;
            faith.ShowGotGiftView([this] {
                m_bUpgrading = false;
                RefreshProgress(false);
            });
            return;
        }
        faith.ShowGotGiftView(nullptr);
    }
    const int shownLevel = std::min(levels, level);
    LevelText->text = GameUi::ReplaceAll(kLevelFormat, "{0}", std::to_string(shownLevel));
    TipText->text = level < levels ? Format2(kTipNextFormat, std::max(diff, 0), shownLevel + 1)
                                   : Format2(kTipFullFormat, std::max(diff, 0), 0);
    // The cast makes this a float division: 30 of 120 fills 0.25. A surplus is clamped to a full
    // bar, and a need of 0 counts as full instead of dividing by zero.
    ProgressImage->fill = need > 0 ? std::clamp(static_cast<float>(total) / need, 0.0f, 1.0f) : 1;
    GiftImage->GetNode()->SetActive(level < levels);
    GiftFullImage->SetActive(false);
    // A full-grown tree has no next cost to show, so the bar stays full and the method leaves
    // before it could start another growth.
    if (faith.TreeStatus() == 1) {
        TipText->GetNode()->SetActive(false);
        ProgressImage->fill = 1;
        return;
    }
    // Stops when faith is still missing, when an upgrade has just reached the last level, or when
    // growth is already under way. The last case covers several pops landing during one animation:
    // each calls this method, but only one growth may run.
    if (diff > 0 || (bUpgrade && level >= levels) || m_bUpgrading) {
        return;
    }
    TipText->GetNode()->SetActive(false);
    // Set before the tree is started, so a refresh that comes during the growth already finds it.
    m_bUpgrading = true;
    Tree->LevelUpgrade([this] { TreeUpgradeAnimation(); });
}

// The total is raised first and the flight is only its picture: the faith counts even if the
// flying layout cannot be made, in which case the bar is redrawn at once. Otherwise the bar waits
// until the pop has landed and the target has glowed for kTargetSeconds.
void FaithPanel::FaithFly(int faithValue, Vec2 worldPosition) {
    FaithManager& faith = *FaithManager::instance;
    faith.AddFaithTotal(faithValue);
    LayoutLoader::Result made = LayoutLoader::instance->Instantiate(kFlyingPopLayout);
    if (!made) {
        Log::Error("FaithPanel:FaithFly", made.error);
        RefreshProgress(false);
        return;
    }
    Node& fly = FaithPart->AddChild(std::move(made.root));
    fly.SetName("FlyingPop");
    if (Button* button = fly.Get<Button>()) {
        button->interactable = false;
    }
    if (Node* number = fly.Find("NumberText")) {
        if (Text* text = number->Get<Text>()) {
            text->text = std::to_string(faithValue);
        }
    }
    fly.SetWorldPosition(worldPosition);
    int layout = FaithObjectPanelIdx();
    // Without a matching layout or target points, the pop flies to the tree's own position and no
    // glint is lit.
    Node* target = layout < static_cast<int>(FaithObjectPanelList.size())
                       ? FaithObjectPanelList[static_cast<size_t>(layout)]->GetTarget(
                             faith.CurrentFaithLevel())
                       : nullptr;
    Vec2 to = target ? target->WorldPosition() : Tree->GetNode()->WorldPosition();
    faith.PlaySound(FaithAudioType::PopFly);
    // The callbacks run later, when either node may be gone, so they hold handles and test them
    // rather than keep raw pointers.
    NodeHandle h = fly.Handle();
    NodeHandle landing = target ? target->Handle() : NodeHandle();
    Sequence flight;
    // Join runs the shrink or growth to kFlyScale and the fade together with the move, so the pop
    // is fully transparent when it arrives and is then destroyed.
    flight.Append(Tween::MoveTo(h, to, kFlySeconds))
        .Join(Tween::ScaleTo(h, kFlyScale, kFlySeconds))
        .Join(Tween::FadeTo(h, 0, kFlySeconds))
        .AppendCallback([h, landing] {
            if (Node* glint = landing.Get()) {
                glint->SetActive(true);
            }
            if (Node* node = h.Get()) {
                node->Destroy();
            }
        })
        .AppendInterval(kTargetSeconds)
        .AppendCallback([this, landing] {
            if (Node* glint = landing.Get()) {
                glint->SetActive(false);
            }
            RefreshProgress(false);
        });
    TweenSystem::instance->Play(flight, scope);
}

void FaithPanel::TreeUpgradeAnimation() {
    int level = FaithManager::instance->CurrentFaithLevel();
    // The glow follows the tree's size: 0.5 up to level 3, 0.75 for levels 4 and 5, 1.0 from level
    // 6. It then widens by 1.4, so at level 5 it goes from 0.75 to 1.05.
    float scale = level < 4 ? 0.5f : (level <= 5 ? 0.75f : 1.0f);
    Node& effect = *TreeUpgradeEffect;
    effect.scale = {scale, scale};
    // The previous glow ended turned by 60 degrees and with alpha 0; without this reset a second
    // one would start invisible.
    effect.rotation = 0;
    effect.alpha = 1;
    effect.SetActive(true);
    if (AnimationPlayer* player = effect.Get<AnimationPlayer>()) {
        player->onComplete = [handle = effect.Handle()](const std::string&) {
            if (Node* node = handle.Get()) {
                node->SetActive(false);
            }
        };
        player->Play("SHU", false);
    }
    NodeHandle h = effect.Handle();
    Sequence glow;
    glow.Append(Tween::ScaleTo(h, scale * 1.4f, kUpgradeSeconds).SetEase(Ease::OutQuint))
        .Join(Tween::RotateTo(h, 60, kUpgradeSeconds))
        .Join(Tween::FadeTo(h, 0, kUpgradeSeconds).SetEase(Ease::InOutCubic));
    TweenSystem::instance->Play(glow, scope);
}

void FaithPanel::OpenGift() {
    Node& box = *GiftFullImage;
    // Ends any tween still moving the box, so an earlier opening cannot pull against the new one.
    TweenSystem::instance->KillTarget(box.Handle());
    box.rotation = 0;
    box.scale = {1, 1};
    box.SetWorldPosition(GiftImage->GetNode()->WorldPosition());
    box.SetActive(true);
    NodeHandle h = box.Handle();
    Sequence open;
    // The box flies to the middle part while scaling, then shakes to +5, -5, +5 and back to 0
    // degrees in 0.24 seconds (0.04 + 0.08 + 0.08 + 0.04). Only then do the callbacks refresh the
    // screen and pay the gift.
    open.Append(Tween::MoveTo(h, FaithPart->WorldPosition(), kGiftFlySeconds))
        .Join(Tween::ScaleTo(h, kGiftScale, kGiftFlySeconds))
        .Append(Tween::RotateTo(h, kShakeDegrees, kShakeShort))
        .Append(Tween::RotateTo(h, -kShakeDegrees, kShakeLong))
        .Append(Tween::RotateTo(h, kShakeDegrees, kShakeLong))
        .Append(Tween::RotateTo(h, 0, kShakeShort))
        .AppendCallback([this] {
            // The level may now belong to another layout: from 2 to 3 the pops move from layout 0
            // to layout 1.
            RefreshFaith();
            RefreshProgress(true);
        });
    TweenSystem::instance->Play(open, scope);
}

void FaithPanel::GotOneLuckyCard(int cardId) {
    FaithManager& faith = *FaithManager::instance;
    // The status has to be reset before the refresh, which would otherwise still see a full-grown
    // tree and return early. This happens for any id; unlocking and the card panel follow only for
    // a collectable one.
    faith.ResetTreeStatus();
    RefreshProgress(false);
    if (!FaithDataConfig::IsCollectable(cardId)) {
        return;
    }
    faith.UnlockCard(cardId);
    if (FaithCardGotPanel* got = GetCardGotPanel()) {
        got->Show(cardId);
    }
}

// Only starts the breathing; with nothing to claim it leaves the button as it is.
void FaithPanel::CheckTaskStatus() {
    if (FaithManager::instance->HasSomethingToClaim()) {
        TaskButtonBreath(false);
    }
}

// Pausing keeps the sequence and sets its time scale to 0, so it can go on later without being
// rebuilt. The scale is set to 1 afterwards because the pause may come at any size between 0.9 and
// 1.1.
void FaithPanel::TaskButtonBreath(bool bPaused) {
    Node& button = *TaskButton->GetNode();
    if (!TweenSystem::instance->IsPlaying(m_taskBtnBreathSeq)) {
        NodeHandle h = button.Handle();
        Sequence breath;
        breath.Append(Tween::ScaleTo(h, kBreathUp, kBreathSeconds))
            .Append(Tween::ScaleTo(h, kBreathDown, kBreathSeconds))
            .SetLoops(-1);
        m_taskBtnBreathSeq = TweenSystem::instance->Play(breath, scope);
    }
    TweenSystem::instance->SetTimeScale(m_taskBtnBreathSeq, bPaused ? 0.0f : 1.0f);
    if (bPaused) {
        button.scale = {1, 1};
    }
}

// The bubble stays until the speaking clip completes, then the handler hides it and returns to the
// looping clip. A figure without an animation player keeps the bubble open, as nothing would end
// it.
void FaithPanel::ShowNpcDialog(const std::string& content) {
    NpcDialogText->text = content;
    NpcDialogImage->SetActive(true);
    AnimationPlayer* player = NpcFigure->GetNode()->Get<AnimationPlayer>();
    if (!player) {
        return;
    }
    // The idle loop never completes, so the handler stays in place.
    player->onComplete = [this](const std::string&) {
        if (AnimationPlayer* p = NpcFigure->GetNode()->Get<AnimationPlayer>()) {
            p->Play("DJ", true);
        }
        NpcDialogImage->SetActive(false);
    };
    player->Play("shuohua", false);
}

void FaithPanel::FloatTip(const std::string& content) {
    // One tip at a time: further taps are ignored until the running tip has risen, been hidden and
    // put back.
    if (m_floating) {
        return;
    }
    m_floating = true;
    FloatText->text = content;
    FloatImage->position = m_floatLocalPostion;
    FloatImage->SetActive(true);
    NodeHandle h = FloatImage->Handle();
    Sequence rise;
    rise.AppendInterval(kFloatTipDelay)
        .Append(
            Tween::LocalMoveTo(h, m_floatLocalPostion + Vec2{0, kFloatTipRise}, kFloatTipSeconds))
        .AppendCallback([this] {
            FloatImage->SetActive(false);
            FloatImage->position = m_floatLocalPostion;
            m_floating = false;
        });
    m_floatSequence = TweenSystem::instance->Play(rise, scope);
}

// An index past the list gives a static empty string, so the returned reference stays valid in
// either case.
const std::string& FaithPanel::GetAudioClip(FaithAudioType type) const {
    static const std::string none;
    size_t index = static_cast<size_t>(type);
    return index < m_audioClipList.size() ? m_audioClipList[index] : none;
}

// Indexes outside the five icons are pulled to the nearest end: -1 gives the first and 7 the last.
std::string FaithPanel::GetTaskIconByIndex(int index) const {
    return TaskIconSpriteList()[static_cast<size_t>(std::clamp(index, 0, 4))];
}

Vec2 FaithPanel::CardButtonWorld() const {
    return CardButton->GetNode()->WorldPosition();
}

void FaithPanel::OnClickNpc() {
    FaithManager& faith = *FaithManager::instance;
    faith.PlaySound(FaithAudioType::Tap);
    ShowNpcDialog(faith.RandomNpcDialog());
    GameUi::LogEvent("tree:talvo:click");
}

void FaithPanel::OnClickGiftButton() {
    // The box beside the bar opens by itself at the next level; a tap tells what is missing.
    FaithManager::instance->PlaySound(FaithAudioType::Tap);
    FloatTip(TipText->text);
}

void FaithPanel::OnClickTaskButton() {
    // The button stops breathing as soon as it is tapped; CheckTaskStatus sets it going again if
    // something is left to claim.
    TaskButtonBreath(true);
    FaithManager::instance->PlaySound(FaithAudioType::Tap);
    if (FaithTaskPanel* tasks = GetTaskPanel()) {
        tasks->Show();
    }
    GameUi::LogEvent("tree:daily:task");
}

void FaithPanel::OnClickCardButton() {
    FaithManager::instance->PlaySound(FaithAudioType::Tap);
    if (FaithCardPanel* cards = GetCardPanel()) {
        cards->Show();
    }
}

void FaithPanel::OnClickBackButton() {
    FaithManager& faith = *FaithManager::instance;
    faith.PlaySound(FaithAudioType::Tap);
    faith.StopMusic();
    Hide();
    // The callback is optional and runs last, when the music has been handed back and the screen
    // is already hidden.
    if (onClosed) {
        onClosed();
    }
}

// Creates a sub-panel on first use and keeps it in the given field, so later calls return the same
// one. If creation fails the field stays null: callers test for that, and the next call tries
// again.
template <class T>
T* FaithPanel::GetPanel(T*& field) {
    if (!field) {
        std::string error;
        field = DialogBase::Create<T>(*GetNode(), error);
        if (field) {
            field->panel = this;
        }
    }
    return field;
}

FaithTaskPanel* FaithPanel::GetTaskPanel() {
    return GetPanel(m_faithTaskPanel);
}

FaithCardPanel* FaithPanel::GetCardPanel() {
    return GetPanel(m_faithCardPanel);
}

FaithCardGotPanel* FaithPanel::GetCardGotPanel() {
    return GetPanel(m_faithCardGotPanel);
}

}  // namespace manna
