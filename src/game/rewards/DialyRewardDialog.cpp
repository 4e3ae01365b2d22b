/*
 * Decides whether a daily reward is due, shows the seven-day calendar, pays today's diamonds or
 * gift and records the claim. DataManager holds the number of days claimed, which is also today's
 * zero-based index, so the index moves on once a claim is recorded. Ordinary days pay through
 * FlyDiamond, box gifts through PayGift and then FlyDiamond, while the avatar gift records its own
 * claim. m_bClaimed admits one claim per opening, m_bHiding blocks input during the fade, and
 * m_nOpening exposes callbacks of an earlier opening. Bind and Start must run before Show.
 */
#include "game/rewards/DialyRewardDialog.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/LayoutBinder.h"
#include "engine/Sequence.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "engine/TweenSystem.h"
#include "game/core/BreathObject.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/core/GoldFly.h"
#include "game/core/PropType.h"
#include "platform/Clock.h"
#include "platform/DateText.h"

namespace manna {

namespace {

// Opening animation.
constexpr float kFlagDrop = 175.0f;
constexpr float kFlagSeconds = 0.4f;
// Seconds on the intro's timeline. The main buttons start growing at 0.3 and have settled by 0.7;
// the "no" button follows a full second later.
constexpr float kPopAt = 0.3f;
constexpr float kNoButtonAt = 1.7f;
// The claim mark on today's item.
constexpr float kCheckAt = 0.5f;
// The gift page: the box pops in, then the goods drop out of it one after the other.
constexpr float kBoxPopSeconds = 0.3f;
// The avatar leaves 0.2 s after the box has finished popping in.
constexpr float kHeadOutAt = 0.5f;
// Goods start at 1.0, 1.5 and 2.0 s and take 0.4 s each. Day 7's third lands at 2.4, before its
// video button at 3.16; day 4's second lands at 1.9, before 2.3. A change to these steps has to
// keep that order.
constexpr float kItemStart = 1.0f;
constexpr float kItemStep = 0.5f;
constexpr float kItemSeconds = 0.4f;
constexpr float kDay4VideoAt = 2.3f;
constexpr float kDay7VideoAt = 3.16f;
// Counted from the video button's time, so the refusal appears at 3.8 s on day 4 and at 4.66 s on
// day 7.
constexpr float kGiftNoAfter = 1.5f;
constexpr float kHideSeconds = 0.2f;
// Degrees per second of the light behind an open gift.
constexpr float kRaySpeed = -24.0f;

// The game's clock (a fake one in tests and scenarios).
DateTime Now() {
    return DataManager::instance->GetClock().Now();
}

void StopBreath(Button* button) {
    // The component is added when breathing first starts, so a button that has not breathed yet
    // may have none.
    if (BreathObject* breath = button->GetNode()->Get<BreathObject>()) {
        breath->StopBreath();
    }
}

}  // namespace

bool DialyRewardDialog::IsRewardDue(DataManager& data, const DateTime& now) {
    int n = data.DialyRewarded();
    const std::string t = data.DialyRewardedTime();
    // No date means nothing was claimed yet. The reward is due whatever the count says.
    if (t.empty()) {
        return true;
    }
    std::optional<DateTime> last = DateText::Parse(t);
    if (!last) {
        Log::Error("DialyRewardDialog:IsRewardDue",
                   "cannot read the last claim date '" + t + "'; no daily reward today");
        return false;
    }
    // The range is corrected in the local copy only: a stored -1 is read as 0 and a stored 9 as 7,
    // which can then start a new week below.
    if (n < 0 || n > kDays) {
        Log::Error("DialyRewardDialog:IsRewardDue", "DialyRewarded " + std::to_string(n) +
                                                        " is outside 0..7; read as " +
                                                        (n < 0 ? "0" : "7"));
        n = std::clamp(n, 0, kDays);
    }
    // The last claim must lie on an earlier day. A second look on the same day, or a clock set
    // back before the claim, gives no reward.
    bool later = DateText::DaysBetween(*last, now) > 0;
    // This query also writes: a complete week restarts once a later day comes. With 7 claimed
    // yesterday the stored count becomes 0 and the result is true; with 7 claimed today nothing
    // changes and the result is false. Call it before Show, or the dialog still sees the finished
    // week.
    if (n == kDays && later) {
        data.SetIsFirstWeek(1);
        data.SetDialyRewarded(0);
        n = 0;
    }
    return n < kDays && later;
}

void DialyRewardDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, m_goldFly);
    MANNA_BIND(binder, m_canvasGroup);
    MANNA_BIND(binder, ImgFlag);
    MANNA_BIND(binder, BtClose);
    MANNA_BIND(binder, ItemContainer);
    MANNA_BIND(binder, VideoPart);
    MANNA_BIND(binder, BtVideo);
    MANNA_BIND(binder, TextVideoDiamond);
    MANNA_BIND(binder, BtNo);
    MANNA_BIND(binder, CollectGiftPart);
    MANNA_BIND(binder, BtCollect);
    MANNA_BIND(binder, CollectText);
    MANNA_BIND(binder, GiftPanel);
    MANNA_BIND(binder, TextGiftTitle);
    MANNA_BIND(binder, Day4GiftObject);
    MANNA_BIND(binder, Day4Effects);
    MANNA_BIND(binder, Day7GiftObject);
    MANNA_BIND(binder, Day7Effects);
    MANNA_BIND(binder, DropPart);
    MANNA_BIND(binder, DiamondObject);
    MANNA_BIND(binder, DiamondCount);
    MANNA_BIND(binder, HintObject);
    MANNA_BIND(binder, HintCount);
    MANNA_BIND(binder, DeleteObject);
    MANNA_BIND(binder, DeleteCount);
    MANNA_BIND(binder, HeadImage);
    MANNA_BIND(binder, BtGiftVideo);
    MANNA_BIND(binder, BtGiftNo);
    MANNA_BIND(binder, BtGiftCollect);
    MANNA_BIND(binder, GiftCollectText);

    // The day items repeat their children's names, so those are looked up inside each item.
    // A missing one is recorded through the binder under its path ("DayItem2/ImgShadow"),
    // which names no single node and so reads as that node missing.
    for (int i = 0; i < kDays; ++i) {
        const std::string itemName = "DayItem" + std::to_string(i + 1);
        binder.Bind(DayItemArray[i], itemName);
        Node* item = DayItemArray[i];
        // The missing item itself was recorded by the Bind above, so its children are not reported
        // as well.
        if (!item) {
            continue;
        }
        auto part = [&](const char* name) -> Node* {
            Node* found = item->Find(name);
            if (!found) {
                Node* missing = nullptr;
                binder.Bind(missing, itemName + "/" + name);
            }
            return found;
        };
        DayParts& parts = m_days[i];
        // The caption is optional: its absence is not recorded, and InitUI tests the pointer
        // before using it.
        if (Node* caption = item->Find("TextDay")) {
            parts.TextDay = caption->Get<Text>();
        }
        if (Node* count = part("TextDiamondCount")) {
            parts.TextDiamondCount = count->Get<Text>();
            // The node alone is not enough, because InitUI writes to the Text without testing it.
            if (!parts.TextDiamondCount) {
                binder.Bind(parts.TextDiamondCount, itemName + "/TextDiamondCount (a Text)");
            }
        }
        parts.ImgShadow = part("ImgShadow");
        parts.ImgCheck = parts.ImgShadow ? parts.ImgShadow->Find("ImgCheck") : nullptr;
        // Reported only when the shadow exists, so a missing shadow gives one message instead of
        // two.
        if (parts.ImgShadow && !parts.ImgCheck) {
            binder.Bind(parts.ImgCheck, itemName + "/ImgShadow/ImgCheck");
        }
        parts.ImgDiamond = part("ImgDiamond");
        parts.ImgKuang = part("ImgKuang");
        // Only the last item has a surprise cover and only the second an avatar icon. Both
        // pointers stay null for the other days, and InitUI uses that to pick out the special
        // items.
        if (i == kDays - 1) {
            parts.ImgSurprise = part("ImgSurprise");
        }
        if (i == 1) {
            parts.ImgHeadIcon = part("ImgHeadIcon");
        }
    }
    if (BtVideo) {
        // Looked up inside the button because the day items have children of the same name. The
        // diamonds of a video claim fly from here.
        m_videoDiamond = BtVideo->GetNode()->Find("ImgDiamond");
        if (!m_videoDiamond) {
            binder.Bind(m_videoDiamond, "BtVideo/ImgDiamond");
        }
    }
}

