#pragma once

#include <functional>

#include "engine/Behaviour.h"
#include "engine/LayoutBinder.h"

namespace manna {

class Button;
class Image;
class Node;
class Text;

// A gift box of the collection grid, behind the chapter it unlocks after: closed until the
// player is past that chapter, then ready (the lively box), and once opened gone. Opening it
// pays its goods through the reward dialog of the screen; a closed box floats a tip with the
// chapter. Layout "CollectGift", placed by the dialog as "Gift" + id.
class CollectGift : public Behaviour {
public:
    static constexpr const char* kLayout = "CollectGift";
    static constexpr const char* kNamePrefix = "Gift";
    static constexpr const char* kLockedTipKey = "collect_6";  // "Unlocks at chapter X"
    static constexpr const char* kRewardPlace = "collect";

    Button* BtGift = nullptr;      // the whole cell
    Image* GiftImage = nullptr;    // the closed box
    Node* GiftAnimated = nullptr;  // the box ready to open
    Text* TextDiamond = nullptr;   // the diamonds it pays

    int GiftId = 0;
    int unlockChapter = 0;
    bool isClick = false;
    // Runs once the reward dialog of an opened gift has closed and the gift is hidden.
    std::function<void()> onTaken;

    void Bind(LayoutBinder& binder);
    void Start();

    void InitCollectGift(int id, int chapter);
    void OnGiftButtonClick();

private:
    void ShowReady(bool ready);
    void FloatTip(const std::string& text);
};

template <>
inline constexpr std::string_view kBindTypeName<CollectGift> = "CollectGift";

}  // namespace manna
