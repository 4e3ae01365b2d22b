/*
 * Runs the home scene from its first frame to the load of chapter play. Start wires buttons and
 * events and calls Init, which either plays the loading animation or goes straight to ShowUI; the
 * animation's last callback leads to ShowUI too. ShowUI swaps the views, sorts and refreshes the
 * side buttons, then resumes a feature's dialog or starts the daily offer. The side buttons are
 * matched to HomeEntries by node name, so a feature can join without changes here. Tweens and
 * delayed calls are started with this screen's scope.
 */
#include "game/home/StartManager.h"

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/KeyEvent.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutScreen.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/SpriteCache.h"
#include "engine/Text.h"
#include "engine/TweenSystem.h"
#include "game/ads/ClickController.h"
#include "game/core/AudioManager.h"
#include "game/core/BreathObject.h"
#include "game/core/CoreDialogs.h"
#include "game/core/Country.h"
#include "game/core/DataManager.h"
#include "game/core/DialogBase.h"
#include "game/core/DialogStack.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventKeys.h"
#include "game/core/GameUi.h"
#include "game/core/HomeEntries.h"
#include "game/core/LanguageManager.h"
#include "game/core/QuitDialog.h"
#include "game/core/SdkManager.h"
#include "game/core/TipsFloatDialog.h"
#include "game/home/NoLevelDialog.h"
#include "game/play/GameHead.h"
#include "game/play/MainManager.h"
#include "game/profile/AchievementManager.h"
#include "game/profile/ProfileFeature.h"
#include "game/profile/ProfileStore.h"
#include "game/rewards/DialyRewardDialog.h"
#include "game/rewards/RewardsFeature.h"
#include "game/settings/SettingDialog.h"
#include "game/settings/TestDialog.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

namespace {

// Play grows, then shrinks and fades before chapter play loads.
constexpr float kPlayGrowScale = 1.2f;
// Used twice in OnClickBtPlay, as the length of the growth and as the start of the shrink and
// fade, so the steps stay joined when it changes.
constexpr float kPlayGrowSeconds = 0.2f;
constexpr float kPlayShrinkScale = 0.8f;
constexpr float kPlayShrinkSeconds = 0.4f;
// One turn of the loading marker.
constexpr float kMarkerTurnSeconds = 0.5f;

}  // namespace

std::unique_ptr<Node> StartManager::Build(std::string& error) {
    return BuildFromLayout<StartManager>(kLayout, error);
}

// Start and the methods after it use fields such as BtPlay and HomePart without a null test, so
// Bind must run first and the layout must hold these names.
void StartManager::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, LoadingPart);
    MANNA_BIND(binder, LoadingFill);
    MANNA_BIND(binder, QzLoadGO);
    MANNA_BIND(binder, QzEftGO);
    MANNA_BIND(binder, LoadingImage);
    MANNA_BIND(binder, ImgLogo);
    MANNA_BIND(binder, HomePart);
    MANNA_BIND(binder, TextLevel);
    MANNA_BIND(binder, BtPlay);
    MANNA_BIND(binder, BtAvatar);
    MANNA_BIND(binder, AvatarIconImage);
    MANNA_BIND(binder, AvatarNameText);
    MANNA_BIND(binder, TestButton);
    MANNA_BIND(binder, DialogNode);
}

