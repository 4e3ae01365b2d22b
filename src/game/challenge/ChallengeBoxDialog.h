#pragma once

#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/TweenSystem.h"
#include "game/core/DialogBase.h"
#include "game/core/EventListener.h"
#include "game/core/GoodsInfo.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class ChallengeRewardItem;
class GoldFly;
class Image;
class LayoutBinder;
class Node;
class Text;

// The week's chest for ranks 1-3: it flies in from the tapped row and wobbles until tapped;
// opened, it shows its three goods on a carousel (diamonds in the centre); the player turns
// the one wanted into the centre and collects it, the only good received.
class ChallengeBoxDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "ChallengeBoxDialog";
    static constexpr const char* kWobbleId = "BoxMoveSeq";
    static constexpr const char* kOpenId = "BoxOpenSeq";
    static constexpr float kCloseDelay = 1.0f;
    // The chest's goods (time, diamonds, hint) on slots 0-4 when opened.
    static constexpr std::array<int, 5> kOpenGoods = {2, 0, 1, 2, 0};

    bool ShowsBalance() const override { return true; }
    Button* DefaultButton() const override { return BtConfirm; }

    Text* TextTitle = nullptr;
    Text* TextCollect = nullptr;
    Node* ImageTip = nullptr;
    Text* TextTip = nullptr;
    Node* ImageBoxDownEft = nullptr;
    Node* ImageBoxStayEft = nullptr;
    Node* ImageBoxOpenEft = nullptr;
    Image* ImageBox = nullptr;
    Image* ImageBoxTop = nullptr;
    Button* BtBox = nullptr;
    Node* RewardListGO = nullptr;
    std::vector<ChallengeRewardItem*> RewardItemList;
    Button* BtConfirm = nullptr;
    Button* BtShare = nullptr;
    GoldFly* m_goldFly = nullptr;

    bool isClick = false;
    bool isClickCollect = false;
    int m_rank = 0;
    std::vector<GoodsInfo> taskRewardItems;
    GoodsInfo curRewardItem;
    bool m_IsDay = false;

    void Bind(LayoutBinder& binder);
    void Start();

    // The chest of week rank 1-3, flying in from pos (world units).
    void Show(int rank, Vec2 pos, bool IsDay);
    void Hide() override;
    void OnClickBox();
    void OnClickConfirm();

private:
    void OnGift(int key, EventPayload* param);
    // The goods of the end slots, so the five read as a ring around the centre's.
    void RingEnds();

    Vec2 m_boxHome;
    TweenId m_entranceId = kNoTween;
    Subscription m_giftSub;
};

}  // namespace manna
