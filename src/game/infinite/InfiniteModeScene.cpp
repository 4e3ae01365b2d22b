/*
 * Runs the screen of an Infinite game, from the entrance animation to the final panel. Start
 * creates the InfiniteManager and draws the first statement; answers, the hint and the skip then
 * each lead to RefreshQuestionEvent, which draws the next one and animates the change.
 * AnswerIsClick is the gate they share: it closes as soon as one is accepted and opens again when
 * the new statement is fully shown. InfiniteTime keeps the clock and reports the end through
 * onTimeOver, which leads first to the extra-life offer and the next time to the final panel.
 */
#include "game/infinite/InfiniteModeScene.h"

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/KeyEvent.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutScreen.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/DialogStack.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/infinite/InfiniteAccountPanel.h"
#include "game/infinite/InfiniteAddLifePanel.h"
#include "game/infinite/InfiniteContent.h"
#include "game/infinite/InfiniteLevelItem.h"
#include "game/infinite/InfiniteManager.h"
#include "game/infinite/InfiniteTime.h"
#include "game/play/GameHead.h"
#include "game/settings/SettingDialog.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

namespace {

constexpr const char* kHomeScene = "Start";
constexpr const char* kTrueKey = "infinite_true";
constexpr const char* kFalseKey = "infinite_false";
constexpr const char* kTickClip = "duihao";
constexpr const char* kCrossClip = "cuohao";
constexpr float kGrow = 1.1f;
constexpr float kGrowSeconds = 0.3f;
constexpr float kSettleSeconds = 0.18f;
constexpr float kDropBounce = 1.05f;
constexpr float kDropBounceSeconds = 0.1f;
constexpr float kFoldSeconds = 0.2f;
constexpr float kFaceDelay = 0.1f;
constexpr float kUnfoldDelay = 0.08f;

}  // namespace

std::unique_ptr<Node> InfiniteModeScene::Build(std::string& error) {
    return BuildFromLayout<InfiniteModeScene>(kLayout, error);
}

InfiniteModeScene::InfiniteModeScene() = default;
InfiniteModeScene::~InfiniteModeScene() = default;

void InfiniteModeScene::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, Canvas);
    MANNA_BIND(binder, DialogNode);
    MANNA_BIND(binder, QuestionPart);
    MANNA_BIND(binder, QuestionText);
    MANNA_BIND(binder, AnswerPart);
    MANNA_BIND(binder, BtTrue);
    MANNA_BIND(binder, BtFalse);
    MANNA_BIND(binder, TextTrue);
    MANNA_BIND(binder, TextFalse);
    // The images sit on the same nodes as the buttons. Index 0 is True and 1 is False, the order
    // that Answer and SetFace's other callers count on.
    binder.Bind(AnswerImages[0], "BtTrue");
    binder.Bind(AnswerImages[1], "BtFalse");
    MANNA_BIND(binder, AnswerTrueObject);
    MANNA_BIND(binder, AnswerFalseObject);
    for (int i = 0; i < kDiamondIcons; ++i) {
        std::string n = std::to_string(i);
        binder.Bind(DiamondImages[static_cast<size_t>(i)], "Diamond" + n);
        binder.Bind(FlyDiamonds[static_cast<size_t>(i)], "FlyDiamond" + n);
    }
    MANNA_BIND(binder, DropPart);
    // The order is time, hint, skip. The click handlers, InitDropCount and the indexes into
    // kDropKinds all follow it, so a change here must be made there too.
    const std::array<const char*, kDrops> drops{"BtDropTime", "BtDropHint", "BtDropSkip"};
    for (size_t i = 0; i < kDrops; ++i) {
        std::string n = std::to_string(i);
        binder.Bind(DropButtons[i], drops[i]);
        binder.Bind(DropPrices[i], "DropPrice" + n);
        binder.Bind(DropPriceTexts[i], "DropPriceText" + n);
        binder.Bind(DropCounts[i], "DropCount" + n);
        binder.Bind(DropCountTexts[i], "DropCountText" + n);
    }
}

