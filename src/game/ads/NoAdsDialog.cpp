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
    std::string left = FormatNoAdsTime(data.GetNoAdsTime(), data.GetClock().Now());
    TimeText->text = left.empty() ? GameUi::TextByKey(kNoTimeTextKey) : left;
}

std::string NoAdsDialog::FormatNoAdsTime(const DateTime& noAdsTime, const DateTime& now) {
    int64_t left = noAdsTime.ToEpochSeconds() - now.ToEpochSeconds();
    if (left <= 0) {
        return {};
    }
    // The two largest units left, so the display counts down to the last second.
    int64_t hours = left / 3600;
    int64_t minutes = left % 3600 / 60;
    int64_t seconds = left % 60;
    if (hours > 0) {
        return std::to_string(hours) + "H" + std::to_string(minutes) + "M";
    }
    if (minutes > 0) {
        return std::to_string(minutes) + "M" + std::to_string(seconds) + "S";
    }
    return std::to_string(seconds) + "S";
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
