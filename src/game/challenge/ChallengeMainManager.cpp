/*
 * Plays one Challenge game around a status that goes from Waiting to Running to Finished. Start
 * shows the first question and schedules StartClock, after which Update counts down whole seconds.
 * An answer takes three steps: OnAnswer reports it to the manager, OnAnswerShown animates it, and
 * OnAnswerResult moves on to the next question or ends the game. Running out of time, running out
 * of hearts and leaving all end in FinishLevel. The boards get their question through QuestionAt,
 * from a copy that changes only when the next one is shown.
 */
#include "game/challenge/ChallengeMainManager.h"

#include <algorithm>
#include <vector>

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
#include "game/challenge/ChallengeManager.h"
#include "game/challenge/ChallengeResultDialog.h"
#include "game/core/AudioManager.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/DialogStack.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/GameHead.h"
#include "game/play/MainManager.h"
#include "game/play/QuestionBoard.h"
#include "game/play/ThemeDialog.h"
#include "platform/Log.h"

namespace manna {

namespace {

// Seconds until the side buttons and the score panel come in. With 0.4 to move and 0.2 to settle,
// the entrance ends at 2.1.
constexpr float kEntranceAt = 1.5f;
constexpr float kEntranceSeconds = 0.4f;
constexpr float kSettleSeconds = 0.2f;
constexpr float kThemeOffset = 100.0f;
constexpr float kScoreOffset = 200.0f;
constexpr float kPopScale = 1.1f;
// The wait before the hint button pops up again. With the two scale steps after it, the button is
// usable 0.25 + 0.4 + 0.2 = 0.85 seconds after a new question.
constexpr float kPromptPopAt = 0.25f;
constexpr float kWarningFade = 0.2f;
constexpr float kFlyRise = 0.8f;
constexpr Vec2 kFlyTargetOffset{0.4f, 0.0f};
// Growing, waiting and flying take 0.1 + 0.2 + 0.35 = 0.65 seconds, after which the event that
// redraws the total is sent.
constexpr float kFlyGrowSeconds = 0.1f;
constexpr float kFlyWaitSeconds = 0.2f;
constexpr float kFlySeconds = 0.35f;
constexpr float kHeartSwell = 1.3f;
constexpr float kHeartSwellSeconds = 0.2f;
constexpr float kHeartTilt = 20.0f;
constexpr float kHeartDropY = -100.0f;
constexpr float kHeartDropSeconds = 0.4f;
constexpr float kHeartBackSeconds = 0.1f;
// Follows the number of free hints left: with one left the label reads "1/2".
constexpr const char* kPromptSuffix = "/2";

// Has no null test of its own: Start checks the instance before its first call.
ChallengeManager& Manager() {
    return *ChallengeManager::instance;
}

}  // namespace

std::unique_ptr<Node> ChallengeMainManager::Build(std::string& error) {
    return BuildFromLayout<ChallengeMainManager>(kLayout, error);
}

void ChallengeMainManager::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, Canvas);
    MANNA_BIND(binder, DialogNode);
    MANNA_BIND(binder, ImageHeartBg);
    MANNA_BIND(binder, TextHeart);
    MANNA_BIND(binder, LeftHeart);
    MANNA_BIND(binder, RightHeart);
    MANNA_BIND(binder, TextTime);
    MANNA_BIND(binder, BtnTheme);
    MANNA_BIND(binder, BtnPrompt);
    MANNA_BIND(binder, PromptBtnEft);
    MANNA_BIND(binder, TextPrompt);
    MANNA_BIND(binder, TextPromptCost);
    MANNA_BIND(binder, TextFlyScore);
    MANNA_BIND(binder, ImageScoreBg);
    MANNA_BIND(binder, TextScore);
    MANNA_BIND(binder, ImageWarning);
}