void InfiniteModeScene::Start() {
    DataManager& data = *DataManager::instance;
    InfiniteContent& content = *InfiniteContent::instance;
    // The manager keeps a reference to the config, which InfiniteContent owns and must keep alive
    // for the whole game.
    manager_ = std::make_unique<InfiniteManager>(content.Config(), data, content.Store(),
                                                 *Random::instance);
    // Owned by this component's scope, which ties the listener to the screen's lifetime.
    m_pauseSub = EnumEventSystem::Subscribe(
        EnumEvent::PlayPause,
        EventListener::Bind(this, &InfiniteModeScene::OnPausePlay).OwnedBy(scope.Ref()));
    BtTrue->onClick = [this] { OnAnswerTrueButtonClick(); };
    BtFalse->onClick = [this] { OnAnswerFalseButtonClick(); };
    DropButtons[0]->onClick = [this] { OnDropAddTimeButtonCilck(); };
    DropButtons[1]->onClick = [this] { OnDropHintButtonCilck(); };
    DropButtons[2]->onClick = [this] { OnDropPassLevelButtonCilck(); };
    TextTrue->text = GameUi::TextByKey(kTrueKey);
    TextFalse->text = GameUi::TextByKey(kFalseKey);
    if (InfiniteTime* timer = Timer()) {
        timer->onTimeOver = [this] { TimeOverEvent(); };
    }

    GameHead* head = Head();
    if (head) {
        head->settingEventName = "limit:click:pause";
        head->openSettings = [this] { OpenSettings(); };
        head->Init();
    }
    CurrentScoreCount = 0;
    if (head) {
        head->TextLevel->text = "0";
    }
    isAddLife = false;
    GameIsOver = false;
    for (AnimationPlayer* mark : {AnswerTrueObject, AnswerFalseObject}) {
        // Each mark rests hidden on the first frame of its own clip until PlayAnswerState shows
        // it.
        mark->FreezeFirstFrame(mark == AnswerTrueObject ? kTickClip : kCrossClip);
        mark->GetNode()->SetActive(false);
    }
    for (Node* fly : FlyDiamonds) {
        fly->SetActive(false);
    }
    // Remembered before the first change of statement, which folds the text to a height of 0 and
    // needs this value to unfold it.
    m_fTextScale = QuestionText->GetNode()->scale.y;
    // The upper end of Range is exclusive, hence the + 1 that lets kMaxDiamond be drawn.
    CurrentDiamond = Random::instance->Range(kMinDiamond, kMaxDiamond + 1);
    LightDiamonds();

    // Passing true resets the tiers and pools; later draws pass false.
    currentLevelItem = manager_->GetCurrentInfiniteLevel(true, CurrentAnswer);
    if (!currentLevelItem) {
        Log::Error("InfiniteModeScene:Start", "no statements to play; going home");
        SceneManager::instance->Load(kHomeScene);
        // Leaves before ShowEntrance, so neither the answers nor the clock are started for a game
        // without statements.
        return;
    }
    QuestionText->text = currentLevelItem->Tips;
    InitDropCount();
    if (head) {
        head->Show();
    }
    ShowEntrance();
    if (data.CanPlayBanner()) {
        data.ShowBanner();
    }
}

// Grows the three parts from nothing, slightly past full size and back. Question and answers take
// 0.3 + 0.18 = 0.48 seconds, and the drop row bounces for another 0.1.
void InfiniteModeScene::ShowEntrance() {
    TweenSystem& tweens = *TweenSystem::instance;
    for (Node* part : {QuestionPart, AnswerPart, DropPart}) {
        part->scale = {0, 0};
        Sequence grow;
        grow.Append(Tween::ScaleTo(part->Handle(), kGrow, kGrowSeconds).SetEase(Ease::InOutCubic))
            .Append(Tween::ScaleTo(part->Handle(), 1.0f, kSettleSeconds).SetEase(Ease::InOutCubic));
        if (part == DropPart) {
            grow.Append(Tween::ScaleTo(part->Handle(), kDropBounce, kDropBounceSeconds / 2))
                .Append(Tween::ScaleTo(part->Handle(), 1.0f, kDropBounceSeconds / 2));
        }
        // Play begins when the question has settled, at 0.48 seconds: the gate opens, the clock
        // starts, and from now on OnPausePlay passes pauses to the timer. Only one part carries
        // this callback, so the clock is started once.
        if (part == QuestionPart) {
            grow.AppendCallback([this] {
                AnswerIsClick = true;
                m_bStarted = true;
                if (InfiniteTime* timer = Timer()) {
                    timer->TimeStart();
                }
            });
        }
        tweens.Play(grow, scope);
    }
}

