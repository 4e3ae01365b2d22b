#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/TweenSystem.h"
#include "game/core/DialogBase.h"
#include "game/faith/FaithType.h"

namespace manna {

class AnimationPlayer;
class Button;
class FaithCardGotPanel;
class FaithCardPanel;
class FaithObjectPanel;
class FaithTaskPanel;
class FaithTree;
class Image;
class LayoutBinder;
class Node;
class Text;

// The faith screen, laid over the home or the chapter play screen: the tree at its level,
// the day's pops around it (a tap flies a pop's faith into the tree), the level bar with the
// faith still needed, the gift box of each level, the character and its lines, the task
// button (sign-in and faith tasks, breathing while something can be claimed) and the card
// button (the collection). A full level grows the tree and opens the gift box; a full-grown
// tree is tapped for its lucky card. Layout "FaithPanel"; opened by FaithManager.
class FaithPanel : public DialogBase {
public:
    static constexpr const char* kLayout = "FaithPanel";
    static constexpr const char* kFlyingPopLayout = "FaithObject";
    static constexpr int kPopLayouts = 4;
    static constexpr float kFlySeconds = 0.3f;
    static constexpr float kFlyScale = 0.5f;
    static constexpr float kTargetSeconds = 0.5f;
    static constexpr float kGiftFlySeconds = 0.3f;
    static constexpr float kGiftScale = 2.0f;
    static constexpr float kBreathSeconds = 0.8f;
    static constexpr float kLotusDistance = 10.0f;
    static constexpr float kLotusSeconds = 2.0f;
    static constexpr float kFloatTipDelay = 0.3f;
    static constexpr float kFloatTipRise = 80.0f;
    static constexpr float kFloatTipSeconds = 0.5f;
    static constexpr const char* kLevelFormat = "LV{0}";
    static constexpr const char* kTipNextFormat = "It's still {0} to reach level {1}.";
    static constexpr const char* kTipFullFormat = "It's still {0} to reach full.";

    // One clip per FaithAudioType.
    static const std::array<const char*, 9>& AudioClipList();
    // Task icons by FaithTaskType (0 to 4).
    static const std::array<const char*, 5>& TaskIconSpriteList();
    // The face of card id (5001 + n), the back, and its name from the card list.
    static std::string CardSprite(int cardId);
    static std::string CardBackSprite();
    static std::string CardName(int cardId);
    // The claim buttons' looks: active or not.
    static std::string ButtonSprite(bool active);

    Node* FaithPart = nullptr;
    Node* TreeUpgradeEffect = nullptr;
    FaithTree* Tree = nullptr;
    std::vector<FaithObjectPanel*> FaithObjectPanelList;
    Node* ProgressPart = nullptr;
    Image* ProgressImage = nullptr;
    Text* LevelText = nullptr;
    Text* TipText = nullptr;
    Button* GiftImage = nullptr;
    Node* GiftFullImage = nullptr;
    Button* NpcFigure = nullptr;
    Node* NpcDialogImage = nullptr;
    Text* NpcDialogText = nullptr;
    Button* TaskButton = nullptr;
    Button* CardButton = nullptr;
    Button* TestButton = nullptr;
    Button* BtBack = nullptr;
    Node* FloatImage = nullptr;
    Text* FloatText = nullptr;
    Node* ImageLotusRight = nullptr;
    Node* ImageLotusLeft = nullptr;

    Button* BackButton() const override { return BtBack; }
    // Also stops the screen's ambient motion, so the screen below can idle.
    void Hide() override;
    // Runs when the back button closed the screen (the home screen redraws its entries).
    std::function<void()> onClosed;

    void Bind(LayoutBinder& binder);
    void Start();
    void OnDestroy() override;
    // The screen's music keeps playing while it is shown.
    void Update(float dt, float unscaledDt) override;

    void Show();
    void RefreshFaith();
    void RefreshProgress(bool bUpgrade);
    void FaithFly(int faithValue, Vec2 worldPosition);
    void CheckTaskStatus();
    int FaithObjectPanelIdx() const;
    void TreeUpgradeAnimation();
    void OpenGift();
    void GotOneLuckyCard(int cardId);
    void ShowNpcDialog(const std::string& content);
    void FloatTip(const std::string& content);
    void TaskButtonBreath(bool bPaused);
    const std::string& GetAudioClip(FaithAudioType type) const;
    std::string GetTaskIconByIndex(int index) const;
    // Where a received card flies to (world units).
    Vec2 CardButtonWorld() const;

    void OnClickNpc();
    void OnClickGiftButton();
    void OnClickTaskButton();
    void OnClickCardButton();
    void OnClickBackButton();

    // The pop-up panels, made under the screen on first use; null (logged) on a load error.
    FaithTaskPanel* GetTaskPanel();
    FaithCardPanel* GetCardPanel();
    FaithCardGotPanel* GetCardGotPanel();

    // A level-up or its gift box is under way: no other level-up starts.
    bool IsUpgrading() const { return m_bUpgrading; }
    // The level-up is over without a gift box (the tree is full grown).
    void EndUpgrade() { m_bUpgrading = false; }

private:
    template <class T>
    T* GetPanel(T*& field);
    void StartLotusFloat();
    void StopAmbient();

    std::vector<std::string> m_audioClipList;
    FaithCardPanel* m_faithCardPanel = nullptr;
    FaithTaskPanel* m_faithTaskPanel = nullptr;
    FaithCardGotPanel* m_faithCardGotPanel = nullptr;
    Vec2 m_floatLocalPostion;
    bool m_floating = false;
    TweenId m_taskBtnBreathSeq = kNoTween;
    TweenId m_floatSequence = kNoTween;
    TweenId m_lotusId = kNoTween;
    Vec2 m_localPositionRight;
    Vec2 m_localPositionLeft;
    bool m_bUpgrading = false;
};

}  // namespace manna
