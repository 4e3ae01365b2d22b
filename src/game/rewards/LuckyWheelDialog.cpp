/*
 * Runs the wheel as a cycle. Show lays out the segments and fixes the landing one, a free, video
 * or diamond spin calls StartTurnWheel, and a timed sequence ends in LazyShow, which offers the
 * prize. Collecting grants it once through AddDrop and calls Show again for the next round.
 * m_bSpinning, m_bPrizeShown and isAddDrop guard the steps between, and Show resets them. Bind and
 * Start must run before the first Show, which uses the bound nodes and the sprite list without
 * checks.
 */
#include "game/rewards/LuckyWheelDialog.h"

#include <utility>

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/DataManager.h"
#include "game/core/ExtraTime.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/PropType.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace manna {

namespace {

// Used when the packaged sprite table is short, and for extra time paid as deletes.
constexpr const char* kDefaultSprites[] = {"icons/diamond.svg", "icons/extra_time.svg",
                                           "icons/hint.svg"};
constexpr const char* kDeleteSprite = "icons/delete.svg";

}  // namespace

void LuckyWheelDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, CloseButton);
    MANNA_BIND(binder, WheeelPart);
    for (int i = 0; i < kSegmentCount; ++i) {
        binder.Bind(GoodsImages[static_cast<size_t>(i)], "GoodsImage" + std::to_string(i));
        binder.Bind(CountTexts[static_cast<size_t>(i)], "CountText" + std::to_string(i));
    }
    MANNA_BIND(binder, LightImage);
    MANNA_BIND(binder, GoodsLightObject);
    MANNA_BIND(binder, WheelGiftPart);
    MANNA_BIND(binder, WheelGoodsImage);
    MANNA_BIND(binder, WheelCountText);
    MANNA_BIND(binder, WheelGoodsName);
    MANNA_BIND(binder, DiamondFly);
    MANNA_BIND(binder, CollectButton);
    MANNA_BIND(binder, CollectText);
    MANNA_BIND(binder, FreeButton);
    MANNA_BIND(binder, FreeText);
    MANNA_BIND(binder, ImgVideo);
    MANNA_BIND(binder, SpinButton);
    MANNA_BIND(binder, SpinText);
    MANNA_BIND(binder, SpinPriceText);
}

void LuckyWheelDialog::Start() {
    FreeButton->onClick = [this] { OnClickVideoButton(); };
    SpinButton->onClick = [this] { OnClickDiamondButton(); };
    CollectButton->onClick = [this] { OnClickCollectButton(); };
    CloseButton->onClick = [this] { OnClickCloseButton(); };
    // May be null when the node has no player; the later uses check for that.
    m_lights = LightImage->GetNode()->Get<AnimationPlayer>();
    SpinPriceText->text = std::to_string(kSpinDiamonds);
    // Read before RefreshVideoButton first moves the text to 0, as the layout's own position would
    // be lost after that.
    m_fFreeTextX = FreeText->GetNode()->position.x;

    // Defaults go in first and the packaged table overrides them entry by entry, so a short table
    // or an empty entry still leaves an image for each index GetGoodsIndex can give.
    GoodsSprites.assign(std::begin(kDefaultSprites), std::end(kDefaultSprites));
    const auto& table = DataManager::instance->Settings().ItemSpriteArray;
    for (size_t i = 0; i < GoodsSprites.size() && i < table.size(); ++i) {
        if (!table[i].empty()) {
            GoodsSprites[i] = table[i];
        }
    }
}

int LuckyWheelDialog::GetGoodsIndex(int id) {
    switch (static_cast<PropType>(id)) {
        case PropType::Diamond:
            return 0;
        case PropType::Time:
            return 1;
        case PropType::Hint:
            return 2;
        default:
            return -1;
    }
}