// Takes the player's claim that the statement is true or false and settles it. Everything that
// depends on the current statement, such as the logged ID and the button faces, must happen before
// RefreshQuestionEvent replaces it.
void InfiniteModeScene::Answer(bool value) {
    if (!AnswerIsClick || !currentLevelItem) {
        return;
    }
    // Closed before anything else, so a second tap on the same statement has no effect.
    AnswerIsClick = false;
    bool right = value == CurrentAnswer;
    GameUi::LogEvent("limit:click:level_" + std::to_string(currentLevelItem->ID) +
                     (right ? "_true" : "_false"));
    int tapped = value ? 0 : 1;
    InfiniteTime* timer = Timer();
    if (right) {
        GameUi::PlayEffect(AudioEffect::InfiniteRight);
        // Raises the streak first, so the timer is told a count that includes this answer.
        ScoreRight();
        SetFace(tapped, Face::Right);
        AddDiamon();
        if (timer) {
            timer->GameRightEvent(ScoreAddNumber);
        }
        PlayAnswerState(AnswerTrueObject, kTickClip);
    } else {
        // A wrong answer ends the streak; the next right one earns the base score alone.
        ScoreAddNumber = 0;
        GameUi::PlayEffect(AudioEffect::InfiniteWrong);
        SetFace(tapped, Face::Wrong);
        // After a mistake both buttons change, the tapped one to wrong and the other to right,
        // which shows the player the correct answer.
        SetFace(1 - tapped, Face::Right);
        if (timer) {
            timer->GameWrongEvent();
        }
        PlayAnswerState(AnswerFalseObject, kCrossClip);
    }
    // Last, because it draws no new statement if GameIsOver has been set by this point.
    RefreshQuestionEvent();
}

// Adds the streak bonus from the answers before this one: the first right answer gives kBaseScore,
// the second kBaseScore + kStreakScore, the third kBaseScore + 2 * kStreakScore.
void InfiniteModeScene::ScoreRight() {
    CurrentScoreCount += kBaseScore + kStreakScore * ScoreAddNumber;
    ++ScoreAddNumber;
    if (GameHead* head = Head()) {
        head->TextLevel->text = std::to_string(CurrentScoreCount);
    }
}

void InfiniteModeScene::SetFace(int button, Face face) {
    AnswerImages[static_cast<size_t>(button)]->sprite = AnswerSprites[static_cast<size_t>(face)];
}

void InfiniteModeScene::PlayAnswerState(AnimationPlayer* stateobject, const std::string& playname) {
    Node* mark = stateobject->GetNode();
    mark->SetActive(true);
    // When the clip ends the mark goes back to its first frame but stays visible;
    // RefreshQuestionEvent hides it later.
    stateobject->onComplete = [stateobject](const std::string& clip) {
        stateobject->FreezeFirstFrame(clip);
    };
    stateobject->Play(playname, false);
    // The mark pops as it plays.
    mark->scale = {0.4f, 0.4f};
    Sequence pop;
    pop.Append(Tween::ScaleTo(mark->Handle(), 1.15f, 0.18f).SetEase(Ease::OutQuint))
        .Append(Tween::ScaleTo(mark->Handle(), 1.0f, 0.12f));
    TweenSystem::instance->Play(pop, scope);
}

// Pays the diamonds of the current statement at once; the flying icons are only for show, and the
// head bar is refreshed when they land.
void InfiniteModeScene::AddDiamon() {
    GameUi::PlayEffect(AudioEffect::Diamond);
    // Running total of this game, handed to the final panel.
    CurrentDiamondCount += CurrentDiamond;
    DataManager::instance->AddDiamond(CurrentDiamond);
    GameHead* head = Head();
    Vec2 end = head ? head->DiamondTarget()->WorldPosition() : Canvas->WorldPosition();
    TweenSystem& tweens = *TweenSystem::instance;
    // CurrentDiamond is also limited by the number of icons, so a larger reward would still be
    // paid in full but fly with fewer icons.
    for (int i = 0; i < CurrentDiamond && i < kDiamondIcons; ++i) {
        Image* icon = DiamondImages[static_cast<size_t>(i)];
        icon->sprite = DiamondSprites[1];
        Node* fly = FlyDiamonds[static_cast<size_t>(i)];
        // The previous flight left the icon at its target, so it is put back on its diamond first.
        fly->SetWorldPosition(icon->GetNode()->WorldPosition());
        fly->SetActive(true);
        tweens.Play(Tween::MoveTo(fly->Handle(), end, kFlySeconds), scope);
    }
    Scheduler::instance->Delay(scope, kFlySeconds, [this] {
        for (Node* fly : FlyDiamonds) {
            fly->SetActive(false);
        }
        if (GameHead* bar = Head()) {
            bar->SetParticleState(true);
            bar->Init();
        }
    });
}

