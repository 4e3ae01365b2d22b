/*
 * Redraws both round rows from the manager's status at each refresh, so the dialog keeps no phase
 * of its own. Bind fills the widget pointers, Start hooks up the buttons, Show subscribes to
 * events and refreshes, and Hide cancels the subscriptions. A tap on Play passes the heart count
 * and the stored score before the manager starts the game; that score also marks the round as
 * spent. The three effect nodes are flipped by an event which the dialog sends on opening the
 * rules or the ranking.
 */
#include "game/challenge/ChallengeDialog.h"

#include <optional>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/challenge/ChallengeInfoDialog.h"
#include "game/challenge/ChallengeManager.h"
#include "game/challenge/ChallengeRankDialog.h"
#include "game/core/CoreDialogs.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/TipsFloatDialog.h"
#include "platform/Clock.h"
#include "platform/DateText.h"

namespace manna {

namespace {

std::string HeartLabel(int hearts) {
    return "X" + std::to_string(hearts);
}

}  // namespace

void ChallengeDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, RemainText1);
    MANNA_BIND(binder, PlayButton1);
    MANNA_BIND(binder, SoonButton1);
    MANNA_BIND(binder, RemainText2);
    MANNA_BIND(binder, PlayButton2);
    MANNA_BIND(binder, SoonButton2);
    MANNA_BIND(binder, HeartText);
    MANNA_BIND(binder, HeartAddText);
    MANNA_BIND(binder, EftGO1);
    MANNA_BIND(binder, EftGO2);
    MANNA_BIND(binder, EftGO3);
    MANNA_BIND(binder, BtClose);
    MANNA_BIND(binder, BtInfo);
    MANNA_BIND(binder, BtMore);
    MANNA_BIND(binder, BtRank);
}

void ChallengeDialog::Start() {
    // The label's resting place, read before a tween can move it. OnClickMore starts each rise
    // from here, so repeated videos don't push the label up by another 32 each time.
    HeartAddTextLocalPos = HeartAddText->GetNode()->position;
    BtClose->onClick = [this] { OnClickClose(); };
    BtInfo->onClick = [this] { OnClickInfo(); };
    BtMore->onClick = [this] { OnClickMore(); };
    BtRank->onClick = [this] { OnClickRank(); };
    SoonButton1->onClick = [this] { OnClickSoon(); };
    SoonButton2->onClick = [this] { OnClickSoon(); };
    PlayButton1->onClick = [this] { OnClickPlay1(); };
    PlayButton2->onClick = [this] { OnClickPlay2(); };
}

void ChallengeDialog::Show(bool isBack) {
    // Paired with the Cancel calls in Hide: the three subscriptions last from one showing to its
    // hiding.
    m_heartSub = EnumEventSystem::Subscribe(
        EnumEvent::ChallengeHeart,
        EventListener::Bind(this, &ChallengeDialog::OnHeart).OwnedBy(scope.Ref()));
    m_eftSub = EnumEventSystem::Subscribe(
        EnumEvent::ChallengeDailogEft,
        EventListener::Bind(this, &ChallengeDialog::OnEffects).OwnedBy(scope.Ref()));
    // The home screen tells its dialogs when the app comes back from the background.
    m_resumeSub = EnumEventSystem::Subscribe(
        EnumEvent::PlayPause,
        EventListener::Bind(this, &ChallengeDialog::OnResume).OwnedBy(scope.Ref()));
    cdTime = 0;
    RefreshUI();
    if (isBack) {
        Open();
        // ShowRank also sends the effects event. The dialog is already subscribed by now, so its
        // effects flip on this path too.
        ShowRank();
    } else {
        ShowPanelEvent();
    }
}

void ChallengeDialog::Hide() {
    m_heartSub.Cancel();
    m_eftSub.Cancel();
    m_resumeSub.Cancel();
    DialogBase::Hide();
}