std::string LuckyWheelDialog::SpriteFor(int goodsId) const {
    // Extra time that cannot be used is paid as delete-answer props: show what is paid.
    if (ExtraTime::PaidAs(goodsId) == static_cast<int>(PropType::Delete)) {
        return kDeleteSprite;
    }
    int index = GetGoodsIndex(goodsId);
    if (index < 0 || static_cast<size_t>(index) >= GoodsSprites.size()) {
        Log::Error("LuckyWheelDialog:Show", "no image for goods " + std::to_string(goodsId));
        return {};
    }
    return GoodsSprites[static_cast<size_t>(index)];
}

// Goes by what PaidAs returns, not by the id itself, so the caption matches the image from
// SpriteFor when extra time is paid as deletes. An unknown id gives an empty name.
std::string LuckyWheelDialog::NameFor(int goodsId) {
    switch (static_cast<PropType>(ExtraTime::PaidAs(goodsId))) {
        case PropType::Diamond:
            return GameUi::TextByKey(kDiamondNameKey);
        case PropType::Hint:
            return GameUi::TextByKey(kHintNameKey);
        case PropType::Delete:
            return GameUi::TextByKey(kDeleteNameKey);
        case PropType::Time:
            return GameUi::TextByKey(kTimeNameKey);
        default:
            return {};
    }
}

void LuckyWheelDialog::Show(WheelState state, bool bShow, bool bAuto) {
    m_bAuto = bAuto;
    isAddDrop = false;
    isHaveDiamond = false;
    // A spin still queued would otherwise run its callbacks and put the old prize display over the
    // new layout.
    TweenSystem::instance->Kill(m_spinId);
    m_spinId = kNoTween;
    m_bSpinning = false;
    m_bPrizeShown = false;
    DiamondFly->GetNode()->SetActive(false);

    TitleText->text = GameUi::TextByKey(kTitleKey);
    CollectText->text = GameUi::TextByKey(kCollectKey);
    FreeText->text = GameUi::TextByKey(kFreeKey);
    SpinText->text = GameUi::TextByKey(kSpinKey);

    SetSpinButtonsShown(true);
    WheelGiftPart->SetActive(false);
    CollectButton->GetNode()->SetActive(false);
    CollectButton->interactable = true;
    GoodsLightObject->SetActive(false);
    // StartTurnWheel adds its offset to the current rotation, so each round has to begin from the
    // same angle or the wheel would stop on the wrong segment.
    WheeelPart->rotation = kRestRotation;
    if (m_lights) {
        m_lights->Play(kLightClip, true);
    }
    if (!bShow) {
        ShowPanelEvent();
    }

    // The prize is settled here, before a button is pressed; the turn only plays towards
    // TrunIndex.
    TrunIndex = 0;
    m_segments = LuckyWheelManager::instance->GetWheelGoodsInfos(state, TrunIndex);
    if (m_segments.size() != static_cast<size_t>(kSegmentCount) || TrunIndex < 0 ||
        TrunIndex >= kSegmentCount) {
        // Without a layout only closing is offered.
        m_segments.clear();
        // The empty segment list also makes both spin handlers return early, while CloseButton
        // stays on from SetSpinButtonsShown above.
        CurrentGoods = {};
        FreeButton->GetNode()->SetActive(false);
        SpinButton->GetNode()->SetActive(false);
        return;
    }
    for (size_t i = 0; i < m_segments.size(); ++i) {
        GoodsImages[i]->sprite = SpriteFor(m_segments[i].GoodsId);
        CountTexts[i]->text = "x" + std::to_string(m_segments[i].GoodsNum);
    }
    // A copy of the landing entry: the display below and AddDrop both use it, so what is shown is
    // what gets granted.
    CurrentGoods = m_segments[static_cast<size_t>(TrunIndex)];
    WheelGoodsImage->sprite = SpriteFor(CurrentGoods.GoodsId);
    WheelGoodsImage->GetNode()->position.y = kPrizeImageLift;
    WheelCountText->text = "x" + std::to_string(CurrentGoods.GoodsNum);
    WheelGoodsName->text = NameFor(CurrentGoods.GoodsId);
    RefreshVideoButton();
}

