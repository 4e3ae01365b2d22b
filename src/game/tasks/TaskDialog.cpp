/*
 * Runs the daily-task dialog: the task rows, the gift bar, the countdown to the next day and the
 * animations of a claim. Show subscribes to the task events, fills everything from TaskManager and
 * then opens the gift panel or lets the countdown run; Hide cancels the subscriptions. A reward
 * event claims the stage first, then flies the star, and HandleTaskReward follows once the bar
 * animation has been started or the level-up sequence has played. TaskManager's IsGetting is the
 * shared gate: while it is set, Update and OnTaskRefresh do nothing.
 */
#include "game/tasks/TaskDialog.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "game/core/CoreDialogs.h"
#include "game/core/EnumEventSystem.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/PropType.h"
#include "game/home/StartManager.h"
#include "game/tasks/TaskGiftPanel.h"
#include "game/tasks/TaskGoods.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/TaskView.h"

namespace manna {

namespace {

constexpr float kStarFlySeconds = 0.6f;
constexpr float kRowDrop = 20.0f;
// The tip's positions are measured from this point of the gift part.
constexpr Vec2 kTipOrigin{-300.0f, -90.0f};

struct TipForm {
    Vec2 size;
    Vec2 position;
};
// The gift tip's size by the number of items it shows.
TipForm TipFor(int items) {
    // A gift with nothing to show takes this form too. The positions still need kTipOrigin added:
    // 172, 185 becomes -128, 95.
    if (items <= 1) {
        return {{100, 100}, {172, 185}};
    }
    if (items == 2) {
        return {{160, 100}, {163, 185}};
    }
    return {{210, 100}, {136, 185}};
}

TaskManager& Tasks() {
    // Needs a living TaskManager. Code that may run without one, such as Update, tests Instance
    // first.
    return *TaskManager::Instance;
}

}  // namespace

Color TaskDialog::GiftBottomArr(int index) {
    static const Color kColors[kGiftArt] = {
        {84, 132, 214, 255}, {80, 170, 110, 255}, {150, 96, 200, 255},
        {214, 84, 84, 255},  {236, 180, 60, 255},
    };
    // An index outside the table takes the nearest colour instead of reading past the end.
    return kColors[std::clamp(index, 0, kGiftArt - 1)];
}

Color TaskDialog::GiftTopArr(int index) {
    static const Color kColors[kGiftArt] = {
        {110, 156, 232, 255}, {104, 196, 134, 255}, {178, 124, 224, 255},
        {236, 110, 110, 255}, {250, 206, 96, 255},
    };
    return kColors[std::clamp(index, 0, kGiftArt - 1)];
}

TaskDialog* TaskDialog::ShowOn(Node& sceneRoot) {
    TaskDialog* dialog = CoreDialogs::FindOrCreate<TaskDialog>(sceneRoot);
    if (dialog) {
        dialog->Show();
    }
    return dialog;
}

void TaskDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, m_goldFly);
    MANNA_BIND(binder, StarFlyImage);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, GiftTimeText);
    MANNA_BIND(binder, TaskTimeText);
    MANNA_BIND(binder, GiftFillImage);
    MANNA_BIND(binder, GiftFillText);
    MANNA_BIND(binder, GiftFullImage);
    MANNA_BIND(binder, GiftObject);
    MANNA_BIND(binder, GiftBottom);
    MANNA_BIND(binder, GiftTop);
    MANNA_BIND(binder, GiftLvText);
    MANNA_BIND(binder, BtGift);
    MANNA_BIND(binder, GiftTipImage);
    MANNA_BIND(binder, BtClose);
    // The order must match kIds in OnClickBtGift, since both index the same image and text arrays.
    static const char* const kItems[3] = {"Diamond", "Time", "Hint"};
    for (size_t i = 0; i < 3; ++i) {
        binder.Bind(GiftRewardImageArr[i], std::string("GiftReward") + kItems[i]);
        binder.Bind(GiftRewardTextArr[i], std::string("GiftRewardText") + kItems[i]);
    }
    for (size_t i = 0; i < kRows; ++i) {
        binder.Bind(taskViews[i], "TaskView" + std::to_string(i));
    }
    binder.Bind(extraTaskView, "ExtraTaskView");
}

void TaskDialog::Start() {
    BtClose->onClick = [this] { OnClickBtClose(); };
    BtGift->onClick = [this] { OnClickBtGift(); };
    // Rest positions are taken once, before any tween has moved the nodes. The animations start
    // from them and return to them, so Start has to run before the first Show.
    m_giftHome = GiftObject->position;
    for (size_t i = 0; i < kRows; ++i) {
        m_rowHome[i] = taskViews[i]->GetNode()->position;
    }
}

