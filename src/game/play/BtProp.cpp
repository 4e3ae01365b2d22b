#include "game/play/BtProp.h"

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Particles.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/PropType.h"
#include "game/play/AnswerBoard.h"
#include "game/play/GuideManager.h"
#include "game/play/TimeCount.h"
#include "platform/Log.h"

namespace manna {

namespace {

// A prop button's drawing order when not lifted above the tutorial overlay.
constexpr int kPropDrawOrder = 1;

// Binds field to the node `name` inside the button; a miss is recorded on the screen's
// binder as "Button/name", so the whole layout fails with a message that says where.
template <class T>
void BindInButton(LayoutBinder& screen, Node& button, T*& field, const char* name) {
    LayoutBinder inside(button, screen.LayoutName());
    inside.Bind(field, name);
    if (!inside.Ok()) {
        screen.Bind(field, button.Name() + "/" + name);
    }
}

void SendProp() {
    EnumEventSystem::SendEvent(EnumEvent::Prop);
}

// The tutorial's prop steps: while the tutorial shows the step, the tap lowers the button,
// completes the step and uses a prop the tutorial gives for it, so the step never costs the
// player's stock or diamonds (the starting hint may be spent already).
void CompleteGuideStep(BtProp& prop, int atStep, int completes) {
    GuideManager* guide = prop.ScreenPart<GuideManager>();
    DataManager& data = *DataManager::instance;
    if (!guide || !guide->IsNormalGuide || data.GuideNormalStep() != atStep) {
        return;
    }
    prop.GetNode()->drawOrder = kPropDrawOrder;
    data.AddPropCount(prop.m_type, 1, false);
    GameUi::LogAssetAdd(prop.m_type, 1);
    EnumEventSystem::SendEvent(EnumEvent::GuideStep, completes);
}

}  // namespace

void BtProp::Bind(LayoutBinder& screen) {
    Node& button = *GetNode();
    BindInButton(screen, button, BtSelf, button.Name().c_str());
    BindInButton(screen, button, TextCount, "TextCount");
    BindInButton(screen, button, ImgCount, "ImgCount");
    BindInButton(screen, button, TextCost, "TextCost");
    BindInButton(screen, button, ImgCost, "ImgCost");
    BindInButton(screen, button, AdTipsPart, "AdTipsPart");
    BindInButton(screen, button, DropAdText, "DropAdText");
    BindInButton(screen, button, Particle, "Particle");
}

void BtProp::Start() {
    BtSelf->onClick = [this] { OnClickBtProp(); };
    m_propSub = EnumEventSystem::Subscribe(
        EnumEvent::Prop, EventListener::Bind(this, &BtProp::OnProp).OwnedBy(scope.Ref()));
    InitUI();
}

void BtProp::OnProp(int key, EventPayload* param) {
    (void)key;
    (void)param;
    InitUI();
}

void BtProp::InitUI() {
    DataManager& data = *DataManager::instance;
    int count = data.GetPropCount(m_type);
    int cost = data.GetPropCost(m_type);
    TextCount->text = std::to_string(count);
    TextCost->text = std::to_string(cost);
    ImgCount->SetActive(count > 0);
    ImgCost->SetActive(count <= 0);
    // Only hint and delete have a video fallback; extra time never offers one.
    bool videoProp =
        m_type == static_cast<int>(PropType::Hint) || m_type == static_cast<int>(PropType::Delete);
    int allowance = 0;
    if (videoProp && count <= 0 && data.Diamond() < cost) {
        allowance = data.GetDropAdCount(m_type);
    }
    AdTipsPart->SetActive(allowance > 0);
    if (allowance > 0) {
        DropAdText->text = "AD-" + std::to_string(allowance);
    }
}

void BtProp::OnClickBtProp() {
    GameUi::PlayClick();
    switch (static_cast<PropType>(m_type)) {
        case PropType::Time:
            CompleteGuideStep(*this, 6, 7);
            GameUi::LogEvent("level:click:time");
            if (TimeCount* timer = ScreenPart<TimeCount>()) {
                timer->AddTime(SendProp);
            } else {
                Log::Error("BtProp:OnClickBtProp", "no countdown on this screen");
            }
            break;
        case PropType::Delete:
            GameUi::LogEvent("level:click:deleteAnswer");
            if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
                answers->Hint(SendProp, false);
            } else {
                Log::Error("BtProp:OnClickBtProp", "no answer board on this screen");
            }
            break;
        case PropType::Hint:
            CompleteGuideStep(*this, 8, 9);
            GameUi::LogEvent("level:click:hint");
            if (AnswerBoard* answers = ScreenPart<AnswerBoard>()) {
                answers->Hint(SendProp, true);
            } else {
                Log::Error("BtProp:OnClickBtProp", "no answer board on this screen");
            }
            break;
        default:
            Log::Error("BtProp:OnClickBtProp", "not a prop type: " + std::to_string(m_type));
            return;
    }
    if (!Particle->IsAnimating()) {
        Particle->Play();
    }
}

}  // namespace manna
