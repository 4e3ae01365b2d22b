/*
 * Turns one stored pop slot into a tappable bubble that bobs up and down. Show fills in the value
 * and starts the float; Hide stops it and deactivates the node. A tap moves the faith from the
 * slot to the total: OnClick clears the slot through the manager, then passes the amount to the
 * screen's FaithFly. Bind has to run before Start, which hangs the tap handler on the button.
 */
#include "game/faith/FaithObject.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/faith/FaithManager.h"
#include "game/faith/FaithPanel.h"

namespace manna {

void FaithObject::Bind(LayoutBinder& binder) {
    // The pop is its own button, whatever the instance is named (Pop0, Pop1, ...).
    PopButton = binder.Root().Get<Button>();
    MANNA_BIND(binder, FaithImage);
    MANNA_BIND(binder, NumberText);
    MANNA_BIND(binder, FaithText);
}

void FaithObject::Start() {
    if (!PopButton) {
        PopButton = &GetNode()->Add<Button>();
    }
    PopButton->onClick = [this] { OnClick(); };
}

void FaithObject::Show(int num, FaithType faithType) {
    PopButton->interactable = true;
    const std::string& sprite = DataManager::instance->Settings().FaithObjectSprite;
    if (!sprite.empty()) {
        FaithImage->sprite = sprite;
    }
    _faithNumber = num;
    _faithType = faithType;
    NumberText->text = std::to_string(num);
    GetNode()->SetActive(true);
    // A refresh while the pop already floats leaves its running loop alone, so the bubble does not
    // jump back to rest.
    if (!TweenSystem::instance->IsPlaying(m_floatSequence)) {
        PlayShowEffect(false);
    }
}

void FaithObject::Hide() {
    PlayShowEffect(true);
    GetNode()->SetActive(false);
}

void FaithObject::PlayShowEffect(bool bPaused) {
    Node& node = *GetNode();
    // The resting place is read once, on the first call, because later node.position may be a
    // point halfway through the float.
    if (!m_bPositionKept) {
        m_localPosition = node.position;
        m_bPositionKept = true;
    }
    TweenSystem::instance->Kill(m_floatSequence);
    m_floatSequence = kNoTween;
    node.position = m_localPosition;
    // Only a shown screen moves, so the screen below a closed one can idle.
    if (bPaused || !panel || !panel->IsShown()) {
        return;
    }
    Vec2 down{m_localPosition.x, m_localPosition.y - kFloatDistance};
    Sequence floating;
    floating.Append(Tween::LocalMoveTo(node.Handle(), down, kFloatSeconds))
        .Append(Tween::LocalMoveTo(node.Handle(), m_localPosition, kFloatSeconds))
        .SetLoops(-1);
    m_floatSequence = TweenSystem::instance->Play(floating, scope);
}

void FaithObject::OnClick() {
    FaithManager& faith = *FaithManager::instance;
    faith.PlaySound(FaithAudioType::PopClick);
    PopButton->interactable = false;
    // Read before Hide, which puts the pop back to rest; the flight must start where the bubble
    // was tapped.
    Vec2 from = GetNode()->WorldPosition();
    Hide();
    faith.SubFaithDaily(_faithNumber, _faithType);
    if (panel) {
        panel->FaithFly(_faithNumber, from);
    }
}

}  // namespace manna