void TaskDialog::Subscribe() {
    OwnerRef owner = scope.Ref();
    m_refreshSub = EnumEventSystem::Subscribe(
        TaskEvent::TaskRefresh,
        EventListener::Bind(this, &TaskDialog::OnTaskRefresh).OwnedBy(owner));
    // Gift changes share the row handler and its payload codes.
    m_giftRefreshSub = EnumEventSystem::Subscribe(
        TaskEvent::GiftRefresh,
        EventListener::Bind(this, &TaskDialog::OnTaskRefresh).OwnedBy(owner));
    m_rewardSub = EnumEventSystem::Subscribe(
        TaskEvent::TaskReward,
        EventListener::Bind(this, &TaskDialog::OnGotTaskReward).OwnedBy(owner));
    m_canGotSub = EnumEventSystem::Subscribe(
        TaskEvent::GiftCanGot, EventListener::Bind(this, &TaskDialog::OnGiftCanGot).OwnedBy(owner));
}

void TaskDialog::Show() {
    SetPlayPaused(true);
    Subscribe();
    // Also clears isShowGiftPanel, which ShowGiftPanel tests below; without that, a second opening
    // would not bring up the panel.
    InitAll();
    ShowPanelEvent();
    CurrentTime = Tasks().GetTodayTime();
    oneTime = 0;
    // With a gift waiting, the clock stands at zero and IsGetting holds the countdown until the
    // gift has been dealt with.
    if (Tasks().CanGotGift()) {
        Tasks().IsGetting = true;
        GiftTimeText->text = "00:00:00";
        TaskTimeText->text = GameUi::TextById(kTimeTextId) + "00:00:00";
        ShowGiftPanel();
    } else {
        // Drops a flag left over from an earlier opening, which would keep the countdown stopped.
        Tasks().IsGetting = false;
        ShowTime();
    }
}

void TaskDialog::Hide() {
    // Cancelled before hiding, so that a hidden dialog neither claims a stage nor rebinds its
    // rows.
    m_refreshSub.Cancel();
    m_giftRefreshSub.Cancel();
    m_rewardSub.Cancel();
    m_canGotSub.Cancel();
    DialogBase::Hide();
}

void TaskDialog::ShowTime() {
    const std::string time = FormatToTime(CurrentTime);
    GiftTimeText->text = time;
    TaskTimeText->text = GameUi::TextById(kTimeTextId) + time;
}

void TaskDialog::SetGiftArt(int g) {
    GiftBottom->color = GiftBottomArr(g);
    GiftTop->color = GiftTopArr(g);
    // g counts from 0, so art 0 is labelled Lv1.
    GiftLvText->text = "Lv" + std::to_string(g + 1);
}

void TaskDialog::ShowBar(int s, int level, float seconds) {
    const TaskGiftInfo* next = Tasks().GetGiftInfo(level + 1);
    // The target is that of the level after the current one. It is at least 1, which keeps the
    // division below valid when there is no next level. With 3 of 8 stars the bar fills to 0.375
    // and reads 3/8.
    const int need = next ? std::max(next->Star, 1) : 1;
    float to = std::clamp(static_cast<float>(s) / static_cast<float>(need), 0.0f, 1.0f);
    std::string text = std::to_string(s) + "/" + std::to_string(need);
    // At the top level a positive gift status means a full bar, whatever stars are stored. With no
    // further level in the table, need is 1 and the text reads 1/1.
    if (level == TaskManager::MaxGiftLevel && Tasks().Keys().CurrentGiftStatus() > 0) {
        to = 1.0f;
        text = std::to_string(need) + "/" + std::to_string(need);
    }
    if (seconds <= 0) {
        GiftFillImage->fill = to;
        GiftFillText->text = text;
        return;
    }
    // The text waits for the fill to finish, so the number does not run ahead of the bar.
    TweenSystem::instance->Play(
        Tween::FillTo(GiftFillImage->GetNode()->Handle(), to, seconds).OnComplete([this, text] {
            GiftFillText->text = text;
        }),
        scope.Ref());
}