// Draws the next statement right away but shows it only later. In between, currentLevelItem and
// CurrentAnswer already belong to the new statement while the old text is still on screen, so
// AnswerIsClick has to stay false until the sequence ends.
void InfiniteModeScene::RefreshQuestionEvent() {
    if (GameIsOver) {
        return;
    }
    currentLevelItem = manager_->GetCurrentInfiniteLevel(false, CurrentAnswer);
    if (!currentLevelItem) {
        return;
    }
    // Copied into the callback, so the sequence shows the text of this draw.
    std::string tips = currentLevelItem->Tips;
    Node* text = QuestionText->GetNode();
    TweenSystem& tweens = *TweenSystem::instance;
    // A change still running would set the text and open the answers on its own schedule, so it is
    // stopped first.
    tweens.Kill(m_refreshId);
    Sequence next;
    // The text folds to height 0, is swapped while it cannot be seen, and unfolds after the
    // buttons turn neutral. After kNextDelay this takes 0.2 + 0.1 + 0.08 + 0.2 = 0.58 seconds.
    next.AppendInterval(kNextDelay)
        .AppendCallback([this] {
            if (GameHead* head = Head()) {
                head->SetParticleState(false);
            }
        })
        .Append(Tween::ScaleTo(text->Handle(), Vec2{text->scale.x, 0}, kFoldSeconds))
        .AppendCallback([this, tips] { QuestionText->text = tips; })
        .AppendInterval(kFaceDelay)
        .AppendCallback([this] {
            SetFace(0, Face::Neutral);
            SetFace(1, Face::Neutral);
        })
        .AppendInterval(kUnfoldDelay)
        .Append(Tween::ScaleTo(text->Handle(), Vec2{text->scale.x, m_fTextScale}, kFoldSeconds))
        .AppendCallback([this] {
            AnswerTrueObject->GetNode()->SetActive(false);
            AnswerFalseObject->GetNode()->SetActive(false);
            // The reward is rolled before the gate opens, so the lit icons match what AddDiamon
            // will pay for this statement.
            CurrentDiamond = Random::instance->Range(kMinDiamond, kMaxDiamond + 1);
            LightDiamonds();
            AnswerIsClick = true;
        });
    m_refreshId = tweens.Play(next, scope);
}

// With CurrentDiamond at 2, icons 0 and 1 get sprite 0 and the others sprite 1, the one AddDiamon
// also sets once a diamond has flown off.
void InfiniteModeScene::LightDiamonds() {
    for (int i = 0; i < kDiamondIcons; ++i) {
        DiamondImages[static_cast<size_t>(i)]->sprite = DiamondSprites[i < CurrentDiamond ? 0 : 1];
    }
}

void InfiniteModeScene::InitDropCount() {
    const DataManager& data = *DataManager::instance;
    // The skip cannot be owned, so its 0 makes it show the price every time.
    const std::array<int, kDrops> owned{data.PropTime(), data.PropHint(), 0};
    for (size_t i = 0; i < kDrops; ++i) {
        bool stock = owned[i] > 0;
        DropCounts[i]->SetActive(stock);
        DropPrices[i]->SetActive(!stock);
        DropCountTexts[i]->text = std::to_string(owned[i]);
        DropPriceTexts[i]->text = std::to_string(InfiniteManager::GetDropPrice(kDropKinds[i]));
    }
}

// Not held back by AnswerIsClick, so time can also be bought while the statement is changing.
void InfiniteModeScene::OnDropAddTimeButtonCilck() {
    GameUi::LogEvent("limit:click:time");
    GameUi::PlayClick();
    if (manager_->MinusDrop(kDropKinds[0])) {
        if (InfiniteTime* timer = Timer()) {
            timer->DropAddTime();
        }
    }
    InitDropCount();
}

// Counts as a right answer: it scores, extends the streak, pays the diamonds and informs the
// timer, but marks the correct button itself. Nothing happens to the statement when the drop
// cannot be paid.
void InfiniteModeScene::OnDropHintButtonCilck() {
    if (!AnswerIsClick) {
        return;
    }
    GameUi::LogEvent("limit:click:hint");
    GameUi::PlayClick();
    if (manager_->MinusDrop(kDropKinds[1])) {
        AnswerIsClick = false;
        ScoreRight();
        PlayAnswerState(AnswerTrueObject, kTickClip);
        SetFace(CurrentAnswer ? 0 : 1, Face::Right);
        AddDiamon();
        if (InfiniteTime* timer = Timer()) {
            timer->GameRightEvent(ScoreAddNumber);
        }
        RefreshQuestionEvent();
    }
    InitDropCount();
}

