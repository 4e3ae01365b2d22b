/*
 * Fills a fixed set of card views with the player's collection. Bind attaches a FaithCard to each
 * view it finds, and Show walks that list, pairing the view at each index with the configured card
 * at the same index. The state is read afresh on every Show, so cards unlocked since the last
 * opening appear then.
 */
#include "game/faith/FaithCardPanel.h"

#include <algorithm>
#include <string>

#include "engine/LayoutBinder.h"
#include "engine/LayoutComponent.h"
#include "engine/Text.h"
#include "game/core/GameUi.h"
#include "game/faith/FaithCard.h"
#include "game/faith/FaithManager.h"
#include "game/faith/FaithPanel.h"
#include "platform/Log.h"

namespace manna {

void FaithCardPanel::Bind(LayoutBinder& binder) {
    FaithBasePanel::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, CountText);
    FaithCardList.clear();
    for (int i = 0; i < FaithDataConfig::kCardCount; ++i) {
        Node* view = nullptr;
        binder.Bind(view, "Card" + std::to_string(i));
        // A view that is missing or fails to attach is left out and the later ones move up:
        // without Card3, Card4 becomes entry 3 and shows the fourth configured card.
        if (!view) {
            continue;
        }
        std::string error;
        if (FaithCard* card = AttachLayoutComponent<FaithCard>(*view, error)) {
            FaithCardList.push_back(card);
        } else {
            Log::Error("FaithCardPanel:Bind", error);
        }
    }
}

void FaithCardPanel::Show() {
    FaithManager& faith = *FaithManager::instance;
    const FaithDataConfig* config = faith.GetFaithDataConfig();
    std::vector<int> unlocked = faith.GetUnlockedCardIDList();
    int shown = 0;
    for (size_t i = 0; i < FaithCardList.size(); ++i) {
        // With no configuration, or a list too short, ids count up from kFirstCard, so view 2 gets
        // kFirstCard + 2.
        int id = config && i < config->LuckyCardList.size()
                     ? config->LuckyCardList[i].ID
                     : FaithDataConfig::kFirstCard + static_cast<int>(i);
        bool open = std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
        shown += open ? 1 : 0;
        std::string name = FaithPanel::CardName(id);
        FaithCardList[i]->Init(id, open, FaithPanel::CardSprite(id), name);
    }
    TitleText->text = GameUi::TextByKey("faith_card_1");
    // Both numbers count views: 3 open cards among 12 read "3/12", and an unlocked id that has no
    // view is not included.
    CountText->text = std::to_string(shown) + "/" + std::to_string(FaithCardList.size());
    ShowWithAction();
}

}  // namespace manna
