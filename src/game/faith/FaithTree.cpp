/*
 * Draws the tree either as a still picture or as one of the animated views, chosen from the level
 * and tree status that FaithManager holds. Refresh makes the choice and hands a new view to
 * ShowView, which starts its clip and sway; a single sway tween, kept in m_swayId, serves
 * whichever view is up. LevelUpgrade raises the level in the middle of its squash, then passes
 * control to the panel. A tap on a full-grown tree gives its card, or resets the tree when a
 * collectable card meets a full collection.
 */
#include "game/faith/FaithTree.h"

#include <algorithm>
#include <utility>

#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "game/core/GameUi.h"
#include "game/core/SdkManager.h"
#include "game/faith/FaithDataConfig.h"
#include "game/faith/FaithManager.h"
#include "game/faith/FaithPanel.h"

namespace manna {

namespace {

constexpr float kSwayDegrees = 1.5f;
constexpr float kSwaySeconds = 2.4f;

}  // namespace

const std::array<const char*, FaithTree::kPictureLevels>& FaithTree::TreeSpriteList() {
    static const std::array<const char*, kPictureLevels> sprites = {
        "tree/tree_1.svg", "tree/tree_2.svg", "tree/tree_3.svg", "tree/tree_4.svg",
        "tree/tree_5.svg"};
    return sprites;
}

const std::array<std::vector<std::string>, FaithTree::kViewCount>& FaithTree::AnimationList() {
    static const std::array<std::vector<std::string>, kViewCount> names = {{
        {"S6-DJ"},
        {"S7"},
        {"S8-YingT-DJ", "z-YingT"},
        {"S8-YT-DJ", "z-YT"},
        {"S8-TZ-DJ", "z-TZ"},
        {"S8-SL-DJ", "z-SL"},
        {"S8-SZ-DJ", "z-SZ"},
        {"S8-PT-DJ", "z-PT"},
        {"S8-NM-DJ", "z-NM"},
        {"S8-MG-DJ", "z-MG"},
        {"S8-MHT-DJ", "z-MHT"},
        {"S8-LM-DJ", "z-LM"},
        {"S8-CZ-DJ", "z-CZ"},
        {"S8-BL-DJ", "z-BL"},
    }};
    return names;
}

// The result indexes both AnimationList and the TreeView nodes, so all three must keep the same
// order. Card 5003 gives 2 + 2 = 4 and result 6003 gives 6 + 2 = 8; an id of neither kind falls
// back to view 2.
int FaithTree::ViewForCard(int card) {
    constexpr int kFirstCardView = 2;
    constexpr int kFirstOtherView = 6;
    if (FaithDataConfig::IsCollectable(card)) {
        return kFirstCardView + card - FaithDataConfig::kFirstCard;
    }
    if (FaithDataConfig::IsOtherResult(card)) {
        return kFirstOtherView + card - FaithDataConfig::kFirstOtherResult;
    }
    return kFirstCardView;
}

void FaithTree::Bind(LayoutBinder& binder) {
    // The button sits on the layout's root node and may be absent, hence the check in Start.
    TreeButton = binder.Root().Get<Button>();
    MANNA_BIND(binder, TreeImage);
    m_treeViewList.clear();
    for (int i = 0; i < kViewCount; ++i) {
        Node* view = nullptr;
        binder.Bind(view, "TreeView" + std::to_string(i));
        m_treeViewList.push_back(view);
    }
    binder.BindOptional(m_cardEffect, "CardEffect");
}

void FaithTree::Start() {
    if (TreeButton) {
        TreeButton->onClick = [this] { OnClickTreeImage(); };
    }
}

// Reads the nodes' own active flags, so there is no stored index to keep in step. It returns the
// first active view, which relies on views being hidden before another is shown.
int FaithTree::ShownView() const {
    for (int i = 0; i < kViewCount; ++i) {
        if (m_treeViewList[static_cast<size_t>(i)]->IsActiveSelf()) {
            return i;
        }
    }
    return -1;
}

void FaithTree::StopSway() {
    TweenSystem::instance->Kill(m_swayId);
    m_swayId = kNoTween;
}

void FaithTree::HideAllTreeViews() {
    // Stopped before the rotations are cleared, or the running tween would tilt the view again.
    StopSway();
    for (Node* view : m_treeViewList) {
        view->rotation = 0;
        view->SetActive(false);
    }
}

void FaithTree::Sway(Node& view) {
    TweenSystem::instance->Kill(m_swayId);
    m_swayId = kNoTween;
    // A killed tween leaves the view at whatever angle it had reached. The reset comes before the
    // check below, so a view on a closed screen stands upright too.
    view.rotation = 0;
    // Only a shown screen moves (a level-up may end after the screen closed).
    if (!panel || !panel->IsShown()) {
        return;
    }
    // The middle swing covers 3 degrees, twice the outer ones, so it gets twice the time: 2.4 +
    // 4.8 + 2.4 = 9.6 seconds a loop. It ends at 0, where it began, so the repeat does not jump.
    Sequence sway;
    sway.Append(
            Tween::RotateTo(view.Handle(), kSwayDegrees, kSwaySeconds).SetEase(Ease::InOutCubic))
        .Append(Tween::RotateTo(view.Handle(), -kSwayDegrees, kSwaySeconds * 2)
                    .SetEase(Ease::InOutCubic))
        .Append(Tween::RotateTo(view.Handle(), 0, kSwaySeconds).SetEase(Ease::InOutCubic))
        .SetLoops(-1);
    m_swayId = TweenSystem::instance->Play(sway, scope);
}

// Does not hide the other views; the caller does that first. With entry set, a view that has a
// second clip plays it once before its idle loop; other views start idling and swaying at once.
void FaithTree::ShowView(int view, bool entry) {
    Node& node = *m_treeViewList[static_cast<size_t>(view)];
    node.SetActive(true);
    AnimationPlayer* player = node.Get<AnimationPlayer>();
    const std::vector<std::string>& names = AnimationList()[static_cast<size_t>(view)];
    if (entry && names.size() > 1 && player) {
        m_treeViewIdx = view;
        node.scale = {0.9f, 0.9f};
        TweenSystem::instance->Play(
            Tween::ScaleTo(node.Handle(), 1.0f, 0.6f).SetEase(Ease::OutQuint), scope);
        // The idle loop that follows never completes, so the handler stays in place (it
        // must not be replaced while it runs).
        player->onComplete = [this, view, handle = node.Handle()](const std::string&) {
            m_treeViewIdx = -1;
            if (Node* shown = handle.Get()) {
                if (AnimationPlayer* p = shown->Get<AnimationPlayer>()) {
                    p->Play(AnimationList()[static_cast<size_t>(view)][0], true);
                }
                Sway(*shown);
            }
        };
        // Played once, after the handler is in place. The return below holds back the idle loop
        // and the sway until the handler starts them.
        player->Play(names[1], false);
        return;
    }
    if (player) {
        player->Play(names[0], true);
    }
    Sway(node);
}

void FaithTree::Refresh(bool bUpgrade) {
    FaithManager& faith = *FaithManager::instance;
    const int level = faith.CurrentFaithLevel();
    if (level <= kPictureLevels && faith.TreeStatus() == 0) {
        HideAllTreeViews();
        // Level 1 maps to sprite 0 and level 5 to sprite 4; max makes a level below 1 use the
        // first picture.
        TreeImage->sprite = TreeSpriteList()[static_cast<size_t>(std::max(level, 1) - 1)];
        TreeImage->GetNode()->SetActive(true);
        return;
    }
    TreeImage->GetNode()->SetActive(false);
    if (bUpgrade) {
        HideAllTreeViews();
    }
    int view = -1;
    if (faith.TreeStatus() == 0) {
        // Still growing: level 6 is view 0, any higher level view 1.
        view = level == kPictureLevels + 1 ? 0 : 1;
    } else {
        view = ViewForCard(faith.GetWillGotLuckyCardID());
    }
    // The right view is already up, so its clip runs on instead of restarting. Only the sway may
    // need starting again, since StopSway ends it without hiding the view.
    if (ShownView() == view && !bUpgrade) {
        if (!TweenSystem::instance->IsPlaying(m_swayId)) {
            Sway(*m_treeViewList[static_cast<size_t>(view)]);
        }
        return;
    }
    HideAllTreeViews();
    // The entry animation belongs to the level-up that completes the tree; an ordinary refresh
    // goes straight to the idle loop.
    ShowView(view, bUpgrade && faith.TreeStatus() == 1);
}

void FaithTree::LevelUpgrade(std::function<void()> action) {
    Node& node = *GetNode();
    NodeHandle self = node.Handle();
    Sequence grow;
    // The level rises at 0.3 s, when the tree is flattest, so the picture changes at that moment.
    // The stretch ends at 0.5 s and the closing step runs at 1.0 s. action is moved into the step
    // because it runs after this method has returned.
    grow.Append(Tween::ScaleTo(self, Vec2{1.0f, kSquash}, kSquashSeconds))
        .AppendCallback([this, action = std::move(action)] {
            FaithManager& faith = *FaithManager::instance;
            faith.FaithLevelUp();
            faith.PlaySound(FaithAudioType::TreeLevelUp);
            // Must follow FaithLevelUp, as Refresh reads the new level and status; action then
            // runs with the tree already redrawn.
            Refresh(true);
            if (action) {
                action();
            }
        })
        .Append(Tween::ScaleTo(self, Vec2{1.0f, 1.0f}, kStretchSeconds))
        .AppendInterval(kSettleSeconds)
        .AppendCallback([this] {
            FaithManager& faith = *FaithManager::instance;
            // Status 0 means the tree is still growing, so the gift box carries the level-up on.
            // Otherwise no box follows, and EndUpgrade has to clear the panel's upgrading mark.
            if (panel && faith.TreeStatus() == 0) {
                panel->OpenGift();
            } else if (panel) {
                panel->EndUpgrade();
            }
            SdkManager::instance->LogEvent("tree:level", "lv", faith.CurrentFaithLevel());
        });
    TweenSystem::instance->Play(grow, scope);
}

void FaithTree::OnClickTreeImage() {
    FaithManager& faith = *FaithManager::instance;
    faith.PlaySound(FaithAudioType::TreeClick);
    Node& node = *GetNode();
    Sequence tap;
    tap.Append(Tween::ScaleTo(node.Handle(), Vec2{1.0f, kTapSquash}, kTapSeconds))
        .Append(Tween::ScaleTo(node.Handle(), Vec2{1.0f, 1.0f}, kTapSeconds));
    TweenSystem::instance->Play(tap, scope);
    if (faith.TreeStatus() == 1 && panel) {
        int card = faith.GetWillGotLuckyCardID();
        bool collectable = FaithDataConfig::IsCollectable(card);
        // A card outside the collectable set is given at once, however full the collection is. A
        // collectable one goes through CardStateComplete while cards are still lacking; with all
        // of them unlocked no card is given and the tree is reset. Card 0 does nothing.
        if (card != 0 && !collectable) {
            panel->GotOneLuckyCard(card);
            // With every view hidden, ShownView returns -1, so Refresh cannot take its early
            // return and chooses again from the current status.
            HideAllTreeViews();
            Refresh(false);
        } else if (card != 0 && static_cast<int>(faith.GetUnlockedCardIDList().size()) <
                                    FaithDataConfig::kCardCount) {
            CardStateComplete();
        } else if (card != 0) {
            faith.ResetTreeStatus();
            panel->RefreshProgress(false);
            HideAllTreeViews();
            Refresh(false);
        }
    }
    GameUi::LogEvent("tree:click");
}

void FaithTree::CardStateComplete() {
    if (m_cardEffect) {
        m_cardEffect->SetActive(false);
    }
    FaithManager& faith = *FaithManager::instance;
    // Status and card are read again here, so the method does not depend on its caller's checks.
    // The effect above is switched off even when no card follows.
    if (faith.TreeStatus() != 1 || !panel) {
        return;
    }
    int card = faith.GetWillGotLuckyCardID();
    if (card != 0) {
        panel->GotOneLuckyCard(card);
        HideAllTreeViews();
        Refresh(false);
    }
}

}  // namespace manna