void DialyRewardDialog::Start() {
    const DialyRewardConfig& config = DialyRewardConfig::Packaged();
    DiamondArray = config.DiamondArray;
    GiftDay = config.GiftDay;
    // Rest positions are read once, before any animation moves the nodes. Read at a later opening,
    // they could be taken from a node left in mid-flight or, for day 7, from one already centred
    // by InitUI.
    m_flagPos = ImgFlag->position;
    m_headPos = HeadImage->GetNode()->position;
    m_fDropY = DiamondObject->position.y;
    m_fDay7DiamondX = m_days[kDays - 1].ImgDiamond->position.x;
    m_fDay7CountX = m_days[kDays - 1].TextDiamondCount->GetNode()->position.x;

    BtVideo->onClick = [this] { OnClickBtVideo(); };
    BtNo->onClick = [this] { OnClickBtNoThanks(); };
    BtClose->onClick = [this] { OnClickBtClose(); };
    BtCollect->onClick = [this] { OnClickBtCollect(); };
    BtGiftVideo->onClick = [this] { OnClickBtGiftVideo(); };
    BtGiftNo->onClick = [this] { OnClickBtGiftNoThanks(); };
    BtGiftCollect->onClick = [this] { OnClickBtGiftCollect(); };
}

void DialyRewardDialog::Update(float dt, float unscaledDt) {
    (void)unscaledDt;
    // The gift lights turn only while the gift page is open in a shown dialog.
    if (!IsShown() || !GiftPanel->IsActiveSelf()) {
        return;
    }
    for (Node* effects : {Day4Effects, Day7Effects}) {
        if (effects->IsActiveSelf()) {
            // At 24 degrees per second a turn takes 15 s. fmod keeps the angle between -360 and
            // 360, so it does not lose precision by growing. The scaled dt is used, so the light
            // follows the game's time scale.
            effects->rotation = std::fmod(effects->rotation + kRaySpeed * dt, 360.0f);
        }
    }
}

