#pragma once

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"
#include "engine/TweenSystem.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Image;
class Node;
class Text;

// The task button of the home and play screens: a bar of the active task's progress toward
// its next stage, a badge with the number of claimable stages (the icon pulses while it
// shows), and a short tip when a stage has just been reached. Follows TaskIconInit and
// TaskIconRefresh while it exists. The tap belongs to the screen that placed it.
class TaskIcon : public Behaviour {
public:
    static constexpr const char* kLayout = "TaskIcon";
    static constexpr const char* kScaleSeq = "taskscale";
    static constexpr int kTipTextId = 53;

    Image* FillImage = nullptr;
    Node* CountImageGO = nullptr;
    Text* CountText = nullptr;
    Node* TipImageGO = nullptr;
    Text* TipText = nullptr;
    Text* TextTask = nullptr;

    bool isShowTaskScale = false;

    void Bind(LayoutBinder& binder);
    void Start();

    void OnTaskIconInit(int key, EventPayload* param);
    void OnTaskIconRefresh(int key, EventPayload* param);
    // Opens the task dialog of the screen the icon is on.
    void OnClickIconButton();
    void TaskButtonScale();

private:
    // The badge: the count, or hidden (and the pulsing stops) at 0.
    void ShowBadge(int count);
    void MoveBar(float to, float seconds);
    // A Done extra task counts on the badge.
    static int ExtraBadge();

    Subscription m_initSub;
    Subscription m_refreshSub;
    TweenId m_barTween = kNoTween;
};

template <>
inline constexpr std::string_view kBindTypeName<TaskIcon> = "TaskIcon";

}  // namespace manna