void TaskDialog::InitAll() {
    GiftTipImage->SetActive(false);
    // Has to be cleared before GiftDefaultMove at the end, which returns at once while it is set;
    // a level-up cut short by closing could have left it on.
    isAddGiftLevel = false;
    isShowGiftPanel = false;
    StarFlyImage->GetNode()->SetActive(false);
    m_goldFly->GetNode()->SetActive(false);
    TitleText->text = GameUi::TextById(kTitleTextId);
    const int level = Tasks().Keys().CurrentGiftLevel();
    ShowBar(Tasks().Keys().CurrentStar(), level, 0);
    // The art shown is that of the gift being worked toward: level 0 shows Lv1. Level 5 has no
    // successor and keeps Lv5.
    SetGiftArt(std::min(level, 4));
    BindRows();
    CurrentTime = Tasks().GetTodayTime();
    ShowTime();
    GiftDefaultMove();
}

void TaskDialog::BindRows() {
    std::vector<Task>& stages = Tasks().GetCurrentTaskList();
    for (size_t i = 0; i < kRows; ++i) {
        Node* row = taskViews[i]->GetNode();
        row->SetActive(i < stages.size());
        // An interrupted chain animation can leave a row faded and lowered, so both values are put
        // back here.
        row->alpha = 1.0f;
        row->position = m_rowHome[i];
        if (i < stages.size()) {
            taskViews[i]->SetOwnID(stages[i].OwnID(), false, static_cast<int>(i));
        }
    }
    Task* extra = Tasks().GetCurrentExtra();
    const bool showExtra = Tasks().ExtraIsVisble() && extra;
    extraTaskView->GetNode()->SetActive(showExtra);
    if (showExtra) {
        extraTaskView->SetOwnID(extra->OwnID(), true, TaskView::kExtraRow);
    }
}

void TaskDialog::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    if (!IsShown() || !TaskManager::Instance || Tasks().IsGetting) {
        return;
    }
    oneTime += dt;
    if (oneTime >= 1.0f) {
        oneTime = 0;
        CurrentTime -= 1;
        ShowTime();
    }
    if (CurrentTime <= 0) {
        // Midnight with the dialog open: the new day's tasks.
        Tasks().CheckGiftCycle();
        // InitAll reads the remaining time again. Without it CurrentTime would stay at zero and
        // this branch would run on every update.
        InitAll();
    }
}

std::string TaskDialog::FormatToTime(int totalSeconds) {
    // Negative time counts as 0. Hours appear only when there are some: 125 gives 02:05, 3725
    // gives 01:02:05.
    const int s = std::max(totalSeconds, 0);
    int m = s / 60;
    int h = 0;
    if (m >= 60) {
        h = m / 60;
        m = m % 60;
    }
    char buffer[32];
    if (h > 0) {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", h, m, s % 60);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", m, s % 60);
    }
    return buffer;
}

void TaskDialog::OnTaskRefresh(int key, EventPayload* param) {
    (void)key;
    if (Tasks().IsGetting) {
        return;
    }
    const int what = PayloadValue<int>(param, 0, 0);
    // The first payload value picks the work: 0 and -1 rebind the rows at once, -2 touches the
    // extra row alone, 1 plays the change of chain, and other values are ignored.
    if (what == 0 || what == -1) {
        BindRows();
        return;
    }
    if (what == -2) {
        Task* extra = Tasks().GetCurrentExtra();
        extraTaskView->GetNode()->SetActive(extra != nullptr);
        if (extra) {
            extraTaskView->SetOwnID(extra->OwnID(), true, TaskView::kExtraRow);
        }
        return;
    }
    if (what != 1) {
        return;
    }
    // The chain moved on: the rows drop and fade, then come back one by one with the new
    // stages.
    for (size_t i = 0; i < kRows; ++i) {
        NodeHandle row = taskViews[i]->GetNode()->Handle();
        TweenSystem::instance->Play(
            Tween::LocalMoveTo(row, m_rowHome[i] + Vec2{0, -kRowDrop}, 0.5f), scope.Ref());
        TweenSystem::instance->Play(Tween::FadeTo(row, 0.0f, 0.5f), scope.Ref());
    }
    // The wait is longer than the 0.5 s fade, so the new stages are bound while the rows are
    // invisible.
    After(0.6f, [this] {
        BindRows();
        for (size_t i = 0; i < kRows; ++i) {
            Node* node = taskViews[i]->GetNode();
            NodeHandle row = node->Handle();
            // BindRows has just put the row in place at full alpha; it is hidden and lowered again
            // to have something to animate from. The rows start 0.2 s apart, so row 2 begins after
            // 0.4 s.
            node->alpha = 0.0f;
            node->position = m_rowHome[i] + Vec2{0, -kRowDrop};
            const float delay = 0.2f * static_cast<float>(i);
            TweenSystem::instance->Play(Tween::FadeTo(row, 1.0f, 0.5f).SetDelay(delay),
                                        scope.Ref());
            TweenSystem::instance->Play(
                Tween::LocalMoveTo(row, m_rowHome[i], 0.5f).SetEase(Ease::InQuint).SetDelay(delay),
                scope.Ref());
        }
    });
}

