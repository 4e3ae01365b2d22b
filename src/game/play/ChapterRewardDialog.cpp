/*
 * Runs the chapter reward from opening to hand-over. Show moves the progress cursor and resets the
 * choice; a tap on either button leads to FlyDiamonds, directly or through a paid video, which
 * credits the diamonds and starts the flight. AfterFly then waits a moment or shows an
 * interstitial, and OpenLevelComplete hides the dialog and goes on to the recap or, after a skip,
 * the next chapter. Delayed steps carry the opening number they started with, so one left from an
 * earlier opening does nothing.
 */
#include "game/play/ChapterRewardDialog.h"

#include <memory>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Particles.h"
#include "engine/SceneManager.h"
#include "engine/Scheduler.h"
#include "engine/Text.h"
#include "game/core/BreathObject.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/play/LevelAdvance.h"
#include "game/play/LevelCompleteDialog.h"
#include "game/play/MainManager.h"
#include "game/play/TimeCount.h"

namespace manna {

namespace {

constexpr int kBaseReward = 20;
// The entrance is staggered: title, reward group and video button start 0.1 seconds apart.
constexpr float kTitleDelay = 0.05f;
constexpr float kRewardDelay = 0.15f;
constexpr float kVideoDelay = 0.25f;

}  // namespace

void ChapterRewardDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, ImgTitle);
    MANNA_BIND(binder, TipsText);
    MANNA_BIND(binder, m_goldFly);
    MANNA_BIND(binder, BtNo);
    MANNA_BIND(binder, BtVideo);
    MANNA_BIND(binder, ImgDiamond);
    MANNA_BIND(binder, Particle);
    MANNA_BIND(binder, Light);
    MANNA_BIND(binder, TextNo);
    MANNA_BIND(binder, TextReward);
    MANNA_BIND(binder, TextVideoReward);
}

void ChapterRewardDialog::Start() {
    BtNo->onClick = [this] { OnClickBtNoThanks(); };
    BtVideo->onClick = [this] { OnClickBtVideo(); };
}

void ChapterRewardDialog::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    if (IsShown()) {
        Light->rotation += kLightSpeed * dt;
        // At -20 degrees per second a turn takes 18 seconds; wrapping keeps the angle from growing
        // without bound while the dialog stays open.
        if (Light->rotation <= -360.0f) {
            Light->rotation += 360.0f;
        }
    }
}

std::string ChapterRewardDialog::RewardText(const std::string& text, int reward) {
    std::string amount = std::to_string(reward);
    // "20" is looked for first, so a text holding both numbers keeps its "10". With a reward of
    // 20, "Take 10" becomes "Take 20".
    if (text.find("20") != std::string::npos) {
        return GameUi::ReplaceAll(text, "20", amount);
    }
    return GameUi::ReplaceAll(text, "10", amount);
}

void ChapterRewardDialog::Show(bool afterSkip) {
    m_bAfterSkip = afterSkip;
    // The cursor moves before anything is paid, so PlayNextChapter only has to load the scene.
    LevelAdvance::Apply(*DataManager::instance);
    nRewardCount = kBaseReward;
    TipsText->text = RewardText(GameUi::TextByKey(kTipsKey), nRewardCount);
    TextNo->text = RewardText(GameUi::TextByKey(kTakeKey), nRewardCount);
    TextReward->text = "x" + std::to_string(nRewardCount);
    // With the base reward of 20 this reads "x80", the same product that OnClickBtVideo pays.
    TextVideoReward->text = "x" + std::to_string(kVideoFactor * nRewardCount);

    // Outdates callbacks still waiting from the previous opening; the flag and buttons are reset
    // with it because the dialog object is reused.
    ++m_nOpening;
    m_bRewarded = false;
    SetButtonsEnabled(true);
    m_goldFly->GetNode()->SetActive(false);
    if (BreathObject* breath = BtVideo->GetNode()->Get<BreathObject>()) {
        breath->StopBreath();
    }
    ShowPanelEvent();
    // Shown: a diamond change (the header's refresh) keeps the countdown stopped.
    m_diamondSub = EnumEventSystem::Subscribe(
        EnumEvent::Diamond,
        EventListener::Bind(this, &ChapterRewardDialog::OnDiamondChange).OwnedBy(scope.Ref()));

    Node* rewardGroup = ImgDiamond->Parent();
    ScaleItem(ImgTitle, kTitleDelay);
    ScaleItem(rewardGroup, kRewardDelay);
    ScaleItem(BtVideo->GetNode(), kVideoDelay, [this] {
        Particle->Play();
        BtVideo->GetNode()->GetOrAdd<BreathObject>().StartBreath();
    });
    BtNo->GetNode()->SetActive(false);
    After(kNoButtonDelay, [this, opening = m_nOpening] {
        // If the dialog reopens within the second, the old callback holds 1 while the counter is
        // 2, so the button stays hidden for the new opening's full delay.
        if (opening == m_nOpening) {
            BtNo->GetNode()->SetActive(true);
        }
    });
}

