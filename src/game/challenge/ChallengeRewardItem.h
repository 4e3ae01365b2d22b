#pragma once

#include <array>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "game/core/GoodsInfo.h"

namespace manna {

class Button;
class Image;
class LayoutBinder;
class Node;
class Text;

// One slot of the chest's five-slot carousel: a good with its count, at one of five places
// (0 and 4 off the ends). A tap on a side slot sends ChallengeBoxGift with its place; the
// carousel then turns it into the centre. Layout "ChallengeRewardItem".
class ChallengeRewardItem : public Behaviour {
public:
    static constexpr const char* kLayout = "ChallengeRewardItem";
    static constexpr int kSlots = 5;
    static constexpr int kCentre = 2;
    static constexpr float kMoveSeconds = 0.3f;
    static constexpr float kSelectedScale = 1.2f;
    // Slot places, local design pixels.
    static constexpr std::array<Vec2, kSlots> RewardPosArr = {
        Vec2{-416, 68}, Vec2{-216, 68}, Vec2{0, 68}, Vec2{216, 68}, Vec2{416, 68}};

    Node* ImageSelect = nullptr;
    Image* ImageReward = nullptr;
    Text* TextNum = nullptr;
    Button* BtSelf = nullptr;

    int Index = 0;
    bool IsSelected = false;
    GoodsInfo rewardItem;
    bool IsMoving = false;

    void Bind(LayoutBinder& binder);
    void Start();

    void SetData(const GoodsInfo& item);
    // Places the slot at once (hidden at the ends).
    void SetIdx(int idx);
    // isInit: the opening's selection, growing to its size in 0.3 s; else at once.
    void Select(bool isInit);
    void UnSelect();
    // One place to the left (right); a slot leaving the ends wraps to the other end, hidden.
    void MoveLeft();
    void MoveRight();
    void OnClick();

private:
    void MoveTo(int idx);
};

}  // namespace manna