void StartManager::Start() {
    // ServicesFeature started the outside services already; asking again changes nothing.
    SdkManager::instance->InitSdk();
    // The listeners are tied to this screen's scope and the subscriptions are kept in members,
    // because both callbacks write to this screen's labels.
    m_levelAssetSub = EnumEventSystem::Subscribe(
        EnumEvent::LevelAsset,
        EventListener::Bind(this, &StartManager::OnLevelAsset).OwnedBy(scope.Ref()));
    m_profileSub = EnumEventSystem::Subscribe(
        EnumEvent::AchievementPlayer,
        EventListener::Bind(this, &StartManager::OnProfileChanged).OwnedBy(scope.Ref()));
    BtPlay->onClick = [this] { OnClickBtPlay(); };
    TestButton->onClick = [this] { OnClickTestButton(); };
    // Wired before Init, which can show the home view at once.
    WireEntries();
    BtAvatar->onClick = [this] {
        ProfileFeature::ShowPlayerPanel(*GetNode(), [this] { InitAvatarInfo(); });
    };
    // The head is a separate part and may be absent, so each use of it on this screen is guarded.
    if (GameHead* head = ScreenPart<GameHead>()) {
        head->settingEventName = "login:click:setting";
        head->openSettings = [this] { OpenSettings(); };
        // The home screen shows its own level label.
        if (Node* level = head->TextLevel->GetNode()->Parent()) {
            level->SetActive(false);
        }
    }
    LoadingSprites = {"chapters/chapter_1.svg", "chapters/chapter_2.svg", "chapters/chapter_3.svg",
                      "chapters/chapter_4.svg", "chapters/chapter_5.svg", "chapters/chapter_6.svg"};
    Init();
    const Country* country = LanguageManager::instance->GetCountryData();
    if (country && !country->LOGOImage.empty()) {
        ImgLogo->sprite = country->LOGOImage;
        SpriteCache* sprites = Engine::instance->Sprites();
        Vec2 size = sprites ? sprites->NativeSize(country->LOGOImage) : Vec2{};
        // A picture whose size is not known keeps the size from the layout instead of shrinking to
        // nothing.
        if (size.x > 0 && size.y > 0) {
            ImgLogo->GetNode()->size = size;
        }
    }
    if (!LoadingSprites.empty()) {
        // The pick is used directly as an index, so it relies on Range leaving out its upper
        // bound: with six pictures it must be 0 to 5. On a later visit the loading view is hidden
        // and the choice is not seen.
        int pick = Random::instance->Range(0, static_cast<int>(LoadingSprites.size()));
        LoadingImage->sprite = LoadingSprites[static_cast<size_t>(pick)];
    }
    // Hidden whatever the build; OnKey calls the button's handler itself for F9.
    TestButton->GetNode()->SetActive(false);
}

void StartManager::Init() {
    DataManager& data = *DataManager::instance;
    if (data.CanPlayBanner()) {
        data.ShowBanner();
    }
    isClick = true;
    // Both views start hidden, so the branch below decides alone which one appears.
    LoadingPart->SetActive(false);
    HomePart->SetActive(false);
    // The flag is kept in DataManager, not in the screen, so it outlasts this scene. It is set
    // before the animation starts, and a later visit that finds it true skips the loading view.
    if (data.MainToStart) {
        ShowUI();
    } else {
        data.MainToStart = true;
        DoLoading();
    }
}

void StartManager::DoLoading() {
    GameUi::LogEvent("login:open");
    LoadingPart->SetActive(true);
    LoadingFill->fill = 0;
    TweenSystem& tweens = *TweenSystem::instance;
    Sequence spin;
    // One turn takes 0.5 s and repeats without end, about five turns during the 2.5 s of loading.
    // The sequence never finishes by itself, which is why it has an id: ShowUI stops it by that
    // name.
    spin.Append(
            Tween::RotateTo(QzLoadGO->Handle(), QzLoadGO->rotation - 360.0f, kMarkerTurnSeconds))
        .SetLoops(-1, LoopType::Restart)
        .SetId("QzLoadSpin")
        .SetAmbient(true);
    tweens.Play(spin, scope);
    Sequence ride;
    // The marker and its effect move side by side for the same time as the bar fills, each keeping
    // its own height.
    ride.Append(Tween::LocalMoveTo(QzLoadGO->Handle(), {kLoadingMarkerEndX, QzLoadGO->position.y},
                                   kLoadingSeconds))
        .Join(Tween::LocalMoveTo(QzEftGO->Handle(), {kLoadingMarkerEndX, QzEftGO->position.y},
                                 kLoadingSeconds));
    tweens.Play(ride, scope);
    // Fixed length: the home view does not wait for any loading.
    Sequence fill;
    fill.Append(Tween::FillTo(LoadingFill->GetNode()->Handle(), 1.0f, kLoadingSeconds))
        .AppendCallback([this] { ShowUI(); });
    tweens.Play(fill, scope);
    // The home view's pictures decode one a frame while this animates, not all at the switch;
    // its side buttons are sorted first so that the hidden ones are left out.
    ShowEntries();
    Engine::instance->PreloadInSteps(*GetNode());
}

// Reached from Init on a later visit or from the end of the loading bar. The head, level label and
// avatar are filled in before the home view is switched on, so it does not appear with old
// contents.
void StartManager::ShowUI() {
    AudioManager::instance->PlayBackgroundMusic();
    GameHead* head = ScreenPart<GameHead>();
    if (head) {
        head->Init();
    }
    SetLevelText();
    // The cross-promotion list loads here once it exists.
    InitAvatarInfo();
    TweenSystem::instance->Kill("QzLoadSpin");
    LoadingPart->SetActive(false);
    // The loading view shows once a process: its own pictures go with it.
    Engine::instance->ReleaseSprites(*LoadingPart);
    ShowEntries();
    // Follows ShowEntries, so visibility is settled before badges and labels are written.
    RefreshEntries();
    HomePart->SetActive(true);
    if (head) {
        head->Show();
    }
    EnumEventSystem::SendEvent(TaskEvent::TaskIconInit, EventPayload{0});
    // Coming back from a feature's game reopens its dialog instead of the daily offer.
    if (!HomeEntries::ResumeAll(HomeEntries::Screen{*GetNode(), [this] { RefreshEntries(); }})) {
        StartDailyOffer();
    }
    if (ClickController::Instance) {
        ClickController::Instance->StartNoClickEvent();
    }
}

