/*
 * Slides the head bar in and out, keeps its balance and level texts current and routes its two
 * buttons. Start records the resting height and parks the bar above it, so it has to run before
 * Show or Hide, which both compute their target from that height. The buttons work only while the
 * bar rests in place. What the settings button does is supplied by the screen through a callback,
 * and Escape reuses the same handler.
 */
#include "game/play/GameHead.h"

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/ads/AdsDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/DialogStack.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/LevelItem.h"

namespace manna {

namespace {

// Text id of "Level ".
constexpr int kLevelTextId = 0;

}  // namespace

void GameHead::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, Container);
    MANNA_BIND(binder, TextDiamond);
    MANNA_BIND(binder, TextLevel);
    MANNA_BIND(binder, BtSetting);
    MANNA_BIND(binder, BtDiamond);
    MANNA_BIND(binder, Diamond);
    MANNA_BIND(binder, Particle);
}

void GameHead::Start() {
    BtSetting->onClick = [this] { OnClickBtSetting(); };
    BtDiamond->onClick = [this] { OnClickBtDiamond(); };
    // Waits above the screen until Show.
    m_fHomeY = Container->position.y;
    // The resting height must be read before this shift. With a home of 0 the bar waits at 120,
    // and Show brings it back to 0.
    Container->position.y = m_fHomeY + kSlideDistance;
    TextDiamond->text = std::to_string(DataManager::instance->Diamond());
}

void GameHead::Init() {
    TextDiamond->text = std::to_string(DataManager::instance->Diamond());
    EnumEventSystem::SendEvent(EnumEvent::Prop);
    EnumEventSystem::SendEvent(EnumEvent::Diamond);
}

void GameHead::Show() {
    // Taps are blocked while the bar moves. Slide enables the buttons at the end of a Show; after
    // a Hide they stay off.
    SetButtonsEnabled(false);
    Slide(m_fHomeY, true);
}

void GameHead::Hide() {
    SetButtonsEnabled(false);
    Slide(m_fHomeY + kSlideDistance, false);
}

void GameHead::Slide(float y, bool enableAtEnd) {
    TweenSystem& tweens = *TweenSystem::instance;
    // A Show that follows a Hide within half a second would leave two tweens pulling the bar to
    // different heights, so the older one is killed. The new slide starts from wherever the bar
    // is.
    if (tweens.IsActive(m_slideId)) {
        tweens.Kill(m_slideId);
    }
    Vec2 to{Container->position.x, y};
    Sequence slide;
    slide.Append(Tween::LocalMoveTo(Container->Handle(), to, kSlideSeconds));
    if (enableAtEnd) {
        slide.AppendCallback([this] { SetButtonsEnabled(true); });
    }
    m_slideId = tweens.Play(slide, scope);
}

void GameHead::SetButtonsEnabled(bool on) {
    BtSetting->interactable = on;
    BtDiamond->interactable = on;
}

void GameHead::SetLevel() {
    // With no content for the level the label keeps its previous text.
    if (std::optional<std::string> label = CurrentLevelText()) {
        TextLevel->text = *label;
    }
}

std::optional<std::string> GameHead::CurrentLevelText() {
    const DataManager& data = *DataManager::instance;
    const LevelItem* first = data.GetLevelData(data.CurrentChapter(), data.CurrentLevel(), 1);
    if (!first) {
        return std::nullopt;
    }
    // Integer division puts three consecutive IDs on one number: 27, 28 and 29 all give 9 + 1 =
    // 10.
    return GameUi::TextById(kLevelTextId) + std::to_string(first->ID / 3 + 1);
}

void GameHead::SetParticleState(bool on) {
    if (on) {
        Particle->Play();
    } else {
        Particle->Stop();
    }
}

void GameHead::OnClickBtSetting() {
    GameUi::PlayClick();
    GameUi::LogEvent(settingEventName);
    if (openSettings) {
        openSettings();
    }
}

bool GameHead::Escape(Node& screenRoot) {
    // An open dialog gets the key first, so the settings cannot open on top of it.
    if (DialogStack::Of(screenRoot).Back()) {
        return true;
    }
    ScreenContext* screen = ScreenContext::Of(screenRoot);
    GameHead* head = screen ? screen->Get<GameHead>() : nullptr;
    if (head) {
        head->OnClickBtSetting();
    }
    // True means a head bar was found, even if its openSettings is empty.
    return head != nullptr;
}

void GameHead::RaiseBalance(int drawOrder) {
    BtDiamond->GetNode()->drawOrder = drawOrder;
    // A draw order of 0 or less puts the balance back to normal and makes its button respond
    // again.
    m_bBalanceRaised = drawOrder > 0;
}

void GameHead::OnClickBtDiamond() {
    if (m_bBalanceRaised) {
        return;  // shown over a dialog that pays: the offer would open over it
    }
    GameUi::PlayClick();
    AdsDialogs::OpenDiamondOffer(*GetNode()->Root());
}

}  // namespace manna
