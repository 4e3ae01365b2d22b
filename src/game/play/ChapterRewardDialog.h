#pragma once

#include <functional>
#include <string>

#include "game/core/DialogBase.h"
#include "game/core/EventListener.h"
#include "game/core/Subscription.h"

namespace manna {

class Button;
class GoldFly;
class Particles;
class Text;

// Opens after the fourth level of a chapter, before the level-complete dialog: moves the
// progress cursor into the next chapter and pays the chapter reward, 20 diamonds at once or
// four times as many for a rewarded video, never both. Then hands over to the
// level-complete dialog, which adds the last piece without a second advance.
class ChapterRewardDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "ChapterRewardDialog";
    // Back taps BtNo.
    Button* BackButton() const override { return BtNo; }
    // Enter takes the reward at once too (BtNo, "Take 20").
    Button* DefaultButton() const override { return BtNo; }
    bool ShowsBalance() const override { return true; }
    static constexpr const char* kTipsKey = "complete_9";
    // BtNo's label: it pays the reward at once.
    static constexpr const char* kTakeKey = "complete_10";
    static constexpr int kVideoFactor = 4;
    static constexpr const char* kInterstitialPlace = "chaping";
    static constexpr float kNoButtonDelay = 1.0f;
    static constexpr float kCloseDelay = 0.2f;
    // Degrees per second of the glow behind the reward.
    static constexpr float kLightSpeed = -20.0f;

    Node* ImgTitle = nullptr;
    Text* TipsText = nullptr;
    GoldFly* m_goldFly = nullptr;
    Button* BtNo = nullptr;
    Text* TextNo = nullptr;
    Button* BtVideo = nullptr;
    Node* ImgDiamond = nullptr;  // where the diamonds fly from; its parent is the reward group
    Particles* Particle = nullptr;
    Node* Light = nullptr;            // the rotating glow
    Text* TextReward = nullptr;       // the amount taken at once
    Text* TextVideoReward = nullptr;  // the amount a video pays
    int nRewardCount = 20;

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;

    // Moves the cursor on and opens. afterSkip: the chapter's last level was skipped, so once
    // paid the next chapter starts at once instead of the recap of a level not played.
    void Show(bool afterSkip = false);
    void OnClickBtNoThanks();
    void OnClickBtVideo();
    void OnClickBtClose();
    void Hide() override;

    // The reward text: every "20" of text replaced by the reward, or every "10" when there
    // is no "20".
    static std::string RewardText(const std::string& text, int reward);

private:
    void OnDiamondChange(int key, EventPayload* param);
    // Pays n diamonds at once and flies them to the balance; then goes on to the
    // level-complete dialog (after an interstitial in the alternative ad flow, unless the
    // diamonds came from a video).
    void FlyDiamonds(int n, bool isVideo);
    void AfterFly(bool isVideo);
    // Hides this dialog and opens the level-complete dialog, unless this dialog was closed or
    // opened again since `opening`.
    void OpenLevelComplete(int opening);
    void SetButtonsEnabled(bool on);
    // The cursor is in the next chapter already: play it.
    void PlayNextChapter();

    // A reward was taken or a video is being watched: neither button pays again.
    bool m_bRewarded = false;
    bool m_bAfterSkip = false;
    // Counts the openings, so work left from an earlier one does nothing.
    int m_nOpening = 0;
    Subscription m_diamondSub;
};

}  // namespace manna
