/*
 * Fills one row of a ranking list from a ChallengeRankPlayer and handles its two buttons. SetData
 * copies the entry, hides the parts that depend on the rank, then shows those that fit the day or
 * week list; rewards and claim state come from ChallengeManager, which must exist by then. A gift
 * click claims through the manager and then sends an event with the entry and the reward icon's
 * position, while a head click sends its event alone. The AchievementPlayer event refreshes nick
 * and avatar in the player's row.
 */
#include "game/challenge/ChallengeRankItem.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/challenge/ChallengeManager.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "platform/Log.h"

namespace manna {

// Start and SetData dereference these pointers without a check, so binding has to come first.
void ChallengeRankItem::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, ImageMine);
    MANNA_BIND(binder, ImageMedal);
    MANNA_BIND(binder, TextRank);
    MANNA_BIND(binder, ImageBox);
    MANNA_BIND(binder, ImageBoxTop);
    MANNA_BIND(binder, ImageDiamond);
    MANNA_BIND(binder, TextDiamond);
    MANNA_BIND(binder, TextNick);
    MANNA_BIND(binder, TextScore);
    MANNA_BIND(binder, ImageUpBg);
    MANNA_BIND(binder, TextUp);
    MANNA_BIND(binder, ImageDownBg);
    MANNA_BIND(binder, TextDown);
    MANNA_BIND(binder, GiftButton);
    MANNA_BIND(binder, HeadButton);
    MANNA_BIND(binder, ImageBoxOpen);
    MANNA_BIND(binder, ImageBoxOpenTop);
    MANNA_BIND(binder, HeadIcon);
}

void ChallengeRankItem::Start() {
    // Both handlers capture this, so they must not be called once the row is gone.
    GiftButton->onClick = [this] { OnClickGift(); };
    HeadButton->onClick = [this] { OnClickHead(); };
    m_playerSub = EnumEventSystem::Subscribe(
        EnumEvent::AchievementPlayer,
        EventListener::Bind(this, &ChallengeRankItem::OnPlayer).OwnedBy(scope.Ref()));
}

void ChallengeRankItem::SetData(const ChallengeRankPlayer& player, bool IsDay) {
    ChallengeManager& manager = *ChallengeManager::instance;
    m_player = player;
    m_IsDay = IsDay;
    // Everything optional is switched off first, so a row that gets new data shows nothing left
    // from its previous entry.
    GiftButton->GetNode()->SetActive(false);
    HeadButton->interactable = false;
    ImageBox->GetNode()->SetActive(false);
    ImageBoxOpen->GetNode()->SetActive(false);
    const int rank = player.Rank;
    const bool medal = rank >= 1 && rank <= ChallengeManager::kChestRanks;
    ImageMedal->GetNode()->SetActive(medal);
    TextRank->GetNode()->SetActive(!medal);
    ImageDiamond->SetActive(false);
    if (medal) {
        // The rank is 1-based: rank 2 takes index 1, medal2 and box2. The sprite arrays hold three
        // entries, so kChestRanks must not exceed that.
        const size_t i = static_cast<size_t>(rank - 1);
        ImageMedal->sprite = MedalSprites[i];
        if (IsDay) {
            ImageDiamond->SetActive(true);
            TextDiamond->text = "X" + std::to_string(manager.DayRankRewardItems[i].GoodsNum);
        } else {
            // The closed and the open chest both get their sprites now, so a later claim needs no
            // more than ShowChest to swap them.
            ImageBox->sprite = ImageBoxOpen->sprite = BoxSprites[i];
            ImageBoxTop->sprite = ImageBoxOpenTop->sprite = BoxTopSprites[i];
            // A rival's chest stays closed; the player's opens once the week reward has been
            // taken.
            ShowChest(player.IsMe && manager.Keys().WeekRankGot());
        }
    } else {
        TextRank->text = std::to_string(rank);
        if (std::optional<GoodsInfo> reward = manager.RankReward(rank, IsDay)) {
            ImageDiamond->SetActive(true);
            TextDiamond->text = "X" + std::to_string(reward->GoodsNum);
        }
    }
    ImageUpBg->SetActive(false);
    ImageDownBg->SetActive(false);
    if (player.IsMe) {
        HeadButton->interactable = true;
        if (rank <= ChallengeManager::kRewardRanks) {
            GiftButton->GetNode()->SetActive(manager.CanClaimRank(rank, IsDay));
        } else {
            // An estimated place far down the field: no medal, chest or reward.
            TextRank->GetNode()->SetActive(true);
            // The place is a rough one, so 35 reads "35+". This branch runs last because it has to
            // undo what the shared part above may have shown.
            TextRank->text = std::to_string(rank) + "+";
            ImageMedal->GetNode()->SetActive(false);
            ImageBox->GetNode()->SetActive(false);
            ImageBoxOpen->GetNode()->SetActive(false);
            ImageDiamond->SetActive(false);
            ImageUpBg->SetActive(player.Score >= kBadgeScore);
            ImageDownBg->SetActive(player.Score >= kBadgeScore);
        }
    }
    ImageMine->SetActive(player.IsMe);
    ShowNameAndIcon();
}

