#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/TweenSystem.h"

namespace manna {

class AnimationPlayer;
class Button;
class FaithPanel;
class Image;
class LayoutBinder;
class Node;

// The tree of the faith screen: a picture for levels 1 to 5, then animated views: level 6,
// level 7 (and 8 while growing), and one full-grown view per lucky card with the card's
// fruit in its crown. A tap on a full-grown tree gives its card. Layout node "FaithTree":
// TreeImage, TreeView0 .. TreeView13 (each an AnimationPlayer), optional CardEffect.
class FaithTree : public Behaviour {
public:
    static constexpr const char* kLayout = "FaithTree";
    static constexpr int kViewCount = 14;
    static constexpr int kPictureLevels = 5;
    static constexpr float kSquash = 0.7f;
    static constexpr float kSquashSeconds = 0.3f;
    static constexpr float kStretchSeconds = 0.2f;
    static constexpr float kSettleSeconds = 0.5f;
    static constexpr float kTapSquash = 0.95f;
    static constexpr float kTapSeconds = 0.1f;

    // The tree pictures of levels 1 to 5.
    static const std::array<const char*, kPictureLevels>& TreeSpriteList();
    // Per view: the idle loop, then (full-grown views) the entry animation.
    static const std::array<std::vector<std::string>, kViewCount>& AnimationList();
    // The view of a full-grown tree giving card: 2 + n for card 5001 + n, 6 + n for the other
    // results 6001 + n, else 2.
    static int ViewForCard(int card);

    Button* TreeButton = nullptr;
    Image* TreeImage = nullptr;
    std::vector<Node*> m_treeViewList;
    Node* m_cardEffect = nullptr;
    FaithPanel* panel = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    void Refresh(bool bUpgrade);
    // Squash, level up, stretch back; action runs with the level-up.
    void LevelUpgrade(std::function<void()> action);
    void HideAllTreeViews();
    // The shown view stops swaying (the screen closes); Refresh starts it again.
    void StopSway();
    void OnClickTreeImage();
    void CardStateComplete();

    // The view whose entry animation plays; -1 none.
    int TreeViewIdx() const { return m_treeViewIdx; }
    // The view shown now; -1 while the picture shows.
    int ShownView() const;

private:
    void ShowView(int view, bool entry);
    // The idle sway of an animated view.
    void Sway(Node& view);

    int m_treeViewIdx = -1;
    TweenId m_swayId = kNoTween;
};

}  // namespace manna