// The free spin is tried first and needs neither a video nor a check for WheelState::Over; that
// check applies from the second spin on.
void LuckyWheelDialog::OnClickVideoButton() {
    if (m_bSpinning || IsVideoPending() || m_segments.empty()) {
        return;
    }
    GameUi::PlayClick();
    DataManager& data = *DataManager::instance;
    LuckyWheelManager& manager = *LuckyWheelManager::instance;
    if (data.FirstLuckyTrun() == 0) {
        SetSpinButtonsShown(false);
        // Marked as used before the wheel turns, so the next layout shows the video mark.
        // RefreshHome follows the state changes so that the home button is redrawn from the new
        // values.
        data.SetFirstLuckyTrun(1);
        manager.SetWheelState(WheelState::Free);
        RefreshHome();
        StartTurnWheel(TrunIndex);
        return;
    }
    if (manager.GetWheelState() == WheelState::Over) {
        return;  // today's video spins are used up
    }
    // Buttons, wheel state and rotation change only in the callback. Until then the layout stays
    // as it is, and IsVideoPending keeps both spin handlers from starting another spin.
    RequestVideo(VideoType::Wheel, [this] {
        SetSpinButtonsShown(false);
        LuckyWheelManager::instance->SetWheelState(WheelState::Video);
        RefreshHome();
        StartTurnWheel(TrunIndex);
    });
}

// Does not look at the wheel state, so it still works once the video spins are used up.
void LuckyWheelDialog::OnClickDiamondButton() {
    if (m_bSpinning || IsVideoPending() || m_segments.empty()) {
        return;
    }
    GameUi::PlayClick();
    DataManager& data = *DataManager::instance;
    // With 49 diamonds the dialog closes, which also runs onAutoClosed for a wheel that opened by
    // itself; exactly 50 is enough and leaves 0.
    if (data.Diamond() < kSpinDiamonds) {
        Close();
        return;
    }
    SetSpinButtonsShown(false);
    data.AddDiamond(-kSpinDiamonds);
    RefreshHeader();
    StartTurnWheel(TrunIndex);
}

void LuckyWheelDialog::OnClickCollectButton() {
    GameUi::PlayClick();
    HidePanelEvent();
}

void LuckyWheelDialog::OnClickCloseButton() {
    GameUi::PlayClick();
    Close();
}

void LuckyWheelDialog::Close() {
    Hide();
    if (m_bAuto && onAutoClosed) {
        onAutoClosed();
    }
}

// For index 2 and a draw of 15, the target is 30 + 120 - 16 * 360 = -5610, the same angle as 150:
// two segments on from rest after the full turns.
void LuckyWheelDialog::StartTurnWheel(int index) {
    m_bSpinning = true;
    // The + 1 lets kMaxTurns itself be drawn, so with the extra turn below the wheel makes 16 to
    // 19 full turns.
    int extraTurns = Random::instance->Range(kMinTurns, kMaxTurns + 1);
    // Clockwise: k + 1 full turns, then the offset that brings segment index under the pointer.
    float target = WheeelPart->rotation + static_cast<float>(index) * kSegmentDegrees -
                   static_cast<float>(extraTurns + 1) * 360.0f;
    TweenSystem& tweens = *TweenSystem::instance;
    tweens.Kill(m_spinId);
    // Times count from the start of the sequence: the turn runs from 0.5 to 6.5 s, the lights come
    // at 6.51 s and the prize at 7.52 s. Changing kTurnSeconds means changing kLightsAfter too, or
    // the lights come on before the wheel stops.
    Sequence spin;
    spin.AppendInterval(kSpinDelay)
        .AppendCallback([] { GameUi::PlayEffect(AudioEffect::Wheel); })
        .Append(Tween::RotateTo(WheeelPart->Handle(), target, kTurnSeconds).SetEase(Ease::OutQuint))
        .InsertCallback(kSpinDelay + kLightsAfter, [this] { ShowPrizeLights(); })
        .InsertCallback(kSpinDelay + kLightsAfter + kPrizeAfter, [this] { LazyShow(); });
    m_spinId = tweens.Play(spin, scope);
}

