#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/core/DialogBase.h"
#include "game/rewards/DialyRewardConfig.h"
#include "platform/DateTime.h"

namespace manna {

class Button;
class DataManager;
class GoldFly;
class Image;
class Sequence;
class Text;

// The seven-day daily reward of the home screen. Ordinary days pay their diamonds (twice
// that for a rewarded video); day 4 and day 7 open a gift box of diamonds and props (doubled
// by a video); day 2 of the first week gives the crown avatar instead. One claim per
// calendar day; closing without a claim leaves the day due.
class DialyRewardDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "DialyRewardDialog";
    // Back taps BtClose.
    Button* BackButton() const override { return BtClose; }
    // Enter claims what is shown (Claim, Collect), without a video.
    Button* DefaultButton() const override;
    bool ShowsBalance() const override { return true; }
    static constexpr int kDays = DialyRewardConfig::kDays;
    static constexpr const char* kCollectTextKey = "online_4";
    // "Day " before a day's number: captions of the calendar and the gift page.
    static constexpr const char* kDayTextKey = "day7_2";
    // Entry of AvatorSpriteArray given on day 2 of the first week: avatar 2, the one the
    // avatar list unlocks with the gift.
    static constexpr int kGiftAvatarIndex = 1;
    // Gift boxes: {diamonds, hints, delete-answer props} collected plainly; a video doubles.
    static constexpr int kDay4Diamonds = 150;
    static constexpr int kDay7Diamonds = 250;
    static constexpr int kGiftProps = 1;
    static constexpr int kVideoFactor = 2;

    // The home screen's daily check. With no stored date the reward is due. After day 7, on
    // a later calendar day, the week starts again (the first week is over, DialyRewarded 0).
    // Due when DialyRewarded < 7 and today is a later calendar day than the stored one. An
    // unparsable date is logged and not due.
    static bool IsRewardDue(DataManager& data, const DateTime& now);

    // Day data: day i+1 pays DiamondArray[i]; read from the packaged config when created.
    std::array<int, kDays> DiamondArray{};
    std::vector<int> GiftDay;

    GoldFly* m_goldFly = nullptr;
    Node* m_canvasGroup = nullptr;  // everything, faded out on Hide
    Node* ImgFlag = nullptr;        // the title ribbon
    Button* BtClose = nullptr;
    Node* ItemContainer = nullptr;
    std::array<Node*, kDays> DayItemArray{};  // "DayItem1" .. "DayItem7"
    Node* VideoPart = nullptr;
    Button* BtVideo = nullptr;
    Text* TextVideoDiamond = nullptr;
    Button* BtNo = nullptr;
    Node* CollectGiftPart = nullptr;
    Button* BtCollect = nullptr;
    Text* CollectText = nullptr;
    Node* GiftPanel = nullptr;
    Text* TextGiftTitle = nullptr;
    Node* Day4GiftObject = nullptr;
    Node* Day4Effects = nullptr;
    Node* Day7GiftObject = nullptr;
    Node* Day7Effects = nullptr;
    Node* DropPart = nullptr;
    Node* DiamondObject = nullptr;
    Text* DiamondCount = nullptr;
    Node* HintObject = nullptr;
    Text* HintCount = nullptr;
    Node* DeleteObject = nullptr;
    Text* DeleteCount = nullptr;
    Image* HeadImage = nullptr;
    Button* BtGiftVideo = nullptr;
    Button* BtGiftNo = nullptr;
    Button* BtGiftCollect = nullptr;
    Text* GiftCollectText = nullptr;

    // Runs once the dialog has faded out, claimed or not: the home screen opens the lucky
    // wheel from here. May be empty.
    std::function<void()> onHidden;

    void Bind(LayoutBinder& binder);
    void Start();
    void Update(float dt, float unscaledDt) override;

    void Show();

    // Ordinary day.
    void OnClickBtVideo();
    void OnClickBtNoThanks();
    // Gift days.
    void OnClickBtCollect();
    void OnClickBtGiftVideo();
    void OnClickBtGiftNoThanks();
    void OnClickBtGiftCollect();
    void OnClickBtClose();

    // Counts today's claim, pays nDiamond and flies them from start to end (world units);
    // hides the dialog when they arrive. Not a gift: today's item gets its check mark.
    void FlyDiamond(Vec2 start, Vec2 end, int nDiamond, bool isGift);
    void SetButtonEnable(bool bEnable);
    // Fades out, deactivates and runs onHidden. A second call while fading does nothing.
    void Hide() override;
    // Marks the day just claimed: diamonds and frame go, the shadow comes, the tick pops.
    void ShowClaimCheck();
    void VideoFinished();
    // A video that could not be shown or was closed early: nothing is paid, the buttons come
    // back.
    void VideoFailed();

    // Today's item index (DialyRewarded within 0..6) and whether today opens a gift page.
    int TodayIndex() const;
    bool IsGiftDay(int d) const;

private:
    // The named parts of one day item.
    struct DayParts {
        Text* TextDay = nullptr;  // the caption, optional
        Text* TextDiamondCount = nullptr;
        Node* ImgShadow = nullptr;
        Node* ImgCheck = nullptr;
        Node* ImgDiamond = nullptr;
        Node* ImgKuang = nullptr;
        Node* ImgSurprise = nullptr;  // day 7 only
        Node* ImgHeadIcon = nullptr;  // day 2 only
    };

    void InitUI();
    void InitAnimState();
    void ShowAvatarGift();
    void ShowBoxGift(bool day7);
    void OnGiftVideoPaid();
    // Pays the gift box of today: props at once, then the diamonds through FlyDiamond.
    void PayGift(int factor);
    // Counts today's claim: DialyRewarded + 1 and today's date.
    void RecordClaim();
    void SetDiamondImagesShown(int i, bool shown);
    // Plays seq owned by this dialog; the next opening kills it.
    void Play(const Sequence& seq);
    std::string Today() const;

    std::array<DayParts, kDays> m_days{};
    Node* m_videoDiamond = nullptr;  // the diamond image on BtVideo
    std::vector<TweenId> m_tweens;   // the animations of the current opening
    Vec2 m_flagPos;
    // Day 7's diamonds and amount sit beside the surprise; alone they take the middle.
    float m_fDay7DiamondX = 0;
    float m_fDay7CountX = 0;
    float m_fDropY = 0;
    Vec2 m_headPos;
    // Today was claimed (or is being paid): no second payment from this opening.
    bool m_bClaimed = false;
    bool m_bHiding = false;
    // Counts the openings, so delayed work of an earlier one does nothing.
    int m_nOpening = 0;
};

}  // namespace manna
