#include "game/play/PropButtons.h"

#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/ads/FreeDiamondDialog.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/FaithGateway.h"
#include "game/core/GameUi.h"
#include "game/core/GoodsInfo.h"
#include "game/core/PropType.h"
#include "game/core/RewardDialog.h"
#include "game/play/BtProp.h"
#include "game/play/GuideManager.h"
#include "game/play/GuideRate.h"
#include "game/play/MainManager.h"
#include "game/play/ThemeDialog.h"
#include "platform/Log.h"

namespace manna {

namespace {

constexpr int kGuideDrawOrder = 20;
constexpr int kDrawOrder = 1;
// The rate prompt is checked this long after the buttons start sliding in.
constexpr float kRateCheckDelay = 0.3f;

// Attaches a BtProp of the type to the button node `name` and binds its badges.
void BindProp(LayoutBinder& binder, BtProp*& field, const char* name, PropType type) {
    Node* node = nullptr;
    binder.Bind(node, name);
    field = nullptr;
    if (!node) {
        return;
    }
    field = &node->GetOrAdd<BtProp>();
    field->m_type = static_cast<int>(type);
    field->Bind(binder);
}

}  // namespace

void PropButtons::Bind(LayoutBinder& binder) {
    BindProp(binder, BtPropTime, "BtPropTime", PropType::Time);
    BindProp(binder, BtPropHint, "BtPropHint", PropType::Hint);
    BindProp(binder, BtPropDelete, "BtPropDelete", PropType::Delete);
    MANNA_BIND(binder, BtAd);
    MANNA_BIND(binder, BtTheme);
    MANNA_BIND(binder, BtCollect);
    MANNA_BIND(binder, FaithButtom);
    MANNA_BIND(binder, FaithButton);
    MANNA_BIND(binder, AdFreeText);
    MANNA_BIND(binder, AdParticle);
}

void PropButtons::Start() {
    for (BtProp* prop : {BtPropTime, BtPropHint, BtPropDelete}) {
        prop->Start();
    }
    AdFreeText->text = GameUi::TextByKey("wheel_1");
    // Extra time is a prop of the infinite mode; the chapter screen offers hint and delete.
    BtPropTime->GetNode()->SetActive(false);
    // The collection button shows once the collection hands it its dialog. The faith button
    // opens the faith tree where it exists, else it only shows where the faith reward flies.
    BtCollect->GetNode()->SetActive(false);
    FaithButton->interactable = FaithGateway::instance != nullptr;

    BtAd->onClick = [this] { OnClickBtAd(); };
    BtTheme->onClick = [this] { OnClickBtTheme(); };
    BtCollect->onClick = [this] { OnClickBtCollect(); };

    Node* sliding[] = {BtPropTime->GetNode(),
                       BtPropHint->GetNode(),
                       BtPropDelete->GetNode(),
                       BtAd->GetNode(),
                       BtTheme->GetNode(),
                       BtCollect->GetNode(),
                       FaithButtom};
    for (size_t i = 0; i < std::size(sliding); ++i) {
        m_slides[i] = {sliding[i], sliding[i]->position,
                       sliding[i] == FaithButtom ? kFaithSlideOffset : kSlideOffset};
    }
}

void PropButtons::Show(float fDelay) {
    MainManager* screen = ScreenPart<MainManager>();
    if (screen && screen->IsGuide) {
        // The tutorial brings the props in one by one.
        int step = DataManager::instance->GuideNormalStep();
        BtPropHint->GetNode()->SetActive(!(step < 5 || step == 6));
        if (step <= 5) {
            BtPropTime->GetNode()->SetActive(false);
        }
    }
    TweenSystem& tweens = *TweenSystem::instance;
    if (tweens.IsActive(m_slideId)) {
        tweens.Kill(m_slideId);
    }
    Sequence slide;
    for (const Slide& s : m_slides) {
        Vec2 from = s.home + Vec2{s.offset, 0};
        s.node->position = from;
        slide.Insert(fDelay,
                     Tween::LocalMoveTo(s.node->Handle(), s.home, kSlideSeconds).From(from));
    }
    // A second check of the same level finds the prompt already open.
    Scheduler::instance->Delay(scope, fDelay + kRateCheckDelay,
                               [this] { GuideRate::ShowIfDue(*GetNode()->Root()); });
    m_slideId = tweens.Play(slide, scope);
}

void PropButtons::SetTimeInGuide(bool on) {
    Node* node = BtPropTime->GetNode();
    node->SetActive(true);
    node->drawOrder = on ? kGuideDrawOrder : kDrawOrder;
    GuideManager* guide = ScreenPart<GuideManager>();
    if (on && guide) {
        guide->ShowHand(node->WorldPosition(), false);
    }
}

void PropButtons::SetHitInGuide(bool on) {
    Node* node = BtPropHint->GetNode();
    node->SetActive(true);
    node->drawOrder = on ? kGuideDrawOrder : kDrawOrder;
    GuideManager* guide = ScreenPart<GuideManager>();
    if (on && guide) {
        guide->ShowHand(node->WorldPosition(), true);
    }
}

void PropButtons::OnClickBtAd() {
    GameUi::LogEvent("level:word:video");
    GameUi::PlayClick();
    AdParticle->Play();
    DataManager& data = *DataManager::instance;
    Node& sceneRoot = *GetNode()->Root();
    if (!data.IsShowVideoDialog()) {
        std::string error;
        FreeDiamondDialog* dialog = CoreDialogs::FindOrCreate<FreeDiamondDialog>(sceneRoot, error);
        if (!dialog) {
            Log::Error("PropButtons:OnClickBtAd", error);
            return;
        }
        dialog->Show();
        return;
    }
    SendPlayPause(1);
    // The ad service answers later, possibly after this screen is gone.
    OwnerRef alive = scope.Ref();
    // Not paid (no video, or closed early): no dialog will resume play, so resume it here.
    auto resume = [alive] {
        if (alive.Alive()) {
            SendPlayPause(0);
        }
    };
    data.ShowRewardVideo(
        VideoType::Changzhu,
        [this, alive] {
            if (alive.Alive()) {
                OnAdVideoPaid();
            }
        },
        resume, resume);
}

void PropButtons::OnAdVideoPaid() {
    std::string error;
    RewardDialog* dialog = CoreDialogs::FindOrCreate<RewardDialog>(*GetNode()->Root(), error);
    if (!dialog) {
        // Pay anyway: the video was watched.
        Log::Error("PropButtons:OnAdVideoPaid", error);
        DataManager::instance->AddDiamond(kVideoDiamonds);
        SendPlayPause(0);
        return;
    }
    // The reward dialog pays the diamonds and resumes play when it closes.
    dialog->Show("Changzhu", {GoodsInfo{static_cast<int>(PropType::Diamond), kVideoDiamonds}},
                 false, nullptr);
}

void PropButtons::OnClickBtCollect() {
    GameUi::LogEvent("level:click:collect");
    GameUi::PlayClick();
    if (m_openCollect) {
        m_openCollect();
    }
}

void PropButtons::ShowCollect(std::function<void()> open) {
    m_openCollect = std::move(open);
    BtCollect->GetNode()->SetActive(static_cast<bool>(m_openCollect));
}

void PropButtons::OnClickBtTheme() {
    GameUi::LogEvent("level:click:skin");
    GameUi::PlayClick();
    ThemeDialog::Open(*GetNode()->Root());
}

void PropButtons::SendPlayPause(int value) {
    EnumEventSystem::SendEvent(EnumEvent::PlayPause, value);
}

}  // namespace manna
