/*
 * Fills one task row from a FaithTaskData and passes its claim on to FaithManager. Show keeps a
 * copy of the data, so a later tap claims by the type last shown. The tap then sends a FaithTask
 * event, on which the open task panel fetches its rows again and calls Show with the new status.
 * The panel pointer has to be set before Show, or the icon and the button's look stay as they
 * were.
 */
#include "game/faith/FaithTaskItem.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/EventKeys.h"
#include "game/core/FaithEventManager.h"
#include "game/core/GameUi.h"
#include "game/faith/FaithManager.h"
#include "game/faith/FaithPanel.h"

namespace manna {

void FaithTaskItem::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, IconImage);
    MANNA_BIND(binder, NameText);
    MANNA_BIND(binder, DescText);
    MANNA_BIND(binder, GotText);
    MANNA_BIND(binder, GotButton);
}

void FaithTaskItem::Start() {
    GotButton->onClick = [this] { OnClickGotButton(); };
}

std::string FaithTaskItem::NameOf(FaithTaskType type) {
    switch (type) {
        case FaithTaskType::DailyOnline:
            return GameUi::TextByKey("faith_task_5");
        case FaithTaskType::DailyChapter:
            return GameUi::TextByKey("faith_task_6");
        case FaithTaskType::DailyProp:
            return GameUi::TextByKey("faith_task_7");
        case FaithTaskType::BindSocial:
            return GameUi::TextByKey("faith_task_4");
        case FaithTaskType::SignIn:
            break;
    }
    return {};
}

std::string FaithTaskItem::DescOf(FaithTaskType type, int condition) {
    std::string desc;
    switch (type) {
        case FaithTaskType::DailyOnline:
            desc = GameUi::TextByKey("faith_task_5_1");
            break;
        case FaithTaskType::DailyChapter:
            desc = GameUi::TextByKey("faith_task_6_1");
            break;
        case FaithTaskType::DailyProp:
            desc = GameUi::TextByKey("faith_task_7_1");
            break;
        case FaithTaskType::BindSocial:
            desc = GameUi::TextByKey("faith_task_4_1");
            break;
        case FaithTaskType::SignIn:
            break;
    }
    // For SignIn the text is still empty here, so the result is empty too.
    return GameUi::ReplaceAll(desc, "X", std::to_string(condition));
}

void FaithTaskItem::Show(const FaithTaskData& data) {
    m_data = data;
    if (panel) {
        // The type is the index into the five task icons, so BindSocial (4) takes the last one.
        // The clamp keeps SignIn (999) inside the list; it would also get icon 4.
        int index = std::clamp(static_cast<int>(data.Type), 0, 4);
        IconImage->sprite = panel->GetTaskIconByIndex(index);
    }
    NameText->text = NameOf(data.Type);
    DescText->text = DescOf(data.Type, data.Condition);
    GotText->text = "+" + std::to_string(data.Reward);
    EnableGotButton(data.Status == 1);
    GetNode()->SetActive(true);
}

void FaithTaskItem::Hide() {
    GetNode()->SetActive(false);
}

void FaithTaskItem::EnableGotButton(bool bEnabled) {
    if (panel) {
        if (Image* look = GotButton->GetNode()->Get<Image>()) {
            look->sprite = panel->ButtonSprite(bEnabled);
        }
    }
    // Set even without a panel, since only the sprite depends on it.
    GotButton->interactable = bEnabled;
}

void FaithTaskItem::OnClickGotButton() {
    FaithManager& faith = *FaithManager::instance;
    faith.PlaySound(FaithAudioType::Tap);
    // The stored data only selects the claim method; the reward shown in the row is not passed
    // along.
    switch (m_data.Type) {
        case FaithTaskType::DailyOnline:
            faith.GainDailyOnlineReward();
            break;
        case FaithTaskType::DailyChapter:
            faith.GainDailyChapterReward();
            break;
        case FaithTaskType::DailyProp:
            faith.GainDailyPropReward();
            break;
        case FaithTaskType::BindSocial:
            faith.GainBindSocialReward();
            break;
        case FaithTaskType::SignIn:
            break;
    }
    // Sent after the claim so that the panel reads the changed state. Its refresh replaces m_data
    // through Show, so nothing below should rely on the old row.
    FaithEventManager::SendEvent(FaithEventEnum::FaithTask, EventPayload{1});
}

}  // namespace manna