void StartManager::StartDailyOffer() {
    DataManager& data = *DataManager::instance;
    Scheduler& scheduler = *Scheduler::instance;
    // The reward is tested before anything is scheduled, so only one of the two paths starts; the
    // reward path reaches the wheel later, when its dialog is hidden.
    if (DialyRewardDialog::IsRewardDue(data, data.GetClock().Now())) {
        scheduler.Delay(scope.Ref(), kDailyOfferDelay, [this] { ShowDialyReward(); });
    } else {
        // On the next frame.
        scheduler.Delay(scope.Ref(), 0.0f, [this] { ShowLuckyWheel(true); });
    }
}

void StartManager::ShowDialyReward() {
    if (DialyRewardDialog* dialog = CoreDialogs::FindOrCreate<DialyRewardDialog>(*GetNode())) {
        // Set before Show, so that closing the reward leads on to the automatic wheel.
        dialog->onHidden = [this] { ShowLuckyWheel(true); };
        dialog->Show();
    }
}

void StartManager::ShowLuckyWheel(bool bAuto) {
    // The callback lets the wheel's side button update its badge after the wheel has been used.
    RewardsFeature::ShowLuckyWheel(*GetNode(), bAuto, [this] { RefreshEntries(); });
}

bool StartManager::IsOwnButton(const Button& button) const {
    // Compares addresses, not names. Without this test ShowEntries would hide Play and the avatar,
    // which are not expected among the registered entries.
    return &button == BtPlay || &button == BtAvatar || &button == TestButton;
}

void StartManager::WireEntries() {
    for (const HomeEntries::Entry& entry : HomeEntries::All()) {
        Node* node = HomePart->Find(entry.button);
        Button* button = node ? node->Get<Button>() : nullptr;
        // A name that is not on the home view, is not a button, or belongs to one of the screen's
        // own buttons is logged and skipped; the remaining entries are still wired.
        if (!button || IsOwnButton(*button)) {
            Log::Warn("StartManager:Entries",
                      "no side button " + entry.button + " on the home view");
            continue;
        }
        // The opener is copied into the handler, so a tap does not depend on the entry object from
        // this loop. An entry without an opener leaves a button that does nothing.
        button->onClick = [this, open = entry.open] {
            if (open) {
                open(HomeEntries::Screen{*GetNode(), [this] { RefreshEntries(); }});
            }
        };
    }
}

void StartManager::ShowEntries() {
    // Walks the whole tree under HomePart with its own stack. Children are pushed before the node
    // is judged, so buttons inside a hidden node are visited too, and a second call can show again
    // what the first one hid.
    std::vector<Node*> walk{HomePart};
    while (!walk.empty()) {
        Node* node = walk.back();
        walk.pop_back();
        for (const auto& child : node->Children()) {
            walk.push_back(child.get());
        }
        Button* button = node->Get<Button>();
        if (!button || IsOwnButton(*button)) {
            continue;
        }
        const HomeEntries::Entry* entry = HomeEntries::Find(node->Name());
        // A button with no entry is hidden, an entry without a shown test is visible, and
        // otherwise the feature is asked anew on each call.
        node->SetActive(entry && (!entry->shown || entry->shown()));
    }
}

void StartManager::RefreshEntries() {
    for (const HomeEntries::Entry& entry : HomeEntries::All()) {
        // Entries without a refresh function are not looked up at all. Visibility is not tested,
        // so hidden buttons are refreshed as well.
        Node* node = entry.refresh ? HomePart->Find(entry.button) : nullptr;
        if (node) {
            entry.refresh(*node);
        }
    }
}

// An empty sprite name leaves the current picture in place, and without a profile the default name
// is shown, so the avatar area is filled in either case.
void StartManager::InitAvatarInfo() {
    const AchievementManager* profile = AchievementManager::Instance;
    if (profile) {
        if (std::string sprite = profile->AvatarSprite(profile->CurrentAvatorID());
            !sprite.empty()) {
            AvatarIconImage->sprite = sprite;
        }
    }
    // The name is the player's own text: shown as typed, never read as tags.
    AvatarNameText->richText = false;
    AvatarNameText->text = profile ? profile->CurrentNickName() : ProfileStore::kDefaultNickName;
}

