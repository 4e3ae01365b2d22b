/*
 * Drives the play screen: it presents question m_nOrder of the cursor's level and decides what
 * follows each outcome. Start wires the timer, events and head bar, then Show hands the question
 * to the boards. OnAnswer handles the immediate effects of an answer; OnAnswerResult leads to
 * WhenRight or WhenFail, and a timeout goes straight to WhenFail. WhenRight goes to the next
 * question or to FinishLevel, while WhenFail reveals the answer and offers the fail or recovery
 * dialog. Chapter and level are read from DataManager, and the parts found through ScreenPart may
 * be absent, hence the null checks.
 */
#include "game/play/MainManager.h"

#include <algorithm>
#include <vector>

#include "engine/Button.h"
#include "engine/KeyEvent.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutScreen.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "game/content/LevelImageLoader.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/DialogStack.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/FaithGateway.h"
#include "game/core/GameUi.h"
#include "game/core/LanguageManager.h"
#include "game/core/LevelItem.h"
#include "game/core/ReportQuestionDialog.h"
#include "game/core/SdkManager.h"
#include "game/core/TipsFloatDialog.h"
#include "game/play/AnswerBoard.h"
#include "game/play/AnswerItem.h"
#include "game/play/BtProp.h"
#include "game/play/ChapterRewardDialog.h"
#include "game/play/FailDialog.h"
#include "game/play/GameHead.h"
#include "game/play/GuideManager.h"
#include "game/play/LevelAdvance.h"
#include "game/play/LevelCompleteDialog.h"
#include "game/play/NoPropDialog.h"
#include "game/play/PlayEntries.h"
#include "game/play/PropButtons.h"
#include "game/play/QuestionBoard.h"
#include "game/play/RecoveryDialog.h"
#include "game/play/RightDiamond.h"
#include "game/play/ThemeDialog.h"
#include "game/play/TimeCount.h"
#include "game/settings/NetworkPanel.h"
#include "game/settings/SettingDialog.h"
#include "platform/Log.h"

namespace manna {

namespace {

// The boards come first; the prop buttons and the tutorial overlay both wait 0.6, so the overlay
// doesn't start before the buttons are due.
constexpr float kBoardDelay = 0.25f;
constexpr float kPropDelay = 0.6f;
constexpr float kTutorialDelay = 0.6f;
// Chapters after this one send no per-question analytics.
constexpr int kLastLoggedChapter = 15;
constexpr const char* kHomeScene = "Start";
constexpr const char* kChapterTextKey = "level_1";  // "Chapter "

// The per-question analytics of the early chapters: "level:word:c_l_o:right|wrong" and the
// level-achieved event.
void LogAnswer(int c, int l, int o, bool right) {
    // Chapter 15 is still logged, chapter 16 is not.
    if (c > kLastLoggedChapter) {
        return;
    }
    SdkManager& sdk = *SdkManager::instance;
    // Question 1 of level 3 in chapter 2 gives the label "2_3_1" and the event
    // "level:word:2_3_1:right" or ":wrong".
    std::string label = std::to_string(c) + "_" + std::to_string(l) + "_" + std::to_string(o);
    sdk.LogEvent("level:word:" + label + (right ? ":right" : ":wrong"));
    sdk.LogAchieveLevel(l, label, right);
}

// The first value of the payload is the task kind, and the rest depends on it: NormalStart carries
// chapter, level and order, while NormalContinueRight puts 1 for right or 0 for wrong before those
// three.
void SendTaskDone(EventPayload payload) {
    EnumEventSystem::SendEvent(TaskEvent::TaskDone, std::move(payload));
}

}  // namespace

std::unique_ptr<Node> MainManager::Build(std::string& error) {
    return BuildFromLayout<MainManager>(kLayout, error);
}

void MainManager::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, Canvas);
    MANNA_BIND(binder, DialogNode);
    // The button is optional, so FaithButton may stay null and Start tests it.
    binder.BindOptional(FaithButton, "FaithButton");
}