void ChallengeMainManager::Start() {
    if (!ChallengeManager::instance || Manager().Mode == ChallengeMode::None) {
        // Only a round started from the Challenge dialog has questions to play.
        Log::Warn("ChallengeMainManager:Start", "no Challenge round is running; going home");
        SceneManager::instance->Load(ChallengeManager::kHomeScene);
        return;
    }
    m_gameStatus = GameStatus::Waiting;
    m_oneTime = 0;
    LeftHeart->SetActive(false);
    RightHeart->SetActive(false);
    BtnTheme->onClick = [this] { OnClickBtnTheme(); };
    BtnPrompt->onClick = [this] { OnClickProp(); };
    if (Image* face = BtnPrompt->GetNode()->Get<Image>()) {
        m_promptSprite = face->sprite;
    }
    m_heartSub = EnumEventSystem::Subscribe(
        EnumEvent::ChallengeHeart,
        EventListener::Bind(this, &ChallengeMainManager::OnHeartOrScoreChange)
            .OwnedBy(scope.Ref()));
    m_scoreSub = EnumEventSystem::Subscribe(
        EnumEvent::ChallengeScore,
        EventListener::Bind(this, &ChallengeMainManager::OnHeartOrScoreChange)
            .OwnedBy(scope.Ref()));
    AudioManager::instance->PlayBackgroundMusicInCE();

    ImageWarning->SetActive(false);
    TextFlyScore->GetNode()->SetActive(false);
    PromptBtnEft->SetActive(false);
    TextPrompt->GetNode()->SetActive(false);
    TextPromptCost->GetNode()->SetActive(false);
    TextTime->text.clear();
    TextHeart->text = std::to_string(Manager().Keys().CurrentHeart());
    TextScore->text = GameUi::TextByKey("challenge_hud_score") + "0";
    // Off during the entrance, whose last step turns it on if there are hints.
    SetPromptButton(false);

    if (GameHead* head = ScreenPart<GameHead>()) {
        head->settingEventName = "challenge:click:back";
        // The bar's settings action is replaced: here it ends the game through OnBack.
        head->openSettings = [this] { OnBack(); };
        // The question board names the Challenge; the bar keeps no level label here.
        if (Node* level = head->TextLevel->GetNode()->Parent()) {
            level->SetActive(false);
        }
        head->Init();
        head->Show();
    }
    // Both are set before the boards are shown, because QuestionAt gives out the item only for an
    // order equal to m_nOrder.
    m_shownItem = Manager().CurrentLevelItem;
    m_nOrder = Manager().QuesIndex;
    if (QuestionBoard* question = ScreenPart<QuestionBoard>()) {
        // A game has no fixed number of questions to count.
        question->TextOrder->GetNode()->SetActive(false);
        question->Show(kBoardDelay, m_nOrder);
    }
    if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
        answers->Show(kFirstAnswersDelay, m_nOrder, false);
    }
    Entrance();
    // The status stays Waiting until this fires, so the lead-in costs no playing time and OnBack
    // does nothing during it.
    Scheduler::instance->Delay(scope, kLeadInSeconds, [this] { StartClock(); });
}

void ChallengeMainManager::Entrance() {
    TweenSystem& tweens = *TweenSystem::instance;
    Node* theme = BtnTheme->GetNode();
    Node* prompt = BtnPrompt->GetNode();
    // The home positions are read before the nodes are moved out, as the tweens need them to come
    // back. A theme button at x = 150 starts at 50 and slides right, while the score panel starts
    // 200 to the right of its place.
    Vec2 themeHome = theme->position;
    ImageScoreBgPos = ImageScoreBg->position;
    theme->position = themeHome - Vec2{kThemeOffset, 0};
    ImageScoreBg->position = ImageScoreBgPos + Vec2{kScoreOffset, 0};
    prompt->scale = {0, 0};
    Sequence in;
    in.Insert(kEntranceAt, Tween::LocalMoveTo(theme->Handle(), themeHome, kEntranceSeconds))
        .Insert(kEntranceAt,
                Tween::LocalMoveTo(ImageScoreBg->Handle(), ImageScoreBgPos, kEntranceSeconds))
        .Insert(kEntranceAt, Tween::ScaleTo(prompt->Handle(), kPopScale, kEntranceSeconds))
        .Insert(kEntranceAt + kEntranceSeconds,
                Tween::ScaleTo(prompt->Handle(), 1.0f, kSettleSeconds).SetEase(Ease::InOutCubic))
        .AppendCallback([this] {
            // Without hints the button stays off and gets no label.
            if (Manager().Keys().PromptCount() > 0) {
                SetPromptButton(true);
                ShowPromptLabel();
            }
        });
    tweens.Play(in, scope);
}

