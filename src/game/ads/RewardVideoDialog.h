#pragma once

#include <functional>

#include "game/core/DialogBase.h"
#include "game/core/VideoType.h"

namespace manna {

class Button;
class GoldFly;
class Text;

// The video-for-diamonds offer (home, chapter play and infinite screens): one video pays
// m_nCount diamonds, flown to the balance. Pauses the play screen's countdown while shown;
// stays open after a video that could not be shown, so the player can retry.
class RewardVideoDialog : public DialogBase {
public:
    static constexpr const char* kLayout = "RewardVideoDialog";
    // Back taps BtClose.
    Button* BackButton() const override { return BtClose; }
    // The head bar's counter is raised over the offer; the diamonds fly into it.
    bool ShowsBalance() const override { return true; }
    static constexpr VideoType kDefaultType = VideoType::Shop;
    static constexpr int kDefaultCount = 50;
    static constexpr const char* kExplainTextKey = "rewardvideo_3";
    // The number in the offer text that stands for the diamonds paid.
    static constexpr const char* kExplainCount = "25";
    static constexpr const char* kWatchTextKey = "rewardvideo_5";

    VideoType m_typeVideo = kDefaultType;
    int m_nCount = kDefaultCount;
    Button* BtWatch = nullptr;
    Text* BtWatchText = nullptr;
    Text* TextExplain = nullptr;
    GoldFly* m_goldFly = nullptr;
    Node* ImgDiamond = nullptr;
    Button* BtClose = nullptr;

    void Bind(LayoutBinder& binder);
    void Start();

    // Opens the offer of nCount diamonds for a video of the given reason. bDouble is not used
    // by the game (always false); closeEvent, when given, runs once the dialog has hidden.
    void Show(VideoType type, int nCount, bool bDouble = false,
              std::function<void()> closeEvent = nullptr);
    void OnClickBtWatch();
    void OnClickBtClose();
    // Also resumes the play screen and refreshes its header.
    void Hide() override;

private:
    void OnVideoPaid();

    std::function<void()> m_closeEvent;
};

}  // namespace manna