// Wires the screen before it looks for content, and leaves early for the home scene when the
// cursor has no first question. The order below that matters: IsGuide and WillEnterNext are
// settled before Show puts up the question.
void MainManager::Start() {
    m_pauseSub = EnumEventSystem::Subscribe(
        EnumEvent::PlayPause,
        EventListener::Bind(this, &MainManager::OnPausePlay).OwnedBy(scope.Ref()));
    m_guideSub = EnumEventSystem::Subscribe(
        EnumEvent::GuideStep,
        EventListener::Bind(this, &MainManager::OnGuideStep).OwnedBy(scope.Ref()));
    if (TimeCount* timer = ScreenPart<TimeCount>()) {
        timer->onTimeOut = [this] { WhenFail(); };
        // A query instead of a stored flag, so the answer follows the tutorial and the dialogs as
        // they are at the moment of asking.
        timer->isHeld = [this] { return IsGuide || IsCountdownHeld(); };
    }
    if (FaithButton && FaithGateway::instance) {
        FaithButton->onClick = [this] { OnClickFaithButton(); };
    }
    DataManager& data = *DataManager::instance;
    if (!data.GetLevelData(data.CurrentChapter(), data.CurrentLevel(), 1)) {
        // Past the last chapter (or no content): home knows what to say about it.
        Log::Warn("MainManager:Start", "no level " + std::to_string(data.CurrentChapter()) + "_" +
                                           std::to_string(data.CurrentLevel()) +
                                           " to play; going home");
        SceneManager::instance->Load(kHomeScene);
        return;
    }
    // The tutorial runs only in chapter 1 and only until OnGuideStep marks it finished. The value
    // has to stand before Show, since OnQuestionShown and the timer's isHeld read it.
    IsGuide = !data.GuideNormal() && data.CurrentChapter() == 1;
    // The flag only carries the chapter reward's advance to the level-complete dialog of the
    // same visit; one left by a skipped chapter end would give the next recap the wrong level.
    data.WillEnterNext = false;
    if (GameHead* head = ScreenPart<GameHead>()) {
        head->openSettings = [this] { OpenSettings(); };
        head->Init();
        head->Show();
    }
    // The buttons other features put on the screen (daily tasks, online rewards).
    PlayEntries::BuildAll(*Canvas);
    Show(false);
    GameUi::LogEvent("level:open");
    EnumEventSystem::SendEvent(TaskEvent::TaskIconInit, EventPayload{1});
    if (IsGuide) {
        Scheduler::instance->Delay(scope, kTutorialDelay, [this] {
            if (GuideManager* guide = ScreenPart<GuideManager>()) {
                guide->ShowNormal();
            } else {
                Log::Error("MainManager:Start", "no tutorial overlay on this screen");
            }
        });
    }
    if (data.CanPlayBanner()) {
        data.ShowBanner();
    }
}

// Presents the question m_nOrder points to, so callers set the order first. Only the answer board
// is told whether this is a replay.
void MainManager::Show(bool isReplay) {
    if (GameHead* head = ScreenPart<GameHead>()) {
        head->SetLevel();
    }
    if (TimeCount* timer = ScreenPart<TimeCount>()) {
        timer->Show(kBoardDelay);
    }
    if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
        answers->Show(kBoardDelay, m_nOrder, isReplay);
    }
    if (QuestionBoard* question = ScreenPart<QuestionBoard>()) {
        question->Show(kBoardDelay, m_nOrder);
    }
    if (PropButtons* props = ScreenPart<PropButtons>()) {
        props->Show(kPropDelay);
    }
}

void MainManager::WhenRight() {
    DataManager& data = *DataManager::instance;
    // Copied before FinishLevel can move the cursor, so the events name the question that was
    // answered.
    int c = data.CurrentChapter();
    int l = data.CurrentLevel();
    int o = m_nOrder;
    // The stored order only grows within a level: answering question 1 again after question 2
    // leaves it at 2.
    if (data.CurrentOrder() < o) {
        data.SetCurrentOrder(o);
    }
    SendTaskDone({static_cast<int>(TaskKind::NormalStart), c, l, o});
    SendTaskDone({static_cast<int>(TaskKind::NormalContinueRight), 1, c, l, o});
    LogAnswer(c, l, o, true);
    // The level ends where the data ends, not at a fixed count: with three questions,
    // QuestionAt(4) is null after the third and FinishLevel runs.
    if (QuestionAt(o + 1)) {
        m_nOrder = o + 1;
        m_nWrongTimes = 0;
        Show(false);
    } else {
        FinishLevel();
    }
}