void DialyRewardDialog::Show() {
    // Marks callbacks of the previous opening as stale. This is needed besides killing the
    // sequences, because the delayed check mark and the end of the diamond flight are not in
    // m_tweens.
    ++m_nOpening;
    for (TweenId id : m_tweens) {
        // An old fade left running would go on lowering the alpha that is reset below, and then
        // hide the new opening.
        TweenSystem::instance->Kill(id);
    }
    m_tweens.clear();
    StopBreath(BtVideo);
    StopBreath(BtGiftVideo);
    // Cleared before InitUI, which sets it again when the week is already complete.
    m_bClaimed = false;
    m_bHiding = false;
    m_canvasGroup->alpha = 1.0f;
    m_goldFly->GetNode()->SetActive(false);
    Day4GiftObject->SetActive(false);
    Day7GiftObject->SetActive(false);
    GiftPanel->SetActive(false);
    SetButtonEnable(true);
    // SetButtonEnable leaves the two collect buttons out, so they are enabled here.
    // OnClickBtGiftCollect switches its button off.
    BtCollect->interactable = true;
    BtGiftCollect->interactable = true;
    ShowPanelEvent();
    InitUI();
    InitAnimState();
}

int DialyRewardDialog::TodayIndex() const {
    // The count of claimed days doubles as today's index: 3 claimed gives index 3, which is day 4.
    // A complete week, 7, is held at 6. Once RecordClaim has run this usually names the next day,
    // so read amounts before it.
    return std::clamp(DataManager::instance->DialyRewarded(), 0, kDays - 1);
}

bool DialyRewardDialog::IsGiftDay(int d) const {
    // d is an index from 0, while GiftDay counts days from 1: index 3 is looked up as day 4.
    int day = d + 1;
    if (std::find(GiftDay.begin(), GiftDay.end(), day) == GiftDay.end()) {
        return false;
    }
    // The avatar of day 2 is a first-week gift; later weeks pay day 2 like any other day.
    return day != 2 || DataManager::instance->GetIsFirstWeek();
}