void TaskDialog::OnGiftCanGot(int key, EventPayload* param) {
    (void)key;
    (void)param;
    // The event alone is not enough: the manager is asked again before IsGetting stops the
    // countdown.
    if (Tasks().CanGotGift()) {
        Tasks().IsGetting = true;
        ShowGiftPanel();
    }
}

void TaskDialog::FlyStars(Vec2 from, bool levelUp, std::function<void()> then) {
    Node* star = StarFlyImage->GetNode();
    NodeHandle h = star->Handle();
    star->SetActive(true);
    star->SetWorldPosition(from);
    star->scale = {0.4f, 0.4f};
    const Vec2 to = GiftFullImage->WorldPosition();
    // A point 40 percent along the straight line: from 0, 0 to 100, 50 it is 40, 20.
    const Vec2 mid = from + (to - from) * 0.4f;
    TweenSystem::instance->Play(Tween::ScaleTo(h, 1.0f, 0.4f), scope.Ref());
    TweenSystem::instance->Play(Tween::PathThrough(h, {mid, to}, kStarFlySeconds), scope.Ref());
    // Takes as long as the flight. Level and stars are read on landing, when the claim has long
    // been booked. The lambda is mutable so that then can be moved on into the sequence below.
    After(kStarFlySeconds, [this, levelUp, then = std::move(then)]() mutable {
        StarFlyImage->GetNode()->SetActive(false);
        const int level = Tasks().Keys().CurrentGiftLevel();
        const int s = Tasks().Keys().CurrentStar();
        if (!levelUp) {
            ShowBar(s, level, 0.3f);
            then();
            return;
        }
        // A new gift level: the bar fills up, the gift shrinks away and comes back as the
        // next level's, then the bar shows the stars carried over.
        const TaskGiftInfo* reached = Tasks().GetGiftInfo(level);
        // Uses the level just reached, not the next one as ShowBar does, because the bar has to
        // fill up to the old target first.
        const int need = reached ? reached->Star : 0;
        GiftFillText->text = std::to_string(need) + "/" + std::to_string(need);
        TweenSystem::instance->Play(Tween::FillTo(GiftFillImage->GetNode()->Handle(), 1.0f, 0.1f),
                                    scope.Ref());
        // The idle bobbing would go on moving the gift during the sequence; GiftDefaultMove starts
        // it again at the end.
        TweenSystem::instance->Kill(m_moveTween);
        GiftObject->position = m_giftHome;
        NodeHandle gift = GiftObject->Handle();
        Sequence seq;
        seq.Append(Tween::ScaleTo(gift, 0.0f, 0.3f))
            .AppendCallback([this, level] {
                // Keeps GiftDefaultMove from resetting the scale while the gift grows back. The
                // art changes at scale 0, where the swap cannot be seen.
                isAddGiftLevel = true;
                SetGiftArt(std::min(level, 4));
                GiftFillImage->fill = level >= TaskManager::MaxGiftLevel ? 1.0f : 0.0f;
            })
            .Append(Tween::ScaleTo(gift, 1.0f, 0.9f))
            .AppendCallback([this, level, s, then = std::move(then)] {
                if (level < TaskManager::MaxGiftLevel) {
                    ShowBar(s, level, 0.3f);
                }
                // Cleared first, or GiftDefaultMove would return without starting the bobbing. The
                // caller's step comes last, after the gift is back at full size.
                isAddGiftLevel = false;
                GiftDefaultMove();
                then();
            });
        TweenSystem::instance->Play(std::move(seq), scope.Ref());
    });
}

void TaskDialog::OnGotTaskReward(int key, EventPayload* param) {
    (void)key;
    // Expects four values, of which the stage's own id and the two start positions are read here.
    if (!param || param->size() < 4) {
        return;
    }
    const int ownId = PayloadValue<int>(param, 0);
    const Vec2 diamondAt = PayloadValue<Vec2>(param, 1);
    const Vec2 starAt = PayloadValue<Vec2>(param, 2);
    std::optional<TaskManager::Claim> claim = Tasks().ClaimStage(ownId);
    // A refused claim ends here, before anything flies.
    if (!claim) {
        return;
    }
    if (claim->diamonds > 0) {
        m_goldFly->GetNode()->SetActive(true);
        m_goldFly->InitFlyGoldShow(diamondAt, BalanceTarget(), [this] {
            RefreshHeader();
            m_goldFly->GetNode()->SetActive(false);
        });
    }
    // Copied because claim is gone by the time the callback runs. The callback leaves the dialog
    // out of its capture and tests Instance, since the manager may have ended meanwhile.
    Task task = claim->task;
    FlyStars(starAt, claim->levelUp, [task] {
        if (TaskManager::Instance) {
            TaskManager::Instance->HandleTaskReward(task);
        }
    });
}