// Shared by wrong answers and the timeout. It counts the failure at once, but opens a dialog only
// after the right answer has been shown.
void MainManager::WhenFail() {
    const DataManager& data = *DataManager::instance;
    int c = data.CurrentChapter();
    int l = data.CurrentLevel();
    int o = m_nOrder;
    SendTaskDone({static_cast<int>(TaskKind::NormalContinueRight), 0, c, l, o});
    LogAnswer(c, l, o, false);
    if (QuestionBoard* question = ScreenPart<QuestionBoard>()) {
        question->HideImagePanel();
    }
    // Keeps the count from before this failure for the delayed callback. On question 1 the first
    // failure has w 0 and opens FailDialog with 1, later ones with 2; from question 2 on
    // RecoveryDialog is opened instead.
    int w = m_nWrongTimes;
    ++m_nWrongTimes;
    // Counted across questions, unlike m_nWrongTimes, until ShowInterstitial uses it up.
    ++m_nInstertitialTime;
    RevealRightAnswer([this, w, o] {
        if (o == 1) {
            if (FailDialog* dialog = GetFailDialog()) {
                dialog->Show(w == 0 ? 1 : 2);
            }
        } else if (RecoveryDialog* dialog = GetRecoveryDialog()) {
            dialog->Show();
        }
    });
}

// Shows the right answer and its reference, waits kRightAnswerSeconds for the player to read them,
// then runs the continuation through AfterReport.
void MainManager::RevealRightAnswer(std::function<void()> then) {
    if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
        answers->ShowRightAnswer();
    }
    if (QuestionBoard* question = ScreenPart<QuestionBoard>()) {
        question->ShowReference(Answered());
    }
    Scheduler::instance->Delay(scope, kRightAnswerSeconds,
                               [this, then = std::move(then)] { AfterReport(then); });
}

// Gives an empty value when the cursor and m_nOrder point to no question, so callers need no check
// of their own.
AnsweredQuestion MainManager::Answered() const {
    const LevelItem* item = QuestionAt(m_nOrder);
    if (!item) {
        return {};
    }
    return AnsweredQuestion::Of(*item,
                                LanguageManager::instance->BankFile(LanguageManager::kChapterBank));
}

// Runs the continuation now, or once the report dialog closes if it is open, so that no result
// dialog or new question appears while the player is still reporting this one. The dialog is only
// looked up, never created here.
void MainManager::AfterReport(std::function<void()> then) {
    Node* report = GetNode()->Find(ReportQuestionDialog::kLayout);
    ReportQuestionDialog* dialog = report ? report->Get<ReportQuestionDialog>() : nullptr;
    if (dialog && dialog->IsShown()) {
        dialog->WhenClosed(std::move(then));
    } else {
        then();
    }
}

void MainManager::FinishLevel() {
    DataManager& data = *DataManager::instance;
    SendTaskDone({static_cast<int>(TaskKind::NormalFinishLevel)});
    // Back to zero because the next level starts with no question answered.
    data.SetCurrentOrder(0);
    data.SetPicPieces(data.PicPieces() + 1);
    // The chapter's end is its last level, not a count of pieces: a skipped level adds none.
    if (!LevelAdvance::IsChapterEnd(data)) {
        // Show(true) advances the cursor, so the chapter-end test above must be made before it.
        if (LevelCompleteDialog* dialog = GetLevelCompleteDialog()) {
            dialog->Show(true);
        }
    } else {
        ShowChapterReward(false);
    }
    // The pictures of the level the cursor is on now are fetched ahead.
    if (LevelImageLoader* images = LevelImageLoader::instance) {
        images->PreLoadLevelImages();
    }
}

// Null means the level has no such question, which WhenRight takes as the end of the level.
const LevelItem* MainManager::QuestionAt(int order) const {
    const DataManager& data = *DataManager::instance;
    return data.GetLevelData(data.CurrentChapter(), data.CurrentLevel(), order);
}