void ChallengeMainManager::StartClock() {
    ChallengeManager& manager = Manager();
    m_cdTime = ChallengeManager::COUNTDOWN_INIT;
    // The round closes at its time, whatever is left of the game's clock.
    int close = manager.status == ChallengeStatus::FIRST_ING  ? ChallengeManager::kFirstClose
                : manager.status == ChallengeStatus::NEXT_ING ? ChallengeManager::kNextClose
                                                              : -1;
    // With 30 seconds left to the close and a longer COUNTDOWN_INIT, the clock starts at 30. A
    // closing time already past gives 0, and a close of -1, for any other status, keeps the full
    // time.
    if (close >= 0) {
        m_cdTime = std::min(m_cdTime, std::max(manager.SecondsUntil(close), 0));
    }
    TextTime->text = ChallengeManager::FormatToTime(m_cdTime);
    m_gameStatus = GameStatus::Running;
    // Ended here, because Update would first take off a second and show a time below zero.
    if (m_cdTime <= 0) {
        FinishLevel();
    }
}

void ChallengeMainManager::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    if (m_gameStatus != GameStatus::Running) {
        return;
    }
    m_oneTime += dt;
    if (m_oneTime < 1.0f) {
        return;
    }
    // The excess carries into the next second, so the clock keeps pace with the wall clock
    // and a game capped at the round's closing time ends on it.
    m_oneTime -= 1.0f;
    // One call takes off one second at most: if m_oneTime reaches 2.5, the clock drops by 1 and
    // 1.5 is kept for the following frames.
    --m_cdTime;
    TextTime->text = ChallengeManager::FormatToTime(m_cdTime);
    // The clock goes down in steps of one, so the equality holds on a single tick and the flash
    // runs once.
    if (m_cdTime == kWarningSecond) {
        FlashWarning();
    }
    if (m_cdTime <= 0) {
        FinishLevel();
    }
}

void ChallengeMainManager::FlashWarning() {
    // Starts invisible, so the first step fades in. Four steps of 0.2 seconds make two blinks in
    // 0.8 seconds, and the last one leaves the image active but at alpha 0.
    ImageWarning->alpha = 0;
    ImageWarning->SetActive(true);
    Sequence flash;
    for (float alpha : {1.0f, 0.0f, 1.0f, 0.0f}) {
        flash.Append(Tween::FadeTo(ImageWarning->Handle(), alpha, kWarningFade));
    }
    TweenSystem::instance->Play(flash, scope);
}

// The pointer leads to a member that Show() overwrites, so its contents hold for the current
// question only.
const LevelItem* ChallengeMainManager::QuestionAt(int order) const {
    return order == m_nOrder ? &m_shownItem : nullptr;
}

std::string ChallengeMainManager::BoardTitle() const {
    return GameUi::TextByKey("challenge_title");
}

void ChallengeMainManager::OnAnswer(bool right, Vec2 world) {
    // Blocks hints from the moment of the answer; Show allows them again once the next question's
    // button has popped up.
    PromptEnabled = false;
    // Kept for OnAnswerShown, which gets no position but starts the score's flight from here.
    m_answerWorld = world;
    // The manager is told before any animation, because WhenResult reads the hearts from it and
    // Show the next question. The score and heart texts wait for the events sent by the
    // animations.
    if (right) {
        Manager().WhenRight();
    } else {
        Manager().WhenFail();
    }
}

