#include "game/ads/NoAdsDialog.h"

#include <cstdint>

#include "engine/Button.h"
#include "engine/LayoutBinder.h"
#include "engine/Text.h"
#include "game/core/CoreDialogs.h"
#include "game/core/DataManager.h"
#include "game/core/GameUi.h"
#include "game/core/TipsFloatDialog.h"
#include "platform/Clock.h"

namespace manna {

void NoAdsDialog::Bind(LayoutBinder& binder) {
    DialogBase::Bind(binder);
    MANNA_BIND(binder, TitleText);
    MANNA_BIND(binder, TipsText);
    MANNA_BIND(binder, VideoTipsText);
    MANNA_BIND(binder, TimeTitle);
    MANNA_BIND(binder, TimeText);
    MANNA_BIND(binder, VideoCountText1);
    MANNA_BIND(binder, VideoCountText2);
    MANNA_BIND(binder, BtVideo);
    MANNA_BIND(binder, BtClose);
}

void NoAdsDialog::Start() {
    BtVideo->onClick = [this] { OnClickVideoButton(); };
    BtClose->onClick = [this] { OnClickCloseButton(); };
}

void NoAdsDialog::ShowAdsControlPanel() {
    isOver = false;
    addtime = 0;
    RefreshVideoCount();
    TitleText->text = GameUi::TextByKey(kTitleTextKey);
    TipsText->text = GameUi::TextByKey(kTipsTextKey);
    VideoTipsText->text = GameUi::TextByKey(kVideoTipsTextKey);
    TimeTitle->text = GameUi::TextByKey(kTimeTitleKey);
    VideoCountText1->text = GameUi::ReplaceAll(GameUi::TextByKey(kVideoCountTextKey), "X",
                                               std::to_string(DataManager::WatchVideoCount));
    RefreshTimeShow();
    ShowPanelEvent();
}

void NoAdsDialog::Update(float dt, float unscaledDt) {
    (void)dt;
    if (isOver) {
        return;
    }
    // Wall-clock time left: counted on while game time is frozen.
    addtime += unscaledDt;
    if (addtime >= kRefreshSeconds) {
        addtime -= kRefreshSeconds;
        RefreshTimeShow();
    }
}

void NoAdsDialog::RefreshTimeShow() {
    if (isOver) {
        return;
    }
    // The game's clock (the fake one in scenarios), read even while game time is frozen.
    const DataManager& data = *DataManager::instance;
    TimeText->text = FormatNoAdsTime(data.GetNoAdsTime(), data.GetClock().Now());
}

std::string NoAdsDialog::FormatNoAdsTime(const DateTime& noAdsTime, const DateTime& now) {
    int64_t left = noAdsTime.ToEpochSeconds() - now.ToEpochSeconds();
    // Over, or no second left: the seconds form. Any time left is a positive fraction of an
    // hour, so it always shows as hours and minutes (59 min 30 s is "0H59M").
    if (left <= 0) {
        return "0S";
    }
    return std::to_string(left / 3600) + "H" + std::to_string(left % 3600 / 60) + "M";
}

void NoAdsDialog::OnClickVideoButton() {
    GameUi::LogEvent("noads1:click:watchVideo");
    // The answer comes from the ad service, possibly after this dialog is gone.
    OwnerRef alive = scope.Ref();
    bool shown = DataManager::instance->ShowRewardVideo(VideoType::NoAds, [this, alive] {
        if (!alive.Alive()) {
            return;
        }
        DataManager::instance->AddAdsWatchCount();
        RefreshVideoCount();
        RefreshTimeShow();
    });
    if (!shown) {
        FloatNoVideoTip();
    }
}

void NoAdsDialog::OnClickCloseButton() {
    GameUi::LogEvent("noads1:click:adsClose");
    GameUi::PlayClick();
    isOver = true;
    Hide();
}

void NoAdsDialog::RefreshVideoCount() {
    VideoCountText2->text = std::to_string(DataManager::instance->GetAdsWatchCount()) + "/" +
                            std::to_string(DataManager::WatchVideoCount);
}

void NoAdsDialog::FloatNoVideoTip() {
    // The floating tip of the screen this dialog belongs to (the home screen); the ad rules
    // may have floated the same tip there already, and a second one meanwhile is dropped.
    std::string error;
    TipsFloatDialog* tip = CoreDialogs::FindOrCreate<TipsFloatDialog>(*GetNode()->Root(), error);
    if (!tip) {
        Log::Error("NoAdsDialog:OnClickVideoButton", "no floating tip: " + error);
        return;
    }
    tip->FloatTip(GameUi::TextByKey(kNoVideoTextKey));
}

}  // namespace manna