// Moves on without score or diamonds. ScoreAddNumber is left alone, so a skip does not break the
// streak.
void InfiniteModeScene::OnDropPassLevelButtonCilck() {
    if (!AnswerIsClick) {
        return;
    }
    GameUi::LogEvent("limit:click:skip");
    GameUi::PlayClick();
    if (manager_->MinusDrop(kDropKinds[2])) {
        AnswerIsClick = false;
        RefreshQuestionEvent();
    }
    InitDropCount();
}

// isAddLife is set before the offer opens, so the second time the clock reports the end, the game
// goes straight to the final panel.
void InfiniteModeScene::TimeOverEvent() {
    GameIsOver = true;
    if (isAddLife) {
        ShowAccountPanel();
        return;
    }
    isAddLife = true;
    if (InfiniteAddLifePanel* panel = GetAddLifePanel()) {
        panel->ShowAddLifePanel();
    }
}

// Resumes the game after the offer: score and diamonds are kept, the streak starts over, and
// clearing GameIsOver lets RefreshQuestionEvent draw again.
void InfiniteModeScene::AddLifeEvent() {
    GameUi::PlayEffect(AudioEffect::InfiniteAddLife);
    GameIsOver = false;
    ScoreAddNumber = 0;
    if (InfiniteTime* timer = Timer()) {
        timer->GameAddLifeEvent();
    }
}

void InfiniteModeScene::ShowAccountPanel() {
    if (InfiniteAccountPanel* panel = GetAccountPanel()) {
        panel->ShowAccountPanel(CurrentScoreCount, CurrentDiamondCount);
    }
}

void InfiniteModeScene::OpenSettings() {
    if (SettingDialog* dialog = CoreDialogs::FindOrCreate<SettingDialog>(*GetNode())) {
        dialog->Show(SettingPlace::Infinite);
    }
}

void InfiniteModeScene::OnPausePlay(int key, EventPayload* param) {
    (void)key;
    InfiniteTime* timer = Timer();
    // Ignored until the entrance has started the clock. A first payload value of 1 is passed on as
    // true, and another value as false.
    if (m_bStarted && timer) {
        timer->TimePauseEvent(PayloadValue<int>(param, 0, 0) == 1);
    }
}

// For a false statement, right gives BtFalse and wrong gives BtTrue.
Button* InfiniteModeScene::AnswerButton(bool right) const {
    return CurrentAnswer == right ? BtTrue : BtFalse;
}

bool InfiniteModeScene::OnKey(const KeyEvent& key) {
    // Without this, holding a key down could buy one drop after another.
    if (key.repeat) {
        return false;
    }
    // Handled before the check for shown dialogs, because Escape has to reach the dialog stack
    // first; only when nothing there takes it does it open the settings.
    if (key.key == Key::Escape) {
        if (DialogStack::Of(*GetNode()).Back()) {
            return true;
        }
        if (GameHead* head = Head()) {
            head->OnClickBtSetting();
            return true;
        }
        return false;
    }
    // Keeps the game keys from answering or spending behind an open dialog.
    if (DialogBase::AnyShown(*GetNode())) {
        return false;
    }
    // The keys call the same methods as the buttons, so the AnswerIsClick gate holds for them too;
    // a key counts as handled even when the gate turns it down.
    switch (key.key) {
        case Key::T:
        case Key::Digit1:
            OnAnswerTrueButtonClick();
            return true;
        case Key::F:
        case Key::Digit2:
            OnAnswerFalseButtonClick();
            return true;
        case Key::E:
            OnDropAddTimeButtonCilck();
            return true;
        case Key::H:
            OnDropHintButtonCilck();
            return true;
        case Key::S:
            OnDropPassLevelButtonCilck();
            return true;
        default:
            return false;
    }
}

InfiniteTime* InfiniteModeScene::Timer() {
    return ScreenPart<InfiniteTime>();
}

GameHead* InfiniteModeScene::Head() {
    return ScreenPart<GameHead>();
}

// Looked up or created on first use and then remembered; a null result is not kept as final, so
// the next call tries again.
InfiniteAddLifePanel* InfiniteModeScene::GetAddLifePanel() {
    if (!m_InfiniteAddLifePanel) {
        m_InfiniteAddLifePanel = CoreDialogs::FindOrCreate<InfiniteAddLifePanel>(*GetNode());
    }
    return m_InfiniteAddLifePanel;
}

InfiniteAccountPanel* InfiniteModeScene::GetAccountPanel() {
    if (!m_InfiniteAccountPanel) {
        m_InfiniteAccountPanel = CoreDialogs::FindOrCreate<InfiniteAccountPanel>(*GetNode());
    }
    return m_InfiniteAccountPanel;
}

}  // namespace manna