void ChapterRewardDialog::OnClickBtNoThanks() {
    // Checked besides the disabled buttons, so a call that arrives during a video or after payment
    // cannot pay.
    if (IsVideoPending() || m_bRewarded) {
        return;
    }
    GameUi::PlayClick();
    SetButtonsEnabled(false);
    FlyDiamonds(nRewardCount, false);
}

void ChapterRewardDialog::OnClickBtVideo() {
    if (IsVideoPending() || m_bRewarded) {
        return;
    }
    GameUi::PlayClick();
    SetButtonsEnabled(false);
    // Not paid (no video, or closed early): the choice is offered again.
    RequestVideo(
        VideoType::Level, [this] { FlyDiamonds(kVideoFactor * nRewardCount, true); },
        [this] { SetButtonsEnabled(true); }, [this] { SetButtonsEnabled(true); });
}

// Closing pays nothing itself. After a skip it must still load the next chapter, as no recap
// follows.
void ChapterRewardDialog::OnClickBtClose() {
    GameUi::PlayClick();
    Hide();
    if (m_bAfterSkip) {
        PlayNextChapter();
    }
}

void ChapterRewardDialog::PlayNextChapter() {
    SceneManager::instance->Load(MainManager::kSceneName);
}

void ChapterRewardDialog::Hide() {
    // Without this, a diamond change after closing would still stop the countdown.
    m_diamondSub.Cancel();
    if (BreathObject* breath = BtVideo->GetNode()->Get<BreathObject>()) {
        breath->StopBreath();
    }
    DialogBase::Hide();
}

void ChapterRewardDialog::FlyDiamonds(int n, bool isVideo) {
    if (m_bRewarded) {
        return;
    }
    // Raised before the balance changes, so a second call returns above and the reward is credited
    // once.
    m_bRewarded = true;
    SetButtonsEnabled(false);
    // Credited before the flight starts; the animation's end only refreshes the header and moves
    // on.
    DataManager::instance->AddDiamond(n);
    m_goldFly->InitFlyGoldShow(ImgDiamond->WorldPosition(), BalanceTarget(), [this, isVideo] {
        RefreshHeader();
        AfterFly(isVideo);
    });
}

void ChapterRewardDialog::AfterFly(bool isVideo) {
    DataManager& data = *DataManager::instance;
    int opening = m_nOpening;
    if (!isVideo && data.IsZDK) {
        // Whichever answer of the interstitial comes first moves on, once.
        auto done = std::make_shared<bool>(false);
        OwnerRef alive = scope.Ref();
        auto closed = [this, alive, done, opening] {
            // The ad may answer after the dialog is gone, so the owner is checked before any
            // member is touched.
            if (*done || !alive.Alive()) {
                return;
            }
            *done = true;
            OpenLevelComplete(opening);
        };
        auto failed = [this, alive, done, opening] {
            if (*done || !alive.Alive()) {
                return;
            }
            *done = true;
            After(kCloseDelay, [this, opening] { OpenLevelComplete(opening); });
        };
        // A false return is handled as a failure; should a callback also arrive, the shared flag
        // makes the later one do nothing.
        if (!data.ShowAdInterstitial(closed, failed, kInterstitialPlace)) {
            failed();
        }
        return;
    }
    After(kCloseDelay, [this, opening] { OpenLevelComplete(opening); });
}

void ChapterRewardDialog::OpenLevelComplete(int opening) {
    if (opening != m_nOpening || !IsShown()) {
        return;  // closed or opened again meanwhile
    }
    Hide();
    if (m_bAfterSkip) {
        PlayNextChapter();
        return;
    }
    LevelCompleteDialog* next = nullptr;
    if (MainManager* screen = ScreenPart<MainManager>()) {
        // On the play screen its own dialog is used; elsewhere one is found or created beside this
        // one.
        next = screen->GetLevelCompleteDialog();
    } else if (Node* parent = GetNode()->Parent()) {
        std::string error;
        next = CoreDialogs::FindOrCreate<LevelCompleteDialog>(*parent, error);
    }
    if (!next) {
        Log::Error("ChapterRewardDialog:OpenLevelComplete", "no level-complete dialog");
        return;
    }
    next->Show(false);
}

void ChapterRewardDialog::OnDiamondChange(int key, EventPayload* param) {
    (void)key;
    (void)param;
    if (TimeCount* timer = ScreenPart<TimeCount>()) {
        timer->SetTimeStatus(false);
    }
}

void ChapterRewardDialog::SetButtonsEnabled(bool on) {
    BtNo->interactable = on;
    BtVideo->interactable = on;
}

}  // namespace manna
