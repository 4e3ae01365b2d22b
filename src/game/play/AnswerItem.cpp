/*
 * Carries one answer button from its text to its result. Init resets it; a tap, or a hint prop
 * through ApplyProp, ends in OnClickBtAnswer, which tells the BoardHost, locks the board and
 * starts Reveal. The host hears of an answer in three steps: OnAnswer at once, OnAnswerShown with
 * the result face and OnAnswerResult at the end. HintSelfInChallenge sends the same three without
 * the flip. m_bHint marks a button that a prop has used and makes it ignore taps, while m_bPicked
 * marks the one that answered.
 */
#include "game/play/AnswerItem.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/DataManagerTemplate.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/FaithGateway.h"
#include "game/core/GameUi.h"
#include "game/core/PropType.h"
#include "game/play/AnswerBoard.h"
#include "game/play/BoardHost.h"
#include "game/play/GuideManager.h"
#include "game/play/MainManager.h"
#include "game/play/NoPropDialog.h"
#include "game/play/QuestionBoard.h"
#include "game/play/RightDiamond.h"
#include "game/play/ThemeDialog.h"
#include "game/play/TimeCount.h"

namespace manna {

namespace {

constexpr Color kWhite{255, 255, 255, 255};
constexpr Color kDark{128, 128, 128, 255};
// A used prop leaves the button (and a deleted answer its text) at 20 % opacity.
constexpr uint8_t kUsedAlpha = 51;
constexpr float kDarkSeconds = 0.2f;
// The right answer after a miss lights up and grows by this much for a moment.
constexpr float kLightSeconds = 0.2f;
constexpr float kLightPop = 1.08f;
// The tutorial hand points at the button's right end, clear of the answer text.
constexpr Vec2 kHandOffset{2.5f, 0.0f};

}  // namespace

void AnswerItem::Bind(LayoutBinder& binder) {
    // The face and the click target are the button's own node.
    binder.Bind(ImgSelf, binder.Root().Name());
    binder.Bind(BtSelf, binder.Root().Name());
    MANNA_BIND(binder, ImgHtip);
    MANNA_BIND(binder, TextAnswer);
}

void AnswerItem::Start() {
    BtSelf->onClick = [this] { OnClickBtAnswer(); };
}

void AnswerItem::Init(const std::string& sWord, bool bRight) {
    // First, so that no running tween writes over the values set below.
    StopAnimations();
    ImgHtip->GetNode()->alpha = 0;
    // Undoes the fade of a deleted answer; the refresh below keeps whatever alpha it finds.
    TextAnswer->color.a = 255;
    RefreshAnswerButtonShow();
    SetBtEnable(true);
    TextAnswer->text = sWord;
    m_sWord = sWord;
    m_bRight = bRight;
    m_bHint = false;
    m_bPicked = false;
    ImgSelf->color = kWhite;
    // A reveal stopped halfway leaves the button turned.
    GetNode()->flip = 0;
}

void AnswerItem::StopAnimations() {
    TweenSystem& tweens = *TweenSystem::instance;
    // The reveal goes by its id, which also stops its callbacks to the host; the other tweens are
    // found through the nodes they change.
    tweens.Kill(m_revealId);
    tweens.KillTarget(GetNode()->Handle());
    tweens.KillTarget(TextAnswer->GetNode()->Handle());
    tweens.KillTarget(ImgHtip->GetNode()->Handle());
    m_revealId = kNoTween;
}

void AnswerItem::RefreshAnswerButtonShow() {
    // board is set by AnswerBoard::Start; without it the sprites stay as they are.
    if (board) {
        ImgSelf->sprite = board->GetAnswerButtonSprite(ButtonType::Normal);
        ImgHtip->sprite = board->GetAnswerButtonSprite(ButtonType::Light);
    }
    DataManager& data = *DataManager::instance;
    DataManager::ThemeFontColor colors = data.GetGamrThemeFontColor();
    // The font theme is chosen for the board; on a button face it cannot read on, the answer
    // takes the font theme that reads best there.
    const DataManagerTemplate& t = data.Settings();
    size_t buttonId = static_cast<size_t>(std::max(0, data.GetGameThemeType().buttonId));
    // The two list checks come first because the contrast test indexes the face colours, and the
    // pick below needs at least one font colour.
    if (buttonId < t.ButtonFaceColor.size() && !t.ThemeFontTextColor.empty() &&
        ThemeDialog::ContrastRatio(colors.text, t.ButtonFaceColor[buttonId]) <
            ThemeDialog::kMinContrast) {
        size_t best = static_cast<size_t>(
            ThemeDialog::ReadableFonts(t.ThemeFontTextColor, t.ButtonFaceColor[buttonId]).front());
        colors.text = t.ThemeFontTextColor[best];
        // The outline list may be shorter than the text list; the chosen theme's outline then
        // stays.
        if (best < t.ThemeFontOutLineColor.size()) {
            colors.outline = t.ThemeFontOutLineColor[best];
        }
    }
    // Kept across the colour change, so a deleted answer stays faint when the theme changes.
    uint8_t alpha = TextAnswer->color.a;
    TextAnswer->color = colors.text;
    TextAnswer->color.a = alpha;
    TextAnswer->outlineColor = colors.outline;
}

void AnswerItem::SetBtEnable(bool on) {
    BtSelf->interactable = on;
}

void AnswerItem::OnClickBtAnswer() {
    if (m_bHint) {
        return;
    }
    bool right = m_bRight;
    BoardHost* host = Host();
    if (host) {
        // Checked before anything changes, so a tap while the host waits leaves no trace.
        if (host->IsWaiting()) {
            return;
        }
        host->OnAnswer(right, GetNode()->WorldPosition());
    }
    m_bPicked = true;
    if (board) {
        board->SetAllAnswerClock();
    }
    Reveal(right);
    if (right) {
        GameUi::PlayEffect(AudioEffect::Right);
        if (board) {
            // A miss dims nothing here; AnswerBoard::ShowRightAnswer does that.
            board->SetAllWrongDark();
        }
    } else {
        GameUi::PlayEffect(AudioEffect::Wrong);
    }
    if (QuestionBoard* question = ScreenPart<QuestionBoard>()) {
        question->ShowStates(right);
    }
}

void AnswerItem::Reveal(bool right) {
    if (board) {
        ImgSelf->sprite = board->GetAnswerButtonSprite(ButtonType::Between);
    }
    NodeHandle self = GetNode()->Handle();
    Sequence reveal;
    reveal.AppendInterval(kRevealWait)
        .Append(Tween::FlipTo(self, 90.0f, kHalfFlip))
        .AppendCallback([this, right] {
            // At 90 degrees the button is edge-on, so the face changes unseen before it turns
            // back.
            if (board) {
                ImgSelf->sprite =
                    board->GetAnswerButtonSprite(right ? ButtonType::Right : ButtonType::Wrong);
            }
            if (BoardHost* host = Host()) {
                host->OnAnswerShown(right);
            }
        })
        .Append(Tween::FlipTo(self, 0.0f, kHalfFlip))
        .AppendInterval(kResultWait)
        .AppendCallback([this, right] {
            // Cleared before the host is told, so a StopAnimations made from inside OnAnswerResult
            // finds no reveal to kill.
            m_revealId = kNoTween;
            if (BoardHost* host = Host()) {
                host->OnAnswerResult(right);
            }
        });
    m_revealId = TweenSystem::instance->Play(reveal, scope);
}

void AnswerItem::SetItemDark() {
    // The image takes the tint itself; the text keeps its theme colour under the same tint.
    Color tint = m_bRight ? kWhite : kDark;
    TweenSystem::instance->Play(Tween::ColorTo(GetNode()->Handle(), tint, kDarkSeconds), scope);
    Color text = TextAnswer->color;
    // A channel of 200 under the dark tint becomes 200 * 128 / 255 = 100. Alpha is left out, so a
    // deleted answer keeps its fade.
    text.r = static_cast<uint8_t>(text.r * tint.r / 255);
    text.g = static_cast<uint8_t>(text.g * tint.g / 255);
    text.b = static_cast<uint8_t>(text.b * tint.b / 255);
    TweenSystem::instance->Play(Tween::ColorTo(TextAnswer->GetNode()->Handle(), text, kDarkSeconds),
                                scope);
}

void AnswerItem::ShowAsRight() {
    if (board) {
        ImgSelf->sprite = board->GetAnswerButtonSprite(ButtonType::Right);
    }
    TweenSystem& tweens = *TweenSystem::instance;
    Node* self = GetNode();
    tweens.Play(Tween::FadeTo(ImgHtip->GetNode()->Handle(), 1.0f, kLightSeconds), scope);
    // Read from the node, so the pop ends at the scale it began with: 0.8 goes to 0.864 and back.
    float rest = self->scale.x;
    Sequence pop;
    pop.Append(
           Tween::ScaleTo(self->Handle(), rest * kLightPop, kLightSeconds).SetEase(Ease::OutQuint))
        .Append(Tween::ScaleTo(self->Handle(), rest, kLightSeconds).SetEase(Ease::InOutCubic));
    tweens.Play(pop, self->Ref());
}

// An owned prop is used up and takes effect at once. With none owned, the dialog opens if
// GetDropAdCount is above 0, and the same effect waits for its callback.
void AnswerItem::HintSelf(std::function<void()> end, bool isRight) {
    DataManager& data = *DataManager::instance;
    int type = static_cast<int>(isRight ? PropType::Hint : PropType::Delete);
    if (data.ConsumeProp(type)) {
        // Only chapter play's props count for the faith tasks.
        if (FaithGateway::instance && ScreenPart<MainManager>()) {
            FaithGateway::instance->CountProp();
        }
        EnumEventSystem::SendEvent(TaskEvent::TaskDone,
                                   EventPayload{static_cast<int>(TaskKind::NormalUseProp)});
        // Runs before the effect, because a hint goes straight on to answer the question.
        if (end) {
            end();
        }
        ApplyProp(isRight);
        return;
    }
    if (data.GetDropAdCount(type) <= 0) {
        return;
    }
    NoPropDialog* dialog = nullptr;
    if (MainManager* screen = ScreenPart<MainManager>()) {
        dialog = screen->GetNoPropDialog();
    } else {
        std::string error;
        dialog = CoreDialogs::FindOrCreate<NoPropDialog>(*GetNode()->Root(), error);
    }
    // Nothing has been charged yet, so a dialog that cannot be had simply ends the attempt.
    if (!dialog) {
        return;
    }
    // The dialog's callback may come after this button is gone. It checks this reference before
    // touching any member, and in that case lowers no count.
    OwnerRef alive = scope.Ref();
    dialog->Show(type, [this, alive, end, isRight, type] {
        if (!alive.Alive()) {
            return;
        }
        DataManager::instance->MinusDropAdCount(type);
        if (end) {
            end();
        }
        ApplyProp(isRight);
    });
}

void AnswerItem::ApplyProp(bool isRight) {
    ImgSelf->color = Color{255, 255, 255, kUsedAlpha};
    if (isRight) {
        OnClickBtAnswer();
    } else {
        TextAnswer->color.a = kUsedAlpha;
    }
    // Set last: OnClickBtAnswer returns at once when it is true, so setting it earlier would keep
    // a hint from answering. After a delete it makes the button ignore taps.
    m_bHint = true;
}

void AnswerItem::HintSelfInChallenge(std::function<void()> end) {
    BoardHost* host = Host();
    if (!host) {
        return;
    }
    // Can be set first here, because this path does not go through OnClickBtAnswer.
    m_bHint = true;
    host->OnAnswer(true, GetNode()->WorldPosition());
    if (board) {
        board->SetAllAnswerClock();
        board->SetAllWrongDark();
    }
    NodeHandle light = ImgHtip->GetNode()->Handle();
    // The light rises for 0.1 s, then the right face and sound come; after 0.3 s of hold, a 0.2 s
    // fade and a 0.65 s pause, the result follows 1.25 s from the start.
    Sequence seq;
    seq.Append(Tween::FadeTo(light, 1.0f, 0.1f))
        .AppendCallback([this] {
            GameUi::PlayEffect(AudioEffect::Right);
            if (board) {
                ImgSelf->sprite = board->GetAnswerButtonSprite(ButtonType::Right);
            }
            if (BoardHost* screen = Host()) {
                screen->OnAnswerShown(true);
            }
        })
        .AppendInterval(0.3f)
        .Append(Tween::FadeTo(light, 0.0f, 0.2f))
        .AppendInterval(0.65f)
        .AppendCallback([this, end] {
            if (BoardHost* screen = Host()) {
                screen->OnAnswerResult(true);
            }
            // Comes after the host has handled the result, unlike in HintSelf, where end runs
            // before the answer.
            if (end) {
                end();
            }
        });
    // Kept so that StopAnimations can end this sequence too; end is then not called.
    m_revealId = TweenSystem::instance->Play(seq, scope);
}

// Looked up at each use and null on a screen without a BoardHost, so callers test it.
BoardHost* AnswerItem::Host() {
    return ScreenPart<BoardHost>();
}

void AnswerItem::SetInGuide(bool on) {
    // Lowering only restores the draw order; the hand is touched only when the button is lifted.
    GetNode()->drawOrder = on ? kGuideDrawOrder : kDrawOrder;
    GuideManager* guide = ScreenPart<GuideManager>();
    if (on && guide) {
        guide->ShowHand(GetNode()->WorldPosition() + kHandOffset, false);
    }
}

}  // namespace manna