void DialyRewardDialog::InitUI() {
    const DataManager& data = *DataManager::instance;
    const int claimedDays = data.DialyRewarded();
    const int d = TodayIndex();
    const bool firstWeek = data.GetIsFirstWeek();
    const std::string dayText = GameUi::TextByKey(kDayTextKey);
    // Opened with the week complete (only by hand): nothing left to claim.
    m_bClaimed = claimedDays >= kDays;

    for (int i = 0; i < kDays; ++i) {
        DayParts& parts = m_days[i];
        // With 2 days claimed, items 0 and 1 are shadowed and item 2 gets the frame of today.
        const bool claimed = i < claimedDays;
        if (parts.TextDay) {
            parts.TextDay->text = dayText + std::to_string(i + 1);
        }
        parts.TextDiamondCount->text = std::to_string(DiamondArray[i]);
        // Switched back on at each opening, as is ImgDiamond below, because the avatar branch
        // hides both in the first week.
        parts.TextDiamondCount->GetNode()->SetActive(true);
        parts.ImgShadow->SetActive(claimed);
        parts.ImgCheck->scale = {1, 1};
        parts.ImgDiamond->SetActive(true);
        SetDiamondImagesShown(i, !claimed);
        parts.ImgKuang->SetActive(i == d && !m_bClaimed);
        if (parts.ImgSurprise) {
            // Until day 7 is today, the surprise cover is shown and the diamond and count keep
            // their laid-out x. On day 7 the cover goes and both move to the centre, x 0.
            const bool surprise = d != kDays - 1;
            parts.ImgSurprise->SetActive(surprise);
            parts.ImgDiamond->position.x = surprise ? m_fDay7DiamondX : 0.0f;
            parts.TextDiamondCount->GetNode()->position.x = surprise ? m_fDay7CountX : 0.0f;
        }
        if (parts.ImgHeadIcon) {
            parts.ImgHeadIcon->SetActive(firstWeek);
            if (firstWeek) {
                parts.TextDiamondCount->GetNode()->SetActive(false);
                parts.ImgDiamond->SetActive(false);
                const auto& avatars = data.Settings().AvatorSpriteArray;
                Image* icon = parts.ImgHeadIcon->Get<Image>();
                // With a shorter avatar list the icon keeps the sprite it has.
                if (icon && kGiftAvatarIndex < static_cast<int>(avatars.size())) {
                    icon->sprite = avatars[kGiftAvatarIndex];
                }
            }
        }
    }
    TextVideoDiamond->text = std::to_string(kVideoFactor * DiamondArray[d]);
    const std::string collect = GameUi::TextByKey(kCollectTextKey);
    CollectText->text = collect;
    GiftCollectText->text = collect;
    // Exactly one of the two parts is active: the collect button on a gift day, or the video offer
    // on an ordinary one.
    const bool gift = IsGiftDay(d);
    CollectGiftPart->SetActive(gift);
    VideoPart->SetActive(!gift);
}

void DialyRewardDialog::InitAnimState() {
    Node* video = BtVideo->GetNode();
    Node* no = BtNo->GetNode();
    // Every animated node is put at its starting state by hand, since a reopening finds it
    // wherever the last sequence left it.
    ImgFlag->position = m_flagPos + Vec2{0, kFlagDrop};
    ItemContainer->scale = {0, 0};
    video->scale = {0, 0};
    CollectGiftPart->scale = {0, 0};
    no->SetActive(false);

    // The item container overshoots to 1.05 at 0.3 s and is back at 1.0 by 0.45. Both the video
    // button and the gift part are animated, although InitUI has made only one of their parts
    // active, so no case is needed here.
    Sequence intro;
    intro
        .Insert(
            0,
            Tween::LocalMoveTo(ImgFlag->Handle(), m_flagPos, kFlagSeconds).SetEase(Ease::OutCubic))
        .Insert(0, Tween::ScaleTo(ItemContainer->Handle(), 1.05f, 0.3f).SetEase(Ease::OutCubic))
        .Insert(0.3f, Tween::ScaleTo(ItemContainer->Handle(), 1.0f, 0.15f))
        .Insert(kPopAt, Tween::ScaleTo(video->Handle(), 1.1f, 0.3f).SetEase(Ease::OutCubic))
        .Insert(kPopAt,
                Tween::ScaleTo(CollectGiftPart->Handle(), 1.1f, 0.3f).SetEase(Ease::OutCubic))
        .Insert(kPopAt + 0.3f, Tween::ScaleTo(video->Handle(), 1.0f, 0.1f))
        .Insert(kPopAt + 0.3f, Tween::ScaleTo(CollectGiftPart->Handle(), 1.0f, 0.1f))
        .InsertCallback(kNoButtonAt, [no, video] {
            // Breathing begins after the button's own scale tweens, which end at 0.7 s.
            no->SetActive(true);
            video->GetOrAdd<BreathObject>().StartBreath();
        });
    Play(intro);
}