void LuckyWheelDialog::ShowPrizeLights() {
    GameUi::PlayEffect(AudioEffect::WheelReward);
    GoodsLightObject->SetActive(true);
    // The blinking ends before the all-on sprite is set, so the clip does not go on over it.
    if (m_lights) {
        m_lights->Stop();
    }
    LightImage->sprite = AllLightSprite;
}

// Setting m_bPrizeShown is what lets HidePanelEvent grant. The two spin buttons stay hidden until
// Show runs again, so no new spin starts from here.
void LuckyWheelDialog::LazyShow() {
    m_bSpinning = false;
    m_bPrizeShown = true;
    CloseButton->GetNode()->SetActive(true);
    GoodsLightObject->SetActive(false);
    WheelGiftPart->SetActive(true);
    CollectButton->GetNode()->SetActive(true);
    CollectButton->interactable = true;
}

void LuckyWheelDialog::HidePanelEvent() {
    if (isAddDrop || !m_bPrizeShown) {
        return;  // one grant per spin, and only once the wheel has stopped on it
    }
    // Set before the grant and cleared only by Show, so further taps while the diamonds fly pay
    // nothing.
    isAddDrop = true;
    CollectButton->interactable = false;
    AddDrop(CurrentGoods);
    // AddDrop sets isHaveDiamond. Other prizes have nothing to fly, so the next layout comes at
    // once.
    if (!isHaveDiamond) {
        Relayout(false);
        return;
    }
    // Into the head bar's counter, which counts them in as they land.
    DiamondFly->InitFlyGoldShow(WheelGoodsImage->GetNode()->WorldPosition(), BalanceTarget(),
                                [this] {
                                    RefreshHeader();
                                    After(0.5f, [this] { Relayout(true); });
                                });
}

void LuckyWheelDialog::AddDrop(const GoodsInfo& info) {
    DataManager& data = *DataManager::instance;
    switch (static_cast<PropType>(info.GoodsId)) {
        case PropType::Time:
            ExtraTime::Grant(data, info.GoodsNum);
            break;
        case PropType::Hint:
            GameUi::LogAssetAdd(info.GoodsId, info.GoodsNum);
            data.SetPropHint(data.PropHint() + info.GoodsNum);
            break;
        case PropType::Diamond:
            isHaveDiamond = true;
            data.AddDiamond(info.GoodsNum);  // logs its own event
            break;
        // Pays nothing, but HidePanelEvent still lays the wheel out again, so the dialog does not
        // get stuck.
        default:
            Log::Error("LuckyWheelDialog:AddDrop",
                       "goods " + std::to_string(info.GoodsId) + " is not a wheel prize");
            break;
    }
}

void LuckyWheelDialog::Relayout(bool refreshHeader) {
    // Passing m_bAuto on keeps the mark of a wheel that opened by itself, so closing it after
    // several rounds still runs onAutoClosed.
    Show(WheelState::Free, true, m_bAuto);
    if (refreshHeader) {
        RefreshHeader();
    }
    RefreshHome();
}

// CloseButton goes along with the spin buttons, so it is hidden during a spin; LazyShow brings it
// back alone.
void LuckyWheelDialog::SetSpinButtonsShown(bool shown) {
    FreeButton->GetNode()->SetActive(shown);
    SpinButton->GetNode()->SetActive(shown);
    CloseButton->GetNode()->SetActive(shown);
}

void LuckyWheelDialog::RefreshVideoButton() {
    bool freeSpin = DataManager::instance->FirstLuckyTrun() == 0;
    // An Over state is ignored while the free spin is unused, in line with the order of checks in
    // OnClickVideoButton.
    bool over = !freeSpin && LuckyWheelManager::instance->GetWheelState() == WheelState::Over;
    ImgVideo->SetActive(!freeSpin);
    // Without the video mark the text takes the middle of the button.
    FreeText->GetNode()->position.x = freeSpin ? 0.0f : m_fFreeTextX;
    // Written in both cases, so a button greyed in one layout comes back in a later one when video
    // spins are available again.
    FreeButton->interactable = !over;
}

void LuckyWheelDialog::RefreshHome() {
    if (refreshHomeButton) {
        refreshHomeButton();
    }
}

}  // namespace manna
