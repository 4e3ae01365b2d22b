/*
 * Shows one achievement and reports taps on it. InitWithData stores the id and draws the manager's
 * progress for it; OnClickItem sends that stored id as an event, so InitWithData has to run before
 * a tap means anything.
 */
#include "game/profile/AchievementItem.h"

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "game/core/DataManager.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/EventKeys.h"
#include "game/core/GameUi.h"
#include "game/profile/AchievementManager.h"

namespace manna {

void AchievementItem::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, ImgBadge);
    MANNA_BIND(binder, FillImage);
    MANNA_BIND(binder, ScoreText);
    MANNA_BIND(binder, BtItem);
}

void AchievementItem::Start() {
    BtItem->onClick = [this] { OnClickItem(); };
}

std::string AchievementItem::BadgeSprite(int id, bool reached) {
    const DataManagerTemplate& settings = DataManager::instance->Settings();
    const auto& sprites =
        reached ? settings.AchievementSpriteArray : settings.AchievementGraySpriteArray;
    // Ids start at 1 and the array at 0, so id 3 takes sprites[2]. Testing id < 1 first keeps a
    // negative id from turning into a huge size_t.
    if (id < 1 || static_cast<size_t>(id) > sprites.size()) {
        return {};
    }
    return sprites[static_cast<size_t>(id - 1)];
}

void AchievementItem::InitWithData(int achievementId) {
    m_nId = achievementId;
    // Badge, bar and score come from one progress result, so they agree.
    AchievementManager::Progress progress = AchievementManager::Instance->ProgressOf(m_nId);
    ImgBadge->sprite = BadgeSprite(m_nId, progress.reached);
    FillImage->fill = progress.fill;
    ScoreText->text = progress.text;
}

void AchievementItem::OnClickItem() {
    GameUi::PlayClick();
    EnumEventSystem::SendEvent(EnumEvent::Achievement, m_nId);
}

}  // namespace manna
