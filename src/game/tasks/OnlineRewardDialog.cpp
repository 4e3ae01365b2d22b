/*
 * Shows the day's online time above a list of reward rows. Show brings OnlineManager up to date,
 * builds the rows the first time, fills them and starts a refresh that re-arms itself each second.
 * The dialog holds no reward state of its own: the rows ask the manager, and the dialog only tells
 * them when to look. Play is paused from Show until the close button has hidden the dialog.
 */
#include "game/tasks/OnlineRewardDialog.h"

#include <string>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/LayoutLoader.h"
#include "engine/Node.h"
#include "engine/ScreenContext.h"
#include "engine/Text.h"
#include "game/core/CoreDialogs.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/tasks/OnlineManager.h"
#include "game/tasks/OnlineRewardCtrl.h"
#include "game/tasks/TaskManager.h"
#include "platform/Log.h"

namespace manna {

OnlineRewardDialog* OnlineRewardDialog::ShowOn(Node& sceneRoot) {
    OnlineRewardDialog* dialog = CoreDialogs::FindOrCreate<OnlineRewardDialog>(sceneRoot);
    if (dialog) {
        dialog->Show();
    }
    return dialog;
}

void OnlineRewardDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, CurrentTimeTipsText);
    MANNA_BIND(binder, OnlineRewardsView);
    MANNA_BIND(binder, Content);
    MANNA_BIND(binder, BtClose);
    MANNA_BIND(binder, DiamondFly);
}

void OnlineRewardDialog::Start() {
    BtClose->onClick = [this] { OnCloseButtonClick(); };
}

void OnlineRewardDialog::MakeRows() {
    // Rows are built once and reused; later openings only fill them again.
    if (!AllOnlineRewards.empty()) {
        return;
    }
    const auto& steps = OnlineManager::instance->onlineConfig.OnlineRewards;
    // Positions are measured from the centre of Content. At a height of 560 the first row sits at
    // 280 - 56 = 224 and the second at 112.
    const float top = Content->size.y / 2.0f - kRowStep / 2.0f;
    for (size_t i = 0; i < steps.size(); ++i) {
        LayoutLoader::Result row = LayoutLoader::instance->Instantiate(OnlineRewardCtrl::kLayout);
        if (!row) {
            Log::Error("OnlineRewardDialog:Show", row.error);
            return;
        }
        OnlineRewardCtrl* ctrl = row.root->Get<OnlineRewardCtrl>();
        if (!ctrl) {
            return;
        }
        row.root->SetName("OnlineReward" + std::to_string(i));
        row.root->position = {0, top - kRowStep * static_cast<float>(i)};
        ctrl->OnlineRewardIndex = static_cast<int>(i);
        ctrl->onDiamonds = [this](Node& from) {
            DiamondFly->GetNode()->SetActive(true);
            DiamondFly->InitFlyGoldShow(from.WorldPosition(), BalanceTarget(),
                                        [this] { RefreshHeader(); });
        };
        // ctrl was fetched earlier because row.root is given away here.
        Node& added = Content->AddChild(std::move(row.root));
        if (ScreenContext* screen = ScreenContext::Of(*GetNode())) {
            screen->Adopt(added);
        }
        AllOnlineRewards.push_back(ctrl);
    }
}

void OnlineRewardDialog::Show() {
    OnlineManager& online = *OnlineManager::instance;
    // Has to come before the rows are filled, since they compare against OnlineTime and
    // currentLevel. During a live count it returns at once.
    online.ReadToday();
    SetPlayPaused(true);
    TitleText->text = GameUi::TextByKey("online_1");
    DiamondFly->GetNode()->SetActive(false);
    MakeRows();
    for (OnlineRewardCtrl* row : AllOnlineRewards) {
        row->InitOnlineRewardInfo();
    }
    // Gives this opening its own number. A refresh still pending from an earlier opening sees
    // another number and ends; otherwise closing and reopening within a second would leave two
    // refresh chains running.
    ++m_nOpening;
    RefreshOnlineTime();
    ShowPanelEvent();
}

void OnlineRewardDialog::RefreshOnlineTime() {
    const int t = OnlineManager::instance->OnlineTime;
    // 125 seconds reads as 2 min 5 s.
    CurrentTimeTipsText->text = GameUi::TextByKey("online_2") + std::to_string(t / 60) + " min " +
                                std::to_string(t % 60) + " s";
    for (OnlineRewardCtrl* row : AllOnlineRewards) {
        row->RefreshOnlineRewardInfo();
    }
    const int opening = m_nOpening;
    After(1.0f, [this, opening] {
        if (opening == m_nOpening && IsShown()) {
            RefreshOnlineTime();
        }
    });
}

void OnlineRewardDialog::OnCloseButtonClick() {
    GameUi::PlayClick();
    if (TaskManager::Instance && TaskManager::Instance->InGame) {
        EnumEventSystem::SendEvent(EnumEvent::Prop);
    }
    Hide();
    SetPlayPaused(false);
}

}  // namespace manna