void DialyRewardDialog::Play(const Sequence& seq) {
    // The id is kept so that the next Show can kill the sequence. The list is emptied only there,
    // so finished ids stay in it until then.
    m_tweens.push_back(TweenSystem::instance->Play(seq, scope));
}

// --- ordinary day --------------------------------------------------------------------------

void DialyRewardDialog::OnClickBtVideo() {
    if (m_bClaimed || m_bHiding || IsVideoPending()) {
        return;
    }
    GameUi::PlayClick();
    GameUi::LogEvent("reward:click:video");
    // Keeps the other claims and the close button off while the video runs. VideoFailed turns them
    // on again; after a paid video they stay off, because the dialog is about to hide.
    SetButtonEnable(false);
    RequestVideo(
        VideoType::Dialy, [this] { VideoFinished(); }, [this] { VideoFailed(); },
        [this] { VideoFailed(); });
}

void DialyRewardDialog::VideoFinished() {
    if (m_bClaimed) {
        return;
    }
    GameUi::LogEvent("reward:click:ok");
    // The amount is worked out as an argument, before FlyDiamond records the claim and so moves
    // TodayIndex on.
    FlyDiamond(m_videoDiamond->WorldPosition(), BalanceTarget(),
               kVideoFactor * DiamondArray[TodayIndex()], false);
}

void DialyRewardDialog::VideoFailed() {
    // After a claim the buttons must stay off, so a late failure changes nothing.
    if (!m_bClaimed) {
        SetButtonEnable(true);
    }
}

void DialyRewardDialog::OnClickBtNoThanks() {
    if (m_bClaimed || m_bHiding || IsVideoPending()) {
        return;
    }
    GameUi::PlayClick();
    GameUi::LogEvent("reward:click:Collecte");
    SetButtonEnable(false);
    // Taken once, so the flight's starting point and the amount belong to the same day.
    const int d = TodayIndex();
    FlyDiamond(m_days[d].ImgDiamond->WorldPosition(), BalanceTarget(), DiamondArray[d], false);
}

void DialyRewardDialog::FlyDiamond(Vec2 start, Vec2 end, int nDiamond, bool isGift) {
    if (m_bClaimed) {
        return;
    }
    // Set before anything is paid, so a second call in the same opening stops at the test above.
    m_bClaimed = true;
    SetButtonEnable(false);
    const int opening = m_nOpening;
    // A gift is paid from the gift page, so the calendar's check mark is left out for it.
    if (!isGift) {
        After(kCheckAt, [this, opening] {
            if (opening == m_nOpening) {
                ShowClaimCheck();
            }
        });
    }
    // The claim and the diamonds are booked before the flight starts. The animation is only for
    // show, and interrupting it or opening the dialog again costs the player nothing.
    RecordClaim();
    DataManager::instance->AddDiamond(nDiamond);
    m_goldFly->InitFlyGoldShow(start, end, [this, opening] {
        // A flight left over from an earlier opening must not close the one now shown. The header
        // is refreshed here so that the new balance appears as the diamonds arrive.
        if (opening != m_nOpening) {
            return;
        }
        RefreshHeader();
        Hide();
    });
}