void TaskDialog::GiftDefaultMove() {
    if (isAddGiftLevel) {
        return;
    }
    TweenSystem::instance->Kill(m_moveTween);
    // Starting from the rest position and full scale keeps an interrupted tween from shifting the
    // gift a little further each time.
    GiftObject->position = m_giftHome;
    GiftObject->scale = {1, 1};
    NodeHandle gift = GiftObject->Handle();
    Sequence seq;
    seq.Append(Tween::LocalMoveTo(gift, m_giftHome + Vec2{0, 10}, 1.0f))
        .Append(Tween::LocalMoveTo(gift, m_giftHome, 1.0f))
        .SetLoops(-1)
        .SetAmbient(true);
    m_moveTween = TweenSystem::instance->Play(std::move(seq), scope.Ref());
}

void TaskDialog::HideGiftTipImage() {
    GiftTipImage->SetActive(false);
}

void TaskDialog::OnClickBtGift() {
    GameUi::PlayClick();
    if (GiftTipImage->IsActiveSelf()) {
        HideGiftTipImage();
        return;
    }
    // The tip previews the next gift. Past the last level there is none, and all three items are
    // hidden.
    const TaskGiftInfo* gift = Tasks().GetGiftInfo(Tasks().Keys().CurrentGiftLevel() + 1);
    static const int kIds[3] = {static_cast<int>(PropType::Diamond),
                                static_cast<int>(PropType::Time), static_cast<int>(PropType::Hint)};
    int shown = 0;
    for (size_t i = 0; i < 3; ++i) {
        const TaskRewardItem* found = nullptr;
        if (gift) {
            for (const TaskRewardItem& item : gift->taskRewardItemList) {
                if (item.ID == kIds[i]) {
                    // The search goes on after a match, so the last entry wins if an id occurs
                    // twice.
                    found = &item;
                }
            }
        }
        GiftRewardImageArr[i]->SetActive(found != nullptr);
        if (found) {
            if (Image* picture = GiftRewardImageArr[i]->Get<Image>()) {
                picture->sprite = TaskGoods::Sprite(found->ID);
            }
            GiftRewardTextArr[i]->text = found->GetCountString();
            ++shown;
        }
    }
    TipForm form = TipFor(shown);
    GiftTipImage->size = form.size;
    GiftTipImage->position = form.position + kTipOrigin;
    // The items sit side by side in the tip, 60 px apart, centred.
    float x = -30.0f * static_cast<float>(shown - 1);
    for (Node* image : GiftRewardImageArr) {
        if (image->IsActiveSelf()) {
            image->position.x = x;
            x += 60.0f;
        }
    }
    GiftTipImage->SetActive(true);
    After(kTipSeconds, [this] { HideGiftTipImage(); });
}

void TaskDialog::OnClickBtClose() {
    GameUi::PlayClick();
    Hide();
    SetPlayPaused(false);
}

// Leads from a task to playing it. In a game, closing the dialog is enough; elsewhere the home
// screen's play button is triggered, if the root has a StartManager.
void TaskDialog::Go() {
    Hide();
    SetPlayPaused(false);
    if (!Tasks().InGame) {
        Node* root = GetNode()->Root();
        if (StartManager* home = root->Get<StartManager>()) {
            home->OnClickBtPlay();
        }
    }
}

void TaskDialog::ShowGiftPanel() {
    // Both Show and OnGiftCanGot can ask for the panel, and it should open once. InitAll clears
    // the flag.
    if (isShowGiftPanel) {
        return;
    }
    isShowGiftPanel = true;
    Node* root = GetNode()->Root();
    if (TaskGiftPanel* panel = CoreDialogs::FindOrCreate<TaskGiftPanel>(*root)) {
        panel->Show();
    } else {
        // Without a panel there is no gift to wait for; leaving IsGetting set would keep the
        // countdown and the row refresh stopped.
        Tasks().IsGetting = false;
    }
}

}  // namespace manna