void ChallengeMainManager::OnAnswerShown(bool right) {
    if (right) {
        ShowScoreAnimation(m_answerWorld);
    } else {
        HeartBroken();
    }
}

void ChallengeMainManager::OnAnswerResult(bool right) {
    WhenResult(right);
}

void ChallengeMainManager::WhenResult(bool isRight) {
    // Time can run out between the answer and this call. The game has then ended and no further
    // question may be shown.
    if (m_gameStatus == GameStatus::Finished) {
        return;
    }
    SetPromptButton(false);
    if (isRight) {
        Show();
        return;
    }
    // Decided before the wait and captured. Even with 0 hearts the right answer is shown first,
    // and the game ends after the delay.
    bool goOn = Manager().Keys().CurrentHeart() > 0;
    if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
        answers->ShowRightAnswer();
    }
    Scheduler::instance->Delay(scope, MainManager::kRightAnswerSeconds, [this, goOn] {
        // Tested again, because the clock goes on during the wait and may have ended the game.
        if (m_gameStatus == GameStatus::Finished) {
            return;
        }
        if (goOn) {
            Show();
        } else {
            FinishLevel();
        }
    });
}

void ChallengeMainManager::Show() {
    if (m_gameStatus == GameStatus::Finished) {
        return;
    }
    // The copy is renewed only here, together with its order, so the boards keep the old question
    // until they are shown again.
    m_shownItem = Manager().CurrentLevelItem;
    m_nOrder = Manager().QuesIndex;
    if (QuestionBoard* question = ScreenPart<QuestionBoard>()) {
        question->Show(kBoardDelay, m_nOrder);
    }
    if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
        answers->Show(kBoardDelay, m_nOrder, false);
    }
    TextPrompt->GetNode()->SetActive(false);
    TextPromptCost->GetNode()->SetActive(false);
    // WhenResult has already turned the button off, so returning here leaves it off with both
    // labels hidden.
    if (Manager().Keys().PromptCount() <= 0) {
        return;
    }
    Node* prompt = BtnPrompt->GetNode();
    prompt->scale = {0, 0};
    Sequence pop;
    pop.AppendInterval(kPromptPopAt)
        .Append(Tween::ScaleTo(prompt->Handle(), kPopScale, kEntranceSeconds))
        .Append(Tween::ScaleTo(prompt->Handle(), 1.0f, kSettleSeconds).SetEase(Ease::InOutCubic))
        .AppendCallback([this] {
            // OnClickProp tests this flag, while interactable belongs to the button; both are set
            // only when the pop has ended.
            PromptEnabled = true;
            SetPromptButton(true);
            ShowPromptLabel();
        });
    TweenSystem::instance->Play(pop, scope);
}

// Shows exactly one of the two labels: the free count while it is above 0, otherwise the cost.
void ChallengeMainManager::ShowPromptLabel() {
    int free = Manager().Keys().PromptFree();
    TextPrompt->GetNode()->SetActive(free > 0);
    TextPromptCost->GetNode()->SetActive(free <= 0);
    if (free > 0) {
        TextPrompt->text = std::to_string(free) + kPromptSuffix;
    }
}

void ChallengeMainManager::SetPromptButton(bool on) {
    BtnPrompt->interactable = on;
}

void ChallengeMainManager::ShowScoreAnimation(Vec2 world) {
    Node* fly = TextFlyScore->GetNode();
    fly->SetActive(true);
    fly->SetWorldPosition({world.x, world.y + kFlyRise});
    fly->scale = {0, 0};
    Vec2 target = TextScore->GetNode()->WorldPosition() + kFlyTargetOffset;
    // An answer to the right of the world's centre bends the path through x = 1.3; any other,
    // including x = 0, sends it through the origin.
    Vec2 bend = world.x > 0 ? Vec2{1.3f, 0.0f} : Vec2{0.0f, 0.0f};
    Sequence flight;
    flight.Append(Tween::ScaleTo(fly->Handle(), 1.0f, kFlyGrowSeconds))
        .AppendInterval(kFlyWaitSeconds)
        .Append(Tween::PathThrough(fly->Handle(), {bend, target}, kFlySeconds))
        .AppendCallback([this] {
            TextFlyScore->GetNode()->SetActive(false);
            EnumEventSystem::SendEvent(EnumEvent::ChallengeScore);
        });
    TweenSystem::instance->Play(flight, scope);
}

