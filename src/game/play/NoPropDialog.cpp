/*
 * Offers a rewarded video and holds the caller's action until the video has paid. Show stores the
 * action and pauses play; OnVideoPaid takes it out and runs it, while the close button leaves it
 * unrun. Both ways out go through Hide, which lifts the pause.
 */
#include "game/play/NoPropDialog.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"

namespace manna {

void NoPropDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TipsText);
    MANNA_BIND(binder, FreeText);
    MANNA_BIND(binder, ImgProp);
    MANNA_BIND(binder, BtClose);
    MANNA_BIND(binder, BtVideo);
}

void NoPropDialog::Start() {
    BtClose->onClick = [this] { OnClickBtClose(); };
    BtVideo->onClick = [this] { OnClickBtVideo(); };
}

void NoPropDialog::Show(int type, std::function<void()> VideoEvent) {
    VideoSuccessEvent = std::move(VideoEvent);
    bool hint = type == kHintType;
    TipsText->text = GameUi::TextByKey(hint ? "item_1" : "item_2");
    FreeText->text = GameUi::TextByKey("wheel_1");
    ImgProp->sprite = hint ? "icons/hint.svg" : "icons/delete.svg";
    ShowPanelEvent();
    SetPlayPaused(true);
}

void NoPropDialog::OnClickBtClose() {
    GameUi::PlayClick();
    Hide();
}

void NoPropDialog::OnClickBtVideo() {
    // Taps during a pending request are dropped, so they start no second video.
    if (IsVideoPending()) {
        return;
    }
    GameUi::PlayClick();
    RequestVideo(VideoType::NoDrop, [this] { OnVideoPaid(); });
}

void NoPropDialog::OnVideoPaid() {
    // Taken out first: the action may open this dialog again with a new one.
    std::function<void()> action = std::move(VideoSuccessEvent);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    VideoSuccessEvent = nullptr;
    // Hiding after the action would close a dialog the action had just reopened and lift its
    // pause.
    Hide();
    if (action) {
        action();
    }
}

void NoPropDialog::Hide() {
    DialogBase::Hide();
    SetPlayPaused(false);
}

}  // namespace manna
