#pragma once

#include <array>
#include <string>

#include "engine/Math.h"
#include "game/core/DialogBase.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class GoldFly;
class Image;
class Text;
class TaskView;

// The daily task dialog of the home and play screens: the three stages of the active task,
// the extra task once the gift reached level 3, the gift with its level and star bar (a tap
// shows what the next level holds), and the time left until the tasks start again at
// midnight. A claimed stage flies its diamonds to the balance and its stars into the gift;
// a full gift waiting opens the gift panel.
class TaskDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "TaskDialog";
    static constexpr int kTitleTextId = 50;
    static constexpr int kTimeTextId = 54;  // "New tasks in "
    static constexpr int kRows = 3;
    static constexpr int kGiftArt = 5;
    static constexpr float kTipSeconds = 5.0f;

    Button* BackButton() const override { return BtClose; }
    bool ShowsBalance() const override { return true; }

    GoldFly* m_goldFly = nullptr;
    Image* StarFlyImage = nullptr;
    Text* TitleText = nullptr;
    Text* GiftTimeText = nullptr;
    Text* TaskTimeText = nullptr;
    Image* GiftFillImage = nullptr;
    Text* GiftFillText = nullptr;
    Node* GiftFullImage = nullptr;
    Node* GiftObject = nullptr;
    Image* GiftBottom = nullptr;
    Image* GiftTop = nullptr;
    Text* GiftLvText = nullptr;
    Button* BtGift = nullptr;
    Node* GiftTipImage = nullptr;
    std::array<Node*, 3> GiftRewardImageArr{};
    std::array<Text*, 3> GiftRewardTextArr{};
    std::array<TaskView*, kRows> taskViews{};
    TaskView* extraTaskView = nullptr;
    Button* BtClose = nullptr;

    float oneTime = 0;
    int CurrentTime = 0;
    bool isAddGiftLevel = false;
    bool isShowGiftPanel = false;

    // The gift colours per level 1..5 (bottom and lid).
    static Color GiftBottomArr(int index);
    static Color GiftTopArr(int index);

    // The screen's task dialog, found or made under sceneRoot, and shown.
    static TaskDialog* ShowOn(Node& sceneRoot);

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;

    void Show();
    void Hide() override;
    void InitAll();
    void ShowGiftPanel();
    static std::string FormatToTime(int totalSeconds);
    void GiftDefaultMove();
    void HideGiftTipImage();
    // A row's Go: back to play (the play screen) or into play (the home screen).
    void Go();

    void OnClickBtGift();
    void OnClickBtClose();
    void OnTaskRefresh(int key, EventPayload* param);
    void OnGotTaskReward(int key, EventPayload* param);
    void OnGiftCanGot(int key, EventPayload* param);

private:
    void BindRows();
    void ShowTime();
    void SetGiftArt(int g);
    // The bar and its text for stars s toward gift level L+1.
    void ShowBar(int s, int level, float seconds);
    void FlyStars(Vec2 from, bool levelUp, std::function<void()> then);
    void Subscribe();

    Subscription m_refreshSub;
    Subscription m_giftRefreshSub;
    Subscription m_rewardSub;
    Subscription m_canGotSub;
    TweenId m_moveTween = kNoTween;
    Vec2 m_giftHome;
    std::array<Vec2, kRows> m_rowHome{};
};

}  // namespace manna