void ChallengeMainManager::HeartBroken() {
    TweenSystem& tweens = *TweenSystem::instance;
    LeftHeart->SetActive(true);
    RightHeart->SetActive(true);
    NodeHandle left = LeftHeart->Handle();
    NodeHandle right = RightHeart->Handle();
    // Played on its own, beside the sequence below. It reaches full size at 0.2 seconds, just
    // before the event at 0.22 changes the number.
    tweens.Play(Tween::ScaleTo(ImageHeartBg->Handle(), kHeartSwell, kHeartSwellSeconds), scope);
    Sequence broken;
    broken.Insert(0.05f, Tween::RotateTo(left, kHeartTilt, 0.2f))
        .Insert(0.05f, Tween::RotateTo(right, -kHeartTilt, 0.2f))
        .InsertCallback(0.22f, [] { EnumEventSystem::SendEvent(EnumEvent::ChallengeHeart); })
        .Insert(0.25f, Tween::LocalMoveTo(left, {kLeftHeartPos.x, kHeartDropY}, kHeartDropSeconds))
        .Insert(0.25f,
                Tween::LocalMoveTo(right, {kRightHeartPos.x, kHeartDropY}, kHeartDropSeconds))
        .Insert(0.25f, Tween::ScaleTo(left, 0.0f, kHeartDropSeconds))
        .Insert(0.25f, Tween::ScaleTo(right, 0.0f, kHeartDropSeconds))
        .AppendCallback([this] {
            TweenSystem::instance->Play(
                Tween::ScaleTo(ImageHeartBg->Handle(), 1.0f, kHeartBackSeconds), scope);
            // Runs when the last tweens end, at 0.25 + 0.4 = 0.65 seconds. The halves are hidden
            // and put back in place, upright and at full size; otherwise the next lost heart would
            // begin with them at scale 0 and y = -100.
            for (auto [half, pos] :
                 {std::pair{LeftHeart, kLeftHeartPos}, std::pair{RightHeart, kRightHeartPos}}) {
                half->SetActive(false);
                half->scale = {1, 1};
                half->rotation = 0;
                half->position = pos;
            }
        });
    tweens.Play(broken, scope);
}

void ChallengeMainManager::OnClickProp() {
    if (m_gameStatus != GameStatus::Running || !PromptEnabled || PromptClicked) {
        return;
    }
    // Held until the answer board calls back, so a second tap can't use another hint meanwhile.
    // Each way out after this line has to release it, or the button would stop responding.
    PromptClicked = true;
    GameUi::PlayClick();
    GameUi::LogEvent("challenge:click:prompt");
    PromptBtnEft->SetActive(true);
    Scheduler::instance->Delay(scope, kPromptEffectSeconds,
                               [this] { PromptBtnEft->SetActive(false); });
    ChallengeStore& keys = Manager().Keys();
    int count = keys.PromptCount();
    if (count <= 0) {
        // Nothing left to use in this game; the button is already off.
        PromptClicked = false;
        return;
    }
    // Free hints are part of PromptCount. With a count of 3 and 1 free, this use leaves 2 and 0,
    // and the next one costs diamonds.
    if (keys.PromptFree() > 0) {
        keys.SetPromptFree(keys.PromptFree() - 1);
    } else {
        DataManager& data = *DataManager::instance;
        // Tested before paying, so the balance can't go below zero; the hint isn't used up either.
        if (data.Diamond() < ChallengeManager::PROMPT_COST_INIT) {
            PromptClicked = false;
            return;
        }
        data.AddDiamond(-ChallengeManager::PROMPT_COST_INIT);
        if (GameHead* head = ScreenPart<GameHead>()) {
            head->Init();
        }
    }
    // count is the number before this use, so 1 means the last hint is being taken.
    if (count == 1) {
        SetPromptButton(false);
        if (Image* face = BtnPrompt->GetNode()->Get<Image>()) {
            face->sprite = PromptDisabledSprite;
        }
    }
    keys.SetPromptCount(count - 1);
    // A free label that is showing stays, even at "0/2"; ShowPromptLabel switches to the cost with
    // the next question.
    if (TextPrompt->GetNode()->IsActiveSelf()) {
        TextPrompt->text = std::to_string(keys.PromptFree()) + kPromptSuffix;
    } else {
        TextPromptCost->GetNode()->SetActive(true);
    }
    if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
        answers->HintInChallenge([this] { PromptClicked = false; });
    } else {
        PromptClicked = false;
    }
}