void ChallengeDialog::RefreshUI() {
    ChallengeManager& manager = *ChallengeManager::instance;
    ChallengeStore& keys = manager.Keys();
    // Both checks come before anything is read from the store, so the hearts, scores and phase
    // used below are those after a reset.
    manager.CheckStatus();
    manager.CheckReset();
    // The date this refresh was made for. Update compares it with the clock to notice midnight.
    keys.SetDialogResetCycle(DateText::Format(manager.GetClock().Now().Date()));
    HeartAddText->GetNode()->SetActive(false);
    HeartText->text = HeartLabel(keys.CurrentHeart());
    RemainText1->text.clear();
    RemainText2->text.clear();
    // Both rows start out closed and the switch opens at most one, so a status outside its four
    // cases leaves both on Soon without a countdown.
    PlayButton1->GetNode()->SetActive(false);
    PlayButton2->GetNode()->SetActive(false);
    SoonButton1->GetNode()->SetActive(true);
    SoonButton2->GetNode()->SetActive(true);
    auto open = [](Text* remain, Button* play, Button* soon, int score) {
        remain->text = GameUi::TextByKey("challenge_going");
        soon->GetNode()->SetActive(false);
        play->GetNode()->SetActive(true);
        // A round played today stays closed for as long as the dialog lives.
        if (score >= 0) {
            // A score of 0 is enough: Play stores 0 as the game starts, so a round left early is
            // closed as well.
            play->interactable = false;
        }
    };
    switch (manager.status) {
        case ChallengeStatus::FIRST_WILL:
            // Worked out from the clock at each refresh, not counted down, so a late refresh still
            // shows the right time.
            RemainText1->text =
                ChallengeManager::FormatToTime(manager.SecondsUntil(ChallengeManager::kFirstOpen));
            break;
        case ChallengeStatus::FIRST_ING:
            open(RemainText1, PlayButton1, SoonButton1, keys.CurrentFirst());
            break;
        case ChallengeStatus::NEXT_WILL:
            RemainText2->text =
                ChallengeManager::FormatToTime(manager.SecondsUntil(ChallengeManager::kNextOpen));
            break;
        case ChallengeStatus::NEXT_ING:
            open(RemainText2, PlayButton2, SoonButton2, keys.CurrentNext());
            break;
        default:
            break;
    }
}

void ChallengeDialog::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    if (!IsShown() || !ChallengeManager::instance) {
        return;
    }
    const ChallengeManager& manager = *ChallengeManager::instance;
    std::optional<DateTime> shown = DateText::Parse(manager.Keys().DialogResetCycle());
    // A date that can't be parsed counts as a date change; the refresh writes a new one, so the
    // next frame compares normally. Only a later date triggers this, not a clock set back.
    if (!shown || manager.GetClock().Now().Date() > shown->Date()) {
        // Midnight while open: the day's ranking is no longer today's.
        if (RankDialog && RankDialog->IsShown()) {
            RankDialog->HideSelf();
        }
        cdTime = 0;
        RefreshUI();
        return;
    }
    cdTime += dt;
    if (cdTime >= kRefreshSeconds) {
        RefreshUI();
        // The excess over a second is dropped here. The texts come from the clock, so this only
        // shifts when they are redrawn.
        cdTime = 0;
    }
}

// Tests the hearts first, then whether the round was played. Either refusal returns before the
// store is changed, but only the missing heart is explained to the player.
void ChallengeDialog::Play(bool first) {
    GameUi::PlayClick();
    GameUi::LogEvent(first ? "challenge:click:first" : "challenge:click:next");
    ChallengeManager& manager = *ChallengeManager::instance;
    ChallengeStore& keys = manager.Keys();
    if (keys.CurrentHeart() < 1) {
        FloatTips(GameUi::TextByKey("challenge_noheart"));
        return;
    }
    int score = first ? keys.CurrentFirst() : keys.CurrentNext();
    if (score != ChallengeStore::kNotPlayed) {
        return;
    }
    // The round counts as played from here, even when the game is left early.
    if (first) {
        keys.SetCurrentFirst(0);
    } else {
        keys.SetCurrentNext(0);
    }
    manager.PlayGame(first ? ChallengeMode::First : ChallengeMode::Next);
    // If Mode is still None no game is under way, and the dialog stays open.
    if (manager.Mode != ChallengeMode::None) {
        // Closed at once: a refresh before the scene changes would end the game's Mode.
        Hide();
    }
}

