#pragma once

#include <array>
#include <functional>

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"

namespace manna {

class Button;
class Image;
class Node;
class Text;
struct OnlineInfo;

// One step of the online-reward dialog: its time, its goods, and Collect (active once the
// day's online time reached the step) or the collected mark.
class OnlineRewardCtrl : public Behaviour {
public:
    static constexpr const char* kLayout = "OnlineRewardCtrl";
    static constexpr int kSlots = 2;
    // 0 active, 1 inactive.
    static constexpr std::array<const char*, 2> ButtonSprites = {"shape:button_gold",
                                                                 "shape:button_grey"};

    Text* TimeTipsText = nullptr;
    std::array<Image*, kSlots> AllGoodsImages{};
    std::array<Text*, kSlots> AllGoodsCounts{};
    Text* CollectText = nullptr;
    Button* CollectButton = nullptr;
    Node* OverObject = nullptr;

    int OnlineRewardIndex = 0;
    bool isClick = false;
    bool isHaveDiamond = false;
    const OnlineInfo* CurrentOnlineInfo = nullptr;
    // Runs after a collect that paid diamonds, with the first goods slot to fly them from.
    std::function<void(Node& from)> onDiamonds;

    void Bind(LayoutBinder& binder);
    void Start();

    void InitOnlineRewardInfo();
    void RefreshOnlineRewardInfo();
    void OnCollectButtonClick();
};

template <>
inline constexpr std::string_view kBindTypeName<OnlineRewardCtrl> = "OnlineRewardCtrl";

}  // namespace manna