void StartManager::OnProfileChanged(int /*key*/, EventPayload* /*param*/) {
    InitAvatarInfo();
}

void StartManager::SetLevelText() {
    // Without content for the current position the label keeps its text.
    if (std::optional<std::string> label = GameHead::CurrentLevelText()) {
        TextLevel->text = *label;
    }
}

void StartManager::FloatTips(const std::string& text) {
    if (TipsFloatDialog* tips = CoreDialogs::FindOrCreate<TipsFloatDialog>(*GetNode())) {
        tips->FloatTip(text);
    }
}

void StartManager::OnClickBtPlay() {
    GameUi::PlayClick();
    GameUi::LogEvent("login:click:play");
    const DataManager& data = *DataManager::instance;
    // Without level content the tap is still heard and logged, but nothing opens.
    if (!data.LevelAsset) {
        return;
    }
    // With 12 as the last chapter, a player at chapter 13 gets the dialog, while one at chapter 12
    // still goes on to play.
    if (data.MaxChapter() < data.CurrentChapter()) {
        if (NoLevelDialog* dialog = CoreDialogs::FindOrCreate<NoLevelDialog>(*GetNode())) {
            dialog->Show();
        }
        return;
    }
    if (GameHead* head = ScreenPart<GameHead>()) {
        head->Hide();
    }
    // Blocks a second tap during the animation, which would queue a second scene load. OnKey tests
    // the same flag for Enter.
    BtPlay->interactable = false;
    Node* play = BtPlay->GetNode();
    if (BreathObject* breath = play->Get<BreathObject>()) {
        breath->StopBreath();
    }
    Sequence go;
    // The growth runs from 0 to 0.2 s, the shrink and the fade together from 0.2 to 0.6 s, and the
    // callback then loads chapter play.
    go.Append(Tween::ScaleTo(play->Handle(), kPlayGrowScale, kPlayGrowSeconds))
        .Insert(kPlayGrowSeconds,
                Tween::ScaleTo(play->Handle(), kPlayShrinkScale, kPlayShrinkSeconds))
        .Insert(kPlayGrowSeconds, Tween::FadeTo(play->Handle(), 0.0f, kPlayShrinkSeconds))
        .AppendCallback([] { SceneManager::instance->Load(MainManager::kSceneName); });
    TweenSystem::instance->Play(go, scope);
}

void StartManager::OnClickTestButton() {
    if (TestDialog* dialog = CoreDialogs::FindOrCreate<TestDialog>(*GetNode())) {
        dialog->Show();
    }
}

void StartManager::OpenSettings() {
    if (SettingDialog* dialog = CoreDialogs::FindOrCreate<SettingDialog>(*GetNode())) {
        dialog->Show(SettingPlace::Home);
    }
}

void StartManager::OnLevelAsset(int key, EventPayload* param) {
    (void)key;
    (void)param;
    // Content can arrive after ShowUI has run, when the label could not yet be set.
    SetLevelText();
    // The level pictures start pre-loading here once downloaded pictures exist.
}

void StartManager::OnApplicationPause(bool paused) {
    Node* scene = SceneManager::instance->Current();
    // Sends the event only on the return from the background, and only when the current scene is
    // the home screen; there may be no current scene at all.
    if (!paused && scene && scene->Get<StartManager>()) {
        EnumEventSystem::SendEvent(EnumEvent::PlayPause);
    }
}

bool StartManager::OnKey(const KeyEvent& key) {
    // A held key counts once, so holding Escape does not close several dialogs in a row.
    if (key.repeat) {
        return false;
    }
    if (key.key == Key::Escape) {
        // Back goes to the top dialog; with none open it asks whether to leave the game.
        if (!DialogStack::Of(*GetNode()).Back() && HomePart->IsVisible()) {
            if (QuitDialog* quit = CoreDialogs::FindOrCreate<QuitDialog>(*GetNode())) {
                quit->Show();
            }
        }
        // Escape counts as handled even when nothing opened or closed, as during the loading
        // animation.
        return true;
    }
    // While the loading view or a dialog is up, the keys below are left to others, so Enter cannot
    // start play behind a dialog.
    if (!HomePart->IsVisible() || DialogBase::AnyShown(*GetNode())) {
        return false;
    }
    switch (key.key) {
        case Key::Enter:
            if (BtPlay->interactable) {
                BtPlay->Click();
            }
            // Enter is used up even while Play is disabled.
            return true;
        case Key::F9:
            // The developer test dialog, in debug builds of the services only.
            if (SdkManager::instance->IsDebug) {
                OnClickTestButton();
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace manna