void ChallengeDialog::OnClickPlay1() {
    Play(true);
}

void ChallengeDialog::OnClickPlay2() {
    Play(false);
}

void ChallengeDialog::OnClickSoon() {
    GameUi::PlayClick();
    FloatTips(GameUi::TextByKey("challenge_soon"));
}

void ChallengeDialog::OnClickMore() {
    GameUi::PlayClick();
    RequestVideo(VideoType::Challenge, [this] {
        GameUi::PlayEffect(AudioEffect::Diamond);
        // The heart is added before the animation, so it doesn't depend on the tween reaching its
        // end. The event sent there makes OnHeart redraw the count; a timed refresh in between
        // redraws it sooner and hides the label.
        ChallengeManager::instance->AddHeart();
        Node* plus = HeartAddText->GetNode();
        plus->position = HeartAddTextLocalPos;
        plus->SetActive(true);
        Sequence rise;
        rise
            .Append(Tween::LocalMoveTo(
                plus->Handle(), HeartAddTextLocalPos + Vec2{0, kHeartAddRise}, kHeartAddSeconds))
            .AppendCallback([plus = plus->Handle()] {
                // Looked up through the handle, because the node may be gone by the time the rise
                // ends.
                if (Node* node = plus.Get()) {
                    node->SetActive(false);
                }
                EnumEventSystem::SendEvent(EnumEvent::ChallengeHeart);
            });
        TweenSystem::instance->Play(rise, scope);
    });
}

void ChallengeDialog::OnClickInfo() {
    GameUi::PlayClick();
    // Looked up or created on the first tap, then kept. If that gives null, no event is sent
    // either, so the effects stay as they are.
    if (!InfoDialog) {
        InfoDialog = CoreDialogs::FindOrCreate<ChallengeInfoDialog>(*GetNode()->Root());
    }
    if (InfoDialog) {
        InfoDialog->Show();
        EnumEventSystem::SendEvent(EnumEvent::ChallengeDailogEft);
    }
}

void ChallengeDialog::OnClickRank() {
    GameUi::PlayClick();
    ShowRank();
}

void ChallengeDialog::ShowRank() {
    if (!RankDialog) {
        RankDialog = CoreDialogs::FindOrCreate<ChallengeRankDialog>(*GetNode()->Root());
    }
    if (RankDialog) {
        RankDialog->Show();
        EnumEventSystem::SendEvent(EnumEvent::ChallengeDailogEft);
    }
}

void ChallengeDialog::OnClickClose() {
    GameUi::PlayClick();
    Hide();
}

void ChallengeDialog::FloatTips(const std::string& text) {
    if (TipsFloatDialog* tips = CoreDialogs::FindOrCreate<TipsFloatDialog>(*GetNode()->Root())) {
        tips->FloatTip(text);
    }
}

void ChallengeDialog::OnHeart(int key, EventPayload* param) {
    (void)key;
    (void)param;
    HeartText->text = HeartLabel(ChallengeManager::instance->Keys().CurrentHeart());
}

void ChallengeDialog::OnResume(int key, EventPayload* param) {
    (void)key;
    (void)param;
    if (IsShown()) {
        // A pause can run past a round's opening or midnight, so the phase is recomputed now
        // instead of at the next timed refresh.
        RefreshUI();
    }
}

void ChallengeDialog::OnEffects(int key, EventPayload* param) {
    (void)key;
    (void)param;
    // This is a toggle, so an even number of events leaves the effects as they were. The rules
    // dialog makes such a pair: one event when it opens, one from its close button.
    for (Node* eft : {EftGO1, EftGO2, EftGO3}) {
        eft->SetActive(!eft->IsActiveSelf());
    }
}

}  // namespace manna
