#pragma once

#include "game/core/Feature.h"

namespace manna {

class Node;

// The daily tasks (their manager, the task icon of the home and play screens, the task
// dialog and the gift panel) and the online-time rewards (their manager, the play screen's
// counting and button, the home screen's button and the dialog).
class TasksFeature : public Feature {
public:
    static constexpr const char* kTaskButton = "BtTask";
    static constexpr const char* kOnlineButton = "BtOnlineReward";
    static constexpr const char* kOnlineLayout = "OnlineRewardButton";

    void Register(FeatureContext& context) override;

    static void RegisterLayoutComponents();
    // Scenario openers: TaskDialog, TaskGiftPanel, OnlineRewardDialog (no arguments).
    static void RegisterOpeners();
    static void RegisterHomeEntries();
    // The task icon and the online button on the play screen, and the online counting.
    static void RegisterPlayEntries();
};

}  // namespace manna