// The immediate part of an answer: the countdown stops for right and wrong alike. A wrong answer
// needs nothing more here, since RevealRightAnswer shows its reference later.
void MainManager::OnAnswer(bool right, Vec2 world) {
    if (TimeCount* timer = ScreenPart<TimeCount>()) {
        timer->SetTimeStatus(false);
    }
    if (!right) {
        return;
    }
    // A right answer shows its reference during its own short feedback.
    if (QuestionBoard* question = ScreenPart<QuestionBoard>()) {
        question->ShowReference(Answered());
    }
    GuideManager* guide = ScreenPart<GuideManager>();
    if (guide && guide->IsNormalGuide) {
        // In the tutorial a right answer completes the current step. The stored step number goes
        // out as an event and comes back in OnGuideStep, where 4, for example, closes the
        // answering part and stores 5.
        EnumEventSystem::SendEvent(EnumEvent::GuideStep, DataManager::instance->GuideNormalStep());
    }
    if (RightDiamond* reward = ScreenPart<RightDiamond>()) {
        reward->ShowFaith(world);
        reward->Show(world);
    }
}

// The report dialog may already be open when the result arrives, so both paths wait for it. A
// wrong answer waits again after the reveal, as a report can be opened during that pause too.
void MainManager::OnAnswerResult(bool right) {
    AfterReport([this, right] {
        if (right) {
            WhenRight();
        } else {
            WhenFail();
        }
    });
}

void MainManager::OnQuestionShown(const LevelItem& item) {
    // The hint part of the tutorial starts on the first level's last question.
    const DataManager& data = *DataManager::instance;
    GuideManager* guide = ScreenPart<GuideManager>();
    // Step 7 is stored once the extra-time part is done. At least one hint must be in stock,
    // because the step that follows has the player use one.
    if (IsGuide && guide && data.GuideNormalStep() == 7 && data.PropHint() >= 1 &&
        item.Chapter == 1 && item.Level == 1 && item.Order == 3) {
        guide->ShowNormalStep(7);
    }
}

std::string MainManager::BoardTitle() const {
    // The number is appended directly, so the translated text has to bring its own space.
    return GameUi::TextByKey(kChapterTextKey) +
           std::to_string(DataManager::instance->CurrentChapter());
}

void MainManager::ShowChapterReward(bool afterSkip) {
    if (ChapterRewardDialog* dialog = GetChapterRewardDialog()) {
        dialog->Show(afterSkip);
    }
    SendTaskDone({static_cast<int>(TaskKind::ExtraStart)});
}

// Setting the same order again keeps the wrong count, so a retry is still known as one: fail
// question 1, call SetOrder(1), fail again, and FailDialog opens with 2. A different question
// starts from zero.
void MainManager::SetOrder(int n) {
    if (n != m_nOrder) {
        m_nOrder = n;
        m_nWrongTimes = 0;
    }
}

void MainManager::ShowInterstitial() {
    if (m_nInstertitialTime < kFailuresPerInterstitial) {
        return;
    }
    // Reset before the ad is tried, so when none is shown the next attempt comes only after
    // another kFailuresPerInterstitial failures.
    m_nInstertitialTime = 0;
    DataManager& data = *DataManager::instance;
    // levelCD is shared with the Next button of the level-complete dialog: an ad shown at one
    // place holds back the other while the flag is set.
    if (!data.levelCD && data.ShowAdInterstitial(nullptr, nullptr, kInterstitialPlace)) {
        data.levelCD = true;
    }
}

// Redraws the question and answers in place after a theme change; the order, wrong count and
// countdown are not touched.
void MainManager::RefteshSceneThemeShow() {
    if (QuestionBoard* question = ScreenPart<QuestionBoard>()) {
        question->RefreshQuestionTheme();
    }
    if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
        answers->RefreshAnswerShow();
    }
}

void MainManager::OpenSettings() {
    SettingDialog* dialog = CoreDialogs::FindOrCreate<SettingDialog>(*GetNode());
    if (!dialog) {
        return;
    }
    // Set on each opening, because the dialog may have been created only just now.
    dialog->openTheme = [this] { ThemeDialog::Open(*GetNode()); };
    dialog->Show(SettingPlace::Chapter);
}