void DialyRewardDialog::ShowClaimCheck() {
    // Runs after RecordClaim, so today's item is one below the count: claiming day 3 makes the
    // count 3 and the index 2.
    const int i = std::clamp(DataManager::instance->DialyRewarded() - 1, 0, kDays - 1);
    DayParts& parts = m_days[i];
    SetDiamondImagesShown(i, false);
    parts.ImgKuang->SetActive(false);
    parts.ImgShadow->SetActive(true);
    parts.ImgCheck->scale = {0, 0};
    Sequence pop;
    pop.Append(Tween::ScaleTo(parts.ImgCheck->Handle(), 1.2f, 0.2f).SetEase(Ease::OutCubic))
        .Append(Tween::ScaleTo(parts.ImgCheck->Handle(), 1.0f, 0.05f));
    Play(pop);
}

void DialyRewardDialog::RecordClaim() {
    DataManager& data = *DataManager::instance;
    // The count stops at 7. It goes back to 0 in IsRewardDue, not here, so the finished week stays
    // visible for the rest of the day.
    data.SetDialyRewarded(std::min(data.DialyRewarded() + 1, kDays));
    data.SetDialyRewardedTime(Today());
}

std::string DialyRewardDialog::Today() const {
    // Only the date is stored, without the time, since IsRewardDue compares days. The value has to
    // stay readable by DateText::Parse.
    return DateText::Format(Now().Date());
}

// --- gift days -----------------------------------------------------------------------------

void DialyRewardDialog::OnClickBtCollect() {
    const int d = TodayIndex();
    // BtCollect is not disabled after a press; the test for an open gift page is what keeps a
    // second press from restarting the animation.
    if (m_bClaimed || m_bHiding || GiftPanel->IsActiveSelf() || !IsGiftDay(d)) {
        return;
    }
    GameUi::PlayEffect(AudioEffect::TreasureBox);
    CollectGiftPart->SetActive(false);  // the gift page takes over
    // Both lights go off first, and the chosen gift method turns on the one it needs.
    Day4Effects->SetActive(false);
    Day7Effects->SetActive(false);
    for (int i = 0; i < kDays; ++i) {
        SetDiamondImagesShown(i, false);
    }
    TextGiftTitle->text = GameUi::TextByKey(kDayTextKey) + std::to_string(d + 1);
    // IsGiftDay has already limited d: index 1 gets here only in the first week, for the avatar.
    // The others are days 4 and 7, which open a box.
    if (d == 1) {
        ShowAvatarGift();
    } else {
        ShowBoxGift(d == kDays - 1);
    }
}

void DialyRewardDialog::ShowAvatarGift() {
    DropPart->SetActive(false);
    // The avatar cannot be multiplied by a video, so this page offers just the collect button.
    BtGiftVideo->GetNode()->SetActive(false);
    BtGiftNo->GetNode()->SetActive(false);
    GiftPanel->SetActive(true);
    Node* collect = BtGiftCollect->GetNode();
    collect->SetActive(true);
    collect->scale = {0, 0};

    Node* head = HeadImage->GetNode();
    const auto& avatars = DataManager::instance->Settings().AvatorSpriteArray;
    if (kGiftAvatarIndex < static_cast<int>(avatars.size())) {
        HeadImage->sprite = avatars[kGiftAvatarIndex];
    }
    head->SetActive(true);
    // Placed in world coordinates to start at the box, then moved in local ones to the position
    // saved by Start.
    head->SetWorldPosition(Day4GiftObject->WorldPosition());
    head->scale = {0, 0};
    // Day 2 borrows day 4's box and light.
    Day4GiftObject->SetActive(true);
    Day4Effects->SetActive(true);
    Day4GiftObject->scale = {0, 0};

    // The box is up at 0.3 s, and the avatar flies out from 0.5 to 0.74 while growing to 1.2. It
    // shrinks to 1.0 between 0.89 and 1.09, and the collect button grows from 1.29 to 1.49.
    Sequence out;
    out.Append(
           Tween::ScaleTo(Day4GiftObject->Handle(), 1.0f, kBoxPopSeconds).SetEase(Ease::OutBack))
        .Insert(kHeadOutAt,
                Tween::LocalMoveTo(head->Handle(), m_headPos, 0.24f).SetEase(Ease::OutCubic))
        .Join(Tween::ScaleTo(head->Handle(), 1.2f, 0.24f))
        .AppendInterval(0.15f)
        .Append(Tween::ScaleTo(head->Handle(), 1.0f, 0.2f))
        .AppendInterval(0.2f)
        .Append(Tween::ScaleTo(collect->Handle(), 1.0f, 0.2f).SetEase(Ease::OutCubic));
    Play(out);
}

