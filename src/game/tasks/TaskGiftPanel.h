#pragma once

#include <array>
#include <vector>

#include "game/core/DialogBase.h"
#include "game/core/GoodsInfo.h"

namespace manna {

class Button;
class GoldFly;
class Image;
class Text;

// Opens the task gift: pays it when it opens (a carried-over gift first starts the new
// cycle), then on a tap takes the items out one by one, 2.01 s each, diamonds flying to the
// balance and props popping up; at the end the task dialog closes (today's gift) or starts
// again with the new day's tasks (a carried-over gift).
class TaskGiftPanel : public DialogBase {
public:
    static constexpr const char* kLayout = "TaskGiftPanel";
    static constexpr int kRemainTextId = 55;
    static constexpr float kOpenSoundAt = 1.37f;
    static constexpr float kCloseSoundAt = 1.75f;
    static constexpr float kItemSeconds = 2.01f;

    bool ShowsBalance() const override { return true; }
    Button* DefaultButton() const override { return BtGift; }

    Text* RemainText = nullptr;
    Image* GoodsImage = nullptr;
    Text* GoodsNumText = nullptr;
    Image* GiftBottomPart = nullptr;
    Image* GiftTopPart = nullptr;
    Node* GiftObject = nullptr;
    Node* GiftEffects = nullptr;
    Image* TipsGoodsImage = nullptr;
    Text* TipsGoodsNumText = nullptr;
    Text* TapText = nullptr;
    Button* BtGift = nullptr;
    GoldFly* m_goldFly = nullptr;

    bool isNewDay = false;
    int goodsindex = 0;
    int remainingnum = 0;
    std::vector<GoodsInfo> GoodsMap;
    bool isClicked = false;

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;

    void Show();
    void InitData();
    void OnClickGiftBtn();
    void MinusGiftCount();
    void NoGoodsEvent();

private:
    void ShowRemain();
    void PlayOpening();
    Vec2 m_lidHome;
    TweenId m_openTween = kNoTween;
};

}  // namespace manna
