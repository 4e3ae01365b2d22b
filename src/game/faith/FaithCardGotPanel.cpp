/*
 * Presents a received card in two stages. Show resets the card left over from the last flight,
 * opens the panel and plays the flip, at whose end the card accepts a tap. ChooseCardEvent then
 * flies the card to the card button of the linked panel and hides this one. Both stages animate
 * the same node, so the order of reset, flip and flight matters.
 */
#include "game/faith/FaithCardGotPanel.h"

#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "game/core/GameUi.h"
#include "game/core/SdkManager.h"
#include "game/faith/FaithManager.h"
#include "game/faith/FaithPanel.h"

namespace manna {

void FaithCardGotPanel::Bind(LayoutBinder& binder) {
    FaithBasePanel::Bind(binder);
    MANNA_BIND(binder, CardImage);
    MANNA_BIND(binder, CardName);
    MANNA_BIND(binder, TipText);
}

void FaithCardGotPanel::Start() {
    CardImage->onClick = [this] { ChooseCardEvent(); };
}

void FaithCardGotPanel::Show(int cardId) {
    FaithManager& faith = *FaithManager::instance;
    m_nCardId = cardId;
    faith.PlaySound(FaithAudioType::CardGot);
    Node& card = *CardImage->GetNode();
    Image& face = *card.Get<Image>();
    // A tween still running on the card would work against the scale and position set below.
    TweenSystem::instance->KillTarget(card.Handle());
    CardImage->interactable = false;
    card.scale = {kCardScale, kCardScale};
    card.position = {0, 0};
    card.alpha = 1;
    // This panel opens with Open rather than ShowWithAction, so nothing else here brings the body
    // to full size.
    Bg->scale = {1, 1};
    face.sprite = FaithPanel::CardBackSprite();
    CardName->text = FaithPanel::CardName(cardId);
    CardName->GetNode()->SetActive(false);
    TipText->text = GameUi::TextByKey("faith_card_2");
    TipText->GetNode()->SetActive(false);
    Open();

    NodeHandle h = card.Handle();
    Sequence flip;
    // The first step scales the card to the size it already has, a pause of 0.1 s on the back. The
    // face replaces the back at width 0, where the change cannot be seen. Taps are enabled after
    // 0.1 + 0.3 + 0.3 + 1.0 = 1.7 s.
    flip.Append(Tween::ScaleTo(h, Vec2{kCardScale, kCardScale}, kFlipIn))
        .Append(Tween::ScaleTo(h, Vec2{0, kCardScale}, kFlipHalf))
        .AppendCallback([&face, cardId] { face.sprite = FaithPanel::CardSprite(cardId); })
        .Append(Tween::ScaleTo(h, Vec2{kCardScale, kCardScale}, kFlipHalf))
        .AppendCallback([this] { CardName->GetNode()->SetActive(true); })
        .AppendInterval(kHold)
        .AppendCallback([this] {
            CardImage->interactable = true;
            TipText->GetNode()->SetActive(true);
        });
    TweenSystem::instance->Play(flip, scope);

    SdkManager::instance->LogEvent("tree:card:collect", "cardID", cardId);
    // The total is read now, so the new card is counted only if it was unlocked before Show.
    SdkManager::instance->LogEvent("tree:card:num", "cardTotal",
                                   static_cast<int>(faith.GetUnlockedCardIDList().size()));
}

void FaithCardGotPanel::ChooseCardEvent() {
    FaithManager::instance->PlaySound(FaithAudioType::CardCollect);
    // Turned off at once so that a second tap does not start another flight.
    CardImage->interactable = false;
    CardName->GetNode()->SetActive(false);
    TipText->GetNode()->SetActive(false);
    Node& card = *CardImage->GetNode();
    // Without a linked panel the target is the card's own place, and it only shrinks there before
    // the panel hides.
    Vec2 target = panel ? panel->CardButtonWorld() : card.WorldPosition();
    Sequence fly;
    fly.Append(Tween::MoveTo(card.Handle(), target, kFlySeconds))
        .Join(Tween::ScaleTo(card.Handle(), kFlyScale, kFlySeconds))
        .AppendCallback([this] { Hide(); });
    TweenSystem::instance->Play(fly, scope);
}

}  // namespace manna