void DialyRewardDialog::ShowBoxGift(bool day7) {
    BtGiftCollect->GetNode()->SetActive(false);
    HeadImage->GetNode()->SetActive(false);
    GiftPanel->SetActive(true);
    DiamondCount->text = std::to_string(day7 ? kDay7Diamonds : kDay4Diamonds);
    HintCount->text = std::to_string(kGiftProps);
    DeleteCount->text = std::to_string(kGiftProps);
    // Only day 7 holds the third good. On day 4 its count is filled in as well but stays hidden
    // with it.
    DeleteObject->SetActive(day7);
    Node* box = day7 ? Day7GiftObject : Day4GiftObject;
    Node* effects = day7 ? Day7Effects : Day4Effects;
    box->SetActive(true);
    box->scale = {0, 0};
    effects->SetActive(true);
    DropPart->SetActive(true);
    BtGiftNo->GetNode()->SetActive(false);
    Node* video = BtGiftVideo->GetNode();
    video->SetActive(true);
    video->scale = {0, 0};

    // Goods and where they land, left to right.
    std::vector<std::pair<Node*, float>> goods;
    if (day7) {
        goods = {{DiamondObject, -170.0f}, {HintObject, 0.0f}, {DeleteObject, 170.0f}};
    } else {
        goods = {{DiamondObject, -100.0f}, {HintObject, 100.0f}};
    }
    Sequence open;
    open.Append(Tween::ScaleTo(box->Handle(), 1.0f, kBoxPopSeconds).SetEase(Ease::OutBack));
    float at = kItemStart;
    for (auto& [item, x] : goods) {
        // Each good is put back into the box at every opening of the page. The height it lands at
        // was saved by Start, so an earlier flight cannot shift it.
        item->SetWorldPosition(box->WorldPosition());
        item->scale = {0, 0};
        open.Insert(at, Tween::LocalMoveTo(item->Handle(), {x, m_fDropY}, kItemSeconds)
                            .SetEase(Ease::OutCubic))
            .Insert(at, Tween::ScaleTo(item->Handle(), 1.0f, kItemSeconds).SetEase(Ease::OutBack));
        at += kItemStep;
    }
    const float videoAt = day7 ? kDay7VideoAt : kDay4VideoAt;
    // On day 4 the button grows from 2.3 s, settles by 2.6 and then breathes; BtGiftNo appears at
    // 3.8. Until then it is inactive, so the video is the only offer.
    open.Insert(videoAt, Tween::ScaleTo(video->Handle(), 1.1f, 0.2f).SetEase(Ease::OutCubic))
        .Insert(videoAt + 0.2f, Tween::ScaleTo(video->Handle(), 1.0f, 0.1f))
        .InsertCallback(videoAt + 0.3f, [video] { video->GetOrAdd<BreathObject>().StartBreath(); })
        .InsertCallback(videoAt + kGiftNoAfter, [this] { BtGiftNo->GetNode()->SetActive(true); });
    Play(open);
}

void DialyRewardDialog::OnClickBtGiftNoThanks() {
    if (m_bClaimed || m_bHiding || IsVideoPending()) {
        return;
    }
    GameUi::PlayClick();
    // No SetButtonEnable call is needed before this, as PayGift disables the buttons itself.
    PayGift(1);
}

void DialyRewardDialog::OnClickBtGiftVideo() {
    if (m_bClaimed || m_bHiding || IsVideoPending()) {
        return;
    }
    GameUi::PlayClick();
    SetButtonEnable(false);
    RequestVideo(
        VideoType::Dialy, [this] { OnGiftVideoPaid(); }, [this] { VideoFailed(); },
        [this] { VideoFailed(); });
}

void DialyRewardDialog::OnGiftVideoPaid() {
    if (m_bClaimed) {
        return;
    }
    const bool day7 = TodayIndex() == kDays - 1;
    // The shown counts are raised before paying, so the page agrees with what PayGift adds.
    DiamondCount->text = std::to_string(kVideoFactor * (day7 ? kDay7Diamonds : kDay4Diamonds));
    HintCount->text = std::to_string(kVideoFactor * kGiftProps);
    DeleteCount->text = std::to_string(kVideoFactor * kGiftProps);
    PayGift(kVideoFactor);
}