void ChallengeMainManager::OnClickBtnTheme() {
    GameUi::PlayClick();
    ThemeDialog::Open(*GetNode());
}

void ChallengeMainManager::RefteshSceneThemeShow() {
    if (QuestionBoard* question = ScreenPart<QuestionBoard>()) {
        question->RefreshQuestionTheme();
    }
    if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
        answers->RefreshAnswerShow();
    }
}

void ChallengeMainManager::OnBack() {
    // Leaving is ignored during the lead-in. After it, going back is an ordinary end of the game,
    // with the result dialog.
    if (!IsWaiting()) {
        FinishLevel();
    }
}

void ChallengeMainManager::FinishLevel() {
    // The clock, the last heart and the back button can each lead here; the first one ends the
    // game and later calls do nothing.
    if (m_gameStatus == GameStatus::Finished) {
        return;
    }
    // Set before the dialog is shown: it stops Update and makes the delayed steps of WhenResult
    // return early.
    m_gameStatus = GameStatus::Finished;
    // Marks the round as over; with Mode at None, this scene's Start would go straight home.
    Manager().Mode = ChallengeMode::None;
    SetPromptButton(false);
    if (ChallengeResultDialog* dialog = GetResultDialog()) {
        dialog->Show();
    }
}

ChallengeResultDialog* ChallengeMainManager::GetResultDialog() {
    if (!m_dialogResult) {
        m_dialogResult = CoreDialogs::FindOrCreate<ChallengeResultDialog>(*GetNode());
    }
    return m_dialogResult;
}

void ChallengeMainManager::OnHeartOrScoreChange(int key, EventPayload* param) {
    (void)param;
    const ChallengeStore& keys = Manager().Keys();
    // One handler serves both subscriptions, so the key picks the text to redraw. The value comes
    // from the store, not from the event.
    if (key == static_cast<int>(EnumEvent::ChallengeScore)) {
        TextScore->text =
            GameUi::TextByKey("challenge_hud_score") + std::to_string(keys.CurrentScore());
    } else {
        TextHeart->text = std::to_string(keys.CurrentHeart());
    }
}

bool ChallengeMainManager::OnKey(const KeyEvent& key) {
    // A key held down counts once, so it can't answer several questions in a row.
    if (key.repeat) {
        return false;
    }
    // Comes before the dialog test, so Escape still reaches GameHead while a dialog is open; other
    // keys are ignored then.
    if (key.key == Key::Escape) {
        return GameHead::Escape(*GetNode());
    }
    if (DialogBase::AnyShown(*GetNode())) {
        return false;
    }
    AnswerBoard* answers = ScreenPart<AnswerBoard>();
    if (AnswerItem* item = answers ? answers->AnswerForKey(key.key) : nullptr) {
        // Goes through the button's own click, so the key takes the same way as a tap.
        item->BtSelf->Click();
        return true;
    }
    // OnClickProp is called directly, past the button, so the button's visibility and state are
    // tested here.
    if (key.key == Key::P && BtnPrompt->GetNode()->IsVisible() && BtnPrompt->interactable) {
        OnClickProp();
        return true;
    }
    return false;
}

}  // namespace manna
