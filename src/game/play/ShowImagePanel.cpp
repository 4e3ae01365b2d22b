/*
 * Zooms a picture from a given world point to the panel's own position, and back again on a tap.
 * Show stores the starting point that OnClickPanel returns to, and isClick is true only while the
 * picture stands enlarged, which ignores taps during both flights. Hide skips the flight back and
 * closes at once.
 */
#include "game/play/ShowImagePanel.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"

namespace manna {

void ShowImagePanel::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, ShowImage);
    MANNA_BIND(binder, PanelImage);
}

void ShowImagePanel::Start() {
    PanelImage->onClick = [this] { OnClickPanel(); };
    GetNode()->SetActive(false);
}

void ShowImagePanel::Show(const std::string& sprite, Vec2 fromWorld) {
    Node* image = ShowImage->GetNode();
    // Ends tweens of an earlier opening or closing that would still be moving the same image.
    TweenSystem::instance->KillTarget(image->Handle());
    GetNode()->SetActive(true);
    isClick = false;
    ShowImage->sprite = sprite;
    image->scale = {1, 1};
    image->SetWorldPosition(fromWorld);
    StartPoint = fromWorld;
    Sequence grow;
    grow.Append(Tween::ScaleTo(image->Handle(), kZoom, time))
        .Join(Tween::MoveTo(image->Handle(), GetNode()->WorldPosition(), time))
        .AppendCallback([this] { isClick = true; });
    TweenSystem::instance->Play(grow, scope);
}

void ShowImagePanel::OnClickPanel() {
    if (!isClick) {
        return;
    }
    isClick = false;
    Node* image = ShowImage->GetNode();
    Sequence back;
    // The panel stays active until the image is back, since deactivating it earlier would cut the
    // flight short.
    back.Append(Tween::ScaleTo(image->Handle(), 1.0f, time))
        .Join(Tween::MoveTo(image->Handle(), StartPoint, time))
        .AppendCallback([this] { GetNode()->SetActive(false); });
    TweenSystem::instance->Play(back, scope);
}

void ShowImagePanel::Hide() {
    TweenSystem::instance->KillTarget(ShowImage->GetNode()->Handle());
    isClick = false;
    GetNode()->SetActive(false);
}

bool ShowImagePanel::IsShown() const {
    return GetNode()->IsActiveSelf();
}

}  // namespace manna