void DialyRewardDialog::PayGift(int factor) {
    // FlyDiamond has the same test, but it would come too late here: the props below would already
    // have been added a second time.
    if (m_bClaimed) {
        return;
    }
    // Read before FlyDiamond records the claim. On day 4 the count goes from 3 to 4, and the index
    // with it.
    const bool day7 = TodayIndex() == kDays - 1;
    DataManager& data = *DataManager::instance;
    const int props = factor * kGiftProps;
    data.AddPropCount(static_cast<int>(PropType::Hint), props, true);
    GameUi::LogAssetAdd(static_cast<int>(PropType::Hint), props);
    if (day7) {
        data.AddPropCount(static_cast<int>(PropType::Delete), props, true);
        GameUi::LogAssetAdd(static_cast<int>(PropType::Delete), props);
    }
    SetButtonEnable(false);
    FlyDiamond(DiamondObject->WorldPosition(), BalanceTarget(),
               factor * (day7 ? kDay7Diamonds : kDay4Diamonds), true);
}

void DialyRewardDialog::OnClickBtGiftCollect() {
    if (m_bClaimed || m_bHiding) {
        return;
    }
    GameUi::PlayClick();
    // No diamonds fly for the avatar, so the steps FlyDiamond would take are done here: block a
    // second claim, record the day, hide.
    m_bClaimed = true;
    BtGiftCollect->interactable = false;
    RecordClaim();
    DataManager::instance->SetDialyHeadIconState(true);
    Hide();
}

// --- closing ---------------------------------------------------------------------------------

void DialyRewardDialog::OnClickBtClose() {
    if (m_bHiding) {
        return;
    }
    GameUi::PlayClick();
    GameUi::LogEvent("reward:click:close");
    // Closing records nothing, so an unclaimed reward is still due at the next check.
    Hide();
}

Button* DialyRewardDialog::DefaultButton() const {
    // The claim of what is shown: the gift page's buttons over the calendar's.
    for (Button* button : {BtGiftCollect, BtGiftNo, BtCollect, BtNo}) {
        if (button->GetNode()->IsVisible()) {
            return button;
        }
    }
    return nullptr;
}

void DialyRewardDialog::SetButtonEnable(bool bEnable) {
    // The collect buttons are left out on purpose of this list: Show enables them, and their
    // handlers guard against repeated presses.
    for (Button* button : {BtVideo, BtNo, BtClose, BtGiftVideo, BtGiftNo}) {
        button->interactable = bEnable;
    }
}

void DialyRewardDialog::Hide() {
    if (m_bHiding || !IsShown()) {
        return;
    }
    // The base dialog is hidden only when the fade ends, so this flag has to refuse clicks and
    // further Hide calls until then.
    m_bHiding = true;
    StopBreath(BtVideo);
    StopBreath(BtGiftVideo);
    const int opening = m_nOpening;
    auto finish = [this, opening] {
        if (opening != m_nOpening) {
            return;  // opened again meanwhile
        }
        DialogBase::Hide();
        // Restored once hidden, and the flag is cleared before the hook runs, so a hook that opens
        // the dialog again finds it in a normal state.
        m_canvasGroup->alpha = 1.0f;
        m_bHiding = false;
        RefreshHeader();
        // A copy: the hook may open this dialog again or replace itself.
        std::function<void()> hidden = onHidden;
        if (hidden) {
            hidden();
        }
    };
    Sequence fade;
    fade.Append(Tween::FadeTo(m_canvasGroup->Handle(), 0.0f, kHideSeconds))
        .AppendCallback(std::move(finish));
    Play(fade);
}

void DialyRewardDialog::SetDiamondImagesShown(int i, bool shown) {
    // Only the children are switched. The ImgDiamond node keeps its own state and position, which
    // OnClickBtNoThanks uses as the start of the flight.
    for (const auto& child : m_days[i].ImgDiamond->Children()) {
        child->SetActive(shown);
    }
}

}  // namespace manna