// Exactly one of the two chest images is active afterwards, which RewardPosition relies on.
void ChallengeRankItem::ShowChest(bool open) {
    ImageBox->GetNode()->SetActive(!open);
    ImageBoxOpen->GetNode()->SetActive(open);
}

void ChallengeRankItem::ShowNameAndIcon() {
    const char* color = m_player.IsMe ? kMineColor : kOtherColor;
    // A nick is shown as written: its own '<' cannot open a tag inside the colour.
    std::string nick = GameUi::ReplaceAll(m_player.Nick, "<", "\xE2\x80\xB9");
    TextNick->text = color + nick + "</color>";
    TextScore->text = color + std::to_string(m_player.Score) + "</color>";
    const auto& avatars = DataManager::instance->Settings().AvatorSpriteArray;
    const int id = m_player.AvatarID;
    // Avatar ids count from 1, so id 1 is avatars[0]. An id outside the array falls back to the
    // first avatar; with an empty array the icon keeps its sprite.
    if (id >= 1 && static_cast<size_t>(id) <= avatars.size()) {
        HeadIcon->sprite = avatars[static_cast<size_t>(id - 1)];
    } else if (!avatars.empty()) {
        Log::Warn("ChallengeRankItem:SetData", "no avatar " + std::to_string(id));
        HeadIcon->sprite = avatars.front();
    }
}

void ChallengeRankItem::OnClickGift() {
    if (!m_player.IsMe) {
        return;
    }
    ChallengeManager& manager = *ChallengeManager::instance;
    // The manager decides whether the claim counts. When it refuses, the gift disappears and no
    // event is sent, so no reward is announced.
    if (!manager.ClaimRank(m_player.Rank, m_IsDay)) {
        GiftButton->GetNode()->SetActive(false);
        return;
    }
    GameUi::PlayClick();
    if (!m_IsDay && m_player.Rank <= ChallengeManager::kChestRanks) {
        ShowChest(true);
    }
    GiftButton->GetNode()->SetActive(false);
    // Sent after ShowChest, so for a week chest the position is that of the open image.
    EnumEventSystem::SendEvent(EnumEvent::ChallengeRankClick,
                               EventPayload{m_player, m_IsDay, RewardPosition()});
}

void ChallengeRankItem::OnClickHead() {
    if (!m_player.IsMe) {
        return;
    }
    GameUi::PlayClick();
    EnumEventSystem::SendEvent(EnumEvent::ChallengeHead);
}

Vec2 ChallengeRankItem::RewardPosition() const {
    // In a day row and in a week row without a medal neither chest is active, which leaves the
    // diamond.
    const Node* icon = ImageBox->GetNode()->IsActiveSelf()       ? ImageBox->GetNode()
                       : ImageBoxOpen->GetNode()->IsActiveSelf() ? ImageBoxOpen->GetNode()
                                                                 : ImageDiamond;
    return icon->WorldPosition();
}

void ChallengeRankItem::OnPlayer(int key, EventPayload* param) {
    (void)key;
    (void)param;
    if (!m_player.IsMe || !ChallengeManager::instance) {
        return;
    }
    const ChallengeRankPlayer& mine = ChallengeManager::instance->GetMinePlayer();
    // Rank and Score stay those of the list on display; nick and avatar alone follow the profile.
    m_player.Nick = mine.Nick;
    m_player.AvatarID = mine.AvatarID;
    ShowNameAndIcon();
}

}  // namespace manna