void MainManager::FloatTips(const std::string& text) {
    if (TipsFloatDialog* tips = CoreDialogs::FindOrCreate<TipsFloatDialog>(*GetNode())) {
        tips->FloatTip(text);
    }
}

void MainManager::OnClickFaithButton() {
    // Checked again although Start did so, since the gateway may have gone by the time of the tap.
    if (FaithGateway::instance) {
        GameUi::PlayClick();
        FaithGateway::instance->ShowFaithPanel(DialogNode, true);
    }
}

// A payload value of 1 pauses and any other resumes. A pause goes through even while the faith
// screen is open; only the resume is held back.
void MainManager::OnPausePlay(int key, EventPayload* param) {
    (void)key;
    // A resume only lifts the pause: a question answered meanwhile stays answered.
    // The faith screen keeps the countdown stopped while it is open.
    bool pause = PayloadValue<int>(param, 0, 0) == 1;
    if (!pause && FaithGateway::instance && FaithGateway::instance->InFaithPanel()) {
        return;
    }
    if (TimeCount* timer = ScreenPart<TimeCount>()) {
        timer->SetPaused(pause);
    }
}

// Moves the tutorial on. Payloads 1 to 4 name the step just finished, 6 and 8 the step to show,
// and 7 and 9 the use of a prop that ends a part. Leaving a step takes its part out of guide mode
// before the next one enters it. Other numbers, 5 included, do nothing.
void MainManager::OnGuideStep(int key, EventPayload* param) {
    (void)key;
    GuideManager* guide = ScreenPart<GuideManager>();
    if (!guide) {
        return;
    }
    DataManager& data = *DataManager::instance;
    QuestionBoard* question = ScreenPart<QuestionBoard>();
    TimeCount* timer = ScreenPart<TimeCount>();
    AnswerBoard* answers = ScreenPart<AnswerBoard>();
    PropButtons* props = ScreenPart<PropButtons>();
    switch (PayloadValue<int>(param, 0, 0)) {
        case 1:  // welcome -> the question
            guide->ShowNormalStep(2);
            if (question) {
                question->SetInGuide(true);
            }
            break;
        case 2:  // the question -> the countdown
            guide->ShowNormalStep(3);
            if (question) {
                question->SetInGuide(false);
            }
            if (timer) {
                timer->SetInGuide(true);
            }
            break;
        case 3:  // the countdown -> answer it
            guide->ShowNormalStep(4);
            if (timer) {
                timer->SetInGuide(false);
            }
            if (answers) {
                answers->SetInGuide(true);
            }
            break;
        case 4:  // answered right: the answering part is done
            guide->HideSelf();
            if (answers) {
                answers->SetInGuide(false);
            }
            // Only the ends of parts are stored here (5, 7 and 9), not the steps within a part.
            data.SetGuideNormalStep(5);
            break;
        case 6:  // extra time
            guide->ShowNormalStep(6);
            if (props) {
                props->SetTimeInGuide(true);
            }
            break;
        case 7:  // extra time used
            guide->HideSelf();
            // This is the value OnQuestionShown waits for before it starts the hint part.
            data.SetGuideNormalStep(7);
            break;
        case 8:  // the hint
            guide->ShowNormalStep(8);
            if (props) {
                props->SetHitInGuide(true);
            }
            break;
        case 9:  // hint used: the tutorial is finished
            guide->HideSelf();
            data.SetGuideNormalStep(9);
            // Keeps later visits from starting the tutorial, while clearing IsGuide ends it for
            // this one and stops holding the countdown.
            data.SetGuideNormal(true);
            IsGuide = false;
            break;
        default:
            break;
    }
}

bool MainManager::IsCountdownHeld() const {
    // Reads the cached fields instead of calling the getters, which would create the dialogs just
    // to ask. A null field is a dialog not fetched so far and counts as not shown.
    auto shown = [](const DialogBase* dialog) { return dialog && dialog->IsShown(); };
    if (shown(m_dialogFail) || shown(m_dialogRecovery) || shown(m_dialogLevelComplete) ||
        shown(m_dialogChapterReward)) {
        return true;
    }
    // Any other dialog that paused play (settings, themes, offers) holds it too, even when it
    // opened while the countdown was still popping in.
    return DialogBase::AnyHoldsPlay(*GetNode());
}

