/*
 * Runs a small demo scene whose taps are counted in the store, so the label is always written from
 * the stored number. Bind has to fill the node and button pointers before Start, which uses them
 * unchecked. Start wires the buttons and plays the tweens under the behaviour's scope, so they end
 * with the node. Keys go through the same button clicks as taps.
 */
#include "app/DemoController.h"

#include <SDL_keycode.h>

#include "app/App.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/KeyEvent.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutScreen.h"
#include "engine/Node.h"
#include "engine/SceneManager.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/TweenSystem.h"
#include "platform/KeyValueStore.h"

namespace manna {

std::unique_ptr<Node> DemoController::Build(std::string& error) {
    return BuildFromLayout<DemoController>("Demo", error);
}

void DemoController::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, TextTitle);
    MANNA_BIND(binder, TextTaps);
    MANNA_BIND(binder, BtTap);
    MANNA_BIND(binder, BtPlay);
    MANNA_BIND(binder, ImgStar);
    MANNA_BIND(binder, ImgCard);
}

void DemoController::Start() {
    BtTap->onClick = [this] { OnTap(); };
    BtPlay->onClick = [] { SceneManager::instance->Load("Main"); };
    ShowTaps();

    // The star breathes forever; the card slides in, turns over and settles.
    Sequence breathe;
    // Each loop lasts 0.8 s, and Yoyo turns every second one around, so the scale swings between
    // its starting value and 1.15 without a jump.
    breathe.Append(Tween::ScaleTo(ImgStar->Handle(), 1.15f, 0.8f).SetEase(Ease::InOutSine))
        .SetLoops(-1, LoopType::Yoyo)
        .SetId("DemoStarSeq");
    TweenSystem::instance->Play(breathe, scope);

    // The layout's position is where the card comes to rest, so it is read before the card is
    // moved 600 to the left.
    Vec2 target = ImgCard->position;
    ImgCard->position.x = target.x - 600;
    ImgCard->alpha = 0;
    Sequence intro;
    intro.Append(Tween::LocalMoveTo(ImgCard->Handle(), target, 0.6f).SetEase(Ease::OutQuint))
        .Join(Tween::FadeTo(ImgCard->Handle(), 1.0f, 0.4f))
        .Append(Tween::FlipTo(ImgCard->Handle(), 90.0f, 0.2f))
        .AppendCallback([this] { ImgCard->flip = -90.0f; })
        .Append(Tween::FlipTo(ImgCard->Handle(), 0.0f, 0.2f))
        .SetId("DemoCardSeq");
    TweenSystem::instance->Play(intro, scope);
}

void DemoController::OnTap() {
    // The count is written and flushed before ShowTaps reads it back.
    KeyValueStore& store = App::instance->Store();
    store.SetInt(kTapsKey, store.GetInt(kTapsKey, 0) + 1);
    store.Flush();
    ShowTaps();
    Node* button = BtTap->GetNode();
    Sequence pop;
    pop.Append(Tween::ScaleTo(button->Handle(), 1.1f, 0.08f))
        .Append(Tween::ScaleTo(button->Handle(), 1.0f, 0.12f));
    TweenSystem::instance->Play(pop, scope);
}

void DemoController::ShowTaps() {
    int taps = App::instance->Store().GetInt(kTapsKey, 0);
    TextTaps->text = "Taps: <b>" + std::to_string(taps) + "</b>";
}

bool DemoController::OnKey(const KeyEvent& key) {
    if (key.key == SDLK_SPACE) {
        // Click does nothing on a button that is not interactable, yet the key still counts as
        // handled.
        BtTap->Click();
        return true;
    }
    if (key.key == SDLK_RETURN) {
        BtPlay->Click();
        return true;
    }
    return false;
}

}  // namespace manna
