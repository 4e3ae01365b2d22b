/*
 * Shows the state of the daily tasks on a button: a badge with the number of finished tasks, a bar
 * toward the next stage, and a tip when the bar is full. TaskIconInit and TaskIconRefresh both
 * read the stages and the progress from TaskManager, then update the badge through ShowBadge and
 * the bar. The tip ends by calling OnTaskIconInit again, which moves the bar on to the next open
 * stage. While the badge is up, TaskButtonScale keeps the button pulsing.
 */
#include "game/tasks/TaskIcon.h"

#include <algorithm>
#include <string>

#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/LanguageManager.h"
#include "game/tasks/TaskDialog.h"
#include "game/tasks/TaskManager.h"

namespace manna {

namespace {

constexpr int kStreakFlag = 9;
constexpr int kStreakTask = 103;
constexpr float kTipHeight = 63.0f;

}  // namespace

void TaskIcon::Bind(LayoutBinder& binder) {
    MANNA_BIND(binder, FillImage);
    MANNA_BIND(binder, CountImageGO);
    MANNA_BIND(binder, CountText);
    MANNA_BIND(binder, TipImageGO);
    MANNA_BIND(binder, TipText);
    MANNA_BIND(binder, TextTask);
}

void TaskIcon::Start() {
    CountImageGO->SetActive(false);
    TipImageGO->SetActive(false);
    // The bar starts empty, so the OnTaskIconInit call below makes it grow from 0.
    FillImage->fill = 0.0f;
    TextTask->text = GameUi::TextById(TaskDialog::kTitleTextId);
    m_initSub = EnumEventSystem::Subscribe(
        TaskEvent::TaskIconInit,
        EventListener::Bind(this, &TaskIcon::OnTaskIconInit).OwnedBy(scope.Ref()));
    m_refreshSub = EnumEventSystem::Subscribe(
        TaskEvent::TaskIconRefresh,
        EventListener::Bind(this, &TaskIcon::OnTaskIconRefresh).OwnedBy(scope.Ref()));
    // Draws the current state without waiting for an event; the null payload leaves InGame as it
    // is.
    OnTaskIconInit(0, nullptr);
}

int TaskIcon::ExtraBadge() {
    TaskManager& tasks = *TaskManager::Instance;
    Task* extra = tasks.GetCurrentExtra();
    // The extra task adds to the badge only while it is visible: two done stages and a done extra
    // task show 3.
    return tasks.ExtraIsVisble() && extra && extra->IsDone() ? 1 : 0;
}

void TaskIcon::ShowBadge(int count) {
    if (count == 0) {
        CountImageGO->SetActive(false);
        // The kill can come in the middle of a pulse, so the scale goes back to 1. Clearing the
        // flag lets the next count above zero start the pulse again.
        TweenSystem::instance->Kill(kScaleSeq);
        isShowTaskScale = false;
        GetNode()->scale = {1, 1};
        return;
    }
    CountImageGO->SetActive(true);
    CountText->text = std::to_string(count);
    // Without this check each event would start another pulse on top of the running one.
    if (!isShowTaskScale) {
        TaskButtonScale();
    }
}

void TaskIcon::MoveBar(float to, float seconds) {
    // Two running tweens would both write the fill, so the old one goes first.
    TweenSystem::instance->Kill(m_barTween);
    m_barTween = TweenSystem::instance->Play(
        Tween::FillTo(FillImage->GetNode()->Handle(), to, seconds), scope.Ref());
}

void TaskIcon::OnTaskIconInit(int key, EventPayload* param) {
    (void)key;
    TaskManager* tasks = TaskManager::Instance;
    if (!tasks || !tasks->Enabled()) {
        return;
    }
    if (param && !param->empty()) {
        tasks->InGame = PayloadValue<int>(param, 0) == 1;
    }
    CountryType country = LanguageManager::instance->GetCurrentCountryType();
    float width = country == CountryType::English  ? 215.0f
                  : country == CountryType::German ? 340.0f
                                                   : 270.0f;
    TipImageGO->size = {width, kTipHeight};
    // The text is 20 narrower than its bubble, 195 in 215 for English.
    TipText->GetNode()->size = {width - 20.0f, kTipHeight};
    TipText->text = GameUi::TextById(kTipTextId);

    std::vector<Task>& stages = tasks->GetCurrentTaskList();
    if (stages.empty()) {
        return;
    }
    const int p = tasks->Keys().CurrentTaskData();
    // Walking backwards leaves the earliest stage still in Begin whose cost is not below the
    // progress. With costs 2, 5 and 8, the first stage done and progress 3, target goes from 8 to
    // 5 and the bar shows 3/5 = 0.6. If no stage fits, the last cost stays.
    int target = stages.back().Cost;
    int count = 0;
    bool pending = false;
    for (auto it = stages.rbegin(); it != stages.rend(); ++it) {
        if (it->Status == TaskStatus::Begin && it->Cost >= p) {
            target = it->Cost;
        }
        count += it->IsDone() ? 1 : 0;
        pending = pending || it->Status == TaskStatus::Begin;
    }
    ShowBadge(count + ExtraBadge());
    // A list that starts with kStreakTask shows a full bar once no stage is in Begin, whatever p /
    // target gives.
    const bool streakOver = stages.front().ID == kStreakTask && !pending;
    const float d = target > 0 ? static_cast<float>(p) / static_cast<float>(target) : 1.0f;
    MoveBar(d >= 1.0f || streakOver ? 1.0f : d, 0.1f);
}

void TaskIcon::OnTaskIconRefresh(int key, EventPayload* param) {
    (void)key;
    TaskManager* tasks = TaskManager::Instance;
    if (!tasks || !tasks->Enabled() || tasks->IsGetting) {
        return;
    }
    // The second payload value picks the rule for the target; without it f is 0, the plain rule.
    const int f = PayloadValue<int>(param, 1, 0);
    std::vector<Task>& stages = tasks->GetCurrentTaskList();
    if (stages.empty()) {
        return;
    }
    const int p = tasks->Keys().CurrentTaskData();
    int target = stages.back().Cost;
    int count = 0;
    bool pending = false;
    for (auto it = stages.rbegin(); it != stages.rend(); ++it) {
        count += it->IsDone() ? 1 : 0;
        if (f == kStreakFlag) {
            if (it->Status == TaskStatus::Begin) {
                pending = true;
                if (it->Cost >= p) {
                    target = it->Cost;
                }
            } else if (it->IsDone() && it->Cost >= p && it->SpecStatus == 0) {
                // Marks the stage, so later streak refreshes pass over it as a target while
                // SpecStatus stays 1.
                it->SpecStatus = 1;
                target = it->Cost;
            }
        } else if (!it->IsGot() && it->Cost >= p) {
            // Unlike in OnTaskIconInit, a stage that is done but not yet got still counts. With
            // costs 2, 5 and 8 and progress 5, the target is 5, so the bar fills and the tip
            // shows.
            target = it->Cost;
        }
    }
    ShowBadge(count + ExtraBadge());
    // With no stage left in Begin, the streak bar is set full without a tween and without the tip.
    if (f == kStreakFlag && !pending) {
        FillImage->fill = 1.0f;
        return;
    }
    const float d = target > 0 ? static_cast<float>(p) / static_cast<float>(target) : 1.0f;
    const bool animate = !param || param->empty() || PayloadValue<int>(param, 0, 1) != 0;
    if (!animate) {
        // A tween still running would overwrite the fill set here.
        TweenSystem::instance->Kill(m_barTween);
        FillImage->fill = std::min(d, 1.0f);
        return;
    }
    MoveBar(std::min(d, 1.0f), 0.02f);
    if (d >= 1.0f) {
        NodeHandle tip = TipImageGO->Handle();
        TipImageGO->SetActive(true);
        TipImageGO->scale = {0, 0};
        // The tip takes 0.2 + 1.5 + 0.2 = 1.9 s. Only then does OnTaskIconInit aim at the next
        // open stage, so in the example with progress 5 the bar goes from full to 5/8.
        Sequence seq;
        seq.Append(Tween::ScaleTo(tip, 1.0f, 0.2f))
            .AppendInterval(1.5f)
            .Append(Tween::ScaleTo(tip, 0.0f, 0.2f))
            .AppendCallback([this] {
                TipImageGO->SetActive(false);
                OnTaskIconInit(0, nullptr);
            });
        TweenSystem::instance->Play(std::move(seq), scope.Ref());
    }
}

void TaskIcon::TaskButtonScale() {
    isShowTaskScale = true;
    NodeHandle icon = GetNode()->Handle();
    Sequence seq;
    seq.SetId(kScaleSeq);
    // One round lasts 2.0 + 0.24 + 0.12 = 2.36 s. The callback starts the next round itself and
    // stops once the badge is hidden.
    seq.AppendInterval(2.0f)
        .Append(Tween::ScaleTo(icon, 1.1f, 0.24f))
        .Append(Tween::ScaleTo(icon, 1.0f, 0.12f))
        .AppendCallback([this] {
            isShowTaskScale = false;
            if (CountImageGO->IsActiveSelf()) {
                TaskButtonScale();
            }
        });
    TweenSystem::instance->Play(std::move(seq), scope.Ref());
}

void TaskIcon::OnClickIconButton() {
    GameUi::PlayClick();
    TaskManager& tasks = *TaskManager::Instance;
    GameUi::LogEvent(tasks.InGame ? "level:daily:tasks" : "login:daily:tasks");
    // The root of the tree that holds this icon serves as the scene root, so the dialog opens on
    // the icon's own screen.
    TaskDialog::ShowOn(*GetNode()->Root());
}

}  // namespace manna