// Returns true when the key was used. Repeats are dropped first, so a held digit can't answer one
// question after another.
bool MainManager::OnKey(const KeyEvent& key) {
    if (key.repeat) {
        return false;
    }
    // Handled before the dialog check, so Escape also works while a dialog is open.
    if (key.key == Key::Escape) {
        return GameHead::Escape(*GetNode());
    }
    // A dialog takes the keys; the tutorial's overlay lets them reach what its step lifts.
    DialogBase* top = DialogStack::Of(*GetNode()).Top();
    if (top && top != ScreenPart<GuideManager>()) {
        return false;
    }
    AnswerBoard* answers = ScreenPart<AnswerBoard>();
    // Digits count from 1; 0 is no answer key. A digit without a reachable answer ends here and
    // doesn't go on to the prop keys.
    if (DigitOf(key.key) >= 1 && answers) {
        AnswerItem* item = answers->AnswerForKey(key.key);
        if (item && !HiddenByGuide(item->GetNode())) {
            // Goes through the button's own click, so a key and a tap take the same path.
            item->BtSelf->Click();
            return true;
        }
        return false;
    }
    PropButtons* props = ScreenPart<PropButtons>();
    BtProp* prop = nullptr;
    if (props && key.key == Key::H) {
        prop = props->BtPropHint;
    } else if (props && key.key == Key::D) {
        prop = props->BtPropDelete;
    }
    // The prop's handler is called directly, past its button, so visibility and the interactable
    // state have to be tested here.
    if (prop && prop->GetNode()->IsVisible() && prop->BtSelf && prop->BtSelf->interactable &&
        !HiddenByGuide(prop->GetNode())) {
        prop->OnClickBtProp();
        return true;
    }
    return false;
}

// While the overlay is up, only nodes drawn at kGuideDrawOrder or above answer to keys. Without an
// overlay nothing counts as hidden.
bool MainManager::HiddenByGuide(const Node* node) {
    GuideManager* guide = ScreenPart<GuideManager>();
    return guide && guide->IsOverlayShown() && node->drawOrder < AnswerItem::kGuideDrawOrder;
}

// Finds or creates the dialog on first use and remembers it in the given field. The result can be
// null; the field then stays empty and the next call tries again.
template <class T>
T* MainManager::GetDialog(T*& field) {
    if (!field) {
        field = CoreDialogs::FindOrCreate<T>(*GetNode());
    }
    return field;
}

FailDialog* MainManager::GetFailDialog() {
    return GetDialog(m_dialogFail);
}
RecoveryDialog* MainManager::GetRecoveryDialog() {
    return GetDialog(m_dialogRecovery);
}
LevelCompleteDialog* MainManager::GetLevelCompleteDialog() {
    LevelCompleteDialog* dialog = GetDialog(m_dialogLevelComplete);
    // Filled only while empty, so a function set elsewhere is kept, and a gateway that appears
    // later is picked up by the next call. The lambda tests the gateway again, as it runs much
    // later.
    if (dialog && !dialog->countChapterForFaith && FaithGateway::instance) {
        dialog->countChapterForFaith = [] {
            if (FaithGateway::instance) {
                FaithGateway::instance->CountChapter();
            }
        };
    }
    return dialog;
}
ChapterRewardDialog* MainManager::GetChapterRewardDialog() {
    return GetDialog(m_dialogChapterReward);
}
NoPropDialog* MainManager::GetNoPropDialog() {
    return GetDialog(m_dialogNoProp);
}
// For callers outside the screen: null when there is no scene or its root carries no MainManager,
// as on another screen, so the result needs a check.
MainManager* MainManager::OfCurrentScene() {
    Node* scene = SceneManager::instance ? SceneManager::instance->Current() : nullptr;
    return scene ? scene->Get<MainManager>() : nullptr;
}
NetworkPanel* MainManager::GetNetworkPanel() {
    return GetDialog(m_dialogNetwork);
}

}  // namespace manna
