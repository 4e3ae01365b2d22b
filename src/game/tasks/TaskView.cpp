/*
 * Fills one row of the task dialog from the task manager and reports taps on its buttons. SetOwnID
 * chooses the stage and Refresh draws it, reading status from the stage and progress from the
 * stored keys. A tap on Collect shows the claimed look at once and sends TaskReward; the row
 * itself pays nothing and marks no stage.
 */
#include "game/tasks/TaskView.h"

#include <algorithm>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Text.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/PropType.h"
#include "game/tasks/TaskDialog.h"
#include "game/tasks/TaskManager.h"

namespace manna {

namespace {

std::string Ratio(int a, int b) {
    return std::to_string(a) + "/" + std::to_string(b);
}

}  // namespace

void TaskView::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, DescText);
    MANNA_BIND(binder, FillImage);
    MANNA_BIND(binder, FillText);
    MANNA_BIND(binder, Text4001);
    MANNA_BIND(binder, Text2001);
    MANNA_BIND(binder, Image4001);
    MANNA_BIND(binder, Image2001);
    MANNA_BIND(binder, XzImage);
    MANNA_BIND(binder, CollectButton);
    MANNA_BIND(binder, CollectText);
    MANNA_BIND(binder, GoButton);
    MANNA_BIND(binder, GetText);
    MANNA_BIND(binder, ExtraImage);
}

// Uses the button pointers without a check, so Bind must have filled them before.
void TaskView::Start() {
    CollectButton->onClick = [this] { OnClickBtCollect(); };
    GoButton->onClick = [this] { OnClickBtGO(); };
}

// The collected flag is dropped only when the row gets another stage, so redrawing the same one
// keeps its claimed look.
void TaskView::SetOwnID(int ownID, bool isExtra, int idx) {
    if (ownID != m_OwnID) {
        m_collect = false;
    }
    m_OwnID = ownID;
    m_isExtra = isExtra;
    m_idx = isExtra ? kExtraRow : idx;
    Refresh();
}

void TaskView::ShowClaimed(int cost) {
    XzImage->SetActive(true);
    CollectButton->GetNode()->SetActive(false);
    GoButton->GetNode()->SetActive(false);
    FillText->text = Ratio(cost, cost);
    FillImage->fill = 1.0f;
}

// If the stage no longer exists, the row keeps what it showed before.
void TaskView::Refresh() {
    TaskManager& tasks = *TaskManager::Instance;
    Task* stage = m_isExtra ? tasks.GetCurrentExtra() : tasks.GetTask(m_OwnID);
    if (!stage) {
        return;
    }
    ExtraImage->SetActive(m_isExtra);
    DescText->text = stage->GetDesc();
    Text2001->text = "x" + std::to_string(stage->RewardCount(static_cast<int>(PropType::Diamond)));
    Text4001->text = "x" + std::to_string(stage->RewardCount(TaskManager::kStarGoods));
    CollectText->text = GameUi::TextById(kCollectTextId);
    GetText->text = GameUi::TextById(kGoTextId);
    const int p = m_isExtra ? tasks.Keys().CurrentExtraData() : tasks.Keys().CurrentTaskData();
    // m_collect covers the time between the tap and the moment the manager marks the stage Got.
    if (stage->IsGot() || m_collect) {
        ShowClaimed(stage->Cost);
        return;
    }
    XzImage->SetActive(false);
    const bool done = stage->IsDone();
    CollectButton->GetNode()->SetActive(done);
    GoButton->GetNode()->SetActive(!done);
    // A finished stage shows its target, not the raw progress, which may be past it or back at 0
    // after a broken streak: target 5 with progress 7 reads 5/5.
    FillText->text = done ? Ratio(stage->Cost, stage->Cost) : Ratio(p, stage->Cost);
    // Progress 3 of 10 fills 0.3 of the bar; the lower limit of 1 avoids dividing by a zero
    // target.
    FillImage->fill =
        done ? 1.0f
             : std::clamp(static_cast<float>(p) / static_cast<float>(std::max(stage->Cost, 1)),
                          0.0f, 1.0f);
}

void TaskView::OnClickBtCollect() {
    if (m_collect) {
        return;
    }
    // Set before the event goes out, so a second tap cannot send another claim.
    m_collect = true;
    GameUi::PlayClick();
    TaskManager& tasks = *TaskManager::Instance;
    Task* stage = m_isExtra ? tasks.GetCurrentExtra() : tasks.GetTask(m_OwnID);
    ShowClaimed(stage ? stage->Cost : 0);
    EnumEventSystem::SendEvent(
        TaskEvent::TaskReward,
        EventPayload{m_OwnID, Image2001->WorldPosition(), Image4001->WorldPosition(), m_idx});
}

void TaskView::OnClickBtGO() {
    GameUi::PlayClick();
    if (TaskDialog* dialog = ScreenPart<TaskDialog>()) {
        dialog->Go();
    }
}

}  // namespace manna
